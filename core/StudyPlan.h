// StudyPlan: today's work towards the exam date (今日任务): the reviews due and the new questions to take,
// so that by the exam every question has been seen and each one's predicted recall then is at target.
#pragma once

#include "core/MemoryModel.h"

#include <vector>

namespace StudyPlan {

struct Settings
{
    double target = 0.9;     // predicted recall on the exam day, 0.85..0.95
    int finalReviewDays = 3; // the last days before the exam bring no new questions
    // A question waits for review until its recall falls to the working recall of the day: earlyDrop
    // below target up to rampDays before the exam, rising evenly to target on the exam day. A lower
    // recall makes the longer-lasting memory, so fewer reviews; close to the exam a review must not
    // be a gamble. Lower still would save more, but the forecast of the exam day, fitted to answers
    // given that far below it, would no longer hold.
    double earlyDrop = 0.1;
    int rampDays = 30;
};

// The target the learner may choose, brought into 85–95 %.
double clampedTarget(double target);

// The working recall on day (before the exam day).
double workingRecall(qint64 day, qint64 examDay, const Settings &settings = {});

// The days of a question's reviews from day on, each answered right, so that its recall on the exam
// day is at target: each as late as the working recall allows, so the fewest reviews that reach it.
// Empty when its recall then is at target already (or no day is left).
std::vector<qint64> plannedReviews(const MemoryModel::State &memory, qint64 day, qint64 examDay,
                                   const Settings &settings = {},
                                   const MemoryModel::Parameters &w = MemoryModel::defaultParameters());

struct Question
{
    int id = 0;
    MemoryModel::State memory;
};

struct Today
{
    int studyDays = 0;    // days left to study, today included; 0 on or after the exam day
    std::vector<int> due; // reviews due today, lowest predicted recall first
    int newCount = 0;     // new questions still to take today
    int unseen = 0;       // questions never seen
};

// A seen question is due on day when its own plan reviews it that day; never twice a day. From the
// exam day on: when it is below target that day.
bool isDue(const MemoryModel::State &memory, qint64 day, qint64 examDay, const Settings &settings = {},
           const MemoryModel::Parameters &w = MemoryModel::defaultParameters());

// Today's work. The reviews due, and, when the reviews planned for the days ahead would pile up above
// an even load, the soonest of them brought forward so no later day takes more than today. New
// questions are spread evenly over the days before the final review days (all of them today once
// those are reached). Made afresh each day from the memory as it is, so what yesterday left undone
// or forgot comes back today and what was done ahead is taken off.
Today today(const std::vector<Question> &questions, qint64 day, qint64 examDay, const Settings &settings = {},
            const MemoryModel::Parameters &w = MemoryModel::defaultParameters());

} // namespace StudyPlan
