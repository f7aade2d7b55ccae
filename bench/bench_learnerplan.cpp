// Benchmark of the memory model in the learner's day, on a store of 200 000 answers over 3 banks of
// 1 000 questions: the catch-up of a store from before the memory table (the replay of its log),
// the 错题复习 tile's count and list with and without an exam date (the count is taken each time a
// question is shown), the day's refit on a helper connection and the window's answers while it runs,
// and the 学习统计 panel with a date.
#include "bench/BenchUtil.h"
#include "bench/ProgressSeed.h"
#include "core/BankOverview.h"
#include "core/LearnerPlan.h"
#include "core/MemoryRefit.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "gui/MessageBox.h"
#include "platform/LearnerOptions.h"
#include "tests/support/Fixture.h"
#include "trainer/StatsPanel.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

void exec(ProgressStore &store, const QString &statement)
{
    QSqlQuery q(QSqlDatabase::database(store.connectionName()));
    q.exec(statement);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv); // run with QT_QPA_PLATFORM=offscreen
    MessageBox::startCapture();
    Fixture::ProgramFolder folder;
    ProgressStore store;
    if (!store.available())
        return 1;
    QuestionBank bank;
    Bench::seedProgress(store, bank);
    const int answers = Bench::SeedAnswers, questions = Bench::SeedQuestions;

    // The seed writes the log alone, as a store from before the memory table holds it: the catch-up
    // after the start replays it (marked untaken again through the open store for each run: one small
    // write beside the replay).
    Bench::report("catch-up, log replayed", answers, 5, [&] {
        exec(store, QStringLiteral("UPDATE memory_learner SET log_position = 0"));
        ProgressStore(store.path(), ProgressStore::Connection::Helper).catchUpMemory();
    });
    Bench::report("catch-up, memory up to date", answers, 5,
                  [&] { ProgressStore(store.path(), ProgressStore::Connection::Helper).catchUpMemory(); });
    Bench::report("open", answers, 5, [] { ProgressStore().available(); });

    const QDate today = ProgressStore::today();
    const LearnerPlan::Goal none, goal{today.addDays(20), 0.9};
    Bench::compare(
        "tile count, no date vs date", questions, 20, [&] { LearnerPlan::reviewCount(bank, store, none, today); },
        [&] { LearnerPlan::reviewCount(bank, store, goal, today); });
    Bench::compare(
        "review list, no date vs date", questions, 20, [&] { LearnerPlan::reviewList(bank, store, none, today); },
        [&] { LearnerPlan::reviewList(bank, store, goal, today); });
    Bench::report("memory rows read", questions, 20, [&] { store.memory(ProgressStore::bankName(bank.path())); });

    Bench::report("refit, helper connection", answers, 3, [&] {
        exec(store, QStringLiteral("UPDATE memory_learner SET fit_day = 0, fitted = 0, parameters = ''"));
        ProgressStore helper(store.path(), ProgressStore::Connection::Helper);
        helper.refitMemory(today.toJulianDay());
    });

    // The window's answers while a refit runs beside them: the longest a write waited for the refit's
    // lock, against the writes with no refit running.
    if (!Bench::skipped("answers during a refit")) {
        const QString fp = ProgressStore::fingerprint(QStringLiteral("另一题"), 1);
        const auto timedAnswers = [&](const std::function<bool()> &goOn) {
            std::vector<double> us;
            for (int i = 0; goOn() || us.size() < 20; ++i) {
                QElapsedTimer t;
                t.start();
                store.recordAnswer(ProgressStore::bankName(bank.path()), 1 + i % questions, fp, 1, true,
                                   ProgressStore::Mode::Practice);
                us.push_back(double(t.nsecsElapsed()) / 1000.0);
                QCoreApplication::processEvents();
            }
            std::sort(us.begin(), us.end());
            return std::make_pair(us[us.size() / 2], us.back());
        };
        const auto alone = timedAnswers([] { return false; });
        exec(store, QStringLiteral("UPDATE memory_learner SET fit_day = 0, fitted = 0, parameters = ''"));
        MemoryRefit refit(store.path(), today.toJulianDay());
        const auto during = timedAnswers([&] { return !refit.isFinished(); });
        std::printf("answers during a refit: median %.1f us, longest %.1f us (alone: %.1f, %.1f us)\n", during.first,
                    during.second, alone.first, alone.second);
    }

    BankOverview overview(bank, &store);
    StatsPanel panel;
    panel.resize(950, 434);
    LearnerOptions::setExamDate(QDate());
    panel.refresh(overview, 100, false);
    const double without = Bench::report("stats panel, no date", questions, 5,
                                         [&] { panel.refresh(overview, 100, false); });
    LearnerOptions::setExamDate(goal.examDate);
    const double with = Bench::report("stats panel, with a date", questions, 5,
                                      [&] { panel.refresh(overview, 100, false); });
    std::printf("the date adds %.1f ms to the panel\n", (with - without) / 1000.0);
    return 0;
}
