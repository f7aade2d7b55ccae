// Tests of the learner's progress store: recording, Leitner review over days, favourites,
// exam results, and damaged or unwritable files.
#include "core/ExamSnapshot.h"
#include "core/ProgressStore.h"
#include "tests/support/DamagedStore.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreClock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QtEndian>

#include <cstring>

#include <memory>
#include <utility>

#include <unistd.h>

namespace {
const QString bank = QStringLiteral("小车.stk");
using StoreClock::goToDay;

QVariant scalar(const ProgressStore &store, const QString &statement)
{
    QSqlQuery q(QSqlDatabase::database(store.connectionName()));
    q.exec(statement);
    return q.next() ? q.value(0) : QVariant();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file whole, last changed `age` seconds ago.
void writeFile(const QString &path, const QByteArray &bytes, int age)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()
        || !f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime))
        qFatal("cannot write %s", qPrintable(path));
}

// The store and its log as a crash leaves them: copied while the store is open, after n answers.
QPair<QByteArray, QByteArray> crashImage(int answers, bool checkpointed = false)
{
    ProgressStore store;
    for (int i = 1; i <= answers; ++i)
        store.recordAnswer(bank, i, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice);
    if (checkpointed)
        scalar(store, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    const QString path = ProgressStore::defaultPath();
    return {readFile(path), readFile(path + QStringLiteral("-wal"))};
}

// Rows of a table, read through the store's own connection; -1 when the store or the query
// cannot be used, so a count on a store that never opened cannot pass for an empty table.
int rowCount(ProgressStore &store, const QString &table)
{
    if (!store.available())
        return -1;
    QSqlQuery q(QSqlDatabase::database(store.connectionName()));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// What the learner sees of one question of one bank on today's page: favourite or not, its
// place in the review book, and how many of the bank's questions are due.
QString learnerView(ProgressStore &store, const QString &bankName, int id)
{
    const bool favourite = store.isFavourite(bankName, id) && store.favourites(bankName).contains(id);
    QString review = QStringLiteral("out");
    if (const auto state = store.reviewState(bankName, id)) {
        review = state->mastered
                     ? QStringLiteral("mastered")
                     : QStringLiteral("box %1 due +%2").arg(state->box).arg(ProgressStore::today().daysTo(state->due));
    }
    return QStringLiteral("%1 %2, %3 due")
        .arg(favourite ? QStringLiteral("fav") : QStringLiteral("-"), review)
        .arg(store.dueCount(bankName));
}
} // namespace

class TestProgress : public QObject
{
    Q_OBJECT
    QStringList told_; // what the stores said, as the window would show it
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
    void cleanup()
    {
        StoreClock::remove();
    }

    void createdOnFirstUseInWalMode()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        QVERIFY(!QFile::exists(pf.file(QStringLiteral("mingtudata/progress.db"))));
        QVERIFY(store.available());
        QVERIFY(QFile::exists(pf.file(QStringLiteral("mingtudata/progress.db"))));
        QCOMPARE(scalar(store, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        // FULL: a commit is on the disk before the bank or sys.dat take what it owes them.
        QCOMPARE(scalar(store, QStringLiteral("PRAGMA synchronous")).toInt(), 2);
        QVERIFY(told_.isEmpty());
    }

    void answersKeepEveryFirstAnswer()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        const QString fp = ProgressStore::fingerprint(QStringLiteral("题一"), 2);
        QVERIFY(store.recordAnswer(bank, 7, fp, 2, true, ProgressStore::Mode::Practice));
        QVERIFY(store.recordAnswer(bank, 8, fp, 3, false, ProgressStore::Mode::Exam));
        QSqlQuery q(QSqlDatabase::database(store.connectionName()));
        QVERIFY(q.exec(QStringLiteral("SELECT time, bank, question, fingerprint, given, correct, mode"
                                      " FROM answers ORDER BY id")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), StoreClock::dayOne());
        QCOMPARE(q.value(1).toString(), bank);
        QCOMPARE(q.value(2).toInt(), 7);
        QCOMPARE(q.value(3).toString(), fp);
        QCOMPARE(q.value(4).toInt(), 2);
        QCOMPARE(q.value(5).toInt(), 1);
        QCOMPARE(q.value(6).toString(), QStringLiteral("practice"));
        QVERIFY(q.next());
        QCOMPARE(q.value(5).toInt(), 0);
        QCOMPARE(q.value(6).toString(), QStringLiteral("exam"));
        QVERIFY(!q.next());

        const auto stats = store.questionStats(bank);
        QCOMPARE(stats.size(), 2);
        QCOMPARE(stats.value(7).answered, 1);
        QCOMPARE(stats.value(7).right, 1);
        QCOMPARE(stats.value(8).right, 0);
    }

    // One question through the boxes: each step is (day, answered right, box after, due in
    // days after that day; 0 = not in the book, -1 = mastered).
    void leitnerBoxes_data()
    {
        // clang-format off
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QList<int>>("dueIn");
        QTest::newRow("right first time stays out") << QList<int>{0} << QList<bool>{true}
                                                    << QList<int>{0} << QList<int>{0};
        QTest::newRow("wrong then due tomorrow") << QList<int>{0} << QList<bool>{false}
                                                 << QList<int>{1} << QList<int>{1};
        QTest::newRow("right before due changes nothing")
            << QList<int>{0, 0} << QList<bool>{false, true} << QList<int>{1, 1} << QList<int>{1, 1};
        QTest::newRow("up on due days to mastered")
            << QList<int>{0, 1, 3, 7, 15} << QList<bool>{false, true, true, true, true}
            << QList<int>{1, 2, 3, 4, 4} << QList<int>{1, 2, 4, 8, -1};
        QTest::newRow("late answer still counts") << QList<int>{0, 5} << QList<bool>{false, true}
                                                  << QList<int>{1, 2} << QList<int>{1, 2};
        QTest::newRow("wrong sends back to box one")
            << QList<int>{0, 1, 3} << QList<bool>{false, true, false} << QList<int>{1, 2, 1}
            << QList<int>{1, 2, 1};
        QTest::newRow("wrong after mastered comes back")
            << QList<int>{0, 1, 3, 7, 15, 20} << QList<bool>{false, true, true, true, true, false}
            << QList<int>{1, 2, 3, 4, 4, 1} << QList<int>{1, 2, 4, 8, -1, 1};
        // clang-format on
    }
    void leitnerBoxes()
    {
        QFETCH(QList<int>, days);
        QFETCH(QList<bool>, answers);
        QFETCH(QList<int>, boxes);
        QFETCH(QList<int>, dueIn);
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        const QString fp = ProgressStore::fingerprint(QStringLiteral("题"), 1);
        for (int i = 0; i < days.size(); ++i) {
            goToDay(days[i]);
            QVERIFY(store.recordAnswer(bank, 3, fp, 1, answers[i], ProgressStore::Mode::Review));
            const auto state = store.reviewState(bank, 3);
            if (dueIn[i] == 0) {
                QVERIFY(!state);
                continue;
            }
            QVERIFY2(state, qPrintable(QString::number(i)));
            QCOMPARE(state->box, boxes[i]);
            QCOMPARE(state->mastered, dueIn[i] < 0);
            if (dueIn[i] > 0)
                QCOMPARE(state->due, ProgressStore::today().addDays(dueIn[i]));
        }
    }

    void dueListOldestFirstAndRemovable()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        const QString fp = ProgressStore::fingerprint(QStringLiteral("题"), 1);
        goToDay(0);
        store.recordAnswer(bank, 30, fp, 2, false, ProgressStore::Mode::Practice);
        store.recordAnswer(QStringLiteral("客车.stk"), 31, fp, 2, false, ProgressStore::Mode::Practice);
        goToDay(1);
        store.recordAnswer(bank, 10, fp, 2, false, ProgressStore::Mode::Mock);
        QCOMPARE(store.dueCount(bank), 1); // only yesterday's mistake
        goToDay(2);
        QCOMPARE(store.dueCount(bank), 2);
        const auto due = store.dueQuestions(bank);
        QCOMPARE(due.size(), 2);
        QCOMPARE(due[0].first, 30);
        QCOMPARE(due[1].first, 10);
        QCOMPARE(due[0].second, fp);
        QVERIFY(store.removeFromReview(bank, 30));
        QCOMPARE(store.dueCount(bank), 1);
        QCOMPARE(store.dueCount(QStringLiteral("客车.stk")), 1);
    }

    // An edited question's totals and review state count from the edit: right answers included,
    // and a new mistake enters the book as new.
    void editedQuestionStartsFresh_data()
    {
        QTest::addColumn<bool>("rightAfterEdit");
        QTest::newRow("right after the edit") << true;
        QTest::newRow("wrong after the edit") << false;
    }
    void editedQuestionStartsFresh()
    {
        QFETCH(bool, rightAfterEdit);
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        const QString before = ProgressStore::fingerprint(QStringLiteral("旧题"), 1);
        const QString after = ProgressStore::fingerprint(QStringLiteral("新题"), 1);
        QVERIFY(before != after);
        QVERIFY(before != ProgressStore::fingerprint(QStringLiteral("旧题"), 2));
        store.recordAnswer(bank, 5, before, 2, false, ProgressStore::Mode::Practice);
        store.recordAnswer(bank, 5, before, 1, true, ProgressStore::Mode::Practice);
        QCOMPARE(store.questionStats(bank).value(5).history, QStringLiteral("01"));
        QCOMPARE(store.questionStats(bank).value(5).right, 1);
        goToDay(1);
        store.recordAnswer(bank, 5, after, rightAfterEdit ? 1 : 2, rightAfterEdit, ProgressStore::Mode::Practice);
        const ProgressStore::QuestionStats stats = store.questionStats(bank).value(5);
        QCOMPARE(stats.answered, 1);
        QCOMPARE(stats.right, rightAfterEdit ? 1 : 0);
        QCOMPARE(stats.fingerprint, after);
        QCOMPARE(stats.history, rightAfterEdit ? QStringLiteral("1") : QStringLiteral("0"));
        const auto state = store.reviewState(bank, 5);
        QCOMPARE(bool(state), !rightAfterEdit);
        if (state) {
            QCOMPARE(state->fingerprint, after);
            QCOMPARE(state->box, 1);
            QCOMPARE(state->since, StoreClock::now()); // not the day the old text entered the book
        }
    }

    // A store from before the per-question history, or one an older trainer wrote to since:
    // the histories are rebuilt from the answer log at open, in time order, from the last edit.
    void historiesRebuiltFromTheLog_data()
    {
        // clang-format off
        QTest::addColumn<QString>("olderTrainer");
        QTest::newRow("store from before the column")
            << QStringLiteral("ALTER TABLE question_totals DROP COLUMN history");
        QTest::newRow("an older trainer answered since")
            << QStringLiteral("UPDATE question_totals SET answered = answered + 1, correct = correct + 1"
                              " WHERE question = 6");
        // clang-format on
    }
    void historiesRebuiltFromTheLog()
    {
        QFETCH(QString, olderTrainer);
        Fixture::ProgramFolder pf;
        const QString first = ProgressStore::fingerprint(QStringLiteral("旧题"), 1);
        const QString edited = ProgressStore::fingerprint(QStringLiteral("新题"), 1);
        {
            ProgressStore store;
            listen(store);
            store.recordAnswer(bank, 5, first, 2, false, ProgressStore::Mode::Practice);
            store.recordAnswer(bank, 5, edited, 1, true, ProgressStore::Mode::Practice);
            goToDay(1);
            store.recordAnswer(bank, 5, edited, 2, false, ProgressStore::Mode::Review);
            store.recordAnswer(bank, 6, first, 1, true, ProgressStore::Mode::Practice);
            goToDay(2);
            store.recordAnswer(bank, 6, first, 2, false, ProgressStore::Mode::Practice);
            store.recordAnswer(QStringLiteral("客车.stk"), 6, first, 1, true, ProgressStore::Mode::Practice);
        }
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            raw.setDatabaseName(ProgressStore::defaultPath());
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            if (olderTrainer.startsWith(QLatin1String("UPDATE"))) {
                q.prepare(QStringLiteral("INSERT INTO answers(time, bank, question, fingerprint, given, correct, mode)"
                                         " VALUES(?, ?, 6, ?, 1, 1, 'practice')"));
                q.addBindValue(StoreClock::now() + 60);
                q.addBindValue(bank);
                q.addBindValue(first);
                QVERIFY(q.exec());
            }
            QVERIFY2(q.exec(olderTrainer), qPrintable(q.lastError().text()));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));

        ProgressStore store;

        listen(store);
        const auto stats = store.questionStats(bank);
        QCOMPARE(stats.value(5).history, QStringLiteral("10"));
        const QString six = olderTrainer.startsWith(QLatin1String("UPDATE")) ? QStringLiteral("101")
                                                                             : QStringLiteral("10");
        QCOMPARE(stats.value(6).history, six);
        QCOMPARE(stats.value(6).answered, six.size());
        QCOMPARE(store.questionStats(QStringLiteral("客车.stk")).value(6).history, QStringLiteral("1"));
        QVERIFY(store.recordAnswer(bank, 5, edited, 1, true, ProgressStore::Mode::Practice));
        QCOMPARE(store.questionStats(bank).value(5).history, QStringLiteral("101"));
        QVERIFY(told_.isEmpty());
    }

    void favouritesAndExamsSurviveRestart()
    {
        Fixture::ProgramFolder pf;
        {
            ProgressStore store;
            listen(store);
            QVERIFY(store.setFavourite(bank, 12, QStringLiteral("f"), true));
            QVERIFY(store.setFavourite(bank, 4, QStringLiteral("f"), true));
            QVERIFY(store.setFavourite(bank, 9, QStringLiteral("f"), true));
            QVERIFY(store.setFavourite(bank, 4, QStringLiteral("f"), false));
            QVERIFY(store.recordExam(bank, 100, 92, 1500, ProgressStore::ExamKind::FullScreen));
            QVERIFY(store.recordExam(bank, 50, 40, 900, ProgressStore::ExamKind::Mock));
            QVERIFY(store.recordExam(QStringLiteral("货车.stk"), 100, 95, 1200, ProgressStore::ExamKind::Mock));
        }
        ProgressStore again;
        QCOMPARE(again.favourites(bank), (QList<int>{12, 9}));
        QVERIFY(again.isFavourite(bank, 9));
        QVERIFY(!again.isFavourite(bank, 4));
        QVERIFY(again.favourites(QStringLiteral("货车.stk")).isEmpty());
        const auto exams = again.examResults(bank);
        QCOMPARE(exams.size(), 2);
        QCOMPARE(exams[0].score, 92);
        QCOMPARE(exams[0].seconds, 1500);
        QCOMPARE(exams[0].kind, ProgressStore::ExamKind::FullScreen);
        QCOMPARE(exams[1].size, 50);
        QCOMPARE(exams[1].kind, ProgressStore::ExamKind::Mock);
        QCOMPARE(again.examResults().size(), 3); // no bank named: every bank's exams
    }

    // A handed-in paper keeps exactly what its answers one by one and its exam would, across the
    // boxes of earlier days too.
    void paperKeepsWhatItsAnswersWould()
    {
        const QString fp = QStringLiteral("f");
        const QList<ProgressStore::PaperAnswer> paper = {
            {1, fp, 1, true}, {2, fp, 3, false}, {3, fp, 2, true}, {4, QStringLiteral("g"), 4, true}};
        QStringList contents[2];
        for (int way = 0; way < 2; ++way) {
            goToDay(0);
            Fixture::ProgramFolder pf;
            ProgressStore store;
            listen(store);
            // Earlier days put questions 3 and 4 in the book.
            QVERIFY(store.recordAnswer(bank, 3, fp, 1, false, ProgressStore::Mode::Practice));
            QVERIFY(store.recordAnswer(bank, 4, fp, 1, false, ProgressStore::Mode::Practice));
            goToDay(3);
            if (way == 0) {
                for (const auto &a : paper)
                    QVERIFY(store.recordAnswer(bank, a.id, a.fingerprint, a.given, a.right, ProgressStore::Mode::Mock));
                QVERIFY(store.recordExam(bank, 5, 60, 700, ProgressStore::ExamKind::Mock));
            } else {
                QVERIFY(store.recordPaper(bank, paper, ProgressStore::Mode::Mock, 5, 60, 700,
                                          ProgressStore::ExamKind::Mock));
            }
            QSqlQuery q(QSqlDatabase::database(store.connectionName()));
            for (const char *table : {"answers", "question_totals", "review", "exam_results", "memory"}) {
                QVERIFY(q.exec(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))));
                while (q.next()) {
                    QStringList row{QLatin1String(table)};
                    for (int c = 0; c < q.record().count(); ++c) {
                        if (q.record().fieldName(c) != QLatin1String("id"))
                            row << q.value(c).toString();
                    }
                    contents[way] << row.join(QLatin1Char('|'));
                }
            }
            QVERIFY(told_.isEmpty());
        }
        QVERIFY(contents[0].size() > 8);
        QCOMPARE(contents[1], contents[0]);
    }

    // An answer (its row, its totals, its review state, its memory) and a paper (its answers and its
    // result) are kept whole or not at all: a write that fails half way leaves nothing, with one message.
    void answerKeptWholeOrNotAtAll_data()
    {
        // clang-format off
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QString>("failingTable");
        QTest::newRow("one wrong answer, its review write fails") << false << "review";
        QTest::newRow("one answer, its totals write fails") << false << "question_totals";
        QTest::newRow("a paper, its wrong answer's review write fails") << true << "review";
        QTest::newRow("a paper, its result's write fails") << true << "exam_results";
        QTest::newRow("one answer, its memory's write fails") << false << "memory";
        QTest::newRow("a paper, an answer's memory write fails") << true << "memory";
        // clang-format on
    }
    void answerKeptWholeOrNotAtAll()
    {
        QFETCH(bool, paper);
        QFETCH(QString, failingTable);
        Fixture::ProgramFolder pf;
        {
            ProgressStore store;
            listen(store);
            QVERIFY(store.available());
            QSqlQuery q(QSqlDatabase::database(store.connectionName()));
            // The disk gives out on that table's write: earlier writes of the same answer went through.
            QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER disk_full BEFORE INSERT ON %1"
                                           " BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                .arg(failingTable)),
                     qPrintable(q.lastError().text()));
            const QList<ProgressStore::PaperAnswer> answers = {{1, QStringLiteral("f"), 1, true},
                                                               {2, QStringLiteral("f"), 3, false}};
            const bool kept = paper ? store.recordPaper(bank, answers, ProgressStore::Mode::Mock, 2, 50, 60,
                                                        ProgressStore::ExamKind::Mock)
                                    : store.recordAnswer(bank, 2, QStringLiteral("f"), 3, false,
                                                         ProgressStore::Mode::Practice);
            QVERIFY(!kept);
            QCOMPARE(std::exchange(told_, {}).size(), 1);
        }
        ProgressStore again;
        listen(again);
        for (const char *table : {"answers", "question_totals", "review", "exam_results", "memory"})
            QVERIFY2(rowCount(again, QLatin1String(table)) == 0,
                     qPrintable(QStringLiteral("%1: %2 rows").arg(table).arg(rowCount(again, QLatin1String(table)))));
        QVERIFY(told_.isEmpty());
    }

    // Once mastered, a question is asked no more however long the learner stays away, a right
    // answer leaves it so, and only a wrong one brings it back the next day.
    void masteredQuestionIsDueOnlyAfterAWrongAnswer()
    {
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        const QString fp = ProgressStore::fingerprint(QStringLiteral("题"), 1);
        const QList<int> days{0, 1, 3, 7, 15};
        for (int i = 0; i < days.size(); ++i) {
            goToDay(days[i]);
            QVERIFY(store.recordAnswer(bank, 3, fp, 1, i > 0, ProgressStore::Mode::Review));
        }
        QVERIFY(store.reviewState(bank, 3)->mastered);
        for (int day : {15, 16, 31, 400}) {
            goToDay(day);
            QVERIFY2(store.dueCount(bank) == 0 && store.dueQuestions(bank).isEmpty(), qPrintable(QString::number(day)));
            QCOMPARE(store.masteredCount(bank), 1);
        }
        QVERIFY(store.recordAnswer(bank, 3, fp, 1, true, ProgressStore::Mode::Practice));
        goToDay(800);
        QCOMPARE(store.dueCount(bank), 0);
        QCOMPARE(store.masteredCount(bank), 1);
        QVERIFY(store.recordAnswer(bank, 3, fp, 2, false, ProgressStore::Mode::Practice));
        QCOMPARE(store.masteredCount(bank), 0);
        QCOMPARE(store.dueCount(bank), 0);
        goToDay(801);
        QCOMPARE(store.dueQuestions(bank), (QList<QPair<int, QString>>{{3, fp}}));
        QVERIFY(told_.isEmpty());
    }

    // The same question number in two banks is two questions: a change in one bank leaves the
    // other's favourite and review state as they were.
    void favouritesAndReviewsArePerBank_data()
    {
        // clang-format off
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("changedView");
        QTest::newRow("favourite unset") << "unfavourite" << "- box 1 due +0, 1 due";
        QTest::newRow("taken out of the review") << "remove" << "fav out, 0 due";
        QTest::newRow("answered right on its due day") << "right" << "fav box 2 due +2, 0 due";
        // clang-format on
    }
    void favouritesAndReviewsArePerBank()
    {
        QFETCH(QString, change);
        QFETCH(QString, changedView);
        Fixture::ProgramFolder pf;
        ProgressStore store;
        listen(store);
        const QString other = QStringLiteral("客车.stk");
        const QString fp = ProgressStore::fingerprint(QStringLiteral("题"), 1);
        for (const QString &b : {bank, other}) {
            QVERIFY(store.setFavourite(b, 4, fp, true));
            QVERIFY(store.recordAnswer(b, 4, fp, 2, false, ProgressStore::Mode::Practice));
        }
        goToDay(1);
        const QString otherBefore = learnerView(store, other, 4);
        QCOMPARE(otherBefore, QStringLiteral("fav box 1 due +0, 1 due"));
        QCOMPARE(learnerView(store, bank, 4), otherBefore);
        if (change == QLatin1String("unfavourite"))
            QVERIFY(store.setFavourite(bank, 4, fp, false));
        else if (change == QLatin1String("remove"))
            QVERIFY(store.removeFromReview(bank, 4));
        else
            QVERIFY(store.recordAnswer(bank, 4, fp, 1, true, ProgressStore::Mode::Review));
        QCOMPARE(learnerView(store, bank, 4), changedView);
        QCOMPARE(learnerView(store, other, 4), otherBefore);
        QVERIFY(told_.isEmpty());
    }

    void damagedStoreIsKeptAsideAndReplaced_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray(4096, 'x');
        QByteArray header("SQLite format 3");
        header.append('\0');
        QTest::newRow("cut-off header") << header + QByteArray(84, '\xff');
        // clang-format on
    }
    void damagedStoreIsKeptAsideAndReplaced()
    {
        QFETCH(QByteArray, content);
        Fixture::ProgramFolder pf;
        const QString path = pf.file(QStringLiteral("mingtudata/progress.db"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        ProgressStore store;
        listen(store);
        QVERIFY(store.available());
        QCOMPARE(told_.size(), 1);
        QVERIFY(told_.first().contains(QStringLiteral("已损坏")));
        const QStringList kept =
            QDir(pf.file(QStringLiteral("mingtudata"))).entryList({QStringLiteral("progress.db.damaged-*")});
        QCOMPARE(kept.size(), 1);
        QFile old(pf.file(QStringLiteral("mingtudata/") + kept.first()));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), content);
        QVERIFY(store.recordAnswer(bank, 1, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
    }

    // The whole file is read after the start; damage found then is handled as at open. A
    // table the open itself reads is still found at open.
    void damageFoundAfterTheStart_data()
    {
        // clang-format off
        QTest::addColumn<QString>("overwritten"); // the table whose root page is overwritten
        QTest::addColumn<bool>("foundAtOpen");
        QTest::addColumn<bool>("foundLater");
        QTest::newRow("sound") << QString() << false << false;
        QTest::newRow("the answer log") << "answers" << false << true;
        QTest::newRow("the totals, read at open") << "question_totals" << true << false;
        // clang-format on
    }
    void damageFoundAfterTheStart()
    {
        QFETCH(QString, overwritten);
        QFETCH(bool, foundAtOpen);
        QFETCH(bool, foundLater);
        Fixture::ProgramFolder pf;
        const QString path = pf.file(QStringLiteral("mingtudata/progress.db"));
        constexpr int Answers = 3000, Questions = 500;
        QVERIFY(DamagedStore::fill(path, bank, Answers, Questions));
        if (!overwritten.isEmpty())
            QVERIFY(DamagedStore::overwriteRoot(path, overwritten));
        const auto keptAside = [&] {
            return QDir(pf.file(QStringLiteral("mingtudata")))
                .entryList({QStringLiteral("progress.db.damaged-*")})
                .size();
        };

        ProgressStore store;
        listen(store);
        QVERIFY(store.available());
        QCOMPARE(told_.size(), foundAtOpen ? 1 : 0);
        QCOMPARE(keptAside(), foundAtOpen ? 1 : 0);
        bool checked = false, damaged = false;
        store.checkInBackground([&](bool d) {
            checked = true;
            damaged = d;
        });
        QTRY_VERIFY(checked);
        QCOMPARE(damaged, foundLater);
        const bool replaced = foundAtOpen || foundLater;
        QCOMPARE(told_.size(), replaced ? 1 : 0);
        if (replaced)
            QVERIFY(told_.first().contains(QStringLiteral("已损坏")));
        QCOMPARE(keptAside(), replaced ? 1 : 0);
        QCOMPARE(scalar(store, QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), replaced ? 0 : Answers);
        // Recording goes on, in the fresh file when it was replaced.
        QVERIFY(store.recordAnswer(bank, 1, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
        QCOMPARE(scalar(store, QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), replaced ? 1 : Answers + 1);
    }

    // A store of another shape is set aside like a damaged one, in words of its own, and a
    // new one records from then on (before, every start said it could not write, for good).
    void wrongShapeIsKeptAsideAndReplaced_data()
    {
        // clang-format off
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("why");
        QTest::newRow("a table missing a column")
            << "CREATE TABLE answers(id INTEGER PRIMARY KEY, time INTEGER NOT NULL, bank TEXT NOT NULL,"
               " question INTEGER NOT NULL, fingerprint TEXT NOT NULL, given INTEGER NOT NULL, correct INTEGER NOT NULL)"
            << "answers缺少mode列";
        QTest::newRow("a view in place of review") << "CREATE VIEW review AS SELECT 1 AS bank" << "review不是表";
        QTest::newRow("a column no row fills")
            << "CREATE TABLE favourites(bank TEXT NOT NULL, question INTEGER NOT NULL, fingerprint TEXT NOT NULL,"
               " time INTEGER NOT NULL, note TEXT NOT NULL, PRIMARY KEY(bank, question))"
            << "favourites多了note列";
        QTest::newRow("totals without their key")
            << "CREATE TABLE question_totals(bank TEXT, question INTEGER, fingerprint TEXT, answered INTEGER,"
               " correct INTEGER, last INTEGER, history TEXT NOT NULL DEFAULT '')"
            << "question_totals的主键不对";
        QTest::newRow("a memory table missing a column")
            << "CREATE TABLE memory(bank TEXT NOT NULL, question INTEGER NOT NULL, fingerprint TEXT NOT NULL,"
               " stability REAL NOT NULL, difficulty REAL NOT NULL, first_day INTEGER NOT NULL,"
               " last_day INTEGER NOT NULL, reviews INTEGER NOT NULL, PRIMARY KEY(bank, question))"
            << "memory缺少lapses列";
        // clang-format on
    }
    void wrongShapeIsKeptAsideAndReplaced()
    {
        QFETCH(QString, table);
        QFETCH(QString, why);
        Fixture::ProgramFolder pf;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            raw.setDatabaseName(ProgressStore::defaultPath());
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY2(q.exec(table), qPrintable(q.lastError().text()));
            raw.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
        const QByteArray before = readFile(ProgressStore::defaultPath());

        ProgressStore store;
        listen(store);
        QVERIFY(store.available());
        QCOMPARE(told_.size(), 1);
        QVERIFY2(told_.first().startsWith(QStringLiteral("学习记录文件的格式不对（%1），无法使用。").arg(why)),
                 qPrintable(told_.first()));
        const QStringList kept =
            QDir(pf.file(QStringLiteral("mingtudata"))).entryList({QStringLiteral("progress.db.damaged-*")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(pf.file(QStringLiteral("mingtudata/") + kept.first())), before);
        const QString fp = QStringLiteral("f");
        QVERIFY(store.recordAnswer(bank, 1, fp, 2, false, ProgressStore::Mode::Practice));
        QVERIFY(store.setFavourite(bank, 1, fp, true));
        QVERIFY(store.recordExam(bank, 100, 90, 600, ProgressStore::ExamKind::Mock));
        QCOMPARE(store.questionStats(bank).value(1).answered, 1);
        QCOMPARE(store.favourites(bank), QList<int>{1});
        QCOMPARE(told_.size(), 1);
        QCOMPARE(scalar(store, QStringLiteral("PRAGMA user_version")).toInt(), 1);
    }

    // Totals whose answers are no longer in the log (another tool trimmed it) are kept as they
    // are: the store opens and records, nothing is set aside.
    void totalsWithoutTheirAnswersStillOpen()
    {
        Fixture::ProgramFolder pf;
        {
            ProgressStore store;
            QVERIFY(store.recordAnswer(bank, 4, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
            scalar(store, QStringLiteral("DELETE FROM answers"));
            scalar(store, QStringLiteral("UPDATE question_totals SET answered = 3, history = ''"));
        }
        ProgressStore store;
        listen(store);
        QVERIFY(store.available());
        QVERIFY(told_.isEmpty());
        QCOMPARE(store.questionStats(bank).value(4).answered, 3);
        QVERIFY(store.recordAnswer(bank, 4, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
        QCOMPARE(store.questionStats(bank).value(4).answered, 4);
        QVERIFY(QDir(pf.file(QStringLiteral("mingtudata"))).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
    }

    // A log beside the store that does not belong to it (a store restored from a backup beside
    // the log of a later session) is set aside unused, once said; the store's own log (a
    // crash), one already in the store, and one an open connection uses are applied as ever.
    void logBesideTheStore_data()
    {
        // clang-format off
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("answers"); // what the store holds after opening
        QTest::addColumn<bool>("setAside");
        QTest::newRow("its own log after a crash") << "crash" << 3 << false;
        QTest::newRow("a restored store beside a later log") << "restored" << 1 << true;
        QTest::newRow("a store from elsewhere beside a log") << "elsewhere" << 40 << true;
        QTest::newRow("a log already in the store") << "checkpointed" << 2 << false;
        QTest::newRow("its own log, a checkpoint cut short") << "cut" << 3 << false;
        QTest::newRow("a log an open connection uses") << "in use" << 2 << false;
        // clang-format on
    }
    void logBesideTheStore()
    {
        QFETCH(QString, scene);
        QFETCH(int, answers);
        QFETCH(bool, setAside);
        Fixture::ProgramFolder pf;
        const QString path = ProgressStore::defaultPath();
        const QString log = path + QStringLiteral("-wal");
        std::unique_ptr<ProgressStore> open;
        if (scene == QLatin1String("crash")) {
            const auto image = crashImage(3);
            writeFile(path, image.first, 60);
            writeFile(log, image.second, 0);
        } else if (scene == QLatin1String("restored") || scene == QLatin1String("elsewhere")) {
            QByteArray restored;
            if (scene == QLatin1String("restored")) {
                crashImage(1);
                restored = readFile(path); // the backup: one answer, its log checkpointed at exit
            } else {
                Fixture::ProgramFolder other;
                crashImage(40);
                restored = readFile(ProgressStore::defaultPath());
            }
            QFile::remove(path);
            const auto later = crashImage(3);
            QVERIFY(later.second.size() > 32);
            writeFile(log, later.second, 60);
            writeFile(path, restored, 0);
        } else if (scene == QLatin1String("cut")) {
            // Killed while a checkpoint copied the log into the store: the store is newer and holds
            // the first page copied; the index beside the log says frames were being copied.
            const auto image = crashImage(3);
            const QByteArray &frames = image.second;
            const quint32 pageSize = qFromBigEndian<quint32>(frames.constData() + 8);
            const quint32 page = qFromBigEndian<quint32>(frames.constData() + 32);
            QByteArray store = image.first;
            const qint64 at = qint64(page - 1) * pageSize;
            if (store.size() < at + pageSize)
                store.resize(at + pageSize);
            store.replace(at, pageSize, frames.mid(32 + 24, pageSize));
            QByteArray index(136, '\0');
            index.replace(32, 8, frames.mid(16, 8));
            const quint32 attempted = quint32((frames.size() - 32) / (24 + pageSize));
            std::memcpy(index.data() + 128, &attempted, sizeof attempted);
            writeFile(log, frames, 60);
            writeFile(path + QStringLiteral("-shm"), index, 60);
            writeFile(path, store, 0);
        } else if (scene == QLatin1String("checkpointed")) {
            const auto image = crashImage(2, true);
            writeFile(log, image.second, 60);
            writeFile(path, image.first, 0);
        } else {
            open = std::make_unique<ProgressStore>();
            QVERIFY(open->recordAnswer(bank, 1, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
            QVERIFY(open->recordAnswer(bank, 2, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
            QFile f(path); // a clock set back: the store reads as newer than its live log
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        }
        const QByteArray logBytes = readFile(log);

        ProgressStore store;
        listen(store);
        QVERIFY(store.available());
        QCOMPARE(scalar(store, QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), answers);
        QCOMPARE(scalar(store, QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
        const QStringList aside = QDir(pf.file(QStringLiteral("mingtudata"))).entryList({QStringLiteral("*.damaged-*")});
        if (setAside) {
            QCOMPARE(aside.size(), 1);
            QVERIFY(aside.first().startsWith(QLatin1String("progress.db-wal.damaged-")));
            QCOMPARE(readFile(pf.file(QStringLiteral("mingtudata/") + aside.first())), logBytes);
            QCOMPARE(told_.size(), 1);
            QCOMPARE(told_.first(),
                     QStringLiteral("学习记录旁有一份不属于它的日志文件（也许是恢复备份时留下的），没有采用。\n"
                                    "这份日志已保留为“%1”。")
                         .arg(aside.first()));
        } else {
            QVERIFY(aside.isEmpty());
            QVERIFY(told_.isEmpty());
        }
        if (open)
            QVERIFY(open->recordAnswer(bank, 3, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
    }

    // A clean exit leaves no log beside the store, even while another connection stays open.
    void cleanExitLeavesNoLog()
    {
        Fixture::ProgramFolder pf;
        ExamSnapshotStore snapshots;
        QVERIFY(!snapshots.load(QStringLiteral("mock")));
        {
            ProgressStore store;
            QVERIFY(store.recordAnswer(bank, 1, QStringLiteral("f"), 1, true, ProgressStore::Mode::Practice));
        }
        QCOMPARE(QFileInfo(ProgressStore::defaultPath() + QStringLiteral("-wal")).size(), 0);
    }

    // A store that cannot be written: one message, then quiet no-ops.
    void unwritableStoreGoesOnWithoutRecording()
    {
        Fixture::ProgramFolder pf;
        QVERIFY(QDir().mkpath(pf.file(QStringLiteral("mingtudata/progress.db"))));
        ProgressStore store;
        listen(store);
        QVERIFY(!store.available());
        QVERIFY(!store.recordAnswer(bank, 1, QStringLiteral("f"), 1, false, ProgressStore::Mode::Practice));
        QVERIFY(!store.setFavourite(bank, 1, QStringLiteral("f"), true));
        QCOMPARE(store.dueCount(bank), 0);
        QVERIFY(store.favourites(bank).isEmpty());
        QCOMPARE(told_.size(), 1);
        QVERIFY(told_.first().contains(QStringLiteral("无法写入学习记录")));
    }

    void readOnlyFolder()
    {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        Fixture::ProgramFolder pf;
        const QString folder = pf.file(QStringLiteral("mingtudata"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        ProgressStore store;
        listen(store);
        QVERIFY(!store.available());
        QCOMPARE(told_.size(), 1);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestProgress)
#include "test_progress.moc"
