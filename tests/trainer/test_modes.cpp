// The modes of the top bar: their lists, titles and start states, "重新出题", the mock-exam
// start with its bank view, and the settings hooks.
#include "gui/MessageBox.h"
#include "gui/Sound.h"
#include "session/ExamClock.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/GridView.h"
#include "trainer/ImageControl.h"
#include "trainer/ErrorCollectionPanel.h"
#include "trainer/QuestionView.h"
#include "trainer/SettingsDialog.h"
#include "exam/ExamLoginCard.h"
#include "exam/ExamTerminal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace TrainerFixture;

namespace {

// Reads one pixel of the painter's own image, 30 pixels in from the cell's left edge and just
// above its bottom. It samples the image rather than the screen, so the result depends on what the
// painter has drawn and not on whether the window was repainted.
QColor fillOf(MainWindow &form, int n)
{
    const QRect r = GridPainter::cellRect(n);
    return QColor(
        TrainerFixture::child<GridView>(form, "grid")->painter().image().pixel(r.left() + 30, r.bottom() - 2));
}

// Samples one pixel inside the left edge, 15 pixels below the top, where the cell's border is. A
// cell can change its fill and its outline separately, so the tests read the two through separate
// helpers.
QColor outlineOf(MainWindow &form, int n)
{
    const QRect r = GridPainter::cellRect(n);
    return QColor(TrainerFixture::child<GridView>(form, "grid")->painter().image().pixel(r.left() + 1, r.top() + 15));
}

// The colour of the skin picture shown as the window background (the fixture's are plain).
QColor backgroundColour(const MainWindow &form)
{
    // Without a mode background the result is an invalid QColor, which is what
    // backgroundShowsTheModeInUse expects for the panels.
    const QPixmap &bg = form.modeBackground();
    return bg.isNull() ? QColor() : QColor(bg.toImage().pixel(0, 0));
}

// The path is relative, so the picture is looked up in the current directory. One corner pixel is
// enough to tell the skins apart, because the fixture's pictures are plain.
QColor skinColour(const QString &key)
{
    return QColor(QImage(QStringLiteral("skin/%1.png").arg(key)).pixel(0, 0));
}

// Question ids in list order. Entries of the paper count from 1 but the returned QList counts from
// 0, so ids[0] belongs to entry 1.
QList<int> listIds(MainWindow &form)
{
    QList<int> ids;
    for (int i = 1; i <= form.paper().count(); ++i)
        ids << form.paper().item(i).id;
    return ids;
}

} // namespace

