// The learner's memory in the progress store: kept with every first answer, carried over from a store
// written before it, following revised questions, and refitted once a day off the window's thread.
#include "core/MemoryRefit.h"
#include "core/ProgressStore.h"
#include "tests/support/Fixture.h"
#include "tests/support/SimulatedLearner.h"
#include "tests/support/StoreClock.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>

using MemoryModel::Grade;
using MemoryModel::State;
using StoreClock::goToDay;

namespace {

const QString car = QStringLiteral("小车.stk");
const QString bus = QStringLiteral("客车.stk");

qint64 dayNumber(int day)
{
    return MemoryModel::dayOf(StoreClock::dayOne()) + day;
}

// The memory a question should have after right and wrong answers on those days (0 = day one).
State reviewedOn(const QList<QPair<int, bool>> &answers,
                 const MemoryModel::Parameters &w = MemoryModel::defaultParameters())
{
    State s;
    for (const auto &[day, right] : answers)
        s = MemoryModel::reviewed(s, right ? Grade::Good : Grade::Again, dayNumber(day), w);
    return s;
}

QString describe(const State &s)
{
    return QStringLiteral("S %1 D %2 days %3..%4 reviews %5 lapses %6")
        .arg(s.stability, 0, 'g', 10)
        .arg(s.difficulty, 0, 'g', 10)
        .arg(s.firstDay)
        .arg(s.lastDay)
        .arg(s.reviews)
        .arg(s.lapses);
}

bool same(const State &a, const State &b)
{
    return std::abs(a.stability - b.stability) < 1e-9 && std::abs(a.difficulty - b.difficulty) < 1e-9
           && a.firstDay == b.firstDay && a.lastDay == b.lastDay && a.reviews == b.reviews && a.lapses == b.lapses;
}

#define COMPARE_STATE(actual, expected)                                                                                \
    QVERIFY2(same(actual, expected),                                                                                   \
             qPrintable(describe(actual) + QStringLiteral("\n  expected ") + describe(expected)))

QString fp(int id, int answer = 1)
{
    return ProgressStore::fingerprint(QStringLiteral("第%1题").arg(id), answer);
}

// Writes the dump of a store as the trainer wrote it before the memory tables.
void loadStoreFromBefore()
{
    QFile dump(Fixture::sourceDir() + QStringLiteral("/tests/core/data/progress-before-memory.sql"));
    QVERIFY(dump.open(QIODevice::ReadOnly));
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("before"));
        raw.setDatabaseName(ProgressStore::defaultPath());
        QVERIFY(raw.open());
        QSqlQuery q(raw);
        for (const QByteArray &line : dump.readAll().split('\n')) {
            if (!line.trimmed().isEmpty() && !line.startsWith("--"))
                QVERIFY2(q.exec(QString::fromUtf8(line)), qPrintable(q.lastError().text()));
        }
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("before"));
}

void execOn(ProgressStore &store, const QString &statement)
{
    QSqlQuery q(QSqlDatabase::database(store.connectionName()));
    QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
}

// A learner of the given kind studying 80 questions of the car bank for 24 days, each question
// every one to four days: about 500 answers a day or more after the one before.
void study(ProgressStore &store, const char *kindName, int days = 24)
{
    const SimulatedLearner::Kind *kind = nullptr;
    for (const SimulatedLearner::Kind &k : SimulatedLearner::kinds())
        kind = QLatin1String(k.name) == QLatin1String(kindName) ? &k : kind;
    QVERIFY(kind);
    SimulatedLearner learner(*kind, SimulatedLearner::Law::Exponential, 80, 7);
    for (int day = 0; day < days; ++day) {
        goToDay(day);
        for (int q = 0; q < 80; ++q) {
            if (day % (1 + q % 4) != 0)
                continue;
            const bool right = learner.answer(q, day);
            QVERIFY(store.recordAnswer(car, q + 1, fp(q + 1), right ? 1 : 2, right, ProgressStore::Mode::Practice));
        }
    }
}

} // namespace

