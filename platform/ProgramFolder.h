// Which folder the programs work in: their own, or the user's copy of a shared, installed one.
#pragma once

#include "core/Failure.h"

#include <QString>

#include <optional>

namespace ProgramFolder {

// Installed only by the package: a folder holding it is shared and never written to.
inline constexpr char MarkerName[] = ".mingtu-shared";
// In the user's folder: what it last took from the installed one (a stamp of the installed
// files, the SHA-1 of each as it was taken, and the note of a bank update not shown yet).
inline constexpr char RecordName[] = "mingtudata/shipped.sha1";
// The user's working folder under $XDG_DATA_HOME (~/.local/share when it is unset, relative or
// not UTF-8).
QString userFolder();

bool isShared(const QString &programDir);

// Brings `to` up to the installed folder `from`. A first start copies every data file; a later
// one completes a fill that was cut short, and after an upgrade (the installed files changed):
// - the stock banks (*.stk) are merged into the user's copies question by question (StockMerge),
//   with the progress store kept in step; a copy without question keys is left as it is;
// - mingtudata/config.ini is replaced unless the user has edited it;
// - mingtudata/sys.dat, the user's settings and history, is never replaced;
// - every other file (templates, page scripts, pictures, the skin) is replaced when it differs.
// Files only the user has (their own banks, the progress store) are never touched. Each file
// arrives whole (copied aside, then renamed); a failed merge leaves the copy as it was and is
// tried again at the next start. False with *error naming a file that could not be written, or
// the link inside `to` that leads out of it, through which nothing is ever written.
// `report` is told of the progress store's failures (a damaged one set aside, one that cannot be
// written) while the merges keep it in step.
bool fill(const QString &from, const QString &to, QString *error, const FailureReporter &report = {});

// Makes the working folder current: the program folder itself, or, when that is shared, the
// user's folder (made and filled as needed). A failure names the folder that could not be made
// or filled (in why); nothing was then written anywhere else. `report` as for fill.
bool enter(const QString &programDir, Failure *why, const FailureReporter &report = {});

// What the updates of the stock banks brought since the note was last taken: distinct questions,
// so one revised in every bank counts once.
struct UpgradeNote
{
    int added = 0;
    int revised = 0;
};
// Takes the note from the working folder's record: the next call has none.
std::optional<UpgradeNote> takeUpgradeNote();
// "题库已更新：新增 N 题，修订 M 题"
QString upgradeNoteText(const UpgradeNote &note);

} // namespace ProgramFolder
