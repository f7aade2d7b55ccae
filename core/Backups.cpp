// Rotating backups with SQLite's online backup API.
#include "core/Backups.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace Backups {

namespace {

std::function<QDateTime()> &clock()
{
    static std::function<QDateTime()> c;
    return c;
}

const QString stampFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString tagOf(Reason reason)
{
    switch (reason) {
    case Reason::Daily: return QStringLiteral("daily");
    case Reason::Session: return QStringLiteral("session");
    case Reason::Import: return QStringLiteral("import");
    case Reason::BeforeRestore: return QStringLiteral("restore");
    }
    return QString();
}

std::optional<Reason> reasonOf(const QString &tag)
{
    for (Reason r : {Reason::Daily, Reason::Session, Reason::Import, Reason::BeforeRestore}) {
        if (tag == tagOf(r))
            return r;
    }
    return std::nullopt;
}

struct Db
{
    sqlite3 *handle = nullptr;
    ~Db() { sqlite3_close_v2(handle); }
};

bool openDb(Db &db, const QString &path, int flags)
{
    return sqlite3_open_v2(QFile::encodeName(path).constData(), &db.handle, flags, nullptr) == SQLITE_OK;
}

bool quickCheck(sqlite3 *db)
{
    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_step(check) == SQLITE_ROW
                    && QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    return ok;
}

// Copies the whole database from an open connection into a file, in one step that holds a read
// of the source (or within the read the connection holds): what lands is the source as one
// commit left it.
QString copyFrom(sqlite3 *source, const QString &to, bool asBackup)
{
    Db target;
    if (!openDb(target, to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        return QStringLiteral("无法写入：") + to;
    sqlite3_busy_timeout(target.handle, 10000);
    sqlite3_backup *backup = sqlite3_backup_init(target.handle, "main", source, "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(target.handle));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(rc));
    // A copy is one plain file, whatever journal its source keeps (the progress store's log).
    if (asBackup && sqlite3_exec(target.handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(target.handle));
    return QString();
}

QString copyDatabase(const QString &from, const QString &to, bool asBackup)
{
    Db source;
    if (!openDb(source, from, SQLITE_OPEN_READONLY))
        return QStringLiteral("无法读取：") + from;
    sqlite3_busy_timeout(source.handle, 10000);
    return copyFrom(source.handle, to, asBackup);
}

QString nameFor(const QString &file, const QDateTime &when, Reason reason)
{
    return QFileInfo(file).fileName() + QLatin1Char('.') + when.toString(stampFormat) + QLatin1Char('.')
           + tagOf(reason);
}

// The week a day falls in, counted from a Monday.
qint64 weekOf(const QDate &day)
{
    return (day.toJulianDay() - (day.dayOfWeek() - 1)) / 7;
}

} // namespace

QString folder()
{
    return QStringLiteral("backups");
}

QDateTime now()
{
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> c)
{
    clock() = std::move(c);
}

QString reasonName(Reason reason)
{
    switch (reason) {
    case Reason::Daily: return QStringLiteral("每日备份");
    case Reason::Session: return QStringLiteral("打开时备份");
    case Reason::Import: return QStringLiteral("导入前备份");
    case Reason::BeforeRestore: return QStringLiteral("恢复前的文件");
    }
    return QString();
}

bool isIntact(const QString &path)
{
    Db db;
    if (!QFileInfo(path).isFile() || !openDb(db, path, SQLITE_OPEN_READONLY))
        return false;
    return quickCheck(db.handle);
}

QList<Copy> list(const QString &file)
{
    QList<Copy> copies;
    const QString prefix = QFileInfo(file).fileName() + QLatin1Char('.');
    const QDir dir(folder());
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files)) {
        const QString name = info.fileName();
        if (!name.startsWith(prefix))
            continue;
        const QStringList parts = name.mid(prefix.size()).split(QLatin1Char('.'));
        if (parts.size() != 2)
            continue;
        // A second copy within one second carries "-2" after its time.
        const QDateTime made = QDateTime::fromString(parts[0].left(stampFormat.size()), stampFormat);
        const std::optional<Reason> reason = reasonOf(parts[1]);
        if (!made.isValid() || !reason)
            continue;
        copies.append({info.filePath(), made, info.size(), *reason});
    }
    std::sort(copies.begin(), copies.end(),
              [](const Copy &a, const Copy &b) { return a.made != b.made ? a.made > b.made : a.path > b.path; });
    return copies;
}

void rotate(const QString &file)
{
    const QList<Copy> copies = list(file);
    QSet<QString> keep;
    QList<QDate> days;
    for (int i = 0; i < copies.size(); ++i) {
        if (i < KeptNewest)
            keep.insert(copies[i].path);
        const QDate day = copies[i].made.date();
        if (!days.contains(day) && days.size() < KeptDays) {
            days << day;
            keep.insert(copies[i].path);
        }
    }
    // Weeks before the days kept.
    QList<qint64> weeks;
    for (const Copy &c : copies) {
        const QDate day = c.made.date();
        if (days.size() == KeptDays && day >= days.last())
            continue;
        if (days.size() < KeptDays)
            break; // every day is kept already
        const qint64 week = weekOf(day);
        if (!weeks.contains(week) && weeks.size() < KeptWeeks) {
            weeks << week;
            keep.insert(c.path);
        }
    }
    for (const Copy &c : copies) {
        if (!keep.contains(c.path))
            QFile::remove(c.path);
    }
}

namespace {

// The copy of file from source (a connection on it), checked first unless before a restore.
Outcome makeFrom(sqlite3 *source, const QString &file, Reason reason)
{
    Outcome outcome;
    if (reason != Reason::BeforeRestore && !quickCheck(source)) {
        outcome.error = QStringLiteral("文件已损坏，没有备份：") + file;
        return outcome;
    }
    if (!QDir().mkpath(folder())) {
        outcome.error = QStringLiteral("无法创建备份文件夹：") + QDir(folder()).absolutePath();
        return outcome;
    }
    const QDateTime when = now();
    QString path = QDir(folder()).filePath(nameFor(file, when, reason));
    for (int n = 2; QFileInfo::exists(path); ++n) {
        const QString stamped = QFileInfo(file).fileName() + QLatin1Char('.') + when.toString(stampFormat)
                                + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + tagOf(reason);
        path = QDir(folder()).filePath(stamped);
    }
    // Written under a temporary name and renamed: a copy cut short never looks like a copy.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    const QString error = copyFrom(source, partial, true);
    if (!error.isEmpty() || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        outcome.error = QStringLiteral("备份失败：") + (error.isEmpty() ? path : error);
        return outcome;
    }
    outcome.copy = path;
    rotate(file);
    return outcome;
}

bool madeToday(const QString &file)
{
    const QDate today = now().date();
    for (const Copy &c : list(file)) {
        if (c.made.date() == today && c.reason == Reason::Daily)
            return true;
    }
    return false;
}

} // namespace

Outcome make(const QString &file, Reason reason)
{
    if (!QFileInfo(file).isFile())
        return {};
    Db source;
    if (!openDb(source, file, SQLITE_OPEN_READONLY))
        return {QString(), QStringLiteral("备份失败：无法读取：") + file};
    sqlite3_busy_timeout(source.handle, 10000);
    return makeFrom(source.handle, file, reason);
}

Outcome daily(const QString &file)
{
    return madeToday(file) ? Outcome{} : make(file, Reason::Daily);
}

HeldDaily::HeldDaily(const QString &file)
    : file_(file)
{
    if (!QFileInfo(file).isFile() || madeToday(file))
        return;
    Db db;
    if (!openDb(db, file, SQLITE_OPEN_READONLY))
        return;
    sqlite3_busy_timeout(db.handle, 10000);
    // A read begun in WAL mode keeps its state while others write. Outside WAL mode the read would
    // hold the writers off, so nothing is held: the owner copies at once then.
    sqlite3_stmt *mode = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db.handle, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK
        && sqlite3_step(mode) == SQLITE_ROW)
        wal = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0))) == "wal";
    sqlite3_finalize(mode);
    if (!wal || sqlite3_exec(db.handle, "BEGIN; SELECT COUNT(*) FROM sqlite_schema", nullptr, nullptr, nullptr)
                    != SQLITE_OK)
        return;
    std::swap(db_, db.handle);
}