class TestStoreMemory : public QObject
{
    Q_OBJECT
    QStringList told_;
    void listen(ProgressStore &store)
    {
        store.setFailureReporter([this](const Failure &f) { told_ << f.message; });
    }

private slots:
    void init()
    {
        told_.clear();
        StoreClock::install();
    }
    void cleanup() { StoreClock::remove(); }

    // The first answer sets the question's memory from FSRS-6's defaults (S0 = w0 for again, w2 for
    // good; D0(G) = w4 - e^(w5 (G - 1)) + 1), whichever way it was given; the next one reviews it.
    void everyFirstAnswerReviewsTheQuestion_data()
    {
        // clang-format off
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("paper");
        QTest::addColumn<bool>("right");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::newRow("practice, right") << int(ProgressStore::Mode::Practice) << false << true << 2.3065 << 6.4133 - std::exp(0.8334 * 2) + 1;
        QTest::newRow("topic practice, wrong") << int(ProgressStore::Mode::Topic) << false << false << 0.212 << 6.4133;
        QTest::newRow("review, wrong") << int(ProgressStore::Mode::Review) << false << false << 0.212 << 6.4133;
        QTest::newRow("mock exam's hand-in, right") << int(ProgressStore::Mode::Mock) << true << true << 2.3065 << 6.4133 - std::exp(0.8334 * 2) + 1;
        QTest::newRow("full-screen exam's hand-in, wrong") << int(ProgressStore::Mode::Exam) << true << false << 0.212 << 6.4133;
        // clang-format on
    }
    void everyFirstAnswerReviewsTheQuestion()
    {
        QFETCH(int, mode);
        QFETCH(bool, paper);
        QFETCH(bool, right);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        const auto answer = [&](bool r) {
            const auto m = ProgressStore::Mode(mode);
            return paper ? store.recordPaper(car, {{3, fp(3), r ? 1 : 2, r}}, m, 1, r ? 1 : 0, 30,
                                             ProgressStore::ExamKind::Mock)
                         : store.recordAnswer(car, 3, fp(3), r ? 1 : 2, r, m);
        };
        QVERIFY(answer(right));
        const State first = store.memory(car).value(3).state;
        QVERIFY2(std::abs(first.stability - stability) < 1e-9, qPrintable(describe(first)));
        QVERIFY2(std::abs(first.difficulty - difficulty) < 1e-9, qPrintable(describe(first)));
        QCOMPARE(first.firstDay, dayNumber(0));
        QCOMPARE(first.lapses, right ? 0 : 1);
        QCOMPARE(store.memory(car).value(3).fingerprint, fp(3));

        goToDay(3);
        QVERIFY(answer(!right));
        COMPARE_STATE(store.memory(car).value(3).state, reviewedOn({{0, right}, {3, !right}}));
        QVERIFY(store.memory(bus).isEmpty());
        QVERIFY(told_.isEmpty());
    }

    // A changed text starts the question afresh, in the store as in the review book; a revision of
    // the stock bank carries the memory to the new text when its answer stays, and drops it when not.
    void editedOrRevisedQuestions_data()
    {
        // clang-format off
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("reviews");
        QTest::newRow("answered as an edited text") << "edit" << 1;
        QTest::newRow("revised, the answer kept") << "revise" << 3;
        QTest::newRow("revised with a new answer") << "new answer" << 1;
        // clang-format on
    }
    void editedOrRevisedQuestions()
    {
        QFETCH(QString, change);
        QFETCH(int, reviews);
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        QVERIFY(store.recordAnswer(car, 5, fp(5), 2, false, ProgressStore::Mode::Practice));
        goToDay(2);
        QVERIFY(store.recordAnswer(car, 5, fp(5), 1, true, ProgressStore::Mode::Review));
        const QString next = fp(5, change == QLatin1String("new answer") ? 2 : 1) + QStringLiteral("'");
        if (change != QLatin1String("edit"))
            QVERIFY(store.reviseQuestions(car, {{5, fp(5), next, change == QLatin1String("new answer")}}));
        if (change == QLatin1String("new answer"))
            QVERIFY(!store.memory(car).contains(5));
        if (change == QLatin1String("revise"))
            QCOMPARE(store.memory(car).value(5).fingerprint, next);
        goToDay(5);
        QVERIFY(store.recordAnswer(car, 5, next, 1, true, ProgressStore::Mode::Practice));
        const State expected = reviews == 3 ? reviewedOn({{0, false}, {2, true}, {5, true}}) : reviewedOn({{5, true}});
        COMPARE_STATE(store.memory(car).value(5).state, expected);
        QCOMPARE(store.memory(car).value(5).fingerprint, next);
        QVERIFY(told_.isEmpty());
    }

