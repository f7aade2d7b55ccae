// LearnerPlan: the plan to the exam date for the open bank as the learner's store has it: each
// question's memory, today's task (due reviews, then the day's new questions), the list and count of
// 错题复习, and the forecast of an official paper on a given day.
#pragma once

#include "core/ExamDay.h"
#include "core/MemoryModel.h"
#include "core/OfficialPaper.h"
#include "core/StudyPlan.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

#include <vector>

class ProgressStore;
class QuestionBank;

namespace LearnerPlan {

// The learner's goal: the exam date (invalid: none) and the recall to reach by then.
struct Goal
{
    QDate examDate;
    double target = 0.9;
    // The plan runs from the day the date is set up to the exam day; without a date, or after the
    // day, everything is as it was before a date was set.
    bool activeOn(const QDate &day) const { return examDate.isValid() && day.isValid() && day <= examDate; }
};
// As the settings keep it (options.ini).
Goal savedGoal();

struct Memory
{
    std::vector<StudyPlan::Question> questions; // every question of the bank, in bank order
    MemoryModel::Parameters w = MemoryModel::defaultParameters();
    bool fitted = false; // w is fitted to this learner
};
// A question answered as another text (edited since) counts as never seen.
Memory read(QuestionBank &bank, ProgressStore &store);

struct Task
{
    StudyPlan::Today today;
    std::vector<int> newQuestions; // today's new ones, the first unseen in bank order
    // Due reviews, lowest predicted recall first, then the new questions.
    QList<int> list() const;
};
Task task(const Memory &memory, const Goal &goal, const QDate &day);

// What the 错题复习 tile starts: with the goal in force, today's task; otherwise the review boxes'
// due questions still in the bank as they were answered, oldest due first.
QList<int> reviewList(QuestionBank &bank, ProgressStore &store, const Goal &goal, const QDate &day);

// The tile's count: today's task with the goal in force (planned), else the boxes' due questions.
struct ReviewCount
{
    bool planned = false;
    int reviews = 0;
    int newQuestions = 0;
    int total() const { return reviews + newQuestions; }
};
ReviewCount reviewCount(QuestionBank &bank, ProgressStore &store, const Goal &goal, const QDate &day);

// The same under the saved goal, today (ProgressStore's clock).
QList<int> reviewList(QuestionBank &bank, ProgressStore &store);
ReviewCount reviewCount(QuestionBank &bank, ProgressStore &store);
// The tile's tool tip for the count; what 错题复习 says when there is nothing to do today.
QString toolTip(const ReviewCount &count);
QString nothingDueText();

// The score of an official paper drawn from pool on day if nothing more is studied: seen questions
// at their predicted recall then, unseen ones at their chance at first sight (by ID).
ExamDay::Forecast forecast(const std::vector<OfficialPaper::Candidate> &pool, const Memory &memory,
                           const QHash<int, double> &firstSight, const QDate &day);

// An official paper's score today and on the exam day from the same memory, so the two compare.
struct Readiness
{
    QDate examDate;
    int daysLeft = 0; // from today to the exam day
    ExamDay::Forecast today, examDay;
};
Readiness readiness(QuestionBank &bank, const Memory &memory, const QHash<int, double> &firstSight, const Goal &goal,
                    const QDate &day);

// The figures in plain words, with the topics that would add the most (up to two).
QString explain(const Readiness &readiness, const QStringList &raiseMost);

} // namespace LearnerPlan
