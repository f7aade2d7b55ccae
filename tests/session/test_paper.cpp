// Tests of the answer sheet: lists in their orders, random papers, rounds of the wrong answers.
#include "session/Paper.h"
#include "tests/support/Fixture.h"

#include <QSet>
#include <QTest>

#include <set>
#include <vector>

using Fixture::SampleQuestion;

namespace {
// The tests count on place i of this list becoming the row with ID i + 1, so qs[2] is compared
// with the entry whose ID is 3.
QList<SampleQuestion> numbered(int n)
{
    return Fixture::sampleQuestions(n);
}
} // namespace

// Each test makes its ProgramFolder before it names b.stk, which is a relative path, and declares
// the bank after it, so the bank is destroyed before the folder object. Entries of a Paper are
// numbered from 1, while the sample lists beside them start at 0.
class TestPaper : public QObject
{
    Q_OBJECT

private slots:
    void listsFollowTheirOrder()
    {
        Fixture::ProgramFolder pf;
        QList<SampleQuestion> qs = numbered(6);
        // By ID, the wrong counts put question 4 first (9), then 2 (5), then 6 (2), with no tie
        // among the three that the most-wrong list takes.
        const int cuo[] = {0, 5, 1, 9, 0, 2};
        // Questions 2 and 6 tie at 0, so the check of the first entry looks at its count and not
        // its ID; question 3 with 7 is the only possible last one.
        const int gong[] = {4, 0, 7, 1, 3, 0};
        for (int i = 0; i < 6; ++i) {
            qs[i].cuo = cuo[i];
            qs[i].gong = gong[i];
        }
        Fixture::makeBank(QStringLiteral("b.stk"), qs);
        QuestionBank bank;
        Paper list;
        QVERIFY(bank.open(QStringLiteral("b.stk")));

        list = Paper::build(bank, QuestionBank::ById, 6);
        QCOMPARE(list.item(1).id, 1);
        QCOMPARE(list.item(6).id, 6);
        QCOMPARE(list.item(3).text, qs[2].text);

        list = Paper::build(bank, QuestionBank::MostWrong, 3);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.item(1).id, 4);
        QCOMPARE(list.item(2).id, 2);
        QCOMPARE(list.item(3).id, 6);

