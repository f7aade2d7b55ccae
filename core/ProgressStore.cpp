// ProgressStore: the learner's progress database, its checks at open and its Leitner review.
#include "core/ProgressStore.h"

#include "core/Backups.h"
#include "core/DamagedFile.h"
#include "core/ExamSnapshot.h"
#include "core/StoreLog.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace {

QAtomicInt connectionSerial;

std::function<qint64()> &testClock()
{
    static std::function<qint64()> c;
    return c;
}

// SQLite's codes for a file that is not (or no longer) a database.
bool isDamageError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

QString unwritableText(const QString &path)
{
    return QStringLiteral("无法写入学习记录“%1”（文件夹只读或磁盘已满）。\n"
                          "练习和考试照常进行，但这次不记录学习进度；题库和成绩不受影响。")
        .arg(QDir::toNativeSeparators(path));
}

// The layout this program writes, stamped as the store's user_version. A store of a newer
// program keeps its stamp: it is used as long as it holds the tables below.
constexpr int Layout = 1;

// The tables the store's statements read and write: their columns, and the key that their
// upserts name. A store where one is missing, is a view, or adds a column a row cannot leave
// out is of another shape.
struct TableShape
{
    QString name;
    QStringList columns;
    QStringList key;
};
const QList<TableShape> &tableShapes()
{
    static const QList<TableShape> shapes = {
        {QStringLiteral("answers"),
         {QStringLiteral("id"), QStringLiteral("time"), QStringLiteral("bank"), QStringLiteral("question"),
          QStringLiteral("fingerprint"), QStringLiteral("given"), QStringLiteral("correct"), QStringLiteral("mode")},
         {QStringLiteral("id")}},
        // history may still be missing: addHistories() adds it.
        {QStringLiteral("question_totals"),
         {QStringLiteral("bank"), QStringLiteral("question"), QStringLiteral("fingerprint"), QStringLiteral("answered"),
          QStringLiteral("correct"), QStringLiteral("last")},
         {QStringLiteral("bank"), QStringLiteral("question")}},
        {QStringLiteral("favourites"),
         {QStringLiteral("bank"), QStringLiteral("question"), QStringLiteral("fingerprint"), QStringLiteral("time")},
         {QStringLiteral("bank"), QStringLiteral("question")}},
        {QStringLiteral("review"),
         {QStringLiteral("bank"), QStringLiteral("question"), QStringLiteral("fingerprint"), QStringLiteral("box"),
          QStringLiteral("due"), QStringLiteral("since"), QStringLiteral("mastered")},
         {QStringLiteral("bank"), QStringLiteral("question")}},
        {QStringLiteral("exam_results"),
         {QStringLiteral("id"), QStringLiteral("time"), QStringLiteral("bank"), QStringLiteral("size"),
          QStringLiteral("score"), QStringLiteral("seconds"), QStringLiteral("kind")},
         {QStringLiteral("id")}},
        {QStringLiteral("memory"),
         {QStringLiteral("bank"), QStringLiteral("question"), QStringLiteral("fingerprint"), QStringLiteral("stability"),
          QStringLiteral("difficulty"), QStringLiteral("first_day"), QStringLiteral("last_day"),
          QStringLiteral("reviews"), QStringLiteral("lapses")},
         {QStringLiteral("bank"), QStringLiteral("question")}},
        {QStringLiteral("memory_learner"),
         {QStringLiteral("id"), QStringLiteral("parameters"), QStringLiteral("fitted"), QStringLiteral("fit_day"),
          QStringLiteral("log_position")},
         {QStringLiteral("id")}},
        {QStringLiteral("store_identity"), {QStringLiteral("id")}, {}},
        {QStringLiteral("pending_counts"),
         {QStringLiteral("number"), QStringLiteral("bank"), QStringLiteral("question"), QStringLiteral("correct")},
         {QStringLiteral("number")}},
        {QStringLiteral("pending_papers"),
         {QStringLiteral("number"), QStringLiteral("time"), QStringLiteral("score"), QStringLiteral("tag"),
          QStringLiteral("answers")},
         {QStringLiteral("number")}},
    };
    return shapes;
}

