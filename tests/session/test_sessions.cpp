// Tests of the learner's sessions without a window: practice, the exams' one engine and the
// recording of answers, against a small bank and store in a temporary program folder.
#include "core/ExamSnapshot.h"
#include "core/SysRecord.h"
#include "session/AnswerRecorder.h"
#include "session/ExamClock.h"
#include "session/ExamSession.h"
#include "session/PracticeSession.h"
#include "tests/session/SessionDesk.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreClock.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

QString column(const QString &statement)
{
    return Fixture::scalar(QStringLiteral("b.stk"), statement).toString();
}

} // namespace

class TestSessions : public QObject
{
    Q_OBJECT

    qint64 clock_ = 0;

private slots:
    void init()
    {
        StoreClock::install();
        clock_ = 1000;
        ExamClock::setClock([this] { return clock_; });
    }
    void cleanup()
    {
        ExamClock::setClock({});
        StoreClock::remove();
    }

    // A first answer is judged once: tallied, in the store, then in the bank's counters; a
    // changed answer is taken and judged no more.
    void practiceJudgesTheFirstAnswerOnce_data()
    {
        // clang-format off
        QTest::addColumn<bool>("firstRight");
        QTest::addColumn<bool>("autoNext");
        QTest::addColumn<QString>("counters"); // dui/cuo/gong of question 1
        QTest::addColumn<bool>("moveArmed");
        QTest::newRow("right, moving on") << true << true << "1/0/1" << true;
        QTest::newRow("right, staying") << true << false << "1/0/1" << false;
        QTest::newRow("wrong never moves") << false << true << "0/1/1" << false;
        // clang-format on
    }
    void practiceJudgesTheFirstAnswerOnce()
    {
        QFETCH(bool, firstRight);
        QFETCH(bool, autoNext);
        QFETCH(QString, counters);
        QFETCH(bool, moveArmed);
        Desk desk(3);
        PracticeSession practice(&desk.recorder);
        practice.start(Paper::build(desk.bank, QuestionBank::ById, 3), ProgressStore::Mode::Topic);
        const ListEntry &e = practice.paper().item(1);
        const int first = firstRight ? e.rightAnswer : wrongFor(e);

        const PracticeSession::Answered a = practice.answer(1, first, autoNext);
        QVERIFY(a.first);
        QCOMPARE(a.right, firstRight);
        QCOMPARE(practice.movePending(), moveArmed);
        QCOMPARE(practice.answered(), 1);
        QCOMPARE(practice.right(), firstRight ? 1 : 0);
        QVERIFY(e.recorded);

        // The other answer: taken, not judged.
        const PracticeSession::Answered changed = practice.answer(1, firstRight ? wrongFor(e) : e.rightAnswer,
                                                                  autoNext);
        QVERIFY(changed.accepted);
        QVERIFY(!changed.first);
        QCOMPARE(practice.answered(), 1);
        QCOMPARE(e.given, firstRight ? wrongFor(e) : e.rightAnswer);
        QCOMPARE(column(QStringLiteral("SELECT dui || '/' || cuo || '/' || gong FROM tiku WHERE ID=1")), counters);
        const ProgressStore::QuestionStats stats = desk.store.questionStats(QStringLiteral("b.stk")).value(1);
        QCOMPARE(stats.answered, 1);
        QCOMPARE(stats.history, firstRight ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Past the last question: the wrong ones again, unanswered, and once all are right a new list.
    void practiceRoundsOfTheWrongAnswers()
    {
        Desk desk(3);
        PracticeSession practice(&desk.recorder);
        practice.start(Paper::build(desk.bank, QuestionBank::ById, 3), ProgressStore::Mode::Practice);
        Paper &paper = practice.paper();
        practice.answer(1, paper.item(1).rightAnswer, false);
        practice.answer(2, wrongFor(paper.item(2)), false);
        practice.answer(3, paper.item(3).rightAnswer, false);
        QCOMPARE(practice.next(1).to, 2);
        practice.armMove();
        const PracticeSession::Next round = practice.next(3);
        QCOMPARE(round.step, PracticeSession::Step::WrongRound);
        QVERIFY(!practice.movePending()); // a move drops the pending one
        QCOMPARE(paper.count(), 1);
        QCOMPARE(paper.item(1).id, 2);
        QCOMPARE(paper.item(1).given, 0);
        QVERIFY(!paper.item(1).recorded);
        practice.answer(1, paper.item(1).rightAnswer, false);
        QCOMPARE(practice.next(1).step, PracticeSession::Step::Done);
        QCOMPARE(practice.previous(1), 1);
        // The second round's answer is counted too: question 2 was answered twice.
        QCOMPARE(column(QStringLiteral("SELECT dui || '/' || cuo FROM tiku WHERE ID=2")), QStringLiteral("1/1"));
    }

    // A wrong option ends a multiple-choice question at once; a right one lets the learner go on.
    void practiceTicksOptions()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), {Fixture::question(3, 2 + 8, QStringLiteral("多选"))});
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        AnswerRecorder recorder(bank, nullptr);
        PracticeSession practice(&recorder);
        practice.start(Paper::build(bank, QuestionBank::ById, 1), ProgressStore::Mode::Practice);
        QVERIFY(!practice.tickOption(1, 0, 2)); // A: right
        QVERIFY(!practice.paper().item(1).recorded);
        QVERIFY(practice.tickOption(1, 1, 2 + 4)); // B: wrong
        QCOMPARE(practice.paper().item(1).given, 2 + 4);
        QVERIFY(practice.paper().item(1).recorded);
        QCOMPARE(column(QStringLiteral("SELECT cuo FROM tiku WHERE ID=1")), QStringLiteral("1"));
    }

    // A multiple-choice question is judged once, by its first verdict (a wrong box, or 完成): the
    // bank counts that one; later ones change the answer shown and whether it was right the
    // first time only by a wrong box.
    void multipleChoiceIsJudgedOnce_data()
    {
        // clang-format off
        QTest::addColumn<int>("firstBox");   // the box ticked first (B = 1), -1: 完成 first
        QTest::addColumn<int>("firstValue"); // the ticked boxes at that moment
        QTest::addColumn<int>("thenBox");
        QTest::addColumn<int>("thenValue");
        QTest::addColumn<QString>("counters"); // dui/cuo/gong
        QTest::addColumn<bool>("firstRight");
        QTest::newRow("wrong box, then 完成 right") << 1 << 2 + 4 << -1 << 2 + 8 << "0/1/1" << false;
        QTest::newRow("完成 right, then 完成 wrong") << -1 << 2 + 8 << -1 << 2 << "1/0/1" << true;
        QTest::newRow("完成 wrong, then 完成 right") << -1 << 2 << -1 << 2 + 8 << "0/1/1" << false;
        QTest::newRow("完成 right, then a wrong box") << -1 << 2 + 8 << 3 << 2 + 8 + 16 << "1/0/1" << false;
        // clang-format on
    }
    void multipleChoiceIsJudgedOnce()
    {
        QFETCH(int, firstBox);
        QFETCH(int, firstValue);
        QFETCH(int, thenBox);
        QFETCH(int, thenValue);
        QFETCH(QString, counters);
        QFETCH(bool, firstRight);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), {Fixture::question(3, 2 + 8, QStringLiteral("多选"))});
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        AnswerRecorder recorder(bank, nullptr);
        PracticeSession practice(&recorder);
        practice.start(Paper::build(bank, QuestionBank::ById, 1), ProgressStore::Mode::Practice);
        const auto verdict = [&](int box, int value) {
            if (box < 0)
                practice.confirmMultiple(1, value, false);
            else
                QVERIFY(practice.tickOption(1, box, value));
        };
        verdict(firstBox, firstValue);
        verdict(thenBox, thenValue);
        const ListEntry &e = practice.paper().item(1);
        QCOMPARE(e.given, thenValue);
        QCOMPARE(e.firstRight, firstRight);
        QCOMPARE(column(QStringLiteral("SELECT dui || '/' || cuo || '/' || gong FROM tiku")), counters);
        // The tally takes the first verdict, as the bank does.
        QCOMPARE(practice.answered(), 1);
        QCOMPARE(practice.right(), firstValue == 2 + 8 ? 1 : 0);
    }

    // The tally counts the first verdict of every question, multiple choice by a wrong box or by
    // 完成 (nothing ticked is no answer); a round of the wrong ones (unanswered included) counts
    // on, a new list starts it afresh.
    void practiceTallyAcrossARound()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), {Fixture::question(1, 2, QStringLiteral("单选")),
                                                    Fixture::question(2, 6, QStringLiteral("判断")),
                                                    Fixture::question(3, 2 + 8, QStringLiteral("多选一")),
                                                    Fixture::question(3, 2 + 8, QStringLiteral("多选二")),
                                                    Fixture::question(1, 3, QStringLiteral("未答"))});
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        AnswerRecorder recorder(bank, nullptr);
        PracticeSession practice(&recorder);
        practice.start(Paper::build(bank, QuestionBank::ById, 5), ProgressStore::Mode::Practice);
        practice.answer(1, 2, false);              // right
        practice.answer(2, 5, false);              // wrong
        QVERIFY(practice.tickOption(3, 1, 2 + 4)); // a wrong box
        QVERIFY(!practice.confirmMultiple(4, 0, false).accepted);
        QCOMPARE(practice.paper().item(4).given, 0);
        practice.confirmMultiple(4, 2 + 8, false); // right
        practice.answer(1, 4, false);              // changed: not counted
        QCOMPARE(practice.answered(), 4);
        QCOMPARE(practice.right(), 2);

        QCOMPARE(practice.next(5).step, PracticeSession::Step::WrongRound);
        Paper &round = practice.paper();
        QCOMPARE(round.ids(), (std::vector<int>{1, 2, 3, 5}));
        QCOMPARE(practice.answered(), 4);
        practice.answer(2, 6, false);
        practice.confirmMultiple(3, 2 + 8, false);
        QCOMPARE(practice.answered(), 6);
        QCOMPARE(practice.right(), 4);

        practice.start(Paper::build(bank, QuestionBank::ById, 5), ProgressStore::Mode::Practice);
        QCOMPARE(practice.answered(), 0);
        QCOMPARE(practice.right(), 0);
    }

    // Under the official rules an answer is final and one wrong answer too many ends the exam;
    // without them answers change freely. Both exams share this.
    void examLocksAndEndsEarly_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("official");
        QTest::newRow("mock, official") << int(ExamSession::Kind::Mock) << true;
        QTest::newRow("mock, free") << int(ExamSession::Kind::Mock) << false;
        QTest::newRow("terminal, official") << int(ExamSession::Kind::FullScreen) << true;
        QTest::newRow("terminal, free") << int(ExamSession::Kind::FullScreen) << false;
        // clang-format on
    }
    void examLocksAndEndsEarly()
    {
        QFETCH(int, kind);
        QFETCH(bool, official);
        Desk desk(10);
        ExamSession exam(ExamSession::Kind(kind), &desk.recorder);
        exam.start(Paper::build(desk.bank, QuestionBank::ById, 10), official, 2700);
        Paper &paper = exam.paper();
        // 10 questions allow one wrong answer.
        QVERIFY(!exam.answer(1, wrongFor(paper.item(1))).endedEarly);
        QCOMPARE(exam.locked(1), official);
        QCOMPARE(exam.answer(1, paper.item(1).rightAnswer).accepted, !official);
        const ExamSession::Answered second = exam.answer(2, wrongFor(paper.item(2)));
        QCOMPARE(second.endedEarly, official);
        QCOMPARE(exam.failedEarly(), official);
        // Only the mock exam counts an answer in the bank when it is given.
        QCOMPARE(column(QStringLiteral("SELECT SUM(gong) FROM tiku")),
                 QString::number(ExamSession::Kind(kind) == ExamSession::Kind::Mock ? 2 : 0));
    }

    // At 0:00 the terminal's exam and the official mock exam are due for hand-in; the free mock
    // exam runs on into negative time. A second before, none is.
    void timeUpEndsTheExamsThatEndAtTime_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("official");
        QTest::addColumn<bool>("endsAtTime");
        QTest::newRow("mock, official") << int(ExamSession::Kind::Mock) << true << true;
        QTest::newRow("mock, free") << int(ExamSession::Kind::Mock) << false << false;
        QTest::newRow("terminal, official") << int(ExamSession::Kind::FullScreen) << true << true;
        QTest::newRow("terminal, free") << int(ExamSession::Kind::FullScreen) << false << true;
        // clang-format on
    }
    void timeUpEndsTheExamsThatEndAtTime()
    {
        QFETCH(int, kind);
        QFETCH(bool, official);
        QFETCH(bool, endsAtTime);
        Desk desk(10);
        ExamSession exam(ExamSession::Kind(kind), &desk.recorder);
        exam.start(Paper::build(desk.bank, QuestionBank::ById, 10), official, 60);
        clock_ += 59;
        QVERIFY(!exam.timeUp());
        clock_ += 1;
        QCOMPARE(exam.timeUp(), endsAtTime);
        clock_ += 243;
        QCOMPARE(exam.timeUp(), endsAtTime);
        exam.handIn(true);
        QVERIFY(!exam.timeUp()); // handed in: nothing more is due
    }

    // Under the official rules nothing is answered once the exam is over, answered or not; a
    // retake in the same session starts with no wrong answer, no early fail and nothing locked.
    void officialExamEndsAndRetakesAfresh_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("timedOut"); // ended by the clock, else failed early
        QTest::newRow("mock, failed early") << int(ExamSession::Kind::Mock) << false;
        QTest::newRow("mock, time up") << int(ExamSession::Kind::Mock) << true;
        QTest::newRow("terminal, failed early") << int(ExamSession::Kind::FullScreen) << false;
        QTest::newRow("terminal, time up") << int(ExamSession::Kind::FullScreen) << true;
        // clang-format on
    }
    void officialExamEndsAndRetakesAfresh()
    {
        QFETCH(int, kind);
        QFETCH(bool, timedOut);
        Desk desk(10);
        ExamSession exam(ExamSession::Kind(kind), &desk.recorder);
        exam.start(Paper::build(desk.bank, QuestionBank::ById, 10), true, 2700);
        exam.answer(1, wrongFor(exam.paper().item(1)));
        if (timedOut) {
            clock_ += 2700;
            QVERIFY(!exam.tick());
        } else {
            QVERIFY(exam.answer(2, wrongFor(exam.paper().item(2))).endedEarly);
        }
        QCOMPARE(exam.handIn(timedOut).failedEarly, !timedOut);
        for (int i : {1, 5}) {
            QVERIFY(exam.locked(i));
            const int before = exam.paper().item(i).given;
            QVERIFY(!exam.answer(i, exam.paper().item(i).rightAnswer).accepted);
            QCOMPARE(exam.paper().item(i).given, before);
        }
        QCOMPARE(exam.paper().score(), 0);

        exam.start(Paper::build(desk.bank, QuestionBank::ById, 10), true, 2700);
        QVERIFY(!exam.failedEarly());
        QVERIFY(!exam.locked(1));
        QVERIFY(!exam.answer(1, wrongFor(exam.paper().item(1))).endedEarly); // the one wrong it allows
        QVERIFY(!exam.handIn(false).failedEarly);
    }

    // One clock for both exams: the time left, the save every ten seconds, and a crash's saved
    // exam resumed with its answers, its position and the time it had used.
    void examTimeSaveAndResume()
    {
        Desk desk(5);
        {
            ExamSession exam(ExamSession::Kind::FullScreen, &desk.recorder);
            exam.start(Paper::build(desk.bank, QuestionBank::ById, 5), true, 2700);
            exam.answer(3, exam.paper().item(3).rightAnswer);
            exam.setCurrent(3);
            clock_ += 9;
            QVERIFY(exam.tick());
            QCOMPARE(exam.secondsLeft(), 2691);
            QCOMPARE(ExamSnapshotStore().load(QStringLiteral("fullscreen"))->secondsUsed, 0); // saved at the answer
            clock_ += 1;
            exam.tick();
            QCOMPARE(ExamSnapshotStore().load(QStringLiteral("fullscreen"))->secondsUsed, 10);
            clock_ += 2000;
            QVERIFY(exam.tick());
        } // a crash: the exam is left as saved, 2010 s used
        QString why;
        QVERIFY(!ExamSession::resumable(ExamSession::Kind::Mock, desk.bank, &why)); // another exam's
        const std::optional<ExamSnapshot> saved = ExamSession::resumable(ExamSession::Kind::FullScreen, desk.bank,
                                                                         &why);
        QVERIFY(saved);
        ExamSession again(ExamSession::Kind::FullScreen, &desk.recorder);
        again.resume(Paper::ofIds(desk.bank, saved->ids), *saved, 2700);
        QCOMPARE(again.current(), 3);
        QVERIFY(again.official());
        QVERIFY(again.locked(3));
        QCOMPARE(again.paper().item(3).given, again.paper().item(3).rightAnswer);
        clock_ += 5000; // the time away does not count
        again.resume(Paper::ofIds(desk.bank, saved->ids), *saved, 2700);
        QCOMPARE(again.secondsLeft(), 690);
        clock_ += 690;
        QVERIFY(!again.tick()); // time is up
    }

    // The hand-in: nothing left to resume, the paper scored, and recorded as each exam records it.
    void handInScoresAndRecords_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("counters"); // SUM(dui)/SUM(gong): the mock counts right answers again
        QTest::newRow("mock") << int(ExamSession::Kind::Mock) << "4/5";
        QTest::newRow("terminal") << int(ExamSession::Kind::FullScreen) << "0/0";
        // clang-format on
    }
    void handInScoresAndRecords()
    {
        QFETCH(int, kind);
        QFETCH(QString, counters);
        Desk desk(4);
        ExamSession exam(ExamSession::Kind(kind), &desk.recorder);
        exam.start(Paper::build(desk.bank, QuestionBank::ById, 4), false, 2700);
        exam.answer(1, exam.paper().item(1).rightAnswer);
        exam.answer(2, exam.paper().item(2).rightAnswer);
        exam.answer(3, wrongFor(exam.paper().item(3)));
        exam.save();
        clock_ += 65;
        const ExamSession::HandedIn h = exam.handIn(false);
        QCOMPARE(h.score, 2);
        QCOMPARE(h.seconds, 65);
        QVERIFY(!exam.running());
        QString why;
        QVERIFY(!ExamSession::resumable(ExamSession::Kind(kind), desk.bank, &why));
        QCOMPARE(column(QStringLiteral("SELECT SUM(dui) || '/' || SUM(gong) FROM tiku")), counters);
        const QList<ProgressStore::ExamResult> results = desk.store.examResults(QStringLiteral("b.stk"));
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().score, 2);
        QCOMPARE(results.first().size, 4);
        QCOMPARE(desk.storedAnswers(), 3); // the unanswered question is not an answer
    }

    // A crash between the store and the bank (here: a bank that refuses its counters for a
    // while, and a sys.dat that cannot be written): the next start's catch-up takes what the
    // store holds, once; a second start takes nothing.
    void catchUpTakesWhatTheOthersMissed_data()
    {
        // clang-format off
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("counters"); // SUM(dui)/SUM(cuo)/SUM(gong) after the catch-up
        QTest::addColumn<int>("papers");       // in sys.dat's history
        QTest::newRow("practice answer") << "practice" << "1/0/1" << 0;
        QTest::newRow("mock exam answers") << "mock" << "1/1/2" << 0;
        QTest::newRow("mock exam hand-in") << "hand-in" << "2/1/3" << 1;
        // clang-format on
    }
    void catchUpTakesWhatTheOthersMissed()
    {
        QFETCH(QString, action);
        QFETCH(QString, counters);
        QFETCH(int, papers);
        Desk desk(3);
        auto sys = std::make_unique<SysRecord>();
        initFreshSys(sys.get());
        loadSys(sys.get());
        const QString sums = QStringLiteral("SELECT SUM(dui) || '/' || SUM(cuo) || '/' || SUM(gong) FROM tiku");
        Fixture::exec(
            QStringLiteral("b.stk"),
            QStringLiteral("CREATE TRIGGER refused BEFORE UPDATE ON tiku BEGIN SELECT RAISE(ABORT, 'no'); END"));
        if (action == QLatin1String("practice")) {
            PracticeSession practice(&desk.recorder);
            practice.start(Paper::build(desk.bank, QuestionBank::ById, 3), ProgressStore::Mode::Practice);
            practice.answer(1, practice.paper().item(1).rightAnswer, false);
        } else {
            ExamSession exam(ExamSession::Kind::Mock, &desk.recorder, sys.get());
            exam.start(Paper::build(desk.bank, QuestionBank::ById, 3), false, 2700);
            exam.answer(1, exam.paper().item(1).rightAnswer);
            exam.answer(2, wrongFor(exam.paper().item(2)));
            if (action == QLatin1String("hand-in")) {
                QVERIFY(QFile::remove(QString::fromLatin1(SysFilePath)));
                QVERIFY(QDir().mkpath(QString::fromLatin1(SysFilePath))); // nothing can be written there
                QCOMPARE(exam.handIn(false).after.size(), 1);
                QVERIFY(QDir().rmdir(QString::fromLatin1(SysFilePath)));
            }
        }
        QCOMPARE(column(sums), QStringLiteral("0/0/0"));
        Fixture::exec(QStringLiteral("b.stk"), QStringLiteral("DROP TRIGGER refused"));

        for (int start = 1; start <= 2; ++start) {
            AnswerRecorder restarted(desk.bank, &desk.store);
            QVERIFY(restarted.catchUp(sys.get()).isEmpty());
            QCOMPARE(column(sums), counters);
            auto onDisk = std::make_unique<SysRecord>();
            initFreshSys(onDisk.get());
            loadSys(onDisk.get());
            QCOMPARE(onDisk->paperCount(), papers);
        }
    }

    // A store older than its bank (a backup of it put back): the bank's mark is beyond the
    // store's numbers. What the store still holds was counted before and is not counted again;
    // an answer the bank then misses is taken at the next start, once; later answers count.
    void storeBehindItsBankCountsNothingTwice()
    {
        Fixture::ProgramFolder folder;
        Fixture::makeBank(QStringLiteral("b.stk"), Fixture::singles(5));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        const QString db = ProgressStore::defaultPath();
        const QString sums = QStringLiteral("SELECT SUM(gong) FROM tiku");
        const auto answer = [&bank](int id) {
            ProgressStore store;
            AnswerRecorder recorder(bank, &store);
            PracticeSession practice(&recorder);
            practice.start(Paper::ofIds(bank, {id}), ProgressStore::Mode::Practice);
            practice.answer(1, practice.paper().item(1).rightAnswer, false);
        };
        const auto start = [&bank] {
            ProgressStore store;
            AnswerRecorder(bank, &store).catchUp(nullptr);
        };
        answer(1);
        QVERIFY(QFile::copy(db, db + QStringLiteral(".old")));
        answer(2);
        answer(3);
        QVERIFY(QFile::remove(db));
        QVERIFY(QFile::rename(db + QStringLiteral(".old"), db));
        start();
        QCOMPARE(column(sums), QStringLiteral("3"));

        Fixture::exec(
            QStringLiteral("b.stk"),
            QStringLiteral("CREATE TRIGGER refused BEFORE UPDATE ON tiku BEGIN SELECT RAISE(ABORT, 'no'); END"));
        answer(4); // in the store, not in the bank
        Fixture::exec(QStringLiteral("b.stk"), QStringLiteral("DROP TRIGGER refused"));
        for (int again = 0; again < 2; ++again) {
            start();
            QCOMPARE(column(sums), QStringLiteral("4"));
            QCOMPARE(column(QStringLiteral("SELECT gong FROM tiku WHERE ID=4")), QStringLiteral("1"));
        }
        answer(5);
        start();
        QCOMPARE(column(sums), QStringLiteral("5"));
    }

    // A mock exam and a full-screen exam saved at once (the trainer and 明途学驾 KAOSHI): each
    // keeps its own saved state, and a hand-in or a quit ends only its own.
    void eachExamKeepsItsOwnSavedState_data()
    {
        // clang-format off
        QTest::addColumn<int>("ending");  // the kind that ends
        QTest::addColumn<bool>("handIn"); // handed in, or given up
        QTest::newRow("full-screen handed in") << int(ExamSession::Kind::FullScreen) << true;
        QTest::newRow("mock handed in") << int(ExamSession::Kind::Mock) << true;
        QTest::newRow("full-screen given up") << int(ExamSession::Kind::FullScreen) << false;
        QTest::newRow("mock given up") << int(ExamSession::Kind::Mock) << false;
        // clang-format on
    }
    void eachExamKeepsItsOwnSavedState()
    {
        QFETCH(int, ending);
        QFETCH(bool, handIn);
        Desk desk(4);
        ExamSession mock(ExamSession::Kind::Mock, &desk.recorder);
        ExamSession terminal(ExamSession::Kind::FullScreen, &desk.recorder);
        mock.start(Paper::build(desk.bank, QuestionBank::ById, 4), false, 2700);
        terminal.start(Paper::build(desk.bank, QuestionBank::ById, 3), true, 2700);
        mock.answer(1, mock.paper().item(1).rightAnswer);
        terminal.answer(2, terminal.paper().item(2).rightAnswer);
        ExamSession &ends = ending == int(ExamSession::Kind::Mock) ? mock : terminal;
        const ExamSession &stays = &ends == &mock ? terminal : mock;
        if (handIn)
            ends.handIn(false);
        else
            ends.discard();
        QString why;
        QVERIFY(!ExamSession::resumable(ends.kind(), desk.bank, &why));
        const std::optional<ExamSnapshot> left = ExamSession::resumable(stays.kind(), desk.bank, &why);
        QVERIFY(left);
        QCOMPARE(left->ids, stays.paper().ids());
        QCOMPARE(left->answers, stays.paper().answers());
    }

    // A store whose one saved-exam slot the two exams shared keeps its exam in the table of one
    // exam of each kind, whichever opens the store first.
    void sharedSlotStoreKeepsItsExam_data()
    {
        // clang-format off
        QTest::addColumn<QString>("exam");
        QTest::addColumn<bool>("storeFirst"); // the learner's store opens before the saved exams are read
        QTest::newRow("mock, store first") << "mock" << true;
        QTest::newRow("full-screen, store first") << "fullscreen" << true;
        QTest::newRow("mock, read first") << "mock" << false;
        // clang-format on
    }
    void sharedSlotStoreKeepsItsExam()
    {
        QFETCH(QString, exam);
        QFETCH(bool, storeFirst);
        Fixture::ProgramFolder folder;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old-store"));
            db.setDatabaseName(ProgressStore::defaultPath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral(
                "CREATE TABLE unfinished_exam (slot INTEGER PRIMARY KEY CHECK (slot = 1), exam TEXT NOT NULL,"
                " bank TEXT NOT NULL, paper TEXT NOT NULL, answers TEXT NOT NULL, current INTEGER NOT NULL,"
                " seconds_used INTEGER NOT NULL, official INTEGER NOT NULL, saved_at INTEGER NOT NULL)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO unfinished_exam VALUES (1, '%1', 'b.stk', '3,1,2', '1,0,2', 2,"
                                          " 100, 1, 1700000000)")
                               .arg(exam)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old-store"));
        ProgressStore store;
        if (storeFirst)
            QVERIFY(store.available());
        const std::optional<ExamSnapshot> s = ExamSnapshotStore().load(exam);
        QVERIFY(s);
        QCOMPARE(s->ids, (std::vector<int>{3, 1, 2}));
        QCOMPARE(s->answers, (std::vector<int>{1, 0, 2}));
        QCOMPARE(s->current, 2);
        QVERIFY(s->official);
        QVERIFY(store.available());
        QVERIFY(!ExamSnapshotStore().load(exam == QLatin1String("mock") ? QStringLiteral("fullscreen")
                                                                        : QStringLiteral("mock")));
    }

    // A bank that cannot be written: answers are judged all the same, the learner told once.
    void unwritableBankIsToldOnce()
    {
        Desk desk(3);
        QStringList told;
        desk.recorder.setFailureReporter([&told](const Failure &f) { told << f.message; });
        desk.bank.close(); // every write now fails
        PracticeSession practice(&desk.recorder);
        Paper paper;
        {
            QuestionBank reader;
            QVERIFY(reader.open(QStringLiteral("b.stk")));
            paper = Paper::build(reader, QuestionBank::ById, 3);
        }
        practice.start(std::move(paper), ProgressStore::Mode::Practice);
        practice.answer(1, practice.paper().item(1).rightAnswer, false);
        practice.answer(2, practice.paper().item(2).rightAnswer, false);
        QCOMPARE(practice.right(), 2);
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(QStringLiteral("答题结果无法保存：")));
    }
};

QTEST_GUILESS_MAIN(TestSessions)
#include "test_sessions.moc"
