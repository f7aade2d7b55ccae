// A crash at every write: practice, review, the mock exam and the full-screen exam, each run as a
// child process that is killed just before its k-th write to the program folder, for every k; the
// next start must then find nothing lost and the bank's counters, sys.dat's history and the
// learner's store in agreement.
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/SysRecord.h"
#include "session/AnswerRecorder.h"
#include "session/PracticeSession.h"
#include "tests/support/Fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Runs with the working folder set to path, then goes back.
class InFolder
{
public:
    explicit InFolder(const QString &path)
        : previous_(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~InFolder() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

void copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(file, target))
            qFatal("cannot copy %s", qPrintable(file));
    }
}

// A program folder as the scenario starts from: five single-choice questions, fresh settings, the
// learner's store; for review, three questions answered wrong yesterday and due today.
void makeStart(const QString &folder, const QString &scenario)
{
    if (!QDir().mkpath(folder))
        qFatal("cannot make %s", qPrintable(folder));
    InFolder in(folder);
    QDir().mkpath(QStringLiteral("mingtudata"));
    QList<Fixture::SampleQuestion> questions;
    for (int i = 1; i <= 5; ++i)
        questions << Fixture::question(1, (i - 1) % 4 + 1, QStringLiteral("第%1题").arg(i));
    Fixture::makeBank(QStringLiteral("b.stk"), questions);
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    setSysDefaults(sys.get());
    sys->setBankPath(QStringLiteral("b.stk"));
    if (saveSys(sys.get()))
        qFatal("cannot write sys.dat");
    QuestionBank bank;
    bank.open(QStringLiteral("b.stk"));
    ProgressStore store;
    if (!store.available())
        qFatal("no store");
    if (scenario == QLatin1String("review")) {
        ProgressStore::setClock([] { return QDateTime::currentSecsSinceEpoch() - 86400; });
        AnswerRecorder recorder(bank, &store);
        PracticeSession practice(&recorder);
        practice.start(Paper::build(bank, QuestionBank::ById, 3), ProgressStore::Mode::Practice);
        for (int i = 1; i <= 3; ++i)
            practice.answer(i, practice.paper().item(i).rightAnswer % 4 + 1, false);
        ProgressStore::setClock({});
    }
}

struct RunResult
{
    bool crashed = false;
    QStringList told; // the steps the child finished
};

RunResult runChild(const QString &scenario, const QString &folder, int crashAt, const QString &log)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (crashAt >= 0) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(WRITECRASH_PATH));
        env.insert(QStringLiteral("MINGTU_CRASH_DIR"), QFileInfo(folder).canonicalFilePath());
        env.insert(QStringLiteral("MINGTU_CRASH_AT"), QString::number(crashAt));
        if (!log.isEmpty())
            env.insert(QStringLiteral("MINGTU_CRASH_LOG"), log);
    }
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(DRIVER_PATH), {scenario, folder});
    if (!child.waitForFinished(60000))
        qFatal("the child did not finish");
    RunResult r;
    r.crashed = child.exitStatus() == QProcess::CrashExit;
    if (!r.crashed && child.exitCode() != 0)
        qFatal("the child failed with %d", child.exitCode());
    r.told = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}

// What the files of a folder hold, read by plain SQL and bytes, not through the program's code.
struct Files
{
    struct Counters
    {
        int dui = 0, cuo = 0, gong = 0;
        bool operator==(const Counters &o) const { return dui == o.dui && cuo == o.cuo && gong == o.gong; }
    };
    std::map<int, Counters> counters;
    struct Answer
    {
        int question;
        bool right;
        QString mode;
    };
    QList<Answer> answers;
    QStringList results;                       // "kind score" of each exam result
    std::map<QString, std::vector<int>> saved; // the saved exams' answers, by kind
    QByteArray sys;

