// The real trainer, started from another folder, works in its own program folder, and reads
// its learner's store through once the first question shows.
#include "core/Backups.h"
#include "core/ProgressStore.h"
#include "core/SysRecord.h"
#include "tests/support/DamagedStore.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/MainWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace TrainerFixture;

namespace {
// An old temporary of a cut-short save: the trainer removes it from its working folder at start.
QString leaveStaleTemporary(const QString &folder)
{
    const QString path = folder + QStringLiteral("/mingtudata/sys.dat.Ab3dEf");
    QDir().mkpath(folder + QStringLiteral("/mingtudata"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(64, '\0')) != 64 || !f.flush()
        || !f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TrainerFixture::silenceSeams(); }

    // Each day's first start keeps a copy of the learner's progress as it was before the start
    // wrote to it. The copy is made on a worker once the first question shows, yet holds none of
    // the answers given meanwhile; before an open that changes an older store's layout it is made
    // at once, so the copy keeps that layout.
    void keepsADailyCopyOfTheProgress_data()
    {
        QTest::addColumn<bool>("olderLayout");
        QTest::newRow("store of this program") << false;
        QTest::newRow("store of an older program") << true;
    }
    void keepsADailyCopyOfTheProgress()
    {
        QFETCH(bool, olderLayout);
        Folder folder(singles(3));
        {
            ProgressStore store;
            QVERIFY(store.recordAnswer(Folder::bank(), 1, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
            if (olderLayout)
                QVERIFY(QSqlQuery(QSqlDatabase::database(store.connectionName())).exec(QStringLiteral("PRAGMA user_version=0")));
        }
        QCOMPARE(ProgressStore::openWouldMigrate(ProgressStore::defaultPath()), olderLayout);
        for (int start = 0; start < 2; ++start) {
            auto form = openForm();
            QVERIFY(form->paper().count() > 0); // the first question is on the page
            form->answer(1);                      // written before the copy is made
            form->firstQuestionShown();
            form.reset(); // waits for the copy
        }
        const QList<Backups::Copy> copies = Backups::list(ProgressStore::defaultPath());
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies[0].reason, Backups::Reason::Daily);
        QCOMPARE(copies[0].made.date(), QDate::currentDate());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("copy"));
            db.setDatabaseName(copies[0].path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM answers")) && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
            QCOMPARE(q.value(0).toInt() == 0, olderLayout);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("copy"));
        QVERIFY(ProgressStore().available());
        QCOMPARE(ProgressStore::openWouldMigrate(ProgressStore::defaultPath()), false);
    }

    void worksInItsOwnFolder()
    {
        Folder folder(singles(3));
        const QString program = folder.file(QStringLiteral("明途学驾"));
        QVERIFY(QFile::copy(QStringLiteral(TRAINER_PATH), program));
        const QString inProgramFolder = leaveStaleTemporary(folder.path());
        QTemporaryDir elsewhere;
        const QString inStartFolder = leaveStaleTemporary(elsewhere.path());

        QProcess trainer;
        trainer.setWorkingDirectory(elsewhere.path());
        trainer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trainer.start(program, {});
        QVERIFY(trainer.waitForStarted());
        const bool cleaned = waitUntil([&] { return !QFile::exists(inProgramFolder); }, 60000);
        trainer.kill();
        trainer.waitForFinished();
        QVERIFY(cleaned);
        QVERIFY(QFile::exists(inStartFolder));
        QVERIFY(!QFile::exists(elsewhere.filePath(QString::fromLatin1(SysFilePath))));
    }

    // A later start in the folder of a running trainer, the trainer's or the exam's, hands itself
    // to the first and ends with code 0; the first goes on.
    void laterStartEnds_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("the trainer again") << QStringList{};
        QTest::newRow("the exam") << QStringList{"KAOSHI"};
        // clang-format on
    }
    void laterStartEnds()
    {
        QFETCH(QStringList, arguments);
        Folder folder(singles(3));
        const QString program = folder.file(QStringLiteral("明途学驾"));
        QVERIFY(QFile::copy(QStringLiteral(TRAINER_PATH), program));
        // The first is up once its start has cleaned the folder.
        const QString stale = leaveStaleTemporary(folder.path());
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        QVERIFY(waitUntil([&] { return !QFile::exists(stale); }, 60000));

        QProcess later;
        later.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        later.start(program, arguments);
        const bool ended = later.waitForFinished(30000);
        const bool firstRuns = first.state() == QProcess::Running;
        later.kill();
        later.waitForFinished();
        first.kill();
        first.waitForFinished();
        QVERIFY(ended);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(firstRuns);
    }

    // A window too large for its screen (the offscreen screen is 800 x 600) starts the program
    // again, once, at the scale that fits; one that fits runs at the scale it was given.
    void startsAgainAtAScaleThatFits_data()
    {
        // clang-format off
        QTest::addColumn<QString>("given");   // QT_SCALE_FACTOR, empty for none
        QTest::addColumn<QString>("running"); // the factor of the program that goes on
        QTest::newRow("too large at its own size") << "" << "0.8";
        QTest::newRow("too large at the scale given") << "2" << "0.8";
        QTest::newRow("fits at the scale given") << "0.5" << "0.5";
        // clang-format on
    }
    void startsAgainAtAScaleThatFits()
    {
        QFETCH(QString, given);
        QFETCH(QString, running);
        Folder folder(singles(3));
        const QString program = folder.file(QStringLiteral("明途学驾"));
        QVERIFY(QFile::copy(QStringLiteral(TRAINER_PATH), program));
        const QString stale = leaveStaleTemporary(folder.path());
        QProcess trainer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (!given.isEmpty())
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), given);
        trainer.setProcessEnvironment(env);
        trainer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trainer.start(program, {});
        QVERIFY(trainer.waitForStarted());
        const bool up = waitUntil([&] { return !QFile::exists(stale); }, 60000);
        // The environment the running program image was started with.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(trainer.processId()));
        const QList<QByteArray> vars = environ.open(QIODevice::ReadOnly) ? environ.readAll().split('\0')
                                                                         : QList<QByteArray>();
        trainer.kill();
        trainer.waitForFinished();
        QVERIFY(up);
        QVERIFY(vars.contains("QT_SCALE_FACTOR=" + running.toLatin1()));
        QCOMPARE(vars.contains("MINGTU_SCALE_FITTED=1"), running != given);
    }

    // Damage the open does not read is found after the first question, and the file set aside.
    void damagedStoreIsSetAsideAfterTheFirstQuestion()
    {
        Folder folder(singles(3));
        const QString program = folder.file(QStringLiteral("明途学驾"));
        QVERIFY(QFile::copy(QStringLiteral(TRAINER_PATH), program));
        const QString store = folder.file(QStringLiteral("mingtudata/progress.db"));
        QVERIFY(DamagedStore::fill(store, ProgressStore::bankName(folder.bank()), 3000, 3));
        QVERIFY(DamagedStore::overwriteRoot(store, QStringLiteral("answers")));

        QProcess trainer;
        trainer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trainer.start(program, {});
        QVERIFY(trainer.waitForStarted());
        const QDir data(folder.file(QStringLiteral("mingtudata")));
        const bool setAside = waitUntil(
            [&] { return !data.entryList({QStringLiteral("progress.db.damaged-*")}).isEmpty(); }, 60000);
        trainer.kill();
        trainer.waitForFinished();
        QVERIFY(setAside);
    }
};

TRAINER_TEST_MAIN(TestStartup)
#include "test_startup.moc"
