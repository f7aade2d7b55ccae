// StudyRecord: what the statistics read from the progress store for one bank (answer history,
// answers per day, readiness input) and the CSV export of the answer log and per-question summary.
#pragma once

#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/Readiness.h"
#include "core/TopicSummary.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

namespace StudyRecord {

// Each question's answers since its text last changed, oldest first, from the bank's totals
// (ProgressStore::questionStats, which TopicSummary::read already holds); a question whose text
// differs from the one answered has none.
QHash<int, std::vector<bool>> answerHistory(const QHash<int, ProgressStore::QuestionStats> &stats,
                                            const QHash<int, QString> &fingerprints);

// The same from inputs whose totals are already those of the questions as they stand.
QHash<int, std::vector<bool>> answerHistory(const TopicSummary::Inputs &in);

// The fingerprints of the questions as they stand.
QHash<int, QString> fingerprints(const std::vector<Question> &outline);

// Answers given on each of the `days` days up to today, oldest first.
std::vector<int> answersPerDay(ProgressStore &store, const QString &bank, int days);

// The estimate's input: every question of the bank with its topics and history. With the
// official rules the paper holds no multiple choice and is drawn per kind and chapter, so only
// those questions count, grouped the same way.
std::vector<Readiness::Question> readinessInput(const TopicSummary::Inputs &in,
                                                const QHash<int, std::vector<bool>> &history, bool officialRules);

// CSV files in UTF-8 with a byte-order mark so spreadsheet programs read the Chinese, every
// cell kept from reading as a formula. False (and the old file kept) when it cannot be written.
// The log shows each answer as the learner saw it ("ABD", "√"), by the kinds of outline's
// questions, and the mode by its Chinese name.
bool exportAnswerLog(ProgressStore &store, const std::vector<TopicSummary::QuestionOutline> &outline, const QString &bank,
                     const QString &path);
bool exportQuestionSummary(const TopicSummary::Inputs &in, const QHash<int, std::vector<bool>> &history,
                           const QString &path);

} // namespace StudyRecord
