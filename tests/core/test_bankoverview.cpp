// Tests of the summary kept for the panels: after each kind of change it equals one read afresh.
#include "core/Backups.h"
#include "core/BankOverview.h"
#include "core/ProgressStore.h"
#include "core/QuestionBank.h"
#include "tests/support/Fixture.h"
#include "tests/support/StoreClock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

namespace {

// These strings serve both as the path a bank is opened by and as the bank name passed to the
// store with an answer, so a test has to use the same one for both.
const QString bankFile = QStringLiteral("小车.stk");
const QString otherBank = QStringLiteral("客车.stk");

// Twelve questions: chapters 1..4 by ID, 标志 on odd IDs, 记分 on every third, 5 and 10 untagged.
void makeTaggedBank(const QString &path)
{
    // Example rows: ID 3 gets chapter 4 and the topics 标志,记分. ID 6 gets chapter 3, and trim()
    // strips the leading comma from ",记分". ID 2 gets chapter 3 and an empty topic list.
    Fixture::makeBank(path, Fixture::sampleQuestions(12));
    Fixture::exec(path, QStringLiteral("INSERT INTO fenlei(ID, zhangjie, zhuanti) SELECT ID, 1 + ID % 4,"
                                       " trim(CASE ID % 2 WHEN 1 THEN '标志' ELSE '' END"
                                       " || CASE ID % 3 WHEN 0 THEN ',记分' ELSE '' END, ',')"
                                       " FROM tiku WHERE ID NOT IN (5, 10)"));
}

// Reads the question through a connection of its own, so the result follows the file as it is at
// the call: after an edit to the text or the right answer the same ID gives another fingerprint.
// It looks only in bankFile; for otherBank it works because both banks are built by
// makeTaggedBank.
QString fingerprintOf(int id)
{
    // The row leaves the lambda by value, and the bank is closed before the fingerprint is
    // computed.
    const Question q = [&] {
        QuestionBank bank;
        bank.open(bankFile);
        return bank.fetchById(id).row;
    }();
    return ProgressStore::fingerprint(q.text, q.rightAnswer);
}

// What a panel shows of a summary: each group's questions and counts, the totals, the favourites.
QStringList shown(BankOverview &overview)
{
    QStringList lines;
    for (const TopicSummary::Group &g : overview.groups()) {
        QStringList ids;
        for (int id : g.ids)
            ids << QString::number(id);
        lines << QStringLiteral("%1/%2: %3 | %4 %5 %6")
                     .arg(g.name)
                     .arg(g.chapter)
                     .arg(ids.join(QLatin1Char(',')))
                     .arg(g.answered)
                     .arg(g.answers)
                     .arg(g.right);
    }
    const TopicSummary::Inputs &in = overview.inputs();
    // Sorted, as are the favourites below, so that two summaries with equal content give equal
    // lines whatever order their containers yield.
    QList<int> answered = in.stats.keys();
    std::sort(answered.begin(), answered.end());
    for (int id : answered) {
        const ProgressStore::QuestionStats &s = in.stats[id];
        lines
            << QStringLiteral("totals %1: %2 %3 %4 %5").arg(id).arg(s.answered).arg(s.right).arg(s.last).arg(s.history);
    }
    QList<int> favourites = in.favourites.values();
    std::sort(favourites.begin(), favourites.end());
    for (int id : favourites)
        lines << QStringLiteral("favourite %1").arg(id);
    // This count lets a question without tags, answers or a favourite mark still show up as a
    // difference.
    lines << QStringLiteral("%1 questions").arg(in.outline.size());
    return lines;
}

// Keeps the pool's order, so a comparison of two lists checks order as well as content.
QStringList listed(const std::vector<OfficialPaper::Candidate> &pool)
{
    QStringList lines;
    for (const OfficialPaper::Candidate &c : pool)
        lines << QStringLiteral("%1 %2 %3").arg(c.id).arg(int(c.kind)).arg(c.chapter);
    return lines;
}

} // namespace