    static Files read(const QString &folder)
    {
        Files f;
        const QString name = QStringLiteral("crash-check");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(folder + QStringLiteral("/b.stk"));
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT ID, dui, cuo, gong FROM tiku"));
            while (q.next())
                f.counters[q.value(0).toInt()] = {q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
            q.finish();
            db.close();
            db.setDatabaseName(folder + QStringLiteral("/mingtudata/progress.db"));
            db.open();
            q = QSqlQuery(db);
            q.exec(QStringLiteral("SELECT question, correct, mode FROM answers"));
            while (q.next())
                f.answers.append({q.value(0).toInt(), q.value(1).toInt() != 0, q.value(2).toString()});
            q.exec(QStringLiteral("SELECT kind, score FROM exam_results"));
            while (q.next())
                f.results << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
            q.exec(QStringLiteral("SELECT exam, answers FROM unfinished_exam"));
            while (q.next()) {
                std::vector<int> given;
                for (const QString &a : q.value(1).toString().split(QLatin1Char(',')))
                    given.push_back(a.toInt());
                f.saved[q.value(0).toString()] = given;
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        QFile sysFile(folder + QStringLiteral("/mingtudata/sys.dat"));
        if (sysFile.open(QIODevice::ReadOnly))
            f.sys = sysFile.readAll();
        return f;
    }

    // The exam history of sys.dat: the number of papers and the first one's score; -1 when the
    // file is not whole.
    int historyCount() const { return sys.size() == SysRecord::FileSize ? record()->paperCount() : -1; }
    int historyScore() const { return record()->paper(1).score(); }
    std::unique_ptr<SysRecord> record() const
    {
        auto r = std::make_unique<SysRecord>();
        std::memcpy(static_cast<void *>(r.get()), sys.constData(), std::min<size_t>(sizeof(SysRecord), sys.size()));
        return r;
    }
};

// The counters each question should hold by the rules of counting: a first answer in practice,
// topics or review counts once; a mock exam's first answer counts when given, and a right one
// again at the hand-in; the full-screen exam counts nothing. Against the store's log and the mock
// exam still saved (its questions are 1..5 in order).
QString disagreement(const Files &f)
{
    std::map<int, Files::Counters> expected;
    for (const Files::Answer &a : f.answers) {
        if (a.mode == QLatin1String("exam"))
            continue;
        Files::Counters &c = expected[a.question];
        const int times = a.mode == QLatin1String("mock") && a.right ? 2 : 1;
        (a.right ? c.dui : c.cuo) += times;
        c.gong += times;
    }
    const auto mock = f.saved.find(QStringLiteral("mock"));
    if (mock != f.saved.end()) {
        for (size_t i = 0; i < mock->second.size(); ++i) {
            if (mock->second[i] == 0)
                continue;
            Files::Counters &c = expected[int(i) + 1];
            const bool right = mock->second[i] == (int(i) % 4) + 1;
            ++(right ? c.dui : c.cuo);
            ++c.gong;
        }
    }
    for (const auto &[id, counters] : f.counters) {
        const Files::Counters want = expected[id];
        if (!(counters == want))
            return QStringLiteral("question %1 counts %2/%3/%4, the store says %5/%6/%7")
                .arg(id)
                .arg(counters.dui)
                .arg(counters.cuo)
                .arg(counters.gong)
                .arg(want.dui)
                .arg(want.cuo)
                .arg(want.gong);
    }
    return QString();
}

// Nothing the child told done is lost, and an exam is either still to resume or handed in, whole.
QString lost(const Files &f, const QString &scenario, const QStringList &told)
{
    int answered = 0;
    for (const QString &line : told) {
        if (line.startsWith(QLatin1String("answered ")))
            answered = line.mid(9).toInt();
    }
    if (scenario == QLatin1String("practice") || scenario == QLatin1String("review")) {
        int kept = 0;
        for (const Files::Answer &a : f.answers)
            kept += a.mode == scenario ? 1 : 0;
        if (kept < answered || kept > answered + 1)
            return QStringLiteral("%1 answers told, %2 kept").arg(answered).arg(kept);
        return f.historyCount() == 0 ? QString() : QStringLiteral("a paper in the history");
    }
    const bool mock = scenario == QLatin1String("mock");
    const QString kind = mock ? QStringLiteral("mock") : QStringLiteral("fullscreen");
    const auto saved = f.saved.find(kind);
    const bool resumable = saved != f.saved.end();
    const int results = f.results.size();
    const int history = f.historyCount();
    if (results > 1)
        return QStringLiteral("%1 results").arg(results);
    if (told.contains(QStringLiteral("handed in")) && results == 0)
        return QStringLiteral("handed in, no result");
    if (results == 1 && resumable)
        return QStringLiteral("handed in and still to resume");
    if (told.contains(QStringLiteral("started")) && results == 0 && !resumable)
        return QStringLiteral("the exam is gone");
    if (history != (mock ? results : 0))
        return QStringLiteral("%1 papers in the history, %2 results").arg(history).arg(results);
    if (mock && history == 1 && QStringLiteral("mock %1").arg(f.historyScore()) != f.results.first())
        return QStringLiteral("the history's score is not the result's");
    if (resumable) {
        const int kept = int(std::count_if(saved->second.begin(), saved->second.end(), [](int a) { return a != 0; }));
        if (kept < answered || kept > answered + 1)
            return QStringLiteral("%1 answers told, %2 saved").arg(answered).arg(kept);
    }
    if (results == 1) {
        int kept = 0;
        for (const Files::Answer &a : f.answers)
            kept += a.mode == (mock ? QLatin1String("mock") : QLatin1String("exam")) ? 1 : 0;
        if (kept != 5)
            return QStringLiteral("%1 answers of the paper kept").arg(kept);
    }
    return QString();
}

} // namespace

class TestCrashPoints : public QObject
{
    Q_OBJECT

private slots:
    void crashAtEveryWrite_data()
    {
        // clang-format off
        QTest::addColumn<QString>("scenario");
        QTest::newRow("practice") << "practice";
        QTest::newRow("review") << "review";
        QTest::newRow("mock exam and its hand-in") << "mock";
        QTest::newRow("full-screen exam and its hand-in") << "fullscreen";
        // clang-format on
    }
    void crashAtEveryWrite()
    {
        QFETCH(QString, scenario);
        QTemporaryDir work;
        const QString start = work.filePath(QStringLiteral("start"));
        makeStart(start, scenario);

        // A run to its end, to number its writes.
        const QString log = work.filePath(QStringLiteral("writes.log"));
        const QString whole = work.filePath(QStringLiteral("whole"));
        copyFolder(start, whole);
        QVERIFY(!runChild(scenario, whole, 0, log).crashed);
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        int writes = 0;
        for (const QByteArray &line : logFile.readAll().split('\n'))
            writes += line.startsWith("w ") ? 1 : 0;
        QVERIFY2(writes > 10, qPrintable(QString::number(writes)));
        qInfo("%s: %d writes", qPrintable(scenario), writes);

        int kills = 0;
        for (int k = 1; k <= writes; ++k) {
            const QString folder = work.filePath(QStringLiteral("crash-%1").arg(k));
            copyFolder(start, folder);
            // The history's write runs beside the bank's: a run may make a write or two less.
            const RunResult crashed = runChild(scenario, folder, k, QString());
            kills += crashed.crashed ? 1 : 0;
            runChild(QStringLiteral("restart"), folder, -1, QString());
            const Files after = Files::read(folder);
            const QString where = QStringLiteral("killed at write %1 of %2 (told: %3): ")
                                      .arg(k)
                                      .arg(writes)
                                      .arg(crashed.told.join(QStringLiteral(", ")));
            const QString problem = lost(after, scenario, crashed.told);
            QVERIFY2(problem.isEmpty(), qPrintable(where + problem));
            const QString split = disagreement(after);
            QVERIFY2(split.isEmpty(), qPrintable(where + split));
            // A second start takes nothing twice.
            runChild(QStringLiteral("restart"), folder, -1, QString());
            const Files again = Files::read(folder);
            QVERIFY2(again.counters == after.counters && again.sys == after.sys,
                     qPrintable(where + QStringLiteral("the second start changed the files")));
            QDir(folder).removeRecursively();
        }
        QVERIFY2(kills >= writes - 2, qPrintable(QStringLiteral("%1 of %2 kills").arg(kills).arg(writes)));
    }