    // A store the trainer wrote before the memory table: after the start every question's memory is
    // replayed from its answers (since its text last changed, every mode), the review book and the
    // totals stay as they were, and the replay happens once; answers given since go on from there.
    // The open itself reads nothing of the log.
    void storeFromBeforeMigratesOnce()
    {
        Fixture::ProgramFolder pf;
        loadStoreFromBefore();
        ProgressStore store;
        listen(store);
        QVERIFY(store.available());
        QVERIFY(store.memory(car).isEmpty());
        QVERIFY(store.catchUpMemory());
        const QHash<int, ProgressStore::MemoryRow> memory = store.memory(car);
        QCOMPARE(memory.size(), 8);
        COMPARE_STATE(memory.value(1).state, reviewedOn({{0, true}, {3, true}, {9, true}}));
        COMPARE_STATE(memory.value(3).state, reviewedOn({{0, true}, {3, false}, {6, true}, {9, true}, {9, false}}));
        COMPARE_STATE(memory.value(4).state, reviewedOn({{4, true}})); // the old text's answer says nothing
        COMPARE_STATE(memory.value(5).state, reviewedOn({{0, false}, {1, false}, {3, true}, {6, true}}));
        COMPARE_STATE(memory.value(6).state, reviewedOn({{9, false}})); // revised with a new answer on day 6
        COMPARE_STATE(memory.value(7).state, reviewedOn({{1, false}, {3, true}}));
        QCOMPARE(memory.value(4).fingerprint, ProgressStore::fingerprint(QStringLiteral("第4题（改）"), 1));
        COMPARE_STATE(store.memory(bus).value(1).state, reviewedOn({{0, true}, {9, false}}));
        // Nothing the learner had is lost.
        goToDay(10);
        QCOMPARE(store.questionStats(car).value(3).history, QStringLiteral("10110"));
        QCOMPARE(store.reviewState(car, 2)->box, 3);
        QCOMPARE(store.dueCount(car), 5);
        QCOMPARE(store.examResults(car).size(), 2);

        // Once: a memory mended by hand stays as it is at the next start.
        execOn(store, QStringLiteral("UPDATE memory SET stability = 42 WHERE question = 8"));
        {
            ProgressStore again;
            QVERIFY(again.catchUpMemory());
            QCOMPARE(again.memory(car).value(8).state.stability, 42.0);
            goToDay(12);
            QVERIFY(again.recordAnswer(car, 5, fp(5), 1, true, ProgressStore::Mode::Review));
            COMPARE_STATE(again.memory(car).value(5).state,
                          reviewedOn({{0, false}, {1, false}, {3, true}, {6, true}, {12, true}}));
        }
        QVERIFY(told_.isEmpty());
    }

    // An older trainer answering in a store that has the memory table leaves answers it never took:
    // the next catch-up replays them, even when this trainer has answered since.
    void answersAnOlderTrainerGaveAreReplayed()
    {
        Fixture::ProgramFolder pf;
        {
            ProgressStore store;
            QVERIFY(store.recordAnswer(car, 2, fp(2), 2, false, ProgressStore::Mode::Practice));
            execOn(store, QStringLiteral("INSERT INTO answers(time, bank, question, fingerprint, given, correct, mode)"
                                         " VALUES(%1, '小车.stk', 2, '%2', 1, 1, 'practice')")
                              .arg(StoreClock::dayOne() + 2 * 86400)
                              .arg(fp(2)));
            execOn(store, QStringLiteral("UPDATE question_totals SET answered = 2, history = '01'"));
        }
        ProgressStore store;
        listen(store);
        goToDay(3);
        QVERIFY(store.recordAnswer(car, 2, fp(2), 1, true, ProgressStore::Mode::Review));
        QVERIFY(store.catchUpMemory());
        COMPARE_STATE(store.memory(car).value(2).state, reviewedOn({{0, false}, {2, true}, {3, true}}));
        QVERIFY(told_.isEmpty());
    }

