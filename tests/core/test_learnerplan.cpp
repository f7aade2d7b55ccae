// The plan to the exam date over a bank and a store: 错题复习's list and count with and without a date,
// today's new questions, and the exam-day forecast following the learner's work.
#include "core/LearnerPlan.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/StudyRecord.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreClock.h"

#include <QTest>

using StoreClock::goToDay;

namespace {

const QString bankFile = QStringLiteral("小车.stk");

QDate onDay(int day)
{
    return QDate(2026, 3, 2).addDays(day);
}

} // namespace

class TestLearnerPlan : public QObject
{
    Q_OBJECT
    QHash<int, QString> fps_;

    void answer(ProgressStore &store, int id, bool right, ProgressStore::Mode mode = ProgressStore::Mode::Practice)
    {
        QVERIFY(store.recordAnswer(bankFile, id, fps_.value(id), right ? 1 : 2, right, mode));
    }

private slots:
    void init() { StoreClock::install(); }
    void cleanup() { StoreClock::remove(); }

    // Without a date, or once the exam day is past, 错题复习 is the review boxes' as it always was:
    // the due questions oldest first, an edited one left out of the list.
    void withoutADateTheReviewBoxes_data()
    {
        // clang-format off
        QTest::addColumn<QDate>("examDate");
        QTest::newRow("no date") << QDate();
        QTest::newRow("the exam was yesterday") << onDay(1);
        // clang-format on
    }
    void withoutADateTheReviewBoxes()
    {
        QFETCH(QDate, examDate);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(bankFile, Fixture::sampleQuestions(12));
        QuestionBank bank;
        bank.open(bankFile);
        fps_ = StudyRecord::fingerprints(bank.outline());
        ProgressStore store;
        answer(store, 5, false);
        goToDay(1);
        answer(store, 3, false);
        QVERIFY(
            store.recordAnswer(bankFile, 7, QStringLiteral("an older text"), 2, false, ProgressStore::Mode::Practice));
        goToDay(2);
        const LearnerPlan::Goal goal{examDate, 0.9};
        QCOMPARE(LearnerPlan::reviewList(bank, store, goal, onDay(2)), (QList<int>{5, 3}));
        const LearnerPlan::ReviewCount count = LearnerPlan::reviewCount(bank, store, goal, onDay(2));
        QVERIFY(!count.planned);
        QCOMPARE(count.total(), store.dueCount(bankFile));
    }

    // With a date: the reviews of the day, lowest predicted recall first, then the day's share of the
    // questions never seen (an edited question counts as never seen), in bank order. The two wrong
    // ones are due by their own plans; the two right yesterday, planned for day 5, come forward to
    // keep the load of the days ahead even.
    void withADateTodaysTask()
    {
        const QList<int> due{4, 2, 1, 3};
        Fixture::ProgramFolder pf;
        Fixture::makeBank(bankFile, Fixture::sampleQuestions(40));
        QuestionBank bank;
        bank.open(bankFile);
        fps_ = StudyRecord::fingerprints(bank.outline());
        ProgressStore store;
        answer(store, 4, false);
        QVERIFY(
            store.recordAnswer(bankFile, 7, QStringLiteral("an older text"), 1, true, ProgressStore::Mode::Practice));
        goToDay(1);
        answer(store, 2, false);
        answer(store, 1, true);
        answer(store, 3, true);

        // Day 2 of an exam on day 10: 8 days to study, the last 3 for review only, so 36 unseen
        // questions make 8 new ones a day.
        goToDay(2);
        const LearnerPlan::Goal goal{onDay(10), 0.9};
        const QList<int> news{5, 6, 7, 8, 9, 10, 11, 12};
        QCOMPARE(LearnerPlan::reviewList(bank, store, goal, onDay(2)), due + news);
        LearnerPlan::ReviewCount count = LearnerPlan::reviewCount(bank, store, goal, onDay(2));
        QVERIFY(count.planned);
        QCOMPARE(count.reviews, int(due.size()));
        QCOMPARE(count.newQuestions, 8);

        // Half of today's new ones and the first review done: the rest stays for today.
        for (int id : {5, 6, 7, 8})
            answer(store, id, true, ProgressStore::Mode::Review);
        answer(store, due.first(), true, ProgressStore::Mode::Review);
        QCOMPARE(LearnerPlan::reviewList(bank, store, goal, onDay(2)), due.mid(1) + (QList<int>{9, 10, 11, 12}));
        count = LearnerPlan::reviewCount(bank, store, goal, onDay(2));
        QCOMPARE(count.total(), int(due.size()) - 1 + 4);
    }

    void goalInForceUpToTheExamDay_data()
    {
        // clang-format off
        QTest::addColumn<QDate>("examDate");
        QTest::addColumn<bool>("active");
        QTest::newRow("none") << QDate() << false;
        QTest::newRow("yesterday") << onDay(-1) << false;
        QTest::newRow("today") << onDay(0) << true;
        QTest::newRow("in a month") << onDay(30) << true;
        // clang-format on
    }
    void goalInForceUpToTheExamDay()
    {
        QFETCH(QDate, examDate);
        QFETCH(bool, active);
        QCOMPARE((LearnerPlan::Goal{examDate, 0.9}.activeOn(onDay(0))), active);
    }

    // The exam-day forecast rises with every question learnt, falls with the days left to forget
    // in, and rises again with a review.
    void examDayForecastFollowsTheWork()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(bankFile, Fixture::sampleQuestions(40));
        QuestionBank bank;
        bank.open(bankFile);
        fps_ = StudyRecord::fingerprints(bank.outline());
        const std::vector<OfficialPaper::Candidate> pool = OfficialPaper::candidates(bank);
        QHash<int, double> firstSight;
        for (const OfficialPaper::Candidate &c : pool)
            firstSight.insert(c.id, 0.4);
        ProgressStore store;
        const auto examDayMean = [&](const QDate &from) {
            return LearnerPlan::forecast(pool, LearnerPlan::read(bank, store), firstSight, from).mean;
        };
        const double untried = examDayMean(onDay(30));
        QVERIFY(std::abs(untried - 40) < 1e-9);
        for (const OfficialPaper::Candidate &c : pool)
            answer(store, c.id, true);
        const double tomorrow = examDayMean(onDay(1)), inAMonth = examDayMean(onDay(30));
        QVERIFY2(tomorrow > 90 && inAMonth > untried && inAMonth < tomorrow,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(untried).arg(tomorrow).arg(inAMonth)));
        goToDay(3);
        for (const OfficialPaper::Candidate &c : pool)
            answer(store, c.id, true, ProgressStore::Mode::Review);
        QVERIFY2(examDayMean(onDay(30)) > inAMonth, qPrintable(QString::number(examDayMean(onDay(30)))));
    }
};

QTEST_GUILESS_MAIN(TestLearnerPlan)
#include "test_learnerplan.moc"
