// One trainer per data folder: a later start hands its arguments to the first and ends; a lock
// left by a start that died, or a folder where no lock can be made, does not stop a start.
#include "gui/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // Two starts in one folder, or in two: only a start in the same folder is handed over.
    void laterStartIsHandedToTheFirst_data()
    {
        // clang-format off
        QTest::addColumn<bool>("sameFolder");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("the trainer again") << true << QStringList{"明途学驾"};
        QTest::newRow("the exam while the trainer runs") << true << QStringList{"明途学驾", "KAOSHI"};
        QTest::newRow("another folder") << false << QStringList{"明途学驾"};
        // clang-format on
    }
    void laterStartIsHandedToTheFirst()
    {
        QFETCH(bool, sameFolder);
        QFETCH(QStringList, arguments);
        QTemporaryDir one, two;
        SingleInstance first(one.filePath(QStringLiteral("trainer.lock")));
        QCOMPARE(first.start({QStringLiteral("明途学驾")}), SingleInstance::Start::First);
        QSignalSpy handed(&first, &SingleInstance::laterStart);

        // The first answers from its event loop while the later start waits: the later one runs
        // on a thread of its own, as it runs in a process of its own.
        const QString laterLock = (sameFolder ? one : two).filePath(QStringLiteral("trainer.lock"));
        std::atomic<int> started{-1};
        std::unique_ptr<QThread> starting(QThread::create([&] {
            SingleInstance later(laterLock);
            started = int(later.start(arguments, 3000));
        }));
        starting->start();
        QTRY_VERIFY_WITH_TIMEOUT(started != -1, 5000);
        starting->wait();
        if (sameFolder) {
            QCOMPARE(SingleInstance::Start(started.load()), SingleInstance::Start::Later);
            QTRY_COMPARE(handed.size(), 1);
            QCOMPARE(handed.first().first().toStringList(), arguments);
        } else {
            QCOMPARE(SingleInstance::Start(started.load()), SingleInstance::Start::First);
            QVERIFY(handed.isEmpty());
        }
    }

    // A trainer killed with its lock held: the next start takes the folder at once.
    void lockOfADeadStartIsTakenOver()
    {
        QTemporaryDir folder;
        const QString lock = folder.filePath(QStringLiteral("trainer.lock"));
        const pid_t child = fork();
        if (child == 0) {
            QLockFile held(lock);
            _exit(held.tryLock(0) ? 0 : 1); // ends without unlocking, as a kill would
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFile::exists(lock));
        SingleInstance again(lock);
        QCOMPARE(again.start({QStringLiteral("明途学驾")}, 1000), SingleInstance::Start::First);
    }

    // A folder where no lock can be made, or whose lock another machine holds (a folder carried
    // there after a crash, or shared), runs as before, unguarded.
    void runsUnguarded_data()
    {
        // clang-format off
        QTest::addColumn<QString>("lock");    // the lock's path in the folder
        QTest::addColumn<QByteArray>("held"); // what the lock file already holds; empty: none
        QTest::newRow("no lock can be made") << "missing/trainer.lock" << QByteArray();
        QTest::newRow("another machine's lock") << "trainer.lock" << QByteArray("4242\n明途学驾\nsome-other-machine\n");
        // clang-format on
    }
    void runsUnguarded()
    {
        QFETCH(QString, lock);
        QFETCH(QByteArray, held);
        QTemporaryDir folder;
        if (!held.isEmpty()) {
            QFile file(folder.filePath(lock));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(held);
        }
        SingleInstance start(folder.filePath(lock));
        QCOMPARE(start.start({QStringLiteral("明途学驾")}, 1000), SingleInstance::Start::Alone);
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
