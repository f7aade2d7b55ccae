// Benchmark of the readiness estimate with 200 000 answers over 3 banks of 1 000 tagged questions:
// the estimate alone, with reading its input from the store (beside topic practice's counts), and
// the 学习统计 panel filled and drawn. The history read against the old read of the answer log, and
// a store from before the history column against an up-to-date one at their first open.
#include "bench/BenchUtil.h"
#include "bench/ProgressSeed.h"
#include "core/BankOverview.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "core/Readiness.h"
#include "core/StudyRecord.h"
#include "core/TopicSummary.h"
#include "gui/MessageBox.h"
#include "tests/support/Fixture.h"

#include "trainer/StatsPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

int main(int argc, char **argv)
{
    QApplication app(argc, argv); // run with QT_QPA_PLATFORM=offscreen
    MessageBox::startCapture();
    Fixture::ProgramFolder folder;
    constexpr int Questions = Bench::SeedQuestions;
    const QStringList &banks = Bench::seedBanks();

    ProgressStore store;
    if (!store.available())
        return 1;
    QuestionBank bank;
    Bench::seedProgress(store, bank);

    const QString name = banks.first();
    const TopicSummary::Inputs in = TopicSummary::read(bank, &store);
    const QHash<int, std::vector<bool>> history = StudyRecord::answerHistory(in);
    const std::vector<Readiness::Question> input = StudyRecord::readinessInput(in, history, false);
    const std::vector<Question> texts = bank.outline();
    const QHash<int, QString> currentTexts = StudyRecord::fingerprints(texts);
    Bench::report("fingerprints", Questions, 10, [&] { StudyRecord::fingerprints(texts); });
    Bench::compare(
        "answer history, log vs totals", Questions, 10,
        [&] {
            // Baseline: the history read from the answer log, one row per question and text.
            QHash<int, std::vector<bool>> out;
            QSqlQuery q(QSqlDatabase::database(store.connectionName()));
            q.setForwardOnly(true);
            q.prepare(
                QStringLiteral("SELECT question, fingerprint, group_concat(correct, '') FROM"
                               " (SELECT question, fingerprint, correct FROM answers WHERE bank=? ORDER BY time, id)"
                               " GROUP BY question, fingerprint"));
            q.addBindValue(name);
            q.exec();
            while (q.next()) {
                if (currentTexts.value(q.value(0).toInt()) != q.value(1).toString())
                    continue;
                std::vector<bool> &h = out[q.value(0).toInt()];
                for (QChar c : q.value(2).toString())
                    h.push_back(c != QLatin1Char('0'));
            }
        },
        [&] { StudyRecord::answerHistory(store.questionStats(name), currentTexts); });
    Readiness::Estimate e;
    Bench::report("readiness estimate alone", Questions, 50, [&] { e = Readiness::estimate(input); });
    std::printf("  %d answers: mean %.1f, 80%% %d-%d, P(>=90) %.2f, raise %s\n", e.answers, e.mean, e.low, e.high,
                e.passChance, qPrintable(e.raiseMost.join(QLatin1Char(' '))));
    Bench::compare(
        "counts vs read+estimate", Questions, 20,
        [&] { TopicSummary::summarise(TopicSummary::read(bank, &store), {}); },
        [&] {
            const TopicSummary::Inputs fresh = TopicSummary::read(bank, &store);
            const auto h = StudyRecord::answerHistory(fresh);
            Readiness::estimate(StudyRecord::readinessInput(fresh, h, false));
        });
    Bench::report("official-rules input+estimate", Questions, 20,
                  [&] { Readiness::estimate(StudyRecord::readinessInput(in, history, true)); });
    for (int i = 0; i < 40; ++i)
        store.recordExam(name, 100, 70 + i % 28, 1500, ProgressStore::ExamKind::Mock);
    StatsPanel panel;
    BankOverview overview(bank, &store);
    panel.resize(950, 434);
    panel.show();
    Bench::compare(
        "topic counts vs stats panel", Questions, 10,
        [&] { TopicSummary::summarise(TopicSummary::read(bank, &store), {}); },
        [&] {
            panel.refresh(overview, 100, false);
            QApplication::processEvents(); // the layout and the charts' axes
            panel.grab();                  // paints all the charts
        });

    // First open of a store from before the history column (it is rebuilt from the log) beside
    // one of an up-to-date store: compact copies of the same store.
    const auto copyStore = [&](const QString &path, bool dropHistory) {
        QSqlQuery copy(QSqlDatabase::database(store.connectionName()));
        copy.prepare(QStringLiteral("VACUUM INTO ?"));
        copy.addBindValue(path);
        copy.exec();
        if (dropHistory) {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            raw.setDatabaseName(path);
            raw.open();
            QSqlQuery(raw).exec(QStringLiteral("ALTER TABLE question_totals DROP COLUMN history"));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    };
    copyStore(QStringLiteral("mingtudata/old.db"), true);
    copyStore(QStringLiteral("mingtudata/now.db"), false);
    ProgressStore oldStore(QStringLiteral("mingtudata/old.db")), nowStore(QStringLiteral("mingtudata/now.db"));
    QElapsedTimer opening;
    opening.start();
    nowStore.available();
    const double nowMs = opening.nsecsElapsed() / 1e6;
    opening.restart();
    oldStore.available();
    std::printf("first open, up to date vs from before   up to date %8.1f ms  from before %8.1f ms\n", nowMs,
                opening.nsecsElapsed() / 1e6);
    const auto after = StudyRecord::answerHistory(oldStore.questionStats(name), currentTexts);
    std::printf("  the rebuilt histories %s the kept ones\n",
                after == StudyRecord::answerHistory(store.questionStats(name), currentTexts) ? "match" : "DIFFER FROM");
    if (argc > 1) // a picture of the panel, for a look without the whole program
        panel.grab().save(QString::fromLocal8Bit(argv[1]));
    return 0;
}