// Why the store is not of our shape, in a few words; empty when it is (or holds none of it yet).
QString shapeProblem(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    for (const TableShape &shape : tableShapes()) {
        if (!q.exec(QStringLiteral("SELECT type FROM sqlite_schema WHERE name = '%1'").arg(shape.name)))
            return shape.name;
        if (!q.next())
            continue; // made at open
        if (q.value(0).toString() != QLatin1String("table"))
            return QStringLiteral("%1不是表").arg(shape.name);
        if (!q.exec(
                QStringLiteral("SELECT name, \"notnull\", dflt_value, pk FROM pragma_table_info('%1')").arg(shape.name)))
            return shape.name;
        QStringList have, key;
        QString extra;
        while (q.next()) {
            const QString column = q.value(0).toString();
            have << column;
            if (q.value(3).toInt() > 0)
                key << column;
            const bool mayBeLeftOut = !q.value(1).toBool() || !q.value(2).isNull() || q.value(3).toInt() > 0;
            if (!shape.columns.contains(column) && column != QLatin1String("history") && !mayBeLeftOut)
                extra = column;
        }
        for (const QString &column : shape.columns) {
            if (!have.contains(column))
                return QStringLiteral("%1缺少%2列").arg(shape.name, column);
        }
        if (!extra.isEmpty())
            return QStringLiteral("%1多了%2列").arg(shape.name, extra);
        if (key != shape.key)
            return QStringLiteral("%1的主键不对").arg(shape.name);
    }
    return QString();
}

} // namespace

ProgressStore::ProgressStore(const QString &path, Connection connection)
    : path_(path)
    , connection_(connection)
{}

ProgressStore::~ProgressStore()
{
    if (checker_)
        checker_->wait();
    checkerContext_.reset();
    // Leave no log behind at a clean exit, even while another connection keeps the file open:
    // a log found at the next start then only ever comes from a crash.
    if (usable_)
        QSqlQuery(QSqlDatabase::database(connName_, false)).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    closeConnection();
}

QString ProgressStore::defaultPath()
{
    return QStringLiteral("mingtudata/progress.db");
}

QString ProgressStore::bankName(const QString &bankPath)
{
    return QFileInfo(bankPath).fileName();
}

QString ProgressStore::fingerprint(const QString &text, int answer)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(text.toUtf8());
    hash.addData(QByteArray("\x1f") + QByteArray::number(answer));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString ProgressStore::modeName(Mode mode)
{
    switch (mode) {
    case Mode::Practice: return QStringLiteral("practice");
    case Mode::Topic: return QStringLiteral("topic");
    case Mode::Review: return QStringLiteral("review");
    case Mode::Mock: return QStringLiteral("mock");
    case Mode::Exam: return QStringLiteral("exam");
    }
    return QString();
}

qint64 ProgressStore::now()
{
    if (testClock())
        return testClock()();
    return QDateTime::currentSecsSinceEpoch();
}

QDate ProgressStore::today()
{
    return QDateTime::fromSecsSinceEpoch(now()).date();
}

void ProgressStore::setClock(std::function<qint64()> c)
{
    testClock() = std::move(c);
}

bool ProgressStore::available()
{
    if (!tried_) {
        tried_ = true;
        usable_ = open();
    }
    return usable_;
}

void ProgressStore::closeConnection()
{
    if (connName_.isEmpty())
        return;
    statements_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(connName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connName_);
    connName_.clear();
}

void ProgressStore::report(const QString &message) const
{
    if (reporter_)
        reporter_(Failure{message});
}

