// The verdict under a question and the practice tally texts.
#include "core/QuestionBank.h"
#include "trainer/Verdict.h"
#include "session/Paper.h"

#include <QTest>

using Verdict::Picture;
Q_DECLARE_METATYPE(Verdict::Picture)

class TestVerdict : public QObject
{
    Q_OBJECT

private slots:
    void verdict_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("firstRight");
        QTest::addColumn<QString>("jiexi");
        QTest::addColumn<int>("cuo");
        QTest::addColumn<bool>("practice");
        QTest::addColumn<bool>("showAnswer");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("labelVisible");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Picture>("picture");
        QTest::addColumn<QString>("warning");
        const QString none;
        const QString fewer = QStringLiteral("本题是你答的较少的题");
        const QString more = QStringLiteral("本题是你错的较多的题");

        QTest::newRow("not answered") << 1 << 1 << 0 << false << none << 0 << true << true
                                      << fewer << false << none << Picture::Hide << none;
        QTest::newRow("not answered, wrong before") << 1 << 1 << 0 << false << none << 1 << true << true
                                                    << more << false << none << Picture::Hide << none;
        QTest::newRow("right first time") << 1 << 1 << 1 << true << none << 0 << true << true
                                          << fewer << true << QStringLiteral("你的答案:A答对了") << Picture::Right << none;
        QTest::newRow("right after a wrong answer") << 1 << 1 << 1 << false << none << 1 << true << true << more << true
            << QStringLiteral("你的答案:A答对了\r\n但是我发现你第一次没答对，所以只能给你个感叹号")
            << Picture::Exclamation << none;
        QTest::newRow("wrong") << 1 << 1 << 2 << false << none << 1 << true << true << more << true
                               << QStringLiteral("你打错了！\r\n你的答案:B\r\n正确答案：A") << Picture::Wrong << none;
        QTest::newRow("wrong, with explanation") << 1 << 1 << 2 << false << QStringLiteral("看清标志") << 1 << true << true
                                                 << more << true << QStringLiteral("看清标志") << Picture::Wrong << none;
        QTest::newRow("wrong true/false") << 2 << 6 << 5 << false << none << 1 << true << true << more << true
                                          << QStringLiteral("你打错了！\r\n你的答案:×\r\n正确答案：√") << Picture::Wrong << none;
        QTest::newRow("right multiple choice") << 3 << 10 << 10 << true << none << 0 << true << true << fewer << true
                                               << QStringLiteral("你的答案:AC答对了") << Picture::Right << none;
        QTest::newRow("wrong twice before: no warning") << 1 << 1 << 2 << false << none << 2 << true << true << more << true
            << QStringLiteral("你打错了！\r\n你的答案:B\r\n正确答案：A") << Picture::Wrong << none;
        // "超过3次" is told only when it is true.
        QTest::newRow("wrong three times: no warning yet") << 1 << 1 << 2 << false << none << 3 << true << true << more << true
            << QStringLiteral("你打错了！\r\n你的答案:B\r\n正确答案：A") << Picture::Wrong << none;
        QTest::newRow("wrong four times: warning") << 1 << 1 << 2 << false << none << 4 << true << true << more << true
            << QStringLiteral("你打错了！\r\n你的答案:B\r\n正确答案：A") << Picture::Wrong
            << QStringLiteral("错误次数超过3次，请你认真想想;\r\n本题全部错误次数4次,答对次数:4");
        QTest::newRow("verdict switched off") << 1 << 1 << 2 << false << none << 3 << true << false << more << true
                                              << QStringLiteral("你的答案:B") << Picture::Keep << none;
        QTest::newRow("mock exam") << 1 << 1 << 2 << false << none << 3 << false << true << none << true
                                   << QStringLiteral("你的答案:B") << Picture::Keep << none;
        QTest::newRow("mock exam, not answered") << 1 << 1 << 0 << false << none << 3 << false << true << none << false
                                                 << none << Picture::Hide << none;
        // clang-format on
    }
    void verdict()
    {
        QFETCH(int, kind);
        QFETCH(int, right);
        QFETCH(int, answer);
        QFETCH(bool, firstRight);
        QFETCH(QString, jiexi);
        QFETCH(int, cuo);
        QFETCH(bool, practice);
        QFETCH(bool, showAnswer);
        ListEntry e;
        e.id = 7;
        e.kind = kind;
        e.rightAnswer = right;
        e.given = answer;
        e.firstRight = firstRight;
        e.explanation = jiexi;
        e.timesWrong = cuo;
        e.timesRight = 4;

        const Verdict::View v = Verdict::of(e, practice, showAnswer);
        QTEST(v.remark, "remark");
        QCOMPARE(v.switchVisible, practice);
        QTEST(v.labelVisible, "labelVisible");
        QTEST(v.label, "label");
        QTEST(v.picture, "picture");
        QTEST(v.warning, "warning");
    }

    void pictures()
    {
        QCOMPARE(Verdict::pictureFile(Picture::Right), QStringLiteral("mingtudata/select.png"));
        QCOMPARE(Verdict::pictureFile(Picture::Exclamation), QStringLiteral("mingtudata/gantan.png"));
        QCOMPARE(Verdict::pictureFile(Picture::Wrong), QStringLiteral("mingtudata/fileclose.png"));
    }

    void tally_data()
    {
        // clang-format off
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("accuracy");
        QTest::newRow("2 of 3") << 2 << 3 << QStringLiteral("正确率为：2/3(66%)");
        QTest::newRow("0 of 1") << 0 << 1 << QStringLiteral("正确率为：0/1(0%)");
        QTest::newRow("29 of 100, no rounding error") << 29 << 100 << QStringLiteral("正确率为：29/100(29%)");
        QTest::newRow("all") << 5 << 5 << QStringLiteral("正确率为：5/5(100%)");
        // clang-format on
    }
    void tally()
    {
        QFETCH(int, right);
        QFETCH(int, answered);
        QTEST(Verdict::accuracyText(right, answered), "accuracy");
        QCOMPARE(Verdict::scoreText(right), QStringLiteral("你的分数是:%1").arg(right));
    }

    // The right answer and the whole explanation under the question on the page.
    void pageExplanation_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("practice");
        QTest::addColumn<bool>("showAnswer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("answerLine");
        const QString none;
        QTest::newRow("not answered") << 1 << 1 << 0 << true << true << false << none;
        QTest::newRow("wrong") << 1 << 1 << 2 << true << true << true << QStringLiteral("正确答案：A");
        QTest::newRow("wrong, answer not to be shown") << 1 << 1 << 2 << true << false << true << QStringLiteral("正确答案：A");
        QTest::newRow("right, answer shown") << 1 << 3 << 3 << true << true << true << QStringLiteral("正确答案：C");
        QTest::newRow("right, answer not to be shown") << 1 << 3 << 3 << true << false << false << none;
        QTest::newRow("true/false wrong") << 2 << 6 << 5 << true << false << true << QStringLiteral("正确答案：√");
        QTest::newRow("multiple choice wrong") << 3 << 2 + 8 << 2 << true << false << true << QStringLiteral("正确答案：AC");
        QTest::newRow("mock exam, wrong") << 1 << 1 << 2 << false << true << false << none;
        // clang-format on
    }
    void pageExplanation()
    {
        QFETCH(int, kind);
        QFETCH(int, right);
        QFETCH(int, answer);
        QFETCH(bool, practice);
        QFETCH(bool, showAnswer);
        ListEntry e;
        e.kind = kind;
        e.rightAnswer = right;
        e.given = answer;
        e.explanation = QStringLiteral("第一行\r\n<b>第二行</b>");
        const Verdict::PageExplanation x = Verdict::pageExplanation(e, practice, showAnswer);
        QTEST(x.shown, "shown");
        QTEST(x.answer, "answerLine");
        QCOMPARE(x.text, x.shown ? QStringLiteral("第一行\n<b>第二行</b>") : QString()); // plain text, whole
    }
};

QTEST_GUILESS_MAIN(TestVerdict)
#include "test_verdict.moc"
