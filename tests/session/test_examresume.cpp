// Tests of resuming an exam a crash left, for the mock exam and the full-screen exam alike, on the
// exam session without a window: the time it had left, its wrong answers towards the early end,
// its answers counted once, and how old a save may be to be offered again.
#include "core/ExamSnapshot.h"
#include "session/AnswerRecorder.h"
#include "session/ExamClock.h"
#include "session/ExamSession.h"
#include "tests/session/SessionDesk.h"
#include "tests/support/Fixture.h"

#include <QTest>

#include <optional>

namespace {

using Kind = ExamSession::Kind;

int rightFor(const ListEntry &e)
{
    return e.rightAnswer;
}

} // namespace

class TestExamResume : public QObject
{
    Q_OBJECT

    qint64 clock_ = 0; // the exams' own seconds
    qint64 wall_ = 0;  // the wall clock the saves are dated by

    // The save a start of kind finds and offers, as the exam windows ask for it.
    static std::optional<ExamSnapshot> offered(Kind kind, QuestionBank &bank)
    {
        QString why;
        return ExamSession::resumable(kind, bank, &why);
    }

private slots:
    void init()
    {
        clock_ = 1000;
        wall_ = 1'770'000'000;
        ExamClock::setClock([this] { return clock_; });
        ExamClock::setWallClock([this] { return wall_; });
    }
    void cleanup()
    {
        ExamClock::setClock({});
        ExamClock::setWallClock({});
    }