// Moves the file and its WAL companions aside under one name.
void ProgressStore::setAsideDamaged(const QString &why, bool mayRestore)
{
    closeConnection();
    const QString kept = DamagedFile::setAside(path_, {QStringLiteral("-wal"), QStringLiteral("-shm")});
    const QString keptName = QDir::toNativeSeparators(
        QFileInfo(kept.isEmpty() ? DamagedFile::asideName(path_) : kept).fileName());
    const QString what = why.isEmpty() ? QStringLiteral("学习记录文件已损坏，无法读取。")
                                       : QStringLiteral("学习记录文件的格式不对（%1），无法使用。").arg(why);
    // The newest good backup takes the damaged file's place rather than an empty store.
    const std::optional<Backups::Copy> good = mayRestore ? Backups::newestGood(path_) : std::nullopt;
    if (good && Backups::restoreInto(path_, *good).ok()) {
        report(what
               + QStringLiteral("\n原文件已保留为“%1”，已从%2的备份恢复学习记录。")
                     .arg(keptName, good->made.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        return;
    }
    report(what + QStringLiteral("\n原文件已保留为“%1”，已新建一份空的学习记录。").arg(keptName));
}

bool ProgressStore::open()
{
    const QFileInfo info(path_);
    if (connection_ == Connection::Helper) {
        // The owner has checked and set up the file; a helper must never move it aside under it.
        connName_ = QStringLiteral("progress_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (info.exists() && db.open())
            return true;
        db = QSqlDatabase();
        closeConnection();
        return false;
    }
    if (!QDir().mkpath(info.absolutePath()) || info.isDir()) {
        report(unwritableText(path_));
        return false;
    }
    StoreLog::setAsideStranger(path_);
    const QString strangerLog = StoreLog::takeUntold(path_);
    if (!strangerLog.isEmpty())
        report(QStringLiteral("学习记录旁有一份不属于它的日志文件（也许是恢复备份时留下的），没有采用。\n"
                              "这份日志已保留为“%1”。")
                   .arg(QFileInfo(strangerLog).fileName()));

    // A damaged store gives way to its newest backup; should that be unusable too, to a new one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        connName_ = QStringLiteral("progress_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
        enum { Good, Damaged, Unusable } verdict = Good;
        QString wrongShape;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
            db.setDatabaseName(info.absoluteFilePath());
            // Another part of the trainer keeps its own connection on this file: wait, don't fail.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
            if (!db.open()) {
                verdict = Unusable;
            } else {
                // The header and the schema: a file that is no database fails here. The whole
                // file is read later, off the start: with years of answers that read took longer
                // than the rest of the start.
                QSqlQuery probe(db);
                if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")))
                    verdict = isDamageError(probe.lastError()) ? Damaged : Unusable;
                else if (!(wrongShape = shapeProblem(db)).isEmpty())
                    verdict = Damaged; // set aside as a damaged one, under its own words
            }
        }
        // A table that cannot be set up may be damaged inside: only then is the whole file read here.
        if (verdict == Good && !createTables())
            verdict = checkFile(info.absoluteFilePath()) == Health::Damaged ? Damaged : Unusable;
        if (verdict == Damaged && attempt < 2) {
            setAsideDamaged(wrongShape, attempt == 0);
            continue;
        }
        if (verdict != Good) {
            closeConnection();
            report(unwritableText(path_));
            return false;
        }
        return true;
    }
    return false;
}

bool ProgressStore::openWouldMigrate(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString name = QStringLiteral("progress_layout_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    bool migrates = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            QStringList tables;
            if (q.exec(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"))) {
                while (q.next())
                    tables << q.value(0).toString();
            }
            for (const TableShape &shape : tableShapes())
                migrates = migrates || !tables.contains(shape.name);
            migrates = migrates || !tables.contains(QStringLiteral("unfinished_exam"));
            if (!migrates && q.exec(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('question_totals')"
                                                   " WHERE name = 'history'"))
                && q.next())
                migrates = q.value(0).toInt() == 0;
            if (!migrates && q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                migrates = q.value(0).toInt() < Layout;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return migrates;
}

ProgressStore::Health ProgressStore::checkFile(const QString &path)
{
    const QString name = QStringLiteral("progress_check_%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    Health health = Health::Unknown;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery check(db);
            if (!check.exec(QStringLiteral("PRAGMA quick_check")))
                health = isDamageError(check.lastError()) ? Health::Damaged : Health::Unknown;
            else
                health = check.next() && check.value(0).toString() == QLatin1String("ok") ? Health::Sound
                                                                                          : Health::Damaged;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return health;
}

void ProgressStore::checkInBackground(std::function<void(bool damaged)> checked)
{
    if (checker_ || !available())
        return;
    auto health = std::make_shared<std::atomic<Health>>(Health::Unknown);
    checker_.reset(
        QThread::create([file = QFileInfo(path_).absoluteFilePath(), health] { *health = checkFile(file); }));
    checkerContext_ = std::make_unique<QObject>();
    QObject::connect(checker_.get(), &QThread::finished, checkerContext_.get(), [this, health, checked] {
        const bool damaged = *health == Health::Damaged;
        if (damaged)
            replaceDamaged();
        if (checked)
            checked(damaged);
    });
    // Only the CPU time nobody else wants: the window keeps its cores.
    checker_->start(QThread::IdlePriority);
}

// Damage found after a good open: what open does with it, the file set aside and a fresh one.
void ProgressStore::replaceDamaged()
{
    if (!usable_)
        return;
    setAsideDamaged();
    usable_ = open();
}

QSqlQuery *ProgressStore::prepared(const QString &statement)
{
    // Each statement is prepared once for the connection: a hand-in runs each of them a hundred
    // times, and preparing took most of its time. Callers finish() it, so none holds a read open.
    auto it = statements_.find(statement);
    if (it == statements_.end()) {
        QSqlQuery q(QSqlDatabase::database(connName_, false));
        q.setForwardOnly(true);
        if (!q.prepare(statement))
            return nullptr;
        it = statements_.insert(statement, q);
    }
    return &*it;
}

bool ProgressStore::exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery *q = prepared(statement);
    if (!q)
        return false;
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values[i]);
    const bool ok = q->exec();
    q->finish();
    return ok;
}

bool ProgressStore::createTables()
{
    // WAL: a write is one append, not a rewrite of pages; this file is never mailed around.
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    QSqlQuery pragma(db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return false;
    // FULL: each commit is on the disk before the bank or sys.dat take what it owes them.
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    pragma = QSqlQuery();

    // BEGIN IMMEDIATE takes the write lock: a read-only file or folder fails here, at open.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const QStringList statements = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS answers(id INTEGER PRIMARY KEY, time INTEGER NOT NULL,"
                       " bank TEXT NOT NULL, question INTEGER NOT NULL, fingerprint TEXT NOT NULL,"
                       " given INTEGER NOT NULL, correct INTEGER NOT NULL, mode TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS answers_by_bank ON answers(bank, time)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS question_totals(bank TEXT NOT NULL,"
                       " question INTEGER NOT NULL, fingerprint TEXT NOT NULL, answered INTEGER NOT NULL,"
                       " correct INTEGER NOT NULL, last INTEGER NOT NULL, history TEXT NOT NULL DEFAULT '',"
                       " PRIMARY KEY(bank, question))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS favourites(bank TEXT NOT NULL, question INTEGER NOT NULL,"
                       " fingerprint TEXT NOT NULL, time INTEGER NOT NULL, PRIMARY KEY(bank, question))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS review(bank TEXT NOT NULL, question INTEGER NOT NULL,"
                       " fingerprint TEXT NOT NULL, box INTEGER NOT NULL, due INTEGER NOT NULL,"
                       " since INTEGER NOT NULL, mastered INTEGER NOT NULL DEFAULT 0,"
                       " PRIMARY KEY(bank, question))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS review_due ON review(bank, mastered, due)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS exam_results(id INTEGER PRIMARY KEY, time INTEGER NOT NULL,"
                       " bank TEXT NOT NULL, size INTEGER NOT NULL, score INTEGER NOT NULL,"
                       " seconds INTEGER NOT NULL, kind TEXT NOT NULL)"),
        // What the bank's counters and sys.dat's history are still to take (ProgressStoreOwed.cpp).
        QStringLiteral("CREATE TABLE IF NOT EXISTS store_identity(id TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS pending_counts(number INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " bank TEXT NOT NULL, question INTEGER NOT NULL, correct INTEGER NOT NULL)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS pending_papers(number INTEGER PRIMARY KEY, time TEXT NOT NULL,"
                       " score INTEGER NOT NULL, tag TEXT NOT NULL, answers TEXT NOT NULL)"),
    };
    for (const QString &s : statements) {
        if (!exec(s)) {
            exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!addHistories() || !addMemory() || !ExamSnapshots::prepare(db) || !makeIdentity()) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    QSqlQuery version(db);
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    const int stamped = version.value(0).toInt();
    version.finish();
    if (stamped < Layout && !version.exec(QStringLiteral("PRAGMA user_version=%1").arg(Layout))) {
        exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return exec(QStringLiteral("COMMIT"));
}

// Each question's answers are kept beside its totals, so the statistics read one row per
// question instead of the whole log. A store from before that column gets it here, and any
// row whose history does not match its count (that store, or one an older trainer wrote to
// since) is rebuilt from the answer log, which holds every answer.
bool ProgressStore::addHistories()
{
    QSqlDatabase db = QSqlDatabase::database(connName_, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool hasColumn = false;
    if (!q.exec(QStringLiteral("PRAGMA table_info(question_totals)")))
        return false;
    while (q.next())
        hasColumn = hasColumn || q.value(1).toString() == QLatin1String("history");
    if (!hasColumn && !exec(QStringLiteral("ALTER TABLE question_totals ADD COLUMN history TEXT NOT NULL DEFAULT ''")))
        return false;

    struct Stale
    {
        QString fingerprint;
        int answered = 0;
        QString history;
    };
    QHash<QPair<QString, int>, Stale> stale;
    if (!q.exec(QStringLiteral("SELECT bank, question, fingerprint, answered FROM question_totals"
                               " WHERE length(history) <> answered")))
        return false;
    while (q.next())
        stale.insert({q.value(0).toString(), q.value(1).toInt()}, {q.value(2).toString(), q.value(3).toInt(), {}});
    if (stale.isEmpty())
        return true;

    if (!q.exec(QStringLiteral("SELECT bank, question, fingerprint, correct FROM answers ORDER BY time, id")))
        return false;
    while (q.next()) {
        const auto found = stale.find({q.value(0).toString(), q.value(1).toInt()});
        if (found != stale.end() && found->fingerprint == q.value(2).toString())
            found->history += q.value(3).toInt() ? QLatin1Char('1') : QLatin1Char('0');
    }
    for (auto it = stale.cbegin(); it != stale.cend(); ++it) {
        // The totals count from the question's last edit: its latest answers to this text. A log
        // that lacks them (trimmed by another tool) leaves what it holds, never a NULL.
        const QString history = it->history.right(it->answered);
        if (!exec(QStringLiteral("UPDATE question_totals SET history=? WHERE bank=? AND question=?"),
                  {history.isNull() ? QStringLiteral("") : history, it.key().first, it.key().second}))
            return false;
    }
    return true;
}

// A write failed after a good open (disk full, file taken away): say so once, stop recording.
void ProgressStore::fail(const QString &)
{
    if (!usable_)
        return;
    usable_ = false;
    exec(QStringLiteral("ROLLBACK"));
    closeConnection();
    report(unwritableText(path_));
}

bool ProgressStore::inTransaction(const QString &what, const std::function<bool()> &writes)
{
    if (!available())
        return false;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(QStringLiteral("begin")), false;
    if (!writes() || !exec(QStringLiteral("COMMIT"))) {
        fail(what);
        return false;
    }
    return true;
}

bool ProgressStore::recordAnswer(const QString &bank, int id, const QString &fp, int given, bool right, Mode mode,
                                 const Owed &owed, Owing *owing)
{
    const qint64 time = now();
    if (!inTransaction(QStringLiteral("answer"), [&] {
            return writeAnswer(bank, id, fp, given, right, mode, time, today().toJulianDay()) && writeOwed(owed, owing);
        }))
        return false;
    tellKept({bank, id, fp, right, time});
    return true;
}

bool ProgressStore::saveExam(const ExamSnapshot &snapshot, const Owed &owed, Owing *owing)
{
    return inTransaction(QStringLiteral("exam"), [&] {
        return ExamSnapshots::write(QSqlDatabase::database(connName_, false), snapshot) && writeOwed(owed, owing);
    });
}

bool ProgressStore::recordPaper(const QString &bank, const QList<PaperAnswer> &answers, Mode mode, int size, int score,
                                int seconds, ExamKind kind, const QString &endsExam, const Owed &owed, Owing *owing)
{
    const qint64 time = now();
    const qint64 day = today().toJulianDay();
    if (!inTransaction(QStringLiteral("paper"), [&] {
            for (const PaperAnswer &a : answers) {
                if (!writeAnswer(bank, a.id, a.fingerprint, a.given, a.right, mode, time, day))
                    return false;
            }
            if (!endsExam.isEmpty() && !ExamSnapshots::remove(QSqlDatabase::database(connName_, false), endsExam))
                return false;
            return writeExam(bank, size, score, seconds, kind, time) && writeOwed(owed, owing);
        }))
        return false;
    for (const PaperAnswer &a : answers)
        tellKept({bank, a.id, a.fingerprint, a.right, time});
    return true;
}

int ProgressStore::addAnswerListener(AnswerListener listener)
{
    answerListeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void ProgressStore::removeAnswerListener(int token)
{
    answerListeners_.erase(std::remove_if(answerListeners_.begin(), answerListeners_.end(),
                                          [token](const auto &l) { return l.first == token; }),
                           answerListeners_.end());
}

void ProgressStore::tellKept(const KeptAnswer &answer) const
{
    for (const auto &l : answerListeners_)
        l.second(answer);
}

bool ProgressStore::reviseQuestions(const QString &bank, const QList<Revision> &revisions)
{
    if (revisions.isEmpty())
        return true;
    if (!available())
        return false;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(QStringLiteral("begin")), false;
    bool ok = true;
    for (const Revision &r : revisions) {
        const QVariantList follow{r.newFingerprint, bank, r.id, r.oldFingerprint};
        ok = exec(QStringLiteral("UPDATE favourites SET fingerprint=? WHERE bank=? AND question=? AND fingerprint=?"),
                  follow);
        if (ok && r.answerChanged) {
            ok = exec(QStringLiteral("DELETE FROM question_totals WHERE bank=? AND question=?"), {bank, r.id})
                 && exec(QStringLiteral("DELETE FROM review WHERE bank=? AND question=?"), {bank, r.id})
                 && exec(QStringLiteral("DELETE FROM memory WHERE bank=? AND question=?"), {bank, r.id});
        } else if (ok) {
            for (const char *table : {"answers", "question_totals", "review", "memory"}) {
                ok = ok
                     && exec(QStringLiteral("UPDATE %1 SET fingerprint=? WHERE bank=? AND question=? AND fingerprint=?")
                                 .arg(QLatin1String(table)),
                             follow);
            }
        }
        if (!ok)
            break;
    }
    if (!ok || !exec(QStringLiteral("COMMIT"))) {
        fail(QStringLiteral("revise"));
        return false;
    }
    return true;
}

bool ProgressStore::writeAnswer(const QString &bank, int id, const QString &fp, int given, bool right, Mode mode,
                                qint64 time, qint64 day)
{
    bool ok = exec(QStringLiteral("INSERT INTO answers(time, bank, question, fingerprint, given, correct, mode)"
                                  " VALUES(?,?,?,?,?,?,?)"),
                   {time, bank, id, fp, given, right ? 1 : 0, modeName(mode)});
    ok = ok
         && exec(
             QStringLiteral("INSERT INTO question_totals(bank, question, fingerprint, answered, correct, last, history)"
                            " VALUES(?,?,?,1,?,?,?) ON CONFLICT(bank, question) DO UPDATE SET"
                            " answered = CASE WHEN fingerprint = excluded.fingerprint THEN answered + 1 ELSE 1 END,"
                            " correct = CASE WHEN fingerprint = excluded.fingerprint THEN correct + excluded.correct"
                            " ELSE excluded.correct END,"
                            " history = CASE WHEN fingerprint = excluded.fingerprint THEN history || excluded.history"
                            " ELSE excluded.history END,"
                            " fingerprint = excluded.fingerprint, last = excluded.last"),
             {bank, id, fp, right ? 1 : 0, time, right ? QStringLiteral("1") : QStringLiteral("0")});

    const std::optional<ReviewState> state = ok ? reviewState(bank, id) : std::nullopt;
    const bool current = state && state->fingerprint == fp && !state->mastered;
    if (ok && !right) {
        ok = exec(QStringLiteral("INSERT OR REPLACE INTO review(bank, question, fingerprint, box, due, since, mastered)"
                                 " VALUES(?,?,?,1,?,?,0)"),
                  {bank, id, fp, day + BoxDays[0], current ? state->since : time});
    } else if (ok && state && state->fingerprint != fp) {
        // The question was edited: its old mistakes say nothing about the new text.
        ok = exec(QStringLiteral("DELETE FROM review WHERE bank=? AND question=?"), {bank, id});
    } else if (ok && current && state->due.toJulianDay() <= day) {
        if (state->box >= BoxCount) {
            ok = exec(QStringLiteral("UPDATE review SET mastered=1 WHERE bank=? AND question=?"), {bank, id});
        } else {
            ok = exec(QStringLiteral("UPDATE review SET box=?, due=? WHERE bank=? AND question=?"),
                      {state->box + 1, day + BoxDays[state->box], bank, id});
        }
    }

    return ok && writeMemory(bank, id, fp, right, time);
}

bool ProgressStore::recordExam(const QString &bank, int size, int score, int seconds, ExamKind kind)
{
    if (!available())
        return false;
    if (!writeExam(bank, size, score, seconds, kind, now())) {
        fail(QStringLiteral("exam"));
        return false;
    }
    return true;
}

bool ProgressStore::writeExam(const QString &bank, int size, int score, int seconds, ExamKind kind, qint64 time)
{
    return exec(QStringLiteral("INSERT INTO exam_results(time, bank, size, score, seconds, kind) VALUES(?,?,?,?,?,?)"),
                {time, bank, size, score, seconds,
                 kind == ExamKind::Mock ? QStringLiteral("mock") : QStringLiteral("fullscreen")});
}

QList<ProgressStore::ExamResult> ProgressStore::examResults(const QString &bank)
{
    QList<ExamResult> out;
    if (!available())
        return out;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.prepare(QStringLiteral("SELECT time, bank, size, score, seconds, kind FROM exam_results"
                             " WHERE ? = '' OR bank = ? ORDER BY time, id"));
    // A null string binds as NULL, which equals nothing: no bank named must mean every bank.
    const QString named = bank.isNull() ? QStringLiteral("") : bank;
    q.addBindValue(named);
    q.addBindValue(named);
    q.exec();
    while (q.next()) {
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                    q.value(4).toInt(),
                    q.value(5).toString() == QLatin1String("mock") ? ExamKind::Mock : ExamKind::FullScreen});
    }
    return out;
}

bool ProgressStore::isFavourite(const QString &bank, int id)
{
    if (!available())
        return false;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.prepare(QStringLiteral("SELECT 1 FROM favourites WHERE bank=? AND question=?"));
    q.addBindValue(bank);
    q.addBindValue(id);
    return q.exec() && q.next();
}

bool ProgressStore::setFavourite(const QString &bank, int id, const QString &fp, bool on)
{
    if (!available())
        return false;
    const bool ok = on ? exec(
                        QStringLiteral(
                            "INSERT OR REPLACE INTO favourites(bank, question, fingerprint, time) VALUES(?,?,?,?)"),
                        {bank, id, fp, now()})
                       : exec(QStringLiteral("DELETE FROM favourites WHERE bank=? AND question=?"), {bank, id});
    if (!ok)
        fail(QStringLiteral("favourite"));
    return ok;
}

QList<int> ProgressStore::favourites(const QString &bank)
{
    QList<int> out;
    if (!available())
        return out;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.prepare(QStringLiteral("SELECT question FROM favourites WHERE bank=? ORDER BY time, rowid"));
    q.addBindValue(bank);
    q.exec();
    while (q.next())
        out.append(q.value(0).toInt());
    return out;
}

std::optional<ProgressStore::ReviewState> ProgressStore::reviewState(const QString &bank, int id)
{
    if (!available())
        return std::nullopt;
    // Read for every answer of a hand-in.
    QSqlQuery *q = prepared(
        QStringLiteral("SELECT box, due, since, mastered, fingerprint FROM review WHERE bank=? AND question=?"));
    if (!q)
        return std::nullopt;
    q->bindValue(0, bank);
    q->bindValue(1, id);
    std::optional<ReviewState> s;
    if (q->exec() && q->next()) {
        s.emplace();
        s->box = q->value(0).toInt();
        s->due = QDate::fromJulianDay(q->value(1).toLongLong());
        s->since = q->value(2).toLongLong();
        s->mastered = q->value(3).toInt() != 0;
        s->fingerprint = q->value(4).toString();
    }
    q->finish();
    return s;
}

QList<QPair<int, QString>> ProgressStore::dueQuestions(const QString &bank)
{
    QList<QPair<int, QString>> out;
    if (!available())
        return out;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.prepare(QStringLiteral("SELECT question, fingerprint FROM review WHERE bank=? AND mastered=0 AND due<=?"
                             " ORDER BY due, since, question"));
    q.addBindValue(bank);
    q.addBindValue(today().toJulianDay());
    q.exec();
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

int ProgressStore::dueCount(const QString &bank)
{
    if (!available())
        return 0;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM review WHERE bank=? AND mastered=0 AND due<=?"));
    q.addBindValue(bank);
    q.addBindValue(today().toJulianDay());
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

int ProgressStore::masteredCount(const QString &bank)
{
    if (!available())
        return 0;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM review WHERE bank=? AND mastered=1"));
    q.addBindValue(bank);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool ProgressStore::removeFromReview(const QString &bank, int id)
{
    if (!available())
        return false;
    if (!exec(QStringLiteral("DELETE FROM review WHERE bank=? AND question=?"), {bank, id})) {
        fail(QStringLiteral("review"));
        return false;
    }
    return true;
}

QHash<int, ProgressStore::QuestionStats> ProgressStore::questionStats(const QString &bank)
{
    QHash<int, QuestionStats> out;
    if (!available())
        return out;
    QSqlQuery q(QSqlDatabase::database(connName_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT question, answered, correct, last, fingerprint, history FROM question_totals"
                             " WHERE bank=?"));
    q.addBindValue(bank);
    q.exec();
    while (q.next()) {
        out.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt(), q.value(3).toLongLong(),
                                        q.value(4).toString(), q.value(5).toString()});
    }
    return out;
}