HeldDaily::~HeldDaily()
{
    if (db_)
        make();
}

Outcome HeldDaily::make()
{
    if (!db_)
        return {};
    Db db;
    std::swap(db.handle, db_);
    const Outcome outcome = makeFrom(db.handle, file_, Reason::Daily);
    sqlite3_exec(db.handle, "COMMIT", nullptr, nullptr, nullptr);
    return outcome;
}

Outcome restoreInto(const QString &file, const Copy &copy)
{
    Outcome outcome;
    if (!isIntact(copy.path)) {
        outcome.error = QStringLiteral("备份已损坏，不能用来恢复：") + copy.path;
        return outcome;
    }
    const QString error = copyDatabase(copy.path, file, false);
    if (!error.isEmpty())
        outcome.error = QStringLiteral("恢复失败：") + error;
    else
        outcome.copy = copy.path;
    return outcome;
}

Outcome restore(const QString &file, const Copy &copy)
{
    const Outcome kept = make(file, Reason::BeforeRestore);
    if (!kept.ok())
        return kept;
    return restoreInto(file, copy);
}

std::optional<Copy> newestGood(const QString &file)
{
    for (const Copy &c : list(file)) {
        if (c.reason != Reason::BeforeRestore && isIntact(c.path))
            return c;
    }
    return std::nullopt;
}

} // namespace Backups
