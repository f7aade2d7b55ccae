// Benchmark of the progress store with 200 000 answers over 3 banks of 1 000 tagged questions:
// topic practice's counts, the due list, the whole-file check and one answer's write, each
// beside a baseline.
#include "bench/BenchUtil.h"
#include "bench/ProgressSeed.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/TopicSummary.h"
#include "gui/MessageBox.h"
#include "tests/support/Fixture.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MessageBox::startCapture();
    Fixture::ProgramFolder folder;
    constexpr int Questions = Bench::SeedQuestions;
    const QStringList &banks = Bench::seedBanks();

    ProgressStore store;
    if (!store.available())
        return 1;
    QuestionBank bank;
    const QHash<int, QString> fingerprints = Bench::seedProgress(store, bank);

    const QString name = banks.first();
    Bench::compare(
        "topic practice counts", Questions, 20,
        [&] {
            // Baseline: the same totals summed from the answer log itself.
            QSqlQuery q(QSqlDatabase::database(store.connectionName()));
            q.prepare(
                QStringLiteral("SELECT question, COUNT(*), SUM(correct) FROM answers WHERE bank=? GROUP BY question"));
            q.addBindValue(name);
            q.exec();
            while (q.next()) {}
            TopicSummary::Inputs in;
            in.outline = TopicSummary::readOutline(bank.path());
            TopicSummary::summarise(in, {});
        },
        [&] { TopicSummary::summarise(TopicSummary::read(bank, &store), {}); });

    Bench::compare(
        "due list (store, bank outline)", Questions, 50, [&] { bank.outline(); }, [&] { store.dueQuestions(name); });
    std::printf("  due today: %d\n", store.dueCount(name));

    // The store's whole-file read, now on a worker after the first question, against the full
    // check the start used to run.
    Bench::compare(
        "whole-file check (full, quick)", Bench::SeedAnswers, 10,
        [&] {
            QSqlQuery q(QSqlDatabase::database(store.connectionName()));
            q.exec(QStringLiteral("PRAGMA integrity_check"));
            q.next();
        },
        [&] { ProgressStore::checkFile(store.path()); });

    int n = 0;
    Bench::compare(
        "one answer (bank counter, store)", 1, 200,
        [&] { bank.countAnswer(1 + n % Questions, QuestionBank::Counter::Wrong); },
        [&] {
            const int id = 1 + (n++ * 31) % Questions;
            store.recordAnswer(name, id, fingerprints.value(id), 2, n % 3 == 0, ProgressStore::Mode::Practice);
        });
    return 0;
}