    // A power cut loses what is not yet on the disk. The bank and sys.dat follow the store, so no
    // write of theirs may come while a commit of the store is still only in memory: a cut would
    // then leave them holding answers or papers the store has lost.
    void theStoreIsOnDiskBeforeTheOthers_data()
    {
        // clang-format off
        QTest::addColumn<QString>("scenario");
        QTest::newRow("practice") << "practice";
        QTest::newRow("review") << "review";
        QTest::newRow("mock exam and its hand-in") << "mock";
        // clang-format on
    }
    void theStoreIsOnDiskBeforeTheOthers()
    {
        QFETCH(QString, scenario);
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("run"));
        makeStart(folder, scenario);
        const QString log = work.filePath(QStringLiteral("writes.log"));
        QVERIFY(!runChild(scenario, folder, 0, log).crashed);
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        const QString storeLog = QStringLiteral("/mingtudata/progress.db-wal");
        bool storeUnsynced = false;
        int followerWrites = 0;
        for (const QString &line : QString::fromUtf8(logFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const bool write = line.startsWith(QLatin1String("w "));
            const QString path = line.mid(2);
            if (path.endsWith(storeLog)) {
                storeUnsynced = write || (storeUnsynced && !line.startsWith(QLatin1String("s ")));
                continue;
            }
            const QString name = QFileInfo(path).fileName();
            const bool follower = name.startsWith(QLatin1String("b.stk"))
                                  || (name.startsWith(QLatin1String("sys.dat"))
                                      && !name.endsWith(QLatin1String(".lock")));
            if (!write || !follower)
                continue;
            ++followerWrites;
            QVERIFY2(!storeUnsynced,
                     qPrintable(QStringLiteral("%1 written before the store's commit was synced").arg(name)));
        }
        QVERIFY(followerWrites > 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashPoints)
#include "test_crashpoints.moc"
