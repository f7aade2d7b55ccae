// Backups: rotating copies of a SQLite file (a bank, the progress store) in backups/ beside the data, made and restored with SQLite's online backup.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct sqlite3;

namespace Backups {

enum class Reason {
    Daily,        // the progress store, once a day
    Session,      // a bank, when the editor opens it
    Import,       // a bank, before an import
    BeforeRestore // the file as it was before a copy replaced it
};

struct Copy
{
    QString path;
    QDateTime made;
    qint64 size = 0;
    Reason reason = Reason::Daily;
};

// The folder of the copies, relative to the working folder (the program folder, or the user's
// folder for the package).
QString folder();

// The clock the copies are named and rotated by; tests set their own.
QDateTime now();
void setClock(std::function<QDateTime()> clock);

// What is kept after each new copy: the 3 newest, the newest of each of the last 7 days with
// copies, and the newest of each of the 4 weeks before those.
constexpr int KeptNewest = 3;
constexpr int KeptDays = 7;
constexpr int KeptWeeks = 4;

struct Outcome
{
    QString copy;  // the copy made or restored
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// A consistent copy of file as of now, never half a write: SQLite's backup from a connection of
// its own. A file that fails its integrity check is not copied (a damaged copy would push a
// good one out), except before a restore. Missing files have nothing to copy (ok, no copy).
Outcome make(const QString &file, Reason reason);
// A copy unless one was made today.
Outcome daily(const QString &file);

// Today's daily copy of a file in WAL mode, made later from its state now: a read of the file is
// begun at once (a few milliseconds) and held, so the writes that follow stay out of the copy,
// which make() takes, checked, on any one thread at a time. Holds nothing when today's copy
// exists or the file is missing; a copy still held at the end is made then.
class HeldDaily
{
public:
    explicit HeldDaily(const QString &file);
    ~HeldDaily();
    HeldDaily(const HeldDaily &) = delete;
    HeldDaily &operator=(const HeldDaily &) = delete;

    bool held() const { return db_ != nullptr; }
    // The copy of the state held (quick check, copy, rotation); nothing is held afterwards.
    Outcome make();

private:
    QString file_;
    ::sqlite3 *db_ = nullptr;
};
// The copies of file, newest first.
QList<Copy> list(const QString &file);
void rotate(const QString &file);

// The copy's content becomes the file's, through the backup API, so a connection that has the
// file open sees the restored content and no stale journal or log is left to undo it. The
// current file is kept first as a BeforeRestore copy.
Outcome restore(const QString &file, const Copy &copy);
// The newest copy (not one kept before a restore) that passes SQLite's quick check.
std::optional<Copy> newestGood(const QString &file);
// Writes copy into file without keeping the current file (for a file already set aside).
Outcome restoreInto(const QString &file, const Copy &copy);

// SQLite's quick check of the whole file.
bool isIntact(const QString &path);
QString reasonName(Reason reason); // 每日备份, 打开时备份 …

} // namespace Backups
