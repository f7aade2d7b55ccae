// Choices the learner makes that sys.dat has no room for, kept in mingtudata/options.ini (UTF-8).
#pragma once

#include <QDate>
#include <QString>

namespace LearnerOptions {

// 官方考试规则: exams drawn, locked and ended as the real terminal does. Off when unset.
bool officialRules();
// Returns false when the file cannot be written (the choice then lasts until the program ends).
bool setOfficialRules(bool on);

// 考试日期: the day of the learner's exam; invalid when none is set (or the file holds no date).
QDate examDate();
// An invalid date clears it. False when the file cannot be written, as above.
bool setExamDate(const QDate &day);

// The predicted recall on the exam day the plan aims at, in whole percent.
constexpr int MinTargetRecall = 85, MaxTargetRecall = 95, DefaultTargetRecall = 90;
// Within the bounds whatever the file says; the default when unset.
int targetRecall();
// Kept within the bounds; false when the file cannot be written, as above.
bool setTargetRecall(int percent);

// 皮肤: the name of the skin chosen in 设置 (a file "皮肤_<name>.ini" beside "皮肤.ini"); empty
// for the default.
QString skin();
// An empty name goes back to the default. False when the file cannot be written, as above.
bool setSkin(const QString &name);

// 顺序练习: the ID of the question the learner last saw in the bank named bank; 0 when none.
int sequentialPlace(const QString &bank);
// False when the file cannot be written (the place is then not kept).
bool setSequentialPlace(const QString &bank, int id);

} // namespace LearnerOptions