// Every test builds its own Folder first and its form second. Locals are destroyed in reverse
// order, so the form goes before the folder it was opened on. Captured message boxes and the exam
// clock are static and outlive a test, which is why they are reset explicitly.
class TestModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TrainerFixture::silenceSeams(); }
    // Qt Test runs this before each test function and each data row, so boxes captured by an
    // earlier one cannot be counted in the next.
    void init() { MessageBox::takeCaptured(); }

    void opensInInitialPractice()
    {
        Folder folder(singles(30));
        auto form = openForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("初步练习     青岚——明途学驾"));
        QCOMPARE(form->mode(), MainWindow::Mode::Initial);
        QCOMPARE(form->answering(), MainWindow::AnswerMode::Practice);
        QCOMPARE(form->paper().count(), 10);
        QCOMPARE(form->bankSize(), 30);
        // No question has been answered yet, so all tie as least answered and the list takes the
        // first ten in bank order.
        QCOMPARE(listIds(*form), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QVERIFY(TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->isChecked());
        QVERIFY(TrainerFixture::child<QWidget>(*form, "practicePage")->isVisible());
        // The text goes away later, from the event loop, so the check polls instead of reading the
        // label once.
        QTRY_VERIFY(TrainerFixture::child<QLabel>(*form, "loadingLabel")->text().isEmpty());
        QCOMPARE(backgroundColour(*form), skinColour(QStringLiteral("PIFU_chubulianxi")));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "bankAuthorLabel")->text(),
                 QString()); // the fixture's bank has no author
        QCOMPARE(TrainerFixture::child<ImageControl>(*form, "bankLogo")->pictureFile(),
                 QStringLiteral("pics/qinglan.jpg"));
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // The mode column holds the integer values of MainWindow::Mode. The counts follow from the
    // folder set up in modeStarts: 40 is the whole bank, 10 the initial list, 12 the difficult
    // count and 15 the paper size.
    void modeStarts_data()
    {
        // clang-format off
        QTest::addColumn<QString>("image");
        // Titles are compared exactly, including the run of spaces before the name, which differs
        // in length between the modes.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("exam");
        QTest::addColumn<QString>("background");
        QTest::newRow("sequential") << "sequentialTile" << "顺序练习        青岚——明途学驾" << 0 << 40 << false << "PIFU_shunxu";
        QTest::newRow("initial") << "initialTile" << "初步练习     青岚——明途学驾" << 1 << 10 << false << "PIFU_chubulianxi";
        QTest::newRow("difficult") << "difficultTile" << "100题考试练习     青岚——明途学驾" << 2 << 12 << false << "PIFU_nantilianxi";
        QTest::newRow("mock exam") << "mockExamTile" << "模拟真实考试练习    青岚——明途学驾" << 3 << 15 << true << "PIFU_kaoshi";
        // clang-format on
    }
    void modeStarts()
    {
        QFETCH(QString, image);
        QFETCH(bool, exam);
        // The sizes 40, 12 and 15 differ from one another and from the initial list's 10, so a
        // mode that took its length from the wrong setting would fail the count check.
        Folder folder(singles(40), [](SysRecord &s) {
            s.setDifficultCount(12);
            s.setPaperSize(15);
        });
        auto form = openForm();
        // Cleared before the click so that both outcomes can be seen afterwards: a practice mode
        // has to tick it again, while the exam has to leave it clear.
        TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(false);
        QTest::mouseClick(form->findChild<QWidget *>(image), Qt::LeftButton);
        // QTEST compares with the column of that name in the current data row, so these values
        // need no QFETCH.
        QTEST(form->windowTitle(), "title");
        QTEST(int(form->mode()), "mode");
        QTEST(form->paper().count(), "count");
        QCOMPARE(form->answering(), exam ? MainWindow::AnswerMode::MockExam : MainWindow::AnswerMode::Practice);
        QCOMPARE(form->currentQuestion(), 1);
        // isVisibleTo() asks whether the button would show if the page did, so the check does not
        // depend on the page itself being on screen at this moment.
        QCOMPARE(TrainerFixture::child<QPushButton>(*form, "handInButton")
                     ->isVisibleTo(TrainerFixture::child<QWidget>(*form, "practicePage")),
                 exam);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "countdownLabel")
                     ->isVisibleTo(TrainerFixture::child<QWidget>(*form, "practicePage")),
                 exam);
        QCOMPARE(TrainerFixture::child<QTimer>(*form, "examClock")->isActive(), exam);
        QCOMPARE(TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->isChecked(),
                 !exam); // the practice modes tick it, the exam leaves it
        // Has to be read before waitRendered() below. Right after the click the sequential list
        // has no loading text, while the other three modes still show theirs.
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "loadingLabel")->text().isEmpty(),
                 image == QLatin1String("sequentialTile"));
        QFETCH(QString, background);
        QCOMPARE(backgroundColour(*form), skinColour(background));
        // The position text is checked after the page has been rendered. For the mock exam it
        // reads 1/15.
        QVERIFY(waitRendered(*form));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(),
                 QStringLiteral("1/%1").arg(form->paper().count()));
    }

    void initialPracticeTakesTheLeastAnswered()
    {
        Folder folder(singles(20));
        auto form = openForm();
        // Questions 1 to 10 now have one answer each and 11 to 20 none, so the next draw has to
        // take exactly the second ten. Whether 2 is the right answer does not matter here.
        for (int i = 1; i <= 10; ++i) {
            form->showQuestion(i);
            form->answer(2);
        }
        // Initial practice is already running, so this click also shows that the tile of the
        // current mode draws a new list.
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "initialTile"), Qt::LeftButton);
        QCOMPARE(listIds(*form), (QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    }

    void difficultPracticeTakesTheMostWrong()
    {
        QList<Fixture::SampleQuestion> qs = singles(15);
        // The sample list counts from 0 and the ids from 1: index 4 is question 5, index 8 is
        // question 9 and index 11 is question 12.
        qs[4].cuo = 1;
        qs[8].cuo = 4;
        qs[11].cuo = 2;
        Folder folder(qs, [](SysRecord &s) {
            s.setDifficultCount(10);
            // The value lies above the highest wrong count, 4. If it acted as a minimum, none of
            // the three questions with errors would qualify.
            s.setDifficultSensitivity(9); // plays no part
        });
        auto form = openForm();
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "difficultTile"), Qt::LeftButton);
        const QList<int> ids = listIds(*form);
        QCOMPARE(ids.size(), 10);
        // Ordered by wrong count, highest first: question 9 with 4, question 12 with 2, question 5
        // with 1.
        QCOMPARE(ids.mid(0, 3), (QList<int>{9, 12, 5}));
        // Ten entries are wanted and three questions have errors, so entries 4 to 10 are filled up
        // with questions that were not answered wrongly.
        for (int i = 4; i <= 10; ++i)
            QCOMPARE(form->paper().item(i).timesWrong, 0);
    }

    // A mock exam shows where the paper comes from, then the paper; answers get no verdict.
    void mockExamStart()
    {
        Folder folder(singles(60), [](SysRecord &s) {
            s.setPaperSize(10);
            // Ten minutes, so the move to the next question cannot happen by itself during the
            // test; nextTimer is fired by hand below.
            s.setNextDelayMs(600000);
        });
        auto form = openForm();
        // Set before the click, because the click starts this timer and a short interval could end
        // the bank view while its cells are being read.
        TrainerFixture::child<QTimer>(*form, "commandLineExamTimer")
            ->setInterval(600000); // look at the bank view at leisure
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "mockExamTile"), Qt::LeftButton);
        // isHidden() reports the widget's own state, so these checks hold whether or not the
        // surrounding page is visible.
        QVERIFY(TrainerFixture::child<QLabel>(*form, "scoreLabel")->isHidden());
        QVERIFY(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->isHidden());
        QVERIFY(TrainerFixture::child<QCheckBox>(*form, "showAnswerBox")->isHidden());
        QVERIFY(TrainerFixture::child<QTimer>(*form, "commandLineExamTimer")->isActive());
        // The ids are read from the form rather than written down here, so the checks below hold
        // for whichever ten questions were drawn.
        const QList<int> paper = listIds(*form);
        QCOMPARE(paper.size(), 10);
        // During the bank view cell n stands for question n of the bank. Drawn questions are green
        // with a red outline, the rest plain with a green one. Once the view ends, cell n stands
        // for entry n of the paper instead.
        for (int n = 1; n <= 60; ++n) {
            if (paper.contains(n)) {
                QCOMPARE(fillOf(*form, n), GridPainter::GreenFill);
                QCOMPARE(outlineOf(*form, n), GridPainter::Red);
            } else {
                QCOMPARE(fillOf(*form, n), GridPainter::Face);
                QCOMPARE(outlineOf(*form, n), GridPainter::Green);
            }
        }
        QVERIFY(waitRendered(*form)); // the page reload does not end the bank view
        // Cell 50 lies beyond the ten entries of the paper, so a red or green outline there means
        // the bank is still on show.
        QCOMPARE(outlineOf(*form, 50), paper.contains(50) ? GridPainter::Red : GridPainter::Green);

        // Firing the timer by hand ends the bank view at once. It must then be inactive, or it
        // would fire again during the exam.
        QVERIFY(TrainerFixture::fire(TrainerFixture::child<QTimer>(*form, "commandLineExamTimer")));
        QVERIFY(!TrainerFixture::child<QTimer>(*form, "commandLineExamTimer")->isActive());
        QCOMPARE(fillOf(*form, 1), GridPainter::BlueFill); // entry 1, current
        QCOMPARE(fillOf(*form, 2), GridPainter::Face);
        // The paper has ten entries, so cell 11 is blank in both fill and outline, although it
        // belonged to a bank question a moment ago.
        QCOMPARE(fillOf(*form, 11), GridPainter::Face);
        QCOMPARE(outlineOf(*form, 11), GridPainter::Face);

        // An answer: stored, counted once, no verdict, and on to the next entry.
        TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(true);
        // A copy, so the id and right answer of entry 1 stay at hand after the form has moved on.
        const ListEntry first = form->paper().item(1);
        // Deliberately wrong: if the right answer is 1 it clicks 2 and the memo shows B, otherwise
        // it clicks 1 and the memo shows A. A wrong answer is the case where a verdict would give
        // something away.
        clickAnswer(*form, first.rightAnswer == 1 ? 2 : 1);
        QCOMPARE(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->toPlainText(),
                 QStringLiteral("你的答案:") + (first.rightAnswer == 1 ? "B" : "A"));
        QVERIFY(TrainerFixture::child<ImageControl>(*form, "verdictImage")->isHidden());
        QCOMPARE(folder.counter(first.id, "gong"), 1);
        QVERIFY(TrainerFixture::fire(TrainerFixture::child<QTimer>(*form, "nextTimer")));
        QCOMPARE(form->currentQuestion(), 2);
        QCOMPARE(fillOf(*form, 1), GridPainter::GreenFill); // answered, right or wrong alike

        // From the last entry, the next button wraps round to entry 1 without a message box.
        form->showQuestion(10);
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QCOMPARE(form->currentQuestion(), 1);
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    void restartDuringMockExamDrawsAgain()
    {
        Folder folder(singles(60), [](SysRecord &s) { s.setPaperSize(10); });
        auto form = openForm();
        qint64 now = 100;
        // The lambda holds a reference to now, so adding to the variable moves the exam's time
        // forward without waiting.
        ExamClock::setClock([&now] { return now; });
        // A failing QCOMPARE returns from the function early, so the clock is reset by a guard.
        // The guard is declared after now and is destroyed before it, so the static clock is not
        // left with a dangling reference.
        const auto realClock = qScopeGuard([] { ExamClock::setClock({}); });
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "mockExamTile"), Qt::LeftButton);
        now += 60;
        // Stopped here so that finding it active at the end proves the restart started it again.
        TrainerFixture::child<QTimer>(*form, "examClock")->stop();
        // Moves away from entry 1; otherwise the later check for question 1 would pass without a
        // restart.
        form->showQuestion(5);
        QCOMPARE(form->mockExam().secondsUsed(), 60);
        // Queued before the click, because the question is asked and answered while the click is
        // being handled.
        MessageBox::setNextChoice(2); // 放弃 the paper for a new one
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "restartButton"), Qt::LeftButton);
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("正在考试，是否交卷？")});
        QCOMPARE(form->mode(), MainWindow::Mode::MockExam);
        QCOMPARE(form->currentQuestion(), 1);
        QCOMPARE(form->mockExam().secondsUsed(), 0); // a new paper, a new time
        QVERIFY(TrainerFixture::child<QTimer>(*form, "examClock")->isActive());
        QVERIFY(TrainerFixture::child<QTimer>(*form, "commandLineExamTimer")->isActive());
    }

    void restartAfterErrorCollectionDoesNothing()
    {
        Folder folder(singles(30));
        auto form = openForm();
        const QList<int> before = listIds(*form);
        // Leaves a trace in the list. A fresh draw would lose the given answer 4, and would also
        // pass over question 1, which now counts as answered.
        form->showQuestion(1);
        form->answer(4);
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "errorCollectionTile"), Qt::LeftButton);
        QCOMPARE(form->mode(), MainWindow::Mode::ErrorCollection);
        QVERIFY(TrainerFixture::child<ErrorCollectionPanel>(*form, "errorCollection")->isVisible());
        form->restartMode();
        QCOMPARE(form->mode(), MainWindow::Mode::ErrorCollection);
        QCOMPARE(listIds(*form), before);
        QCOMPARE(form->paper().item(1).given, 4);
        QVERIFY(TrainerFixture::child<ErrorCollectionPanel>(*form, "errorCollection")->isVisible());
    }

    // The settings dialog's OK switches the bank; the mode starts again on it either way.
    void settingsSwitchBankAndRestart()
    {
        Folder folder(singles(30));
        // Seven questions against thirty, so bankSize() and the list length tell which bank is in
        // use.
        Fixture::makeBank(QStringLiteral("other.stk"), singles(7), QStringLiteral("pics"));
        auto form = openForm();
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "sequentialTile"), Qt::LeftButton);
        QCOMPARE(form->paper().count(), 30);

        // The record is changed first because applySettings() takes the bank path and the delay
        // from it; the argument is stored as the bank choice.
        form->record().setBankPath(QStringLiteral("other.stk"));
        form->record().setNextDelayMs(1234);
        form->applySettings(3);
        QCOMPARE(form->bankSize(), 7);
        QCOMPARE(form->record().bankChoice(), 3);
        QCOMPARE(TrainerFixture::child<QTimer>(*form, "nextTimer")->interval(), 1234);
        // The settings dialog comes up modally; cancelling it still restarts the mode.
        TrainerFixture::cancelSettingsDialog();
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "settingsTile"), Qt::LeftButton);
        QCOMPARE(form->mode(), MainWindow::Mode::Sequential);
        QCOMPARE(form->paper().count(), 7);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("1/7"));
    }

    // 顺序练习 remembers, per bank and across starts, the question last seen, and its tile offers
    // to go on from there.
    void sequentialPracticeOffersToContinue_data()
    {
        // clang-format off
        QTest::addColumn<QString>("between"); // what happens before the tile is clicked again
        QTest::addColumn<bool>("yes");        // the answer to the offer
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("position");
        // The test leaves sequential practice at question 4, so accepting the offer leads to 4 and
        // declining it to 1.
        QTest::newRow("continue") << "initial" << true << true << 4;
        QTest::newRow("from the start") << "initial" << false << true << 1;
        QTest::newRow("after a new start of the program") << "restart" << true << true << 4;
        // The position is kept per bank and other.stk has none yet, so no box appears and the
        // queued answer is not asked for.
        QTest::newRow("in another bank") << "bank" << true << false << 1;
        // Stopping at question 1 leaves nothing to continue, so the practice starts there without
        // asking.
        QTest::newRow("stopped at the first") << "first" << true << false << 1;
        // clang-format on
    }
    void sequentialPracticeOffersToContinue()
    {
        QFETCH(QString, between);
        QFETCH(bool, yes);
        QFETCH(bool, offered);
        QFETCH(int, position);
        Folder folder(singles(10));
        Fixture::makeBank(QStringLiteral("other.stk"), singles(7));
        auto form = openForm();
        auto *tile = TrainerFixture::child<ImageControl>(*form, "sequentialTile");
        QTest::mouseClick(tile, Qt::LeftButton);
        QCOMPARE(form->currentQuestion(), 1);
        if (between != QLatin1String("first"))
            form->showQuestion(4);
        // Leaves sequential practice, so that the later click on its tile enters the mode again.
        form->startInitialPractice();
        if (between == QLatin1String("restart")) {
            // Assigning openForm() directly would build the new window while the old one still
            // existed. The reset closes the first run before the second begins.
            form.reset();
            form = openForm();
            // The old tile was destroyed together with its form, so the pointer has to be fetched
            // again.
            tile = TrainerFixture::child<ImageControl>(*form, "sequentialTile");
        } else if (between == QLatin1String("bank")) {
            form->record().setBankPath(QStringLiteral("other.stk"));
            form->applySettings(4);
        }
        // Drops what the steps so far may have captured, so the count below covers this one click.
        MessageBox::takeCaptured();
        MessageBox::setNextAnswer(yes ? MessageBox::Yes : MessageBox::No);
        QTest::mouseClick(tile, Qt::LeftButton);
        const QStringList boxes = MessageBox::takeCaptured();
        QCOMPARE(boxes.size(), offered ? 1 : 0);
        if (offered)
            QVERIFY(boxes.first().contains(QStringLiteral("上次顺序练习到第4题")));
        QCOMPARE(form->mode(), MainWindow::Mode::Sequential);
        QCOMPARE(form->currentQuestion(), position);
        QVERIFY(waitRendered(*form));
        // The part before the slash, for example 4 out of 4/10. The total is left out because it
        // depends on the bank.
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text().section(QLatin1Char('/'), 0, 0),
                 QString::number(position));
    }

    // 设置 → 确定 draws the list again only when the bank or the size of the list in use changed:
    // otherwise its answers and position stay (so does a mock exam under way).
    void settingsRestartOnlyWhatChanged_data()
    {
        // clang-format off
        QTest::addColumn<int>("mode");      // MainWindow::Mode
        // For a size this is the object name of the line edit in the dialog, which the test looks
        // up with findChild.
        QTest::addColumn<QString>("edit");  // the dialog's box changed, or "bank", or none
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("confirm");  // 确定, else 取消
        QTest::addColumn<bool>("restarts");
        QTest::addColumn<int>("leave");     // the answer to "正在考试，是否交卷？" (1 继续考试, 2 放弃), -1 not asked for
        QTest::newRow("顺序练习, nothing changed") << int(MainWindow::Mode::Sequential) << "" << "" << true << false << -1;
        QTest::newRow("顺序练习, cancelled") << int(MainWindow::Mode::Sequential) << "" << "" << false << false << -1;
        QTest::newRow("顺序练习, another list's size") << int(MainWindow::Mode::Sequential) << "initialCountEdit" << "5" << true << false << -1;
        QTest::newRow("顺序练习, another bank") << int(MainWindow::Mode::Sequential) << "bank" << "" << true << true << -1;
        // The same edit as in the sequential row above, but here it is the size of the list in
        // use, so the list is drawn again.
        QTest::newRow("初步练习, its size") << int(MainWindow::Mode::Initial) << "initialCountEdit" << "5" << true << true << -1;
        QTest::newRow("初步练习, the paper's size") << int(MainWindow::Mode::Initial) << "paperSizeEdit" << "5" << true << false << -1;
        QTest::newRow("模拟考试, nothing changed") << int(MainWindow::Mode::MockExam) << "" << "" << true << false << -1;
        // This row and the next make the same edit and differ in the answer to the box: 2 gives
        // the exam up and draws a new paper, 1 keeps the paper with its answers.
        QTest::newRow("模拟考试, the paper's size, exam given up") << int(MainWindow::Mode::MockExam) << "paperSizeEdit" << "5" << true << true << 2;
        QTest::newRow("模拟考试, the paper's size, exam kept") << int(MainWindow::Mode::MockExam) << "paperSizeEdit" << "5" << true << false << 1;
        // clang-format on
    }
    void settingsRestartOnlyWhatChanged()
    {
        QFETCH(int, mode);
        QFETCH(QString, edit);
        QFETCH(QString, value);
        QFETCH(bool, confirm);
        QFETCH(bool, restarts);
        QFETCH(int, leave);
        Folder folder(singles(30), [](SysRecord &s) {
            s.setBankChoice(4); // the dialog opens on the bank in use
            s.setExtraBank(true);
            s.setInitialCount(10);
            s.setPaperSize(10);
        });
        Fixture::makeBank(QStringLiteral("other.stk"), singles(7));
        auto form = openForm();
        switch (MainWindow::Mode(mode)) {
        case MainWindow::Mode::Initial: form->startInitialPractice(); break;
        case MainWindow::Mode::MockExam: form->startMockExam(); break;
        default: form->startSequentialPractice(); break;
        }
        form->paper().item(1).given = 99; // an answer of the list as it stands

        // Has to be set up before openSettings(), which does not return until the dialog is
        // closed. The handler captures by value and returns false for a modal window that is not
        // the settings dialog.
        whenModal([edit, value, confirm](QWidget *modal) {
            auto *dialog = qobject_cast<SettingsDialog *>(modal);
            if (!dialog)
                return false;
            if (edit == QLatin1String("bank")) {
                dialog->extraBankButton->setChecked(true);
                dialog->extraBankCombo->setCurrentText(QStringLiteral("other.stk"));
            } else if (!edit.isEmpty()) {
                dialog->findChild<QLineEdit *>(edit)->setText(value);
            }
            (confirm ? dialog->okButton : dialog->cancelButton)->click();
            return true;
        });
        // Rows with -1 expect no question, so no choice is queued for them.
        if (leave >= 0)
            MessageBox::setNextChoice(leave); // a new paper would end the exam under way
        form->openSettings();
        QCOMPARE(form->mode(), MainWindow::Mode(mode));
        // The 99 written into entry 1 serves as a marker: it is still there if the list was kept
        // and gone if it was drawn again. Comparing lengths would miss a redraw of the same size.
        QCOMPARE(form->paper().item(1).given != 99, restarts);
    }

    // The background shows the mode in use: 初步练习's after a retry of the exam's errors, none
    // over the panels that are no mode.
    void backgroundShowsTheModeInUse_data()
    {
        // clang-format off
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("skinKey"); // empty: no mode background
        QTest::newRow("retry of the exam's errors") << "retry" << "PIFU_chubulianxi";
        QTest::newRow("错误集") << "errorCollectionTile" << "";
        QTest::newRow("题库") << "bankBrowserTile" << "";
        QTest::newRow("关于") << "aboutTile" << "";
        // clang-format on
    }
    void backgroundShowsTheModeInUse()
    {
        QFETCH(QString, step);
        QFETCH(QString, skinKey);
        Folder folder(singles(10), [](SysRecord &s) { s.setPaperSize(5); });
        auto form = openForm();
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "mockExamTile"), Qt::LeftButton);
        QCOMPARE(backgroundColour(*form), skinColour(QStringLiteral("PIFU_kaoshi")));
        if (step == QLatin1String("retry")) {
            form->showQuestion(1);
            // Answers wrongly on purpose, so that there is an error to retry after handing in.
            form->answer(form->paper().item(1).rightAnswer == 1 ? 2 : 1);
            form->handIn();
            QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "retryWrongButton"), Qt::LeftButton);
            QVERIFY(form->windowTitle().startsWith(QStringLiteral("初步练习")));
        } else {
            MessageBox::setNextChoice(2); // 放弃, where the tile leaves the exam
            QTest::mouseClick(form->findChild<QWidget *>(step), Qt::LeftButton);
        }
        // An empty key expects the invalid colour that backgroundColour() returns when there is no
        // picture.
        QCOMPARE(backgroundColour(*form), skinKey.isEmpty() ? QColor() : skinColour(skinKey));
    }

    // The mock-exam countdown stays in sight when the shown question is answered.
    void countdownStaysInSight()
    {
        Folder folder(singles(10), [](SysRecord &s) {
            s.setPaperSize(5);
            // The form opens in initial practice, which ticks automatic advance, and the exam
            // leaves it ticked. The long delay keeps the answered question on show while the
            // layout is checked.
            s.setNextDelayMs(600000);
        });
        auto form = openForm();
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "mockExamTile"), Qt::LeftButton);
        // Called directly, so the countdown is brought up to date without waiting for the timer.
        form->examClockTick();
        clickAnswer(*form, 1);
        QVERIFY(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->isVisible());
        QVERIFY(TrainerFixture::child<QLabel>(*form, "countdownLabel")->isVisible());
        const QRect countdown = TrainerFixture::child<QLabel>(*form, "countdownLabel")->geometry();
        // A widget's geometry is relative to its parent, so the label's rectangle is compared with
        // the page's direct children and not with widgets nested deeper.
        for (QWidget *w : TrainerFixture::child<QWidget>(*form, "practicePage")
                              ->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Hidden widgets may share the countdown's place, so they are passed over. On a
            // failure the object name tells which widget overlaps.
            if (w != TrainerFixture::child<QLabel>(*form, "countdownLabel") && w->isVisible())
                QVERIFY2(!w->geometry().intersects(countdown), qPrintable(w->objectName()));
        }
        // The longest countdown text fits its label.
        const QString longest = QStringLiteral("据考试结束还有：44分钟59秒，时间充足");
        // Measured in the label's own font, so a change of font or label width that would cut the
        // text off shows up here.
        QVERIFY(TrainerFixture::child<QLabel>(*form, "countdownLabel")->fontMetrics().horizontalAdvance(longest)
                <= countdown.width());
    }

    void closeImageClosesTheWindow()
    {
        Folder folder(singles(10));
        auto form = openForm();
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "closeTile"), Qt::LeftButton);
        // Closing hides the window but the test still owns the form, so the state of its bank can
        // be checked afterwards.
        QVERIFY(!form->isVisible());
        QVERIFY(!form->questionBank().connected);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below; without it the program would not link.
TRAINER_TEST_MAIN(TestModes)
#include "test_modes.moc"
