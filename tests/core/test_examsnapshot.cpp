// Tests of the saved unfinished exam: a row that cannot be what the exam saved is never resumed.
#include "core/ExamSnapshot.h"
#include "tests/support/Fixture.h"

#include <QDateTime>
#include <QTest>

class TestExamSnapshot : public QObject
{
    Q_OBJECT

private slots:
    // A value another program wrote, or one beyond int (read as int it wrapped to a time of
    // "-1215749492秒" on resume), makes the row unreadable: it is removed, said in one line.
    void unreadableRowIsDiscarded_data()
    {
        // clang-format off
        QTest::addColumn<QString>("change"); // empty: the row as saved
        QTest::newRow("as saved") << QString();
        QTest::newRow("paper not numbers") << "paper = 'x,?'";
        QTest::newRow("time beyond int") << "seconds_used = 5510719488";
        QTest::newRow("time below zero") << "seconds_used = -5";
        QTest::newRow("position beyond int") << "current = 4294967297";
        QTest::newRow("position past the paper") << "current = 3";
        // clang-format on
    }
    void unreadableRowIsDiscarded()
    {
        QFETCH(QString, change);
        Fixture::ProgramFolder pf;
        ExamSnapshot s;
        s.exam = QStringLiteral("mock");
        s.bank = QStringLiteral("小车.stk");
        s.ids = {4, 9};
        s.answers = {1, 0};
        s.current = 2;
        s.secondsUsed = 600;
        s.savedAt = QDateTime::currentSecsSinceEpoch();
        QVERIFY(ExamSnapshotStore().save(s));
        if (!change.isEmpty())
            Fixture::exec(QStringLiteral("mingtudata/progress.db"),
                          QStringLiteral("UPDATE unfinished_exam SET ") + change);

        QString damaged;
        const std::optional<ExamSnapshot> loaded = ExamSnapshotStore().load(QStringLiteral("mock"), &damaged);
        if (change.isEmpty()) {
            QVERIFY(loaded);
            QCOMPARE(loaded->ids, s.ids);
            QCOMPARE(loaded->current, 2);
            QCOMPARE(loaded->secondsUsed, 600);
            QVERIFY(damaged.isEmpty());
        } else {
            QVERIFY(!loaded);
            QCOMPARE(damaged, QStringLiteral("上次的考试记录已损坏，无法继续。"));
            QVERIFY(!ExamSnapshotStore().load(QStringLiteral("mock")));
        }
    }

    // 自动进入下一题 comes back as saved; an exam saved before the box was kept comes back with
    // the box as its exam starts it (ticked in the mock exam, unticked on the terminal), and the
    // table takes the box from then on.
    void autoNextComesBackAsSaved_data()
    {
        // clang-format off
        QTest::addColumn<QString>("exam");
        QTest::addColumn<int>("saved"); // -1: a table from before the box was kept
        QTest::addColumn<bool>("autoNext");
        QTest::newRow("mock, unticked") << "mock" << 0 << false;
        QTest::newRow("terminal, ticked") << "fullscreen" << 1 << true;
        QTest::newRow("older mock") << "mock" << -1 << true;
        QTest::newRow("older terminal") << "fullscreen" << -1 << false;
        // clang-format on
    }
    void autoNextComesBackAsSaved()
    {
        QFETCH(QString, exam);
        QFETCH(int, saved);
        QFETCH(bool, autoNext);
        Fixture::ProgramFolder pf;
        const QString path = QStringLiteral("mingtudata/progress.db");
        ExamSnapshot s;
        s.exam = exam;
        s.bank = QStringLiteral("小车.stk");
        s.ids = {4, 9};
        s.answers = {1, 0};
        s.autoNext = saved == 1;
        s.savedAt = QDateTime::currentSecsSinceEpoch();
        QVERIFY(ExamSnapshotStore().save(s));
        if (saved < 0)
            Fixture::exec(path, QStringLiteral("ALTER TABLE unfinished_exam DROP COLUMN auto_next"));
        const std::optional<ExamSnapshot> loaded = ExamSnapshotStore().load(exam);
        QVERIFY(loaded);
        QCOMPARE(loaded->autoNext, autoNext);
        QCOMPARE(loaded->ids, s.ids);
        s.autoNext = !autoNext;
        QVERIFY(ExamSnapshotStore().save(s));
        QCOMPARE(ExamSnapshotStore().load(exam)->autoNext, !autoNext);
    }
};

QTEST_GUILESS_MAIN(TestExamSnapshot)
#include "test_examsnapshot.moc"