        list = Paper::build(bank, QuestionBank::LeastAnswered, 6);
        QCOMPARE(list.item(1).timesAnswered, 0);
        QCOMPARE(list.item(6).id, 3);
        // The counters of the bank are history: a newly built list starts with no entry answered
        // or recorded, even where the question has been answered before.
        for (int i = 1; i <= 6; ++i) {
            QCOMPARE(list.item(i).given, 0);
            QVERIFY(!list.item(i).recorded);
        }
    }

    void mostWrongWithoutWrongAnswersStillFills()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(20));
        QuestionBank bank;
        Paper list;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        list = Paper::build(bank, QuestionBank::MostWrong, 10);
        QCOMPARE(list.count(), 10);
        QSet<int> ids;
        for (int i = 1; i <= 10; ++i)
            ids.insert(list.item(i).id);
        QCOMPARE(ids.size(), 10);
        // ID 0 marks an empty entry, so ten different IDs without a 0 mean ten real questions.
        QVERIFY(!ids.contains(0));
    }

    // A list keeps the length asked for even when the bank runs out: with 300 questions and 500
    // asked, entry 300 is the last real one and 301 to 500 have ID 0 and kind 0. Code that walks a
    // list has to expect such entries.
    void listLongerThanBankKeepsEmptyEntries()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(300));
        QuestionBank bank;
        Paper list;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        list = Paper::build(bank, QuestionBank::LeastAnswered, 500);
        QCOMPARE(list.count(), 500);
        QVERIFY(list.item(300).id != 0);
        QCOMPARE(list.item(301).id, 0);
        QCOMPARE(list.item(500).id, 0);
        QCOMPARE(list.item(500).kind, 0);

        // A damaged or mistyped count never asks for memory without end.
        list = Paper::build(bank, QuestionBank::LeastAnswered, 2000000000);
        QCOMPARE(list.count(), QuestionBank::MaxList);
        // A negative count gives an empty list, not an error.
        list = Paper::build(bank, QuestionBank::ById, -5);
        QCOMPARE(list.count(), 0);
    }

    void keepWrong()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(4));
        QuestionBank bank;
        Paper list;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        list = Paper::build(bank, QuestionBank::ById, 4);
        for (int i = 1; i <= 4; ++i)
            list.item(i).given = list.item(i).rightAnswer;
        // With nothing to repeat, keepWrong returns false and leaves the paper as it was, its
        // answers included.
        QVERIFY(!list.keepWrong());
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.item(4).given, list.item(4).rightAnswer);

        list.item(2).given = 0;                            // unanswered
        // Flipping one bit gives a value that differs from the right answer whatever that is.
        list.item(4).given = list.item(4).rightAnswer ^ 2; // wrong
        // Both flags are set by hand so that the checks below can see keepWrong clear them for the
        // new round.
        list.item(4).firstRight = true;
        list.item(4).recorded = true;
        QVERIFY(list.keepWrong());
        QCOMPARE(list.count(), 2);
        // The kept questions stay in their order and are numbered anew: IDs 2 and 4 become entries
        // 1 and 2.
        QCOMPARE(list.item(1).id, 2);
        QCOMPARE(list.item(2).id, 4);
        QCOMPARE(list.item(2).given, 0);
        QVERIFY(!list.item(2).firstRight);
        QVERIFY(!list.item(2).recorded);
    }

    // A long list reads its rows as its entries are asked for: answers stay with their entries,
    // another round keeps the entries never read (never answered), and a question deleted from the
    // bank before its entry was read leaves that entry empty.
    void longListReadsItsRowsAsAsked()
    {
        Fixture::ProgramFolder pf;
        const QList<SampleQuestion> qs = numbered(200);
        Fixture::makeBank(QStringLiteral("b.stk"), qs);
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        Paper list = Paper::build(bank, QuestionBank::ById, 200);
        list.item(1).given = list.item(1).rightAnswer;
        list.item(130).given = list.item(130).rightAnswer ^ 2;
        QCOMPARE(list.peek(131).id, 131);
        QCOMPARE(list.peek(70).given, 0);
        // The row goes while the list is already built. Reading entries 1, 130, 131 and 70 above
        // must not have fetched row 100 as well, or its entry would still hold the question.
        Fixture::exec(QStringLiteral("b.stk"), QStringLiteral("DELETE FROM tiku WHERE ID = 100"));

        QVERIFY(list.keepWrong());
        // Only entry 1 was answered right, so it alone drops out and each later ID moves down one
        // place. The entry of ID 100 still counts here, because its loss shows only when it is
        // read.
        QCOMPARE(list.count(), 199);
        QCOMPARE(list.item(1).id, 2);
        QCOMPARE(list.item(1).text, qs[1].text);
        QCOMPARE(list.item(98).id, 99);
        // The lost question leaves a hole and does not close the gap, so ID 130 is still found at
        // entry 129.
        QCOMPARE(list.item(99).id, 0); // ID 100 was gone when its entry was read
        QCOMPARE(list.item(129).id, 130);
        QCOMPARE(list.item(129).given, 0);
        QCOMPARE(list.item(199).text, qs[199].text);
        QCOMPARE(list.item(199).explanation, qs[199].jiexi);
    }

    // A paper of 100 from 1000 questions has slices ten IDs wide: entry 1 comes from 1 to 10,
    // entry 100 from 990 to 1000.
    void paperTakesOneQuestionPerSlice()
    {
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(1000));
        QuestionBank bank;
        Paper list;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        std::set<std::vector<int>> papers;
        for (int round = 0; round < 20; ++round) {
            list = Paper::build(bank, QuestionBank::RandomPaper, 100);
            QCOMPARE(list.count(), 100);
            QSet<int> ids;
            for (int i = 1; i <= 100; ++i) {
                const int id = list.item(i).id;
                // The accepted ranges share their border, as ID 10 would pass for entry 1 and
                // entry 2; the count of distinct IDs below is what rules out a question drawn
                // twice.
                QVERIFY2(id >= std::max(1, (i - 1) * 10) && id <= i * 10, qPrintable(QString::number(id)));
                QVERIFY(!list.item(i).text.isEmpty());
                ids.insert(id);
            }
            QCOMPARE(ids.size(), 100);
            // Equal papers fall together in the set, so its size is the number of different draws.
            papers.insert(list.ids());
        }
        // Ten questions per slice: two equal papers in twenty draws would be a fixed draw.
        QCOMPARE(int(papers.size()), 20);
    }

    void paperSkipsGapsAndNeverOutgrowsTheBank_data()
    {
        // clang-format off
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("deleteEvery"); // 0: no gaps
        QTest::addColumn<int>("asked");
        // A random paper is shortened, not filled up with empty entries as the ordered lists are.
        // Deleting every third of 90 leaves 60, and all of them are taken; 400 questions with 150
        // asked still give 100, the most a random paper holds.
        QTest::addColumn<int>("expected");
        QTest::newRow("bank smaller than paper") << 5 << 0 << 100 << 5;
        QTest::newRow("one question") << 1 << 0 << 100 << 1;
        QTest::newRow("ids with gaps") << 90 << 3 << 100 << 60;
        QTest::newRow("paper size above 100") << 400 << 0 << 150 << 100;
        QTest::newRow("equal to bank") << 100 << 0 << 100 << 100;
        // clang-format on
    }
    void paperSkipsGapsAndNeverOutgrowsTheBank()
    {
        QFETCH(int, questions);
        QFETCH(int, deleteEvery);
        QFETCH(int, asked);
        QFETCH(int, expected);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), numbered(questions));
        if (deleteEvery)
            Fixture::exec(QStringLiteral("b.stk"),
                          QStringLiteral("DELETE FROM tiku WHERE ID % %1 = 0").arg(deleteEvery));
        QuestionBank bank;
        Paper list;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        list = Paper::build(bank, QuestionBank::RandomPaper, asked);
        QCOMPARE(list.count(), expected);
        // Starting from 0 makes the first comparison reject an empty entry too.
        int previous = 0;
        for (int i = 1; i <= expected; ++i) {
            const ListEntry &e = list.item(i);
            QVERIFY(e.id > previous); // in ID order, never twice
            // The test for 0 has to come first, since a remainder by 0 is undefined.
            QVERIFY(!deleteEvery || e.id % deleteEvery != 0);
            QVERIFY(e.kind != 0);
            previous = e.id;
        }
    }

    // The first entries of a list are the first rows of the whole table in that list's order
    // (ties in ID order), whether the list is short or longer than the bank.
    void listsReadOnlyTheirEntriesInTheSameOrder_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("n");
        // The test deletes 7 of its 70 questions, which leaves 63: the sizes 1, 10 and 57 end
        // inside the bank, and 80 runs 17 entries past its end.
        for (const int n : {1, 10, 57, 80}) {
            const QByteArray size = QByteArray::number(n);
            QTest::newRow("by id " + size) << int(QuestionBank::ById) << QStringLiteral("`id`") << n;
            QTest::newRow("most wrong " + size) << int(QuestionBank::MostWrong) << QStringLiteral("`cuo` DESC") << n;
            QTest::newRow("least answered " + size) << int(QuestionBank::LeastAnswered) << QStringLiteral("`gong`") << n;
        }
        // clang-format on
    }
    void listsReadOnlyTheirEntriesInTheSameOrder()
    {
        QFETCH(int, kind);
        QFETCH(QString, order);
        QFETCH(int, n);
        Fixture::ProgramFolder pf;
        QList<SampleQuestion> qs = numbered(70);
        for (int i = 0; i < qs.size(); ++i) {
            // The values repeat as 0, 1, 2 along the IDs, so the most-wrong order begins 3, 6, 12,
            // with 9 deleted below. Such jumps show whether ties keep their ID order.
            qs[i].cuo = (i * 7) % 3; // many ties, not in ID order
            qs[i].gong = (i * 5) % 4;
        }
        Fixture::makeBank(QStringLiteral("b.stk"), qs);
        Fixture::exec(QStringLiteral("b.stk"), QStringLiteral("DELETE FROM tiku WHERE ID % 9 = 0"));
        QuestionBank bank;
        Paper list;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        // The reference is the whole table sorted by the database, against which the shorter
        // reading of Paper::build is held.
        bank.runQuery(QStringLiteral("SELECT * FROM tiku ORDER BY ") + order);
        std::vector<Question> whole;
        // The bank holds one current row that moves with the loop, so each row is copied out
        // before the next is fetched and before the list is built from the same bank.
        for (bank.readRow(); !bank.atEnd(); bank.nextRow())
            whole.push_back(bank.row);

        list = Paper::build(bank, kind, n);
        QCOMPARE(list.count(), n);
        for (int i = 1; i <= n; ++i) {
            const ListEntry &e = list.item(i);
            // The size is checked before the lookup below, which would otherwise read past the
            // vector: for n = 80 this holds from entry 64 on.
            if (size_t(i) > whole.size()) {
                QCOMPARE(e.id, 0); // past the bank's end: an empty entry
                continue;
            }
            const Question &r = whole[size_t(i - 1)];
            QCOMPARE(e.id, r.id);
            QCOMPARE(e.text, r.text);
            QCOMPARE(e.explanation, r.explanation);
            QCOMPARE(e.rightAnswer, r.rightAnswer);
            QCOMPARE(e.kind, r.kind);
            // The counters must come from the same row as the text, since they are what two of the
            // three orders sort by.
            QCOMPARE(e.timesWrong, r.timesWrong);
            QCOMPARE(e.timesAnswered, r.timesAnswered);
        }
    }
};

QTEST_GUILESS_MAIN(TestPaper)
#include "test_paper.moc"
