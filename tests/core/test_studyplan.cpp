// Tests of the plan to the exam date: today's new questions and due reviews, and a learner who follows
// the plan reaching the target recall on the exam day.
#include "core/StudyPlan.h"

#include <QTest>

#include <random>

using MemoryModel::Grade;

Q_DECLARE_METATYPE(MemoryModel::State)

namespace {

constexpr qint64 Today = 2460100;

// A bank of `seen` questions met before today, `today` first met today and the rest never seen.
std::vector<StudyPlan::Question> bank(int size, int seenBefore, int seenToday)
{
    std::vector<StudyPlan::Question> out;
    for (int i = 0; i < size; ++i) {
        StudyPlan::Question q{i + 1, {}};
        if (i < seenBefore)
            q.memory = MemoryModel::reviewed(MemoryModel::reviewed({}, Grade::Good, Today - 20), Grade::Good,
                                             Today - 1);
        else if (i < seenBefore + seenToday)
            q.memory = MemoryModel::reviewed({}, Grade::Good, Today);
        out.push_back(q);
    }
    return out;
}

} // namespace

class TestStudyPlan : public QObject
{
    Q_OBJECT

private slots:
    void newQuestions_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("seenBefore");
        QTest::addColumn<int>("seenToday");
        QTest::addColumn<int>("daysToExam");
        QTest::addColumn<int>("studyDays");
        QTest::addColumn<int>("newCount");
        // clang-format off
        // 30 days: the last 3 for reviews alone, 1000 over 27 days is 38 a day (37.04 rounded up).
        QTest::newRow("a month ahead") << 1000 << 0 << 0 << 30 << 30 << 38;
        QTest::newRow("20 of them taken today") << 1000 << 0 << 20 << 30 << 30 << 18;
        QTest::newRow("all of them taken today") << 1000 << 0 << 40 << 30 << 30 << 0;
        // The next day, 26 days for new questions: yesterday's 38 left undone come back.
        QTest::newRow("nothing done yesterday") << 1000 << 0 << 0 << 29 << 29 << 39;
        QTest::newRow("yesterday's share done") << 1000 << 38 << 0 << 29 << 29 << 37;
        QTest::newRow("twice yesterday's share done") << 1000 << 76 << 0 << 29 << 29 << 36;
        // Five days: two for new questions. Four: the final review days are reached.
        QTest::newRow("five days ahead") << 1000 << 0 << 0 << 5 << 5 << 500;
        QTest::newRow("four days ahead: everything") << 1000 << 0 << 0 << 4 << 4 << 1000;
        QTest::newRow("exam tomorrow: everything") << 1000 << 600 << 0 << 1 << 1 << 400;
        QTest::newRow("exam today") << 1000 << 600 << 0 << 0 << 0 << 0;
        QTest::newRow("exam past") << 1000 << 600 << 0 << -5 << 0 << 0;
        QTest::newRow("everything seen") << 500 << 500 << 0 << 10 << 10 << 0;
        // clang-format on
    }

    void newQuestions()
    {
        QFETCH(int, size);
        QFETCH(int, seenBefore);
        QFETCH(int, seenToday);
        QFETCH(int, daysToExam);
        QFETCH(int, studyDays);
        QFETCH(int, newCount);
        const StudyPlan::Today t = StudyPlan::today(bank(size, seenBefore, seenToday), Today, Today + daysToExam);
        QCOMPARE(t.studyDays, studyDays);
        QCOMPARE(t.newCount, newCount);
        QCOMPARE(t.unseen, size - seenBefore - seenToday);
    }

    void workingRecall_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("daysToExam");
        QTest::addColumn<double>("recall");
        // Ten points below target from a month ahead, rising by a thirtieth of that each day.
        QTest::newRow("two months ahead") << 0.9 << 60 << 0.8;
        QTest::newRow("a month ahead") << 0.9 << 30 << 0.8;
        QTest::newRow("two weeks ahead") << 0.9 << 14 << 0.9 - 0.1 * 14 / 30;
        QTest::newRow("the day before") << 0.9 << 1 << 0.9 - 0.1 / 30;
        QTest::newRow("a week ahead at 95 %") << 0.95 << 7 << 0.95 - 0.1 * 7 / 30;
        QTest::newRow("a month ahead at 85 %") << 0.85 << 30 << 0.75;
    }

    void workingRecall()
    {
        QFETCH(double, target);
        QFETCH(int, daysToExam);
        QFETCH(double, recall);
        StudyPlan::Settings settings;
        settings.target = target;
        QVERIFY(std::abs(StudyPlan::workingRecall(Today, Today + daysToExam, settings) - recall) < 1e-12);
    }

    void plannedReviews_data()
    {
        QTest::addColumn<MemoryModel::State>("memory");
        QTest::addColumn<int>("daysToExam");
        QTest::addColumn<double>("target");
        QTest::addColumn<std::vector<qint64>>("days"); // from today
        const MemoryModel::State right = MemoryModel::reviewed({}, Grade::Good, Today - 1);  // S 2.3065, D 2.118
        const MemoryModel::State wrong = MemoryModel::reviewed({}, Grade::Again, Today - 1); // S 0.212, D 6.413
        const MemoryModel::State strong = MemoryModel::reviewed(MemoryModel::reviewed({}, Grade::Good, Today - 4),
                                                                Grade::Good, Today - 1); // S 13.83
        // clang-format off
        // Exam day 30 after the answer: R(6, 2.3065) = 0.8225 is at the working recall of that day
        // (0.82), R(7) = 0.808 is below 0.823; S then 19.89, and R on the exam day would be 0.887, so
        // one more: R(21) = 0.896 on day 27 against 0.89 (R(22) = 0.893 against 0.893 falls short),
        // S 80.0 after it.
        QTest::newRow("right, a month ahead") << right << 29 << 0.9 << std::vector<qint64>{5, 26};
        // Exam day 10: R(3) = 0.881 against 0.877, R(4) = 0.858 against 0.88; S then 13.83, R(7) on
        // the exam day 0.940.
        QTest::newRow("right, ten days ahead") << right << 9 << 0.9 << std::vector<qint64>{2};
        // Exam day 6: R(2) = 0.909 against 0.887, R(3) = 0.881 against 0.89. At 95 % the working
        // recall is 0.933 on day 1 (R 0.947) and 0.937 on day 2 (R 0.909): the next day, S 7.32, then
        // R(3) = 0.949 against 0.943 on day 4.
        QTest::newRow("right, six days ahead") << right << 5 << 0.9 << std::vector<qint64>{1};
        QTest::newRow("right, six days ahead, 95 %") << right << 5 << 0.95 << std::vector<qint64>{0, 3};
        // R(1, 0.212) = 0.766 is below the working recall already (0.803): today, S 1.887, then two
        // more as recall meets the working recall (days 6 and 20, S 9.67 and 30.85).
        QTest::newRow("wrong, a month ahead") << wrong << 29 << 0.9 << std::vector<qint64>{0, 5, 19};
        QTest::newRow("wrong, five days ahead") << wrong << 4 << 0.9 << std::vector<qint64>{0, 2};
        // R(6, 13.83) = 0.947 on the exam day: nothing to do; R(11) = 0.915 still enough.
        QTest::newRow("strong, five days ahead") << strong << 5 << 0.9 << std::vector<qint64>{};
        QTest::newRow("strong, ten days ahead") << strong << 10 << 0.9 << std::vector<qint64>{};
        QTest::newRow("exam today") << wrong << 0 << 0.9 << std::vector<qint64>{};
        QTest::newRow("never seen") << MemoryModel::State{} << 29 << 0.9 << std::vector<qint64>{};
        // clang-format on
    }

    void plannedReviews()
    {
        QFETCH(MemoryModel::State, memory);
        QFETCH(int, daysToExam);
        QFETCH(double, target);
        QFETCH(std::vector<qint64>, days);
        StudyPlan::Settings settings;
        settings.target = target;
        std::vector<qint64> got = StudyPlan::plannedReviews(memory, Today, Today + daysToExam, settings);
        for (qint64 &d : got)
            d -= Today;
        QCOMPARE(got, days);
        // Due today exactly when the plan starts today.
        if (daysToExam > 0)
            QCOMPARE(StudyPlan::isDue(memory, Today, Today + daysToExam, settings), !days.empty() && days.front() == 0);
    }

    // A review left undone is due the next day; one taken today is not due again today; from the exam
    // day on a question is due when it is below target that day.
    void dueOnTheDay()
    {
        const MemoryModel::State right = MemoryModel::reviewed({}, Grade::Good, Today - 1);
        const qint64 exam = Today + 29;
        QVERIFY(!StudyPlan::isDue(right, Today + 4, exam));
        QVERIFY(StudyPlan::isDue(right, Today + 5, exam));
        QVERIFY(StudyPlan::isDue(right, Today + 6, exam));
        QVERIFY(!StudyPlan::isDue(MemoryModel::reviewed(right, Grade::Good, Today + 5), Today + 5, exam));
        // R(2, 2.3065) = 0.914 on an exam day two days on, R(3) = 0.881 three days on.
        QVERIFY(!StudyPlan::isDue(right, Today + 1, Today + 1));
        QVERIFY(StudyPlan::isDue(right, Today + 2, Today + 1));
    }

    void levelledLoad_data()
    {
        QTest::addColumn<int>("wrongYesterday");
        QTest::addColumn<std::vector<int>>("due");
        // clang-format off
        // 12 right yesterday, each planned for tomorrow with the exam 5 days on (R(2) = 0.909 against
        // 0.887): the 12 spread over today and tomorrow, 6 a day.
        QTest::newRow("a pile tomorrow") << 0 << std::vector<int>{1, 2, 3, 4, 5, 6};
        // Two wrong yesterday are due today (R(1) = 0.766 is below 0.883) and again in two days:
        // 2 today, 12 tomorrow, 2 the day after, so 7 a day today and tomorrow; 2 of today's own and 5
        // brought forward.
        QTest::newRow("and two due today") << 2 << std::vector<int>{13, 14, 1, 2, 3, 4, 5};
        // clang-format on
    }

    // The reviews planned for the days ahead, above an even load, come forward to today: the soonest
    // first, then the lowest recall; today's own stay, lowest recall first.
    void levelledLoad()
    {
        QFETCH(int, wrongYesterday);
        QFETCH(std::vector<int>, due);
        std::vector<StudyPlan::Question> questions;
        for (int i = 0; i < 12; ++i)
            questions.push_back({1 + i, MemoryModel::reviewed({}, Grade::Good, Today - 1)});
        for (int i = 0; i < wrongYesterday; ++i)
            questions.push_back({13 + i, MemoryModel::reviewed({}, Grade::Again, Today - 1)});
        const StudyPlan::Today t = StudyPlan::today(questions, Today, Today + 5);
        QCOMPARE(t.due, due);
    }

    void followingThePlan_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("days");
        QTest::newRow("90 %, a month") << 0.9 << 30;
        QTest::newRow("85 %, a month") << 0.85 << 30;
        QTest::newRow("95 %, a month") << 0.95 << 30;
        QTest::newRow("90 %, a week") << 0.9 << 7;
    }

    // A learner whose memory is the model's own does each day's work: by the exam every question is
    // seen and each one's recall then is at target, but for a few (at most 5 %) that lapsed in the last
    // week and could not be brought back.
    // Beside the same learner kept at target every day (due when recall would fall below it by the
    // next day), it takes no more reviews (at 85 % that learner's intervals are long already).
    void followingThePlan()
    {
        QFETCH(double, target);
        QFETCH(int, days);
        const qint64 exam = Today + days;
        StudyPlan::Settings settings;
        settings.target = target;
        struct Followed
        {
            int reviews = 0, busiest = 0, below = 0, lapsedLate = 0;
        };
        const auto follow = [&](bool peakOnTheExamDay) {
            std::mt19937 random(17);
            std::uniform_real_distribution<double> uniform(0, 1);
            std::vector<StudyPlan::Question> questions = bank(600, 0, 0);
            std::vector<qint64> lastLapse(questions.size(), 0);
            const auto answer = [&](StudyPlan::Question &q, qint64 day) {
                const double chance = q.memory.seen() ? MemoryModel::retrievability(q.memory, day) : 0.6;
                const bool right = uniform(random) < chance;
                q.memory = MemoryModel::reviewed(q.memory, right ? Grade::Good : Grade::Again, day);
                if (!right)
                    lastLapse[size_t(q.id - 1)] = day;
            };
            Followed f;
            for (qint64 day = Today; day < exam; ++day) {
                const StudyPlan::Today t = StudyPlan::today(questions, day, exam, settings);
                std::vector<int> due = t.due;
                if (!peakOnTheExamDay) {
                    due.clear();
                    for (const StudyPlan::Question &q : questions) {
                        if (q.memory.seen() && q.memory.lastDay < day
                            && MemoryModel::retrievability(q.memory, day + 1) < target)
                            due.push_back(q.id);
                    }
                }
                for (int id : due)
                    answer(questions[size_t(id - 1)], day);
                f.reviews += int(due.size());
                f.busiest = std::max(f.busiest, int(due.size()));
                int taken = 0;
                for (StudyPlan::Question &q : questions) {
                    if (taken == t.newCount)
                        break;
                    if (!q.memory.seen()) {
                        answer(q, day);
                        ++taken;
                    }
                }
                if (taken != t.newCount)
                    return Followed{};
            }
            for (const StudyPlan::Question &q : questions) {
                if (!q.memory.seen())
                    return Followed{};
                if (MemoryModel::retrievability(q.memory, exam) < target) {
                    ++f.below;
                    f.lapsedLate += lastLapse[size_t(q.id - 1)] >= exam - 7 ? 1 : 0;
                }
            }
            return f;
        };
        const Followed plan = follow(true), daily = follow(false);
        const QString figures = QStringLiteral("%1 below target, %2 lapsed in the last week; reviews %3 (busiest "
                                               "day %4), at target every day %5 (%6)")
                                    .arg(plan.below)
                                    .arg(plan.lapsedLate)
                                    .arg(plan.reviews)
                                    .arg(plan.busiest)
                                    .arg(daily.reviews)
                                    .arg(daily.busiest);
        QVERIFY2(plan.reviews > 0 && daily.reviews > 0, qPrintable(figures));
        QVERIFY2(plan.below == plan.lapsedLate && plan.below <= 30, qPrintable(figures));
        QVERIFY2(plan.reviews <= daily.reviews, qPrintable(figures));
    }
};

QTEST_GUILESS_MAIN(TestStudyPlan)
#include "test_studyplan.moc"