    // The fit runs once there are enough answers and at most once a day; the memory is then rebuilt
    // with the learner's parameters (a single answer's by the formulas: again S0 = w0 and D0 = w4,
    // good S0 = w2 and D0 = w4 - e^(2 w5) + 1), and what the learner answers next is reviewed with them.
    void refitOnceADayWithEnoughAnswers()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        goToDay(0);
        QVERIFY(store.recordAnswer(car, 200, fp(200), 1, true, ProgressStore::Mode::Practice));
        QCOMPARE(store.refitMemory(dayNumber(0)), ProgressStore::Refit::TooFewAnswers);
        QCOMPARE(store.memoryParameters().fitDay, qint64(0));

        study(store, "forgetful");
        goToDay(24);
        QVERIFY(store.recordAnswer(car, 201, fp(201), 2, false, ProgressStore::Mode::Practice));
        // A fit stopped (the program closing) keeps nothing, and the day's fit is still to come.
        const std::atomic<bool> closing{true};
        MemoryFit::Settings stopped;
        stopped.stop = &closing;
        QCOMPARE(store.refitMemory(dayNumber(24), stopped), ProgressStore::Refit::Stopped);
        QCOMPARE(store.memoryParameters().fitDay, qint64(0));
        QCOMPARE(store.refitMemory(dayNumber(24)), ProgressStore::Refit::Fitted);
        const ProgressStore::MemoryParameters p = store.memoryParameters();
        QVERIFY(p.fitted);
        QCOMPARE(p.fitDay, dayNumber(24));
        QVERIFY(p.w != MemoryModel::defaultParameters());
        const State good = store.memory(car).value(200).state, again = store.memory(car).value(201).state;
        QVERIFY2(std::abs(good.stability - p.w[2]) < 1e-9, qPrintable(describe(good)));
        QVERIFY2(std::abs(good.difficulty - (p.w[4] - std::exp(2 * p.w[5]) + 1)) < 1e-9, qPrintable(describe(good)));
        QVERIFY2(std::abs(again.stability - p.w[0]) < 1e-9, qPrintable(describe(again)));
        QVERIFY2(std::abs(again.difficulty - p.w[4]) < 1e-9, qPrintable(describe(again)));

        QCOMPARE(store.refitMemory(dayNumber(24)), ProgressStore::Refit::NotDue);
        goToDay(26);
        QVERIFY(store.recordAnswer(car, 200, fp(200), 1, true, ProgressStore::Mode::Review));
        COMPARE_STATE(store.memory(car).value(200).state, reviewedOn({{0, true}, {26, true}}, p.w));
        // Reopened, the store keeps the learner's parameters.
        ProgressStore reopened;
        QVERIFY(reopened.memoryParameters().w == p.w);
        QVERIFY(told_.isEmpty());
    }

    // The refit on its own thread and connection: answers the window records meanwhile are kept in the
    // memory, reviewed with whichever parameters are in force when the refit is done.
    void refitInTheBackgroundKeepsAnswersGivenMeanwhile()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        study(store, "slow");
        goToDay(30);
        MemoryRefit refit(store.path(), dayNumber(30));
        QSignalSpy done(&refit, &MemoryRefit::finished);
        QVERIFY(store.recordAnswer(car, 300, fp(300), 2, false, ProgressStore::Mode::Practice));
        QVERIFY(done.wait(60000) || refit.isFinished());
        QVERIFY(refit.outcome() == ProgressStore::Refit::Fitted || refit.outcome() == ProgressStore::Refit::Defaults);
        const ProgressStore::MemoryParameters p = store.memoryParameters();
        QCOMPARE(p.fitDay, dayNumber(30));
        QCOMPARE(p.fitted, refit.outcome() == ProgressStore::Refit::Fitted);
        COMPARE_STATE(store.memory(car).value(300).state, reviewedOn({{30, false}}, p.w));
        QVERIFY(told_.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStoreMemory)
#include "test_storememory.moc"
