// Saving and reading the state of a running exam.
#include "core/ExamSnapshot.h"

#include "core/QuestionBank.h"
#include "core/StoreLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <climits>

namespace {

QString joined(const std::vector<int> &values)
{
    QStringList parts;
    parts.reserve(int(values.size()));
    for (int v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

std::optional<std::vector<int>> split(const QString &text)
{
    std::vector<int> values;
    if (text.isEmpty())
        return values;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int v = part.toInt(&ok);
        if (!ok)
            return std::nullopt;
        values.push_back(v);
    }
    return values;
}

} // namespace

bool ExamSnapshot::fits(QuestionBank &bank, QString *why) const
{
    const auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (!bank.connected || bank.path() != this->bank)
        return fail(QStringLiteral("上次的考试用的是另一个题库（%1），无法继续。").arg(this->bank));
    for (int id : ids) {
        bank.fetchById(id);
        if (bank.atEnd() || bank.row.id != id)
            return fail(QStringLiteral("上次考试的第%1号题已不在题库中，无法继续。").arg(id));
    }
    return true;
}

ExamSnapshotStore::ExamSnapshotStore(const QString &path)
    : connection_(QStringLiteral("exam-snapshot-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , path_(path)
{}

ExamSnapshotStore::~ExamSnapshotStore()
{
    if (QSqlDatabase::contains(connection_)) {
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

namespace {
QStringList snapshotColumns(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    QStringList columns;
    q.exec(QStringLiteral("PRAGMA table_info(unfinished_exam)"));
    while (q.next())
        columns << q.value(1).toString();
    return columns;
}

bool isCurrentShape(const QStringList &columns)
{
    return columns.contains(QLatin1String("exam")) && !columns.contains(QLatin1String("slot"));
}

// 自动进入下一题 of an exam saved before the box was kept: as each exam's box starts, ticked in
// the mock exam, unticked on the terminal.
const QString AutoNextUnkept = QStringLiteral("exam = 'mock'");

bool addAutoNext(const QSqlDatabase &db)
{
    if (snapshotColumns(db).contains(QLatin1String("auto_next")))
        return true;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("ALTER TABLE unfinished_exam ADD COLUMN auto_next INTEGER NOT NULL DEFAULT 1"))
           && q.exec(QStringLiteral("UPDATE unfinished_exam SET auto_next = (%1)").arg(AutoNextUnkept));
}
} // namespace

namespace ExamSnapshots {

bool prepare(const QSqlDatabase &db)
{
    const QStringList columns = snapshotColumns(db);
    if (isCurrentShape(columns))
        return addAutoNext(db);
    QSqlQuery q(db);
    const bool single = columns.contains(QLatin1String("slot"));
    QStringList statements;
    if (single)
        statements << QStringLiteral("ALTER TABLE unfinished_exam RENAME TO unfinished_exam_single");
    statements << QStringLiteral("CREATE TABLE IF NOT EXISTS unfinished_exam ("
                                 " exam TEXT PRIMARY KEY CHECK (exam IN ('mock', 'fullscreen')),"
                                 " bank TEXT NOT NULL, paper TEXT NOT NULL, answers TEXT NOT NULL,"
                                 " current INTEGER NOT NULL, seconds_used INTEGER NOT NULL, official INTEGER NOT NULL,"
                                 " saved_at INTEGER NOT NULL, auto_next INTEGER NOT NULL DEFAULT 1)");
    if (single) {
        statements << QStringLiteral("INSERT OR IGNORE INTO unfinished_exam"
                                     " (exam, bank, paper, answers, current, seconds_used, official, saved_at,"
                                     " auto_next)"
                                     " SELECT exam, bank, paper, answers, current, seconds_used, official, saved_at, %1"
                                     " FROM unfinished_exam_single WHERE exam IN ('mock', 'fullscreen')")
                          .arg(AutoNextUnkept)
                   << QStringLiteral("DROP TABLE unfinished_exam_single");
    }
    for (const QString &statement : statements) {
        if (!q.exec(statement))
            return false;
    }
    return true;
}

bool write(const QSqlDatabase &db, const ExamSnapshot &s)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO unfinished_exam "
                             "(exam, bank, paper, answers, current, seconds_used, official, saved_at, auto_next) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(s.exam);
    q.addBindValue(s.bank);
    q.addBindValue(joined(s.ids));
    q.addBindValue(joined(s.answers));
    q.addBindValue(s.current);
    q.addBindValue(s.secondsUsed);
    q.addBindValue(s.official ? 1 : 0);
    q.addBindValue(s.savedAt);
    q.addBindValue(s.autoNext ? 1 : 0);
    return q.exec();
}

bool remove(const QSqlDatabase &db, const QString &exam)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM unfinished_exam WHERE exam = ?"));
    q.addBindValue(exam);
    return q.exec();
}

std::optional<ExamSnapshot> read(const QSqlDatabase &db, const QString &exam, QString *damaged)
{
    const bool autoNextKept = snapshotColumns(db).contains(QLatin1String("auto_next"));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT exam, bank, paper, answers, current, seconds_used, official, saved_at, %1 "
                             "FROM unfinished_exam WHERE exam = ?")
                  .arg(autoNextKept ? QStringLiteral("auto_next") : AutoNextUnkept));
    q.addBindValue(exam);
    if (!q.exec() || !q.next())
        return std::nullopt;
    ExamSnapshot s;
    s.exam = q.value(0).toString();
    s.bank = q.value(1).toString();
    const auto ids = split(q.value(2).toString());
    const auto answers = split(q.value(3).toString());
    // Read wide: a value beyond int must fail the checks below, not wrap into them.
    const qlonglong current = q.value(4).toLongLong();
    const qlonglong secondsUsed = q.value(5).toLongLong();
    s.current = int(std::clamp<qlonglong>(current, 0, INT_MAX));
    s.secondsUsed = int(std::clamp<qlonglong>(secondsUsed, -1, INT_MAX));
    s.official = q.value(6).toInt() != 0;
    s.savedAt = q.value(7).toLongLong();
    s.autoNext = q.value(8).toInt() != 0;
    q.finish();
    const bool readable = ids && answers && !ids->empty() && ids->size() == answers->size()
                          && ids->size() <= size_t(QuestionBank::MaxPaper) && secondsUsed >= 0 && secondsUsed <= INT_MAX
                          && current >= 1 && current <= qlonglong(ids->size()) && !s.bank.isEmpty();
    if (!readable) {
        if (damaged)
            *damaged = QStringLiteral("上次的考试记录已损坏，无法继续。");
        remove(db, exam);
        return std::nullopt;
    }
    s.ids = *ids;
    s.answers = *answers;
    return s;
}

} // namespace ExamSnapshots

