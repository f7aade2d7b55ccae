// The rows of a list of IDs, read a block at a time: in the list's order, a question gone from the
// bank kept by its ID, a changed one read again only once its block is forgotten.
#include "core/QuestionBlocks.h"
#include "tests/support/Fixture.h"

#include <QTest>

class TestQuestionBlocks : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeInTheListsOrder_data()
    {
        // clang-format off
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QStringList>("texts"); // "" for a row that shows nothing
        QTest::newRow("bank order") << QList<int>{1, 2, 3} << QStringList{"一", "二", "三"};
        QTest::newRow("another order, over two blocks") << QList<int>{5, 1, 4, 2} << QStringList{"五", "一", "四", "二"};
        QTest::newRow("a question the bank no longer has") << QList<int>{2, 9, 3} << QStringList{"二", "", "三"};
        // clang-format on
    }
    void rowsComeInTheListsOrder()
    {
        QFETCH(QList<int>, ids);
        QFETCH(QStringList, texts);
        QuestionBank bank;
        QVERIFY(bank.open(bankOfFive()));
        QuestionBlocks rows(&bank, 2);
        rows.setIds(std::vector<int>(ids.begin(), ids.end()));
        QCOMPARE(rows.size(), ids.size());
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(rows.at(row).id, ids[row]);
            QCOMPARE(rows.at(row).text, texts[row]);
        }
    }

    void changedRowIsReadAgainWhenForgotten()
    {
        QuestionBank bank;
        const QString path = bankOfFive();
        QVERIFY(bank.open(path));
        QuestionBlocks rows(&bank, 2);
        rows.setIds({1, 2, 3});
        QCOMPARE(rows.at(1).text, QStringLiteral("二"));
        Fixture::exec(path, QStringLiteral("UPDATE tiku SET ti_neirong='改' WHERE ID=2"));
        QCOMPARE(rows.at(1).text, QStringLiteral("二")); // its block is kept
        rows.forgetRow(1);
        QCOMPARE(rows.at(1).text, QStringLiteral("改"));
        rows.append(4);
        rows.remove({1});
        QCOMPARE(rows.ids(), (std::vector<int>{2, 3, 4}));
        QCOMPARE(rows.at(2).text, QStringLiteral("四"));
    }

private:
    QString bankOfFive()
    {
        QList<Fixture::SampleQuestion> questions;
        for (const char *text : {"一", "二", "三", "四", "五"})
            questions << Fixture::question(1, 1, QString::fromUtf8(text));
        const QString path = folder_.file(QStringLiteral("五题.stk"));
        Fixture::makeBank(path, questions);
        return path;
    }

    Fixture::ProgramFolder folder_;
};

QTEST_GUILESS_MAIN(TestQuestionBlocks)
#include "test_questionblocks.moc"