    // The time left after a resume is what the crash left, however long the program was away;
    // the resumed exam runs on from there, a second crash keeps the sum, and the time is up
    // exactly at the limit.
    void resumeKeepsTheTimeLeft_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("limit"); // seconds the exam is sat in
        QTest::addColumn<int>("used");  // before the crash
        QTest::addColumn<int>("away");  // seconds between the crash and the next start
        QTest::newRow("mock, half a minute used") << int(Kind::Mock) << 2700 << 30 << 3600;
        QTest::newRow("mock, a shorter exam of the settings") << int(Kind::Mock) << 1800 << 600 << 60;
        QTest::newRow("terminal, half a minute used") << int(Kind::FullScreen) << 2700 << 30 << 3600;
        QTest::newRow("terminal, 10 s left, away almost a day") << int(Kind::FullScreen) << 2700 << 2690 << 86000;
        // clang-format on
    }
    void resumeKeepsTheTimeLeft()
    {
        QFETCH(int, kind);
        QFETCH(int, limit);
        QFETCH(int, used);
        QFETCH(int, away);
        Desk desk(10);
        {
            ExamSession exam(Kind(kind), &desk.recorder);
            exam.start(Paper::build(desk.bank, QuestionBank::ById, 10), false, limit);
            clock_ += used;
            // Saved with the answer, then a crash.
            exam.answer(1, rightFor(exam.paper().item(1)));
        }
        clock_ += away;
        wall_ += away;
        const std::optional<ExamSnapshot> saved = offered(Kind(kind), desk.bank);
        QVERIFY(saved);
        ExamSession again(Kind(kind), &desk.recorder);
        again.resume(Paper::ofIds(desk.bank, saved->ids), *saved, limit);
        QCOMPARE(again.secondsUsed(), used);
        QCOMPARE(again.secondsLeft(), limit - used);

        const int more = (limit - used) / 2;
        clock_ += more;
        QVERIFY(again.tick());
        again.answer(2, rightFor(again.paper().item(2)));
        QCOMPARE(ExamSnapshotStore().load(again.snapshotName())->secondsUsed, used + more);
        clock_ += limit - used - more - 1;
        QVERIFY(again.tick());
        clock_ += 1;
        QVERIFY(!again.tick());
        QCOMPARE(again.handIn(true).seconds, limit); // both sittings
    }

    // A resume comes back to the question on show when the exam was saved, with 自动进入下一题
    // as the candidate left it.
    void resumeKeepsThePositionAndAutoNext_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("autoNext");
        QTest::newRow("mock, unticked") << int(Kind::Mock) << false;
        QTest::newRow("mock, ticked") << int(Kind::Mock) << true;
        QTest::newRow("terminal, unticked") << int(Kind::FullScreen) << false;
        QTest::newRow("terminal, ticked") << int(Kind::FullScreen) << true;
        // clang-format on
    }
    void resumeKeepsThePositionAndAutoNext()
    {
        QFETCH(int, kind);
        QFETCH(bool, autoNext);
        Desk desk(10);
        {
            ExamSession exam(Kind(kind), &desk.recorder);
            exam.setAutoNext(!autoNext);
            exam.start(Paper::build(desk.bank, QuestionBank::ById, 10), false, 2700);
            exam.setAutoNext(autoNext);
            exam.setCurrent(7);
            exam.save();
        }
        const std::optional<ExamSnapshot> saved = offered(Kind(kind), desk.bank);
        QVERIFY(saved);
        ExamSession again(Kind(kind), &desk.recorder);
        again.setAutoNext(!autoNext);
        again.resume(Paper::ofIds(desk.bank, saved->ids), *saved, 2700);
        QCOMPARE(again.current(), 7);
        QCOMPARE(again.autoNext(), autoNext);
    }

    // Under the official rules the wrong answers saved before the crash count towards the early
    // end: after the resume the exam ends at the wrong answer that is one too many for the whole
    // paper. Unanswered and right saved answers are no wrong ones; without the rules nothing ends.
    void savedWrongAnswersCountTowardsTheEarlyEnd_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("official");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("savedWrong");
        QTest::addColumn<int>("savedRight");
        QTest::addColumn<int>("endingWrong"); // the wrong answer after the resume that ends it, 0: none does
        QTest::newRow("mock, 10 questions, its one wrong used") << int(Kind::Mock) << true << 10 << 1 << 0 << 1;
        QTest::newRow("mock, 10 questions, right answers only") << int(Kind::Mock) << true << 10 << 0 << 5 << 2;
        QTest::newRow("mock, 100 questions, 10 wrong") << int(Kind::Mock) << true << 100 << 10 << 0 << 1;
        QTest::newRow("terminal, 100 questions, 10 wrong") << int(Kind::FullScreen) << true << 100 << 10 << 20 << 1;
        QTest::newRow("terminal, 100 questions, 9 wrong") << int(Kind::FullScreen) << true << 100 << 9 << 20 << 2;
        QTest::newRow("terminal, 100 questions, 4 wrong, 66 open") << int(Kind::FullScreen) << true << 100 << 4 << 30 << 7;
        QTest::newRow("mock, free rules") << int(Kind::Mock) << false << 10 << 5 << 0 << 0;
        QTest::newRow("terminal, free rules") << int(Kind::FullScreen) << false << 10 << 5 << 0 << 0;
        // clang-format on
    }
    void savedWrongAnswersCountTowardsTheEarlyEnd()
    {
        QFETCH(int, kind);
        QFETCH(bool, official);
        QFETCH(int, questions);
        QFETCH(int, savedWrong);
        QFETCH(int, savedRight);
        QFETCH(int, endingWrong);
        Desk desk(questions);
        int n = 0;
        {
            ExamSession exam(Kind(kind), &desk.recorder);
            exam.start(Paper::build(desk.bank, QuestionBank::ById, questions), official, 2700);
            for (int w = 0; w < savedWrong; ++w, ++n)
                QVERIFY(!exam.answer(n + 1, wrongFor(exam.paper().item(n + 1))).endedEarly);
            for (int r = 0; r < savedRight; ++r, ++n)
                exam.answer(n + 1, rightFor(exam.paper().item(n + 1)));
        } // a crash
        const std::optional<ExamSnapshot> saved = offered(Kind(kind), desk.bank);
        QVERIFY(saved);
        ExamSession again(Kind(kind), &desk.recorder);
        again.resume(Paper::ofIds(desk.bank, saved->ids), *saved, 2700);
        QCOMPARE(again.official(), official);
        QVERIFY(!again.failedEarly());
        if (savedWrong > 0)
            QCOMPARE(again.locked(1), official); // a saved answer is as final as before
        QVERIFY(!again.answer(n + 1, rightFor(again.paper().item(n + 1))).endedEarly); // a right one never ends it
        ++n;
        int wrongAfter = 0;
        while (n < questions && !again.failedEarly()) {
            ++n;
            ++wrongAfter;
            const ExamSession::Answered a = again.answer(n, wrongFor(again.paper().item(n)));
            QVERIFY(a.accepted);
            QCOMPARE(a.endedEarly, again.failedEarly());
        }
        QCOMPARE(again.failedEarly() ? wrongAfter : 0, endingWrong);
    }

    // A resumed mock exam counts in the bank each question once: the saved answers were counted
    // before the crash and are not again, the questions answered after it are, a changed answer
    // is not. The terminal counts nothing.
    void resumedAnswersAreCountedOnce_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("counts"); // gong of questions 1 to 5 before the hand-in
        QTest::newRow("mock") << int(Kind::Mock) << "1,1,1,0,0";
        QTest::newRow("terminal") << int(Kind::FullScreen) << "0,0,0,0,0";
        // clang-format on
    }
    void resumedAnswersAreCountedOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, counts);
        Desk desk(5);
        {
            ExamSession exam(Kind(kind), &desk.recorder);
            exam.start(Paper::build(desk.bank, QuestionBank::ById, 5), false, 2700);
            exam.answer(1, rightFor(exam.paper().item(1)));
            exam.answer(2, wrongFor(exam.paper().item(2)));
        } // a crash
        const std::optional<ExamSnapshot> saved = offered(Kind(kind), desk.bank);
        QVERIFY(saved);
        ExamSession again(Kind(kind), &desk.recorder);
        again.resume(Paper::ofIds(desk.bank, saved->ids), *saved, 2700);
        QCOMPARE(again.paper().item(2).given, wrongFor(again.paper().item(2)));
        again.answer(3, rightFor(again.paper().item(3)));
        const ExamSession::Answered changed = again.answer(2, rightFor(again.paper().item(2)));
        QVERIFY(changed.accepted && !changed.first);
        QCOMPARE(desk.answeredCounts(), counts);
        QCOMPARE(again.handIn(false).score, 3);
    }

    // A save is offered at the next start for a day; an older one, or one dated in the future (the
    // clock set back), is removed without a word. Both exams share the rule.
    void ageDecidesWhetherASaveIsOffered_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("age"); // seconds from the save to the next start
        QTest::addColumn<bool>("kept");
        const struct
        {
            const char *name;
            qint64 age;
            bool kept;
        } ages[] = {
            // clang-format off
            {"a minute", 60, true},
            {"23 h", 23 * 3600, true},
            {"a day to the second", 24 * 3600, true},
            {"a day and a second", 24 * 3600 + 1, false},
            {"25 h", 25 * 3600, false},
            {"a second in the future", -1, false},
            {"an hour in the future", -3600, false},
            // clang-format on
        };
        for (const Kind kind : {Kind::Mock, Kind::FullScreen}) {
            for (const auto &a : ages)
                QTest::addRow("%s, %s", kind == Kind::Mock ? "mock" : "terminal", a.name)
                    << int(kind) << a.age << a.kept;
        }
    }
    void ageDecidesWhetherASaveIsOffered()
    {
        QFETCH(int, kind);
        QFETCH(qint64, age);
        QFETCH(bool, kept);
        Desk desk(5);
        {
            ExamSession exam(Kind(kind), &desk.recorder);
            exam.start(Paper::build(desk.bank, QuestionBank::ById, 5), true, 2700);
            wall_ += 600; // the stamp is the last save's, not the start's
            exam.answer(4, rightFor(exam.paper().item(4)));
        } // a crash
        wall_ += age;
        clock_ = 0; // the next start's clock begins afresh
        QString why;
        const std::optional<ExamSnapshot> saved = ExamSession::resumable(Kind(kind), desk.bank, &why);
        QCOMPARE(bool(saved), kept);
        QCOMPARE(why, QString());
        if (saved)
            QCOMPARE(saved->answers, (std::vector<int>{0, 0, 0, 4, 0}));
        // Offered, it waits for the learner's choice; too old, it is gone for good.
        QCOMPARE(bool(ExamSnapshotStore().load(ExamSession(Kind(kind)).snapshotName())), kept);
    }
};

QTEST_GUILESS_MAIN(TestExamResume)
#include "test_examresume.moc"