bool ExamSnapshotStore::open()
{
    if (ready_)
        return true;
    QDir().mkpath(QFileInfo(path_).path());
    // Whoever opens the store first looks at the log beside it; the progress store tells of it.
    StoreLog::setAsideStranger(path_);
    QSqlDatabase db = QSqlDatabase::contains(connection_)
                          ? QSqlDatabase::database(connection_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    // The learner's store is shared with the progress records: wait for their writes.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.isOpen() && !db.open())
        return false;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // A store in shape is only read here: a read-only one still gives back its exams, one from
    // before 自动进入下一题 was kept too.
    const QStringList columns = snapshotColumns(db);
    if (isCurrentShape(columns) && columns.contains(QLatin1String("auto_next"))) {
        ready_ = true;
        return true;
    }
    ready_ = q.exec(QStringLiteral("BEGIN IMMEDIATE")) && ExamSnapshots::prepare(db)
             && q.exec(QStringLiteral("COMMIT"));
    if (!ready_)
        q.exec(QStringLiteral("ROLLBACK"));
    ready_ = ready_ || isCurrentShape(columns);
    return ready_;
}

bool ExamSnapshotStore::save(const ExamSnapshot &s)
{
    return open() && ExamSnapshots::write(QSqlDatabase::database(connection_, false), s);
}

std::optional<ExamSnapshot> ExamSnapshotStore::load(const QString &exam, QString *damaged)
{
    if (!open())
        return std::nullopt;
    return ExamSnapshots::read(QSqlDatabase::database(connection_, false), exam, damaged);
}

bool ExamSnapshotStore::discard(const QString &exam)
{
    return open() && ExamSnapshots::remove(QSqlDatabase::database(connection_, false), exam);
}