class TestBankOverview : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function and each data row, so a
    // clock moved on in one row is taken down before the next.
    void init() { StoreClock::install(); }
    void cleanup() { StoreClock::remove(); }

    // The summary is read once, then each change reaches it as it happens (answers kept by the
    // store) or at the next use (other connections' writes to either file); either way it reads
    // as a summary made afresh after the change.
    void keptSummaryEqualsAFreshOne_data()
    {
        // clang-format off
        QTest::addColumn<QString>("change");
        // The second string selects the branch in the test body by exact match. A misspelt one
        // would change nothing, and the closing check against the earlier text would then fail.
        QTest::newRow("a right answer") << "right";
        QTest::newRow("a wrong answer to an answered question") << "wrong again";
        QTest::newRow("an answer to a question's older text") << "older text";
        QTest::newRow("a handed-in paper") << "paper";
        QTest::newRow("an answer to another bank") << "other bank's answer";
        QTest::newRow("a favourite") << "favourite";
        QTest::newRow("another program's answer") << "another store connection";
        QTest::newRow("a restored backup of the store") << "store restored";
        QTest::newRow("the editor's new text") << "edited text";
        QTest::newRow("the editor's new tags") << "retagged";
        QTest::newRow("the editor's new question") << "added question";
        QTest::newRow("the editor's change while read ahead") << "edited while read ahead";
        QTest::newRow("another bank opened") << "bank switched";
        // clang-format on
    }
    void keptSummaryEqualsAFreshOne()
    {
        QFETCH(QString, change);
        // Declared first and therefore destroyed last, after the bank, the store and the summaries
        // that work on files in it.
        Fixture::ProgramFolder folder;
        makeTaggedBank(bankFile);
        makeTaggedBank(otherBank);
        // Leaves IDs 1 to 8, so that the two banks cannot give the same summary after a switch.
        Fixture::exec(otherBank, QStringLiteral("DELETE FROM tiku WHERE ID > 8"));
        QuestionBank bank;
        QVERIFY(bank.open(bankFile));
        ProgressStore store;
        // The starting state is 2 and 7 answered right, 3 answered wrong.
        for (int id : {2, 3, 7})
            QVERIFY(store.recordAnswer(bankFile, id, fingerprintOf(id), 1, id != 3, ProgressStore::Mode::Practice));
        QVERIFY(store.setFavourite(bankFile, 7, fingerprintOf(7), true));
        // Moves the clock on so that the answers below come later than those of the set-up.
        StoreClock::now() += 60;

        BankOverview kept(bank, &store);
        // The edit falls between the start of the reading ahead and the first use, so the first
        // use has to notice it. The change is already in the text taken as "before", which is why
        // this row has no branch below and is left out of the last check.
        if (change == QLatin1String("edited while read ahead")) {
            kept.readAhead();
            Fixture::exec(bankFile, QStringLiteral("UPDATE tiku SET ti_neirong = ti_neirong || '？' WHERE ID = 2"));
        }
        const QStringList before = shown(kept);

        // The store is a parameter so that a row can write through a connection other than the one
        // the kept summary was given.
        const auto answer = [&](ProgressStore &s, const QString &b, int id, bool right) {
            QVERIFY(s.recordAnswer(b, id, fingerprintOf(id), 1, right, ProgressStore::Mode::Practice));
        };
        if (change == QLatin1String("right")) {
            answer(store, bankFile, 4, true);
        } else if (change == QLatin1String("wrong again")) {
            // Question 2 was right in the set-up, so it now has two answers, one of them right.
            answer(store, bankFile, 2, false);
        } else if (change == QLatin1String("older text")) {
            QVERIFY(store.recordAnswer(bankFile, 3, QStringLiteral("0123456789abcdef"), 1, true,
                                       ProgressStore::Mode::Practice));
        } else if (change == QLatin1String("paper")) {
            // The 3 and 2 passed with the paper agree with this list: three answers, with 6 the
            // wrong one. Question 2 already had an answer, 1 and 6 had none.
            QList<ProgressStore::PaperAnswer> answers;
            for (int id : {1, 2, 6})
                answers.append({id, fingerprintOf(id), 1, id != 6});
            QVERIFY(store.recordPaper(bankFile, answers, ProgressStore::Mode::Mock, 3, 2, 60,
                                      ProgressStore::ExamKind::Mock));
        } else if (change == QLatin1String("other bank's answer")) {
            answer(store, otherBank, 4, true);
        } else if (change == QLatin1String("favourite")) {
            // One favourite goes and another comes, so their number stays at one; comparing sizes
            // alone would miss the change.
            QVERIFY(store.setFavourite(bankFile, 7, fingerprintOf(7), false));
            QVERIFY(store.setFavourite(bankFile, 9, fingerprintOf(9), true));
        } else if (change == QLatin1String("another store connection")) {
            // These writes do not pass through the store object given to the kept summary, which
            // must find them at its next use.
            ProgressStore elsewhere;
            answer(elsewhere, bankFile, 8, false);
            answer(elsewhere, bankFile, 2, true);
        } else if (change == QLatin1String("store restored")) {
            // The copy holds a single answer, to question 11, and nothing of the set-up. The inner
            // block closes its connection before the file is measured and restored.
            const QString copy = folder.file(QStringLiteral("progress-copy.db"));
            {
                ProgressStore fresh(copy);
                answer(fresh, bankFile, 11, true);
            }
            const Backups::Copy backup{copy, QDateTime::currentDateTime(), QFileInfo(copy).size(),
                                       Backups::Reason::Daily};
            QVERIFY(Backups::restoreInto(store.path(), backup).ok());
        } else if (change == QLatin1String("edited text")) {
            // Question 7 is both answered and a favourite, and both were stored with the
            // fingerprint of the old text.
            Fixture::exec(bankFile, QStringLiteral("UPDATE tiku SET ti_neirong = ti_neirong || '？' WHERE ID = 7"));
        } else if (change == QLatin1String("retagged")) {
            // Question 3 was in chapter 4 already (1 + 3 % 4), so only its topics change, from
            // 标志,记分 to 标线.
            Fixture::exec(bankFile, QStringLiteral("UPDATE fenlei SET zhangjie = 4, zhuanti = '标线' WHERE ID = 3"));
        } else if (change == QLatin1String("added question")) {
            // No row is added to fenlei, so the new question arrives untagged.
            Fixture::exec(bankFile, QStringLiteral("INSERT INTO tiku(ID, daanleixing, ti_neirong, ti_daan, img,"
                                                   " jiexi, dui, cuo, gong) VALUES(13, 2, '第13题', 5, 'a.png', '',"
                                                   " 0, 0, 0)"));
        } else if (change == QLatin1String("bank switched")) {
            // The same bank object is opened on another file, so the kept summary has to notice
            // the switch without being made again.
            QVERIFY(bank.open(otherBank));
            answer(store, otherBank, 2, true);
        }

        // Made after the change, so it has nothing kept from before and serves as the expected
        // value.
        BankOverview fresh(bank, &store);
        QCOMPARE(shown(kept), shown(fresh));
        // The real exam's pool as the bank gives it.
        QCOMPARE(listed(kept.candidates()), listed(OfficialPaper::candidates(bank)));
        // Each change after the first use shows (an answer to another bank does not belong here).
        if (change != QLatin1String("other bank's answer") && change != QLatin1String("edited while read ahead"))
            QVERIFY(shown(kept) != before);
    }

    // A filter narrows the kept summary as it would a fresh one.
    void filtersApplyToTheKeptSummary()
    {
        Fixture::ProgramFolder folder;
        makeTaggedBank(bankFile);
        QuestionBank bank;
        QVERIFY(bank.open(bankFile));
        ProgressStore store;
        BankOverview overview(bank, &store);
        // Has the summary read before the answer is recorded, so the filters below work on a kept
        // one.
        overview.groups();
        QVERIFY(store.recordAnswer(bankFile, 1, fingerprintOf(1), 2, false, ProgressStore::Mode::Practice));
        TopicSummary::Filter wrong;
        wrong.wrongOnce = true;
        // A chapter with no match stays in the list with no questions, so the positions of the
        // groups do not shift under a filter.
        QCOMPARE(overview.groups(wrong).front().ids, std::vector<int>{}); // chapter 1: IDs 4, 8, 12
        QCOMPARE(overview.groups(wrong)[1].ids, std::vector<int>{1});     // chapter 2: 1 and 9
        TopicSummary::Filter unanswered;
        unanswered.unanswered = true;
        // Question 1 has just been answered, and 5, which 1 + ID % 4 would also put in chapter 2,
        // is untagged.
        QCOMPARE(overview.groups(unanswered)[1].ids, std::vector<int>{9});
        // A call without a filter gives the full list again: the earlier filters leave no trace in
        // the kept summary.
        QCOMPARE(overview.groups().front().ids, (std::vector<int>{4, 8, 12}));
    }

    // Whether a fingerprint is a question's own as the bank holds it now (错题复习 drops the rest).
    void currentFingerprints()
    {
        Fixture::ProgramFolder folder;
        makeTaggedBank(bankFile);
        QuestionBank bank;
        QVERIFY(bank.open(bankFile));
        // No store is passed: this check needs only the bank.
        BankOverview overview(bank, nullptr);
        const QString three = fingerprintOf(3);
        QVERIFY(overview.isCurrent(3, three));
        QVERIFY(!overview.isCurrent(4, three));
        // An ID the bank does not hold counts as not current.
        QVERIFY(!overview.isCurrent(99, three));
        // Changes only the right answer, which is part of the fingerprint, and does so after the
        // overview has been used, so an answer from the earlier reading would be out of date.
        Fixture::exec(bankFile, QStringLiteral("UPDATE tiku SET ti_daan = 2 WHERE ID = 3"));
        QVERIFY(!overview.isCurrent(3, three));
    }
};

QTEST_GUILESS_MAIN(TestBankOverview)
#include "test_bankoverview.moc"
