// Tests of the full-simulation exam window, driven through its buttons, grid, card and menu.
#include "core/SkinTable.h"
#include "session/ExamClock.h"
#include "platform/AppConfig.h"
#include "gui/Desktop.h"
#include "platform/Gbk.h"
#include "platform/LearnerOptions.h"
#include "exam/ExamSkin.h"
#include "gui/MessageBox.h"
#include "gui/Power.h"
#include "core/SysRecord.h"
#include "exam/ExamLoginCard.h"
#include "exam/ExamTerminal.h"
#include "tests/exam/ExamControls.h"
#include "exam/ExamRules.h"
#include "exam/ExamArt.h"
#include "core/ExamSnapshot.h"
#include "core/QuestionBank.h"
#include "tests/support/Fixture.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <functional>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace ExamControls;

namespace {

// Cell fill colours of the test skin, by state.
const QColor WrongFill(255, 0, 0);
const QColor AnsweredFill(0, 255, 0);
const QColor UnansweredFill(255, 255, 255);
const QColor CurrentFill(255, 255, 0);

// 100 questions, so the paper holds IDs 1..100 in order (one per slice of one ID).
// 1 single choice C with a picture, 2 true/false √, 3 a kind-1 row answered ×,
// 4 multiple choice A+C, then single choice and true/false by turns.
Fixture::SampleQuestion question(int kind, const QString &text, int answer, const QString &pictureLabel = {})
{
    Fixture::SampleQuestion q;
    q.kind = kind;
    q.text = text;
    q.answer = answer;
    q.img = pictureLabel;
    return q;
}

QList<Fixture::SampleQuestion> paperQuestions()
{
    const QString options = QStringLiteral("\r\nA、甲\r\nB、乙\r\nC、丙\r\nD、丁");
    QList<Fixture::SampleQuestion> qs;
    qs << question(1, QStringLiteral("第1题 如图") + options, 3, QStringLiteral("p1.png"))
       << question(2, QStringLiteral("第2题 判断"), 6) << question(1, QStringLiteral("第3题 老式判断"), 5)
       << question(3, QStringLiteral("第4题 多选") + options, 2 + 8);
    for (int i = 5; i <= 100; ++i) {
        if (i % 2)
            qs << question(1, QStringLiteral("第%1题 单选").arg(i), 1 + i % 4);
        else
            qs << question(2, QStringLiteral("第%1题 判断").arg(i), i % 4 ? 5 : 6);
    }
    return qs;
}

// Presses the login card's "确认" as soon as the card is up, and keeps its text.
class CardConfirmer : public QObject
{
public:
    CardConfirmer()
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *card = qobject_cast<ExamLoginCard *>(w);
                if (!card || !card->isVisible())
                    continue;
                if (seen)
                    seen();
                texts << card->candidateLabel->text();
                titles << card->windowTitle();
                titleRoom << card->width() - QFontMetrics(card->font()).horizontalAdvance(card->windowTitle());
                QTest::mouseClick(card->confirmButton, Qt::LeftButton);
            }
        });
        timer_.start();
    }
    std::function<void()> seen; // called while the card is up, before it is confirmed
    QStringList texts;
    QStringList titles;
    QList<int> titleRoom; // the card's width beyond its title text

private:
    QTimer timer_;
};

class Exam
{
public:
    explicit Exam(const QList<Fixture::SampleQuestion> &questions = paperQuestions())
        : sys(std::make_unique<SysRecord>())
    {
        Fixture::makeBank(folder.file(QStringLiteral("考试.stk")), questions);
        QDir(folder.path()).mkpath(QStringLiteral("pics"));
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(folder.file(QStringLiteral("pics/p1.png")));
        initFreshSys(sys.get());
        sys->setBankPath(QStringLiteral("考试.stk"));
        const char *lines[] = {
            "moni_d1_fon=\"16777215\"", "moni_d1_pen=\"0\"",      "moni_d1_br=\"255\"", "moni_d2_fon=\"0\"",
            "moni_d2_pen=\"0\"",        "moni_d2_br=\"65280\"",   "moni_d3_fon=\"0\"",  "moni_d3_pen=\"0\"",
            "moni_d3_br=\"16777215\"",  "moni_d4_fon=\"0\"",      "moni_d4_pen=\"0\"",  "moni_d4_br=\"65535\"",
            "str_xuanze=\"请选择\"",    "str_panduan=\"请判断\"", "lblS_name=\"张三\"", "lblS_xingbie=\"女\"",
            "lblS_yuanyin=\"增驾\"",    "lblS_chexing=\"C2\"",
        };
        for (const char *line : lines)
            skin.addLine(Gbk::encode(QString::fromUtf8(line)));
    }

    // The window shown; without the card, the exam behind it is already drawn.
    ExamTerminal &open(bool withCard = false)
    {
        w = std::make_unique<ExamTerminal>(nullptr, sys.get(), &skin);
        if (!withCard)
            timer(*w, "loginTimer")->stop();
        w->show();
        return *w;
    }

    QString bankPath() const { return folder.file(QStringLiteral("考试.stk")); }

    Fixture::ProgramFolder folder;
    std::unique_ptr<SysRecord> sys;
    SkinTable skin;
    std::unique_ptr<ExamTerminal> w;
};

QColor cellFill(ExamTerminal &w, int i)
{
    const QImage grid = label(w, "gridLabel")->pixmap().toImage();
    const QRect r = ExamGrid::cellRect(i);
    return grid.pixelColor(r.left() + 37, r.top() + 27);
}

void clickCell(ExamTerminal &w, QPoint at)
{
    QTest::mouseMove(label(w, "gridLabel"), at);
    QTest::mouseClick(label(w, "gridLabel"), Qt::LeftButton, {}, at);
}

QPushButton *buttonOf(ExamTerminal &w, int code)
{
    switch (code) {
    case 1: return button(w, "btnA");
    case 2: return button(w, "btnB");
    case 3: return button(w, "btnC");
    case 4: return button(w, "btnD");
    case 5: return button(w, "falseButton");
    default: return button(w, "trueButton");
    }
}

// Answers the question on show right, through its buttons.
void answerRight(ExamTerminal &w)
{
    const ListEntry &e = w.paper().item(w.currentQuestion());
    if (e.kind == 3) {
        for (int letter = 0; letter < 4; ++letter) {
            if (e.rightAnswer & (2 << letter))
                QTest::mouseClick(buttonOf(w, letter + 1), Qt::LeftButton);
        }
        return;
    }
    QTest::mouseClick(buttonOf(w, e.rightAnswer), Qt::LeftButton);
}

// Answers it wrong: another letter, or the other of √ and ×.
void answerWrong(ExamTerminal &w)
{
    const ListEntry &e = w.paper().item(w.currentQuestion());
    const int code = e.rightAnswer == 5 ? 6 : e.rightAnswer == 6 ? 5 : e.rightAnswer == 1 ? 2 : 1;
    QTest::mouseClick(buttonOf(w, code), Qt::LeftButton);
}

} // namespace

class TestExamTerminal : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensCoveringTheScreen();
    void showsQuestion_data();
    void showsQuestion();
    void answerButtonsStoreAndColour();
    void multipleChoiceTogglesOptions();
    void previousAndNextWrap();
    void automaticNext();
    void gridHoverAndClick_data();
    void gridHoverAndClick();
    void loginCardStartsCountdownAndFreshPaper();
    void countdownText();
    void handInScores_data();
    void handInScores();
    void verdictsAfterHandIn();
    void timeRunsOutOnce();
    void retakeDrawsNewExam();
    void sitWholeExamRecordsNothing();
    void controlMenu_data();
    void controlMenu();
    void f1ListsTheKeys();
    void switchAndExitEndExec_data();
    void switchAndExitEndExec();
    void settingsDropsStayOnTop();
    void loginCardStandsOverTheExamSat_data();
    void loginCardStandsOverTheExamSat();
    void promptShowsWhole_data();
    void promptShowsWhole();
    void shutdown_data();
    void shutdown();
    void logoOpensAddress();
    void escapeDoesNotClose();
    void missingPictureIsReported();
    void bankChangedUnderTheExamFallsBack_data();
    void bankChangedUnderTheExamFallsBack();
    void multipleChoiceMovesOnOnlyWhenConfirmed();
    void keysPressTheAnswerButtons_data();
    void keysPressTheAnswerButtons();
    void letterButtonsForEveryOption_data();
    void letterButtonsForEveryOption();
    void answerButtonsNamedForAScreenReader_data();
    void answerButtonsNamedForAScreenReader();
    void buttonsTakeTabButOnlySpacePresses();
    void answerControlsInsideTheAnswerBox();
    void autoNextBoxShowsItsFrameUnticked();
    void candidateClassOfTheBankInUse_data();
    void candidateClassOfTheBankInUse();
    void everyStockQuestionFits();
    void officialRulesLockAndEndWithTheEleventhWrong();
    void officialRulesOffKeepsTheUsualPaper();
    void resumesAnExamLeftByACrash();
    void handInAndQuitLeaveNothingToResume_data();
    void handInAndQuitLeaveNothingToResume();

private:
    qint64 now_ = 1000;
};

void TestExamTerminal::init()
{
    MessageBox::startCapture();
    now_ = 1000;
    ExamClock::setClock([this] { return now_; });
    ExamClock::setSecondMs(5); // the exam's timers tick at once: the test moves the clock itself
}

void TestExamTerminal::cleanup()
{
    MessageBox::stopCapture();
    ExamClock::setClock(nullptr);
    ExamClock::setSecondMs(1000);
    Power::setHandler(nullptr);
    Desktop::setOpenUrlHandler(nullptr);
}

void TestExamTerminal::opensCoveringTheScreen()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    const QRect screen = w.screen()->geometry();
    QCOMPARE(w.geometry(), screen);
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w.palette().color(QPalette::Window), QColor(236, 233, 216));
    QCOMPARE(control<QWidget>(w, "terminalPanel")->geometry(),
             QRect((screen.width() - 825) / 2, (screen.height() - 595) / 2, 825, 595));
    QCOMPARE(label(w, "logoLabel")->geometry(), QRect(screen.width() - 361 - 20, screen.height() - 121 - 20, 361, 121));
    QCOMPARE(label(w, "countdownLabel")->text(), QStringLiteral("45:00"));
    QCOMPARE(label(w, "candidateNameLabel")->text(), QStringLiteral("张三"));
    QCOMPARE(label(w, "candidateSexLabel")->text(), QStringLiteral("女"));
    QCOMPARE(label(w, "candidateReasonLabel")->text(), QStringLiteral("增驾"));
    QCOMPARE(label(w, "candidateClassLabel")->text(), QStringLiteral("C2"));
    QVERIFY(!button(w, "retakeButton")->isVisible());
    QVERIFY(!control<QCheckBox>(w, "autoNextBox")->isChecked());
    QCOMPARE(w.paper().count(), 100);
    QCOMPARE(w.currentQuestion(), 1);
    QCOMPARE(w.phase(), 1);
    QCOMPARE(cellFill(w, 1), CurrentFill);
    for (int i = 2; i <= 100; ++i)
        QCOMPARE(cellFill(w, i), UnansweredFill);
    QVERIFY(!timer(w, "clockTimer")->isActive());
    QVERIFY(MessageBox::takeCaptured().isEmpty());
}

void TestExamTerminal::showsQuestion_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("choice");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("picture");
    QTest::newRow("single choice with picture")
        << 1 << QStringLiteral("第1题 如图\nA、甲\nB、乙\nC、丙\nD、丁") << true << QStringLiteral("请选择") << true;
    QTest::newRow("true/false") << 2 << QStringLiteral("第2题 判断") << false << QStringLiteral("请判断") << false;
    QTest::newRow("kind 1 answered ×") << 3 << QStringLiteral("第3题 老式判断") << false << QStringLiteral("请判断")
                                       << false;
    QTest::newRow("multiple choice") << 4 << QStringLiteral("第4题 多选\nA、甲\nB、乙\nC、丙\nD、丁") << true
                                     << QStringLiteral("多选题，请选择你认为正确的答案！") << false;
    QTest::newRow("single choice") << 5 << QStringLiteral("第5题 单选") << true << QStringLiteral("请选择") << false;
}

void TestExamTerminal::showsQuestion()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QFETCH(bool, choice);
    QFETCH(QString, prompt);
    QFETCH(bool, picture);
    Exam exam;
    ExamTerminal &w = exam.open();
    for (int i = 1; i < n; ++i)
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QCOMPARE(w.currentQuestion(), n);
    QCOMPARE(label(w, "questionNumberLabel")->text(), QStringLiteral("%1,").arg(n));
    QCOMPARE(label(w, "questionLabel")->text(), text);
    for (QPushButton *b : {button(w, "btnA"), button(w, "btnB"), button(w, "btnC"), button(w, "btnD")})
        QCOMPARE(b->isVisible(), choice);
    QCOMPARE(button(w, "trueButton")->isVisible(), !choice);
    QCOMPARE(button(w, "falseButton")->isVisible(), !choice);
    QCOMPARE(label(w, "promptLabel")->text(), prompt);
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QString());
    QCOMPARE(label(w, "pictureLabel")->isVisible(), picture);
    if (picture)
        QCOMPARE(label(w, "pictureLabel")->pixmap().size(), QSize(120, 80));
    QCOMPARE(cellFill(w, n), CurrentFill);
    if (n > 1)
        QCOMPARE(cellFill(w, n - 1), UnansweredFill);
    QVERIFY(MessageBox::takeCaptured().isEmpty());
}

void TestExamTerminal::answerButtonsStoreAndColour()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    QTest::mouseClick(button(w, "btnC"), Qt::LeftButton);
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("C"));
    QCOMPARE(w.paper().item(1).given, 3);
    QCOMPARE(w.cellState(1), 2);
    QCOMPARE(cellFill(w, 1), AnsweredFill);
    QTest::mouseClick(button(w, "btnA"), Qt::LeftButton); // a second press replaces the first
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("A"));
    QCOMPARE(w.paper().item(1).given, 1);

    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QCOMPARE(cellFill(w, 1), AnsweredFill);
    QCOMPARE(cellFill(w, 2), CurrentFill);
    QTest::mouseClick(button(w, "falseButton"), Qt::LeftButton);
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("×"));
    QTest::mouseClick(button(w, "trueButton"), Qt::LeftButton);
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("√"));
    QCOMPARE(w.paper().item(2).given, 6);

    QTest::mouseClick(button(w, "previousButton"), Qt::LeftButton); // the answer is shown again
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("A"));
    QVERIFY(!timer(w, "autoNextTimer")->isActive());
}

void TestExamTerminal::multipleChoiceTogglesOptions()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    for (int i = 1; i < 4; ++i)
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QTest::mouseClick(button(w, "btnA"), Qt::LeftButton);
    QTest::mouseClick(button(w, "btnC"), Qt::LeftButton);
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("AC"));
    QCOMPARE(w.paper().item(4).given, 2 + 8);
    QTest::mouseClick(button(w, "btnB"), Qt::LeftButton);
    QTest::mouseClick(button(w, "btnB"), Qt::LeftButton);
    QCOMPARE(w.paper().item(4).given, 2 + 8);
    QTest::mouseClick(button(w, "btnA"), Qt::LeftButton);
    QTest::mouseClick(button(w, "btnC"), Qt::LeftButton);
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QString());
    QCOMPARE(w.cellState(4), 3); // nothing chosen is unanswered
    QCOMPARE(cellFill(w, 4), UnansweredFill);
}

void TestExamTerminal::previousAndNextWrap()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    QTest::mouseClick(button(w, "previousButton"), Qt::LeftButton);
    QCOMPARE(w.currentQuestion(), 100);
    QCOMPARE(label(w, "questionNumberLabel")->text(), QStringLiteral("100,"));
    QCOMPARE(label(w, "questionLabel")->text(), QStringLiteral("第100题 判断"));
    QCOMPARE(cellFill(w, 100), CurrentFill);
    QCOMPARE(cellFill(w, 1), UnansweredFill);
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QCOMPARE(w.currentQuestion(), 1);
    QCOMPARE(label(w, "questionNumberLabel")->text(), QStringLiteral("1,"));
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QCOMPARE(w.currentQuestion(), 2);
}

void TestExamTerminal::automaticNext()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    QTest::mouseClick(control<QCheckBox>(w, "autoNextBox"), Qt::LeftButton);
    QVERIFY(control<QCheckBox>(w, "autoNextBox")->isChecked());
    QTest::mouseClick(button(w, "btnC"), Qt::LeftButton);
    QCOMPARE(w.currentQuestion(), 1); // not at once
    QVERIFY(timer(w, "autoNextTimer")->isActive());
    QTRY_COMPARE(w.currentQuestion(), 2);
    QVERIFY(!timer(w, "autoNextTimer")->isActive());
    QCOMPARE(label(w, "questionNumberLabel")->text(), QStringLiteral("2,"));
}

void TestExamTerminal::gridHoverAndClick_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("shown");
    QTest::newRow("cell 7") << 100 << QPoint(6 * 40 + 20, 15) << 7;
    QTest::newRow("x 800 is the next row's first") << 100 << QPoint(800, 5) << 21;
    QTest::newRow("cell 100") << 100 << QPoint(799, 149) << 100;
    QTest::newRow("past a short paper") << 30 << QPoint(20, 2 * 30 + 15) << 1;
}

void TestExamTerminal::gridHoverAndClick()
{
    QFETCH(int, questions);
    QFETCH(QPoint, at);
    QFETCH(int, shown);
    Exam exam(paperQuestions().mid(0, questions));
    ExamTerminal &w = exam.open();
    QCOMPARE(w.paper().count(), questions);
    clickCell(w, at);
    QCOMPARE(w.currentQuestion(), shown);
    QCOMPARE(label(w, "questionNumberLabel")->text(), QStringLiteral("%1,").arg(shown));
    QCOMPARE(w.hoverCell(), shown == 1 ? 0 : shown);
}

void TestExamTerminal::loginCardStartsCountdownAndFreshPaper()
{
    Exam exam;
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTest::mouseClick(button(w, "btnB"), Qt::LeftButton); // answered behind the card
    QTRY_COMPARE(card.texts.size(), 1);
    QCOMPARE(card.titles.first(), QStringLiteral("明途学驾模拟考试版"));
    // A window manager's title bar takes about 120 px for its icon, buttons and margins.
    QVERIFY2(card.titleRoom.first() >= 120, qPrintable(QString::number(card.titleRoom.first())));
    QCOMPARE(
        card.texts.first(),
        QStringLiteral("考生号:%1\n姓名:张三\n性别:女\n原因:增驾\n车型:C2").arg(AppConfig::instance().candidateNumber));
    QVERIFY(!timer(w, "loginTimer")->isActive());
    QVERIFY(timer(w, "clockTimer")->isActive());
    QCOMPARE(w.paper().item(1).given, 0); // a fresh paper
    QCOMPARE(w.currentQuestion(), 1);
    QCOMPARE(cellFill(w, 1), CurrentFill);
    QCOMPARE(label(w, "countdownLabel")->text(), QStringLiteral("45:00"));
    now_ += 1;
    QTRY_COMPARE(label(w, "countdownLabel")->text(), QStringLiteral("44：59"));
    QCOMPARE(card.texts.size(), 1); // the card comes once by itself
}

void TestExamTerminal::countdownText()
{
    Exam exam;
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTRY_VERIFY(timer(w, "clockTimer")->isActive());
    now_ = 1000 + 2700 - (44 * 60 + 5);
    QTRY_COMPARE(label(w, "countdownLabel")->text(), QStringLiteral("44：5"));
    now_ = 1000 + 2699;
    QTRY_COMPARE(label(w, "countdownLabel")->text(), QStringLiteral("0：1"));
    QVERIFY(MessageBox::takeCaptured().isEmpty());
}

void TestExamTerminal::handInScores_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("message");
    QTest::newRow("90 passes") << 90 << 10 << QStringLiteral("您的分数是：90分，您通过了科目一考试，请到前台办签字");
    QTest::newRow("89 fails") << 89 << 0
                              << QStringLiteral("您的分数是：89分，没有通过科目一考试，请重新学习科目一相关知识");
    QTest::newRow("all right") << 100 << 0 << QStringLiteral("您的分数是：100分，您通过了科目一考试，请到前台办签字");
    QTest::newRow("nothing answered") << 0 << 0
                                      << QStringLiteral(
                                             "您的分数是：0分，没有通过科目一考试，请重新学习科目一相关知识");
}

void TestExamTerminal::handInScores()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, message);
    Exam exam;
    ExamTerminal &w = exam.open();
    // The first questions right, the next wrong, the rest unanswered.
    for (int i = 1; i <= right + wrong; ++i) {
        if (i <= right)
            answerRight(w);
        else
            answerWrong(w);
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    }
    QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{message});
    QCOMPARE(w.phase(), 2);
    QVERIFY(button(w, "retakeButton")->isVisible());
    for (int i = 1; i <= 100; ++i) {
        const bool isRight = i <= right;
        QCOMPARE(w.cellState(i), isRight ? 2 : 1);
        if (i != w.currentQuestion() || !isRight)
            QCOMPARE(cellFill(w, i), isRight ? AnsweredFill : WrongFill);
    }
    // "交卷" again scores the answers as they stand.
    QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{message});
}

void TestExamTerminal::verdictsAfterHandIn()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    answerWrong(w); // 1: A for C
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    answerRight(w); // 2: √
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QCOMPARE(label(w, "promptLabel")->text(), QStringLiteral("请判断"));
    QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
    MessageBox::takeCaptured();

    QTest::mouseClick(button(w, "previousButton"), Qt::LeftButton);
    QCOMPARE(label(w, "promptLabel")->text(), QStringLiteral("回答正确"));
    QTest::mouseClick(button(w, "previousButton"), Qt::LeftButton);
    QCOMPARE(label(w, "promptLabel")->text(), QStringLiteral("回答错误       正确答案:C"));
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("A"));
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton); // 3: unanswered, right answer ×
    QCOMPARE(label(w, "promptLabel")->text(), QStringLiteral("回答错误       正确答案:×"));
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton); // 4: multiple choice
    QCOMPARE(label(w, "promptLabel")->text(), QStringLiteral("回答错误       正确答案:AC"));

    // Answers stay possible and are coloured as answered.
    QTest::mouseClick(button(w, "btnA"), Qt::LeftButton);
    QCOMPARE(w.cellState(4), 2);
    QCOMPARE(cellFill(w, 4), AnsweredFill);
}

void TestExamTerminal::timeRunsOutOnce()
{
    Exam exam;
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTRY_VERIFY(timer(w, "clockTimer")->isActive());
    for (int i = 1; i <= 3; ++i) {
        answerRight(w);
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    }
    answerWrong(w);
    now_ = 1000 + 2700;
    QTRY_COMPARE(MessageBox::captured().size(), 1);
    QCOMPARE(MessageBox::captured().first(),
             QStringLiteral("时间已经超过考试规定，根据考试规定，卷纸已经自动交卷；你的考试分数是：3"));
    QVERIFY(!timer(w, "clockTimer")->isActive());
    QCOMPARE(w.phase(), 2);
    QVERIFY(button(w, "retakeButton")->isVisible());
    QCOMPARE(cellFill(w, 4), WrongFill);
    QCOMPARE(cellFill(w, 50), WrongFill);
    QCOMPARE(cellFill(w, 2), AnsweredFill);
    // Nothing of the terminal ticks any more, so no later second hands the paper in again.
    for (const QTimer *t : w.findChildren<QTimer *>())
        QVERIFY2(!t->isActive(), qPrintable(t->objectName()));
    now_ += 5;
    QCoreApplication::processEvents();
    QCOMPARE(MessageBox::takeCaptured().size(), 1); // no further message
}

void TestExamTerminal::retakeDrawsNewExam()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    answerRight(w);
    QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
    MessageBox::takeCaptured();
    QVERIFY(button(w, "retakeButton")->isVisible());
    QCOMPARE(button(w, "retakeButton")->text(), QStringLiteral("重新考试（正式考试时没有重来的机会）"));

    CardConfirmer card;
    now_ = 5000;
    QTest::mouseClick(button(w, "retakeButton"), Qt::LeftButton);
    QCOMPARE(card.texts.size(), 1);
    QVERIFY(!button(w, "retakeButton")->isVisible());
    QCOMPARE(w.phase(), 1);
    QCOMPARE(w.paper().item(1).given, 0);
    QCOMPARE(cellFill(w, 1), CurrentFill);
    QCOMPARE(cellFill(w, 2), UnansweredFill);
    QVERIFY(timer(w, "clockTimer")->isActive());
    now_ = 5000 + 60;
    QTRY_COMPARE(label(w, "countdownLabel")->text(), QStringLiteral("44：0")); // counted from the retake
}

void TestExamTerminal::sitWholeExamRecordsNothing()
{
    Exam exam;
    const QByteArray bankBefore = [&] {
        QFile f(exam.bankPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTRY_VERIFY(timer(w, "clockTimer")->isActive());
    // Answer every question through its buttons, five of them wrong, moving on by "下一题".
    for (int i = 1; i <= 100; ++i) {
        QCOMPARE(w.currentQuestion(), i);
        if (i % 20 == 7)
            answerWrong(w);
        else
            answerRight(w);
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    }
    QCOMPARE(w.currentQuestion(), 1);
    QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(),
             QStringList{QStringLiteral("您的分数是：95分，您通过了科目一考试，请到前台办签字")});
    QCOMPARE(Fixture::scalar(exam.bankPath(), QStringLiteral("SELECT SUM(dui)+SUM(cuo)+SUM(gong) FROM tiku")).toInt(),
             0);
    w.close();
    exam.w.reset();
    QFile f(exam.bankPath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bankBefore);
    QVERIFY(!QFile::exists(exam.folder.file(QString::fromLatin1(SysFilePath))));
}

void TestExamTerminal::controlMenu_data()
{
    QTest::addColumn<int>("key"); // 0: a click on the menu tile
    QTest::newRow("click") << 0;
    QTest::newRow("F10") << int(Qt::Key_F10);
    QTest::newRow("menu key") << int(Qt::Key_Menu);
}

// The menu opens from its drawn tile or, without a mouse, by F10 or the menu key.
void TestExamTerminal::controlMenu()
{
    QFETCH(int, key);
    Exam exam;
    ExamTerminal &w = exam.open();
    QStringList items;
    for (QAction *a : control<QMenu>(w, "controlMenu")->actions())
        items << a->text();
    QCOMPARE(items, (QStringList{QStringLiteral("设置……(&C)"), QStringLiteral("切换完整版……(&Q)"),
                                 QStringLiteral("关机(&S)"), QStringLiteral("退出(&E)")}));
    if (key)
        QTest::keyClick(&w, Qt::Key(key));
    else
        QTest::mouseClick(label(w, "menuButton"), Qt::LeftButton);
    QTRY_VERIFY(control<QMenu>(w, "controlMenu")->isVisible());
    control<QMenu>(w, "controlMenu")->close();
}

// F1 lists the terminal's keys, the menu's among them.
void TestExamTerminal::f1ListsTheKeys()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    MessageBox::takeCaptured();
    QTest::keyClick(&w, Qt::Key_F1);
    const QStringList boxes = MessageBox::takeCaptured();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].contains(QStringLiteral("F10：打开菜单")));
    QVERIFY(boxes[0].contains(QStringLiteral("空格：按下有焦点的按钮")));
}

void TestExamTerminal::switchAndExitEndExec_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("stayInExam");
    QTest::newRow("切换完整版") << 1 << false;
    QTest::newRow("退出") << 3 << true;
}

void TestExamTerminal::switchAndExitEndExec()
{
    QFETCH(int, item);
    QFETCH(bool, stayInExam);
    Exam exam;
    ExamTerminal w(nullptr, exam.sys.get(), &exam.skin);
    timer(w, "loginTimer")->stop();
    QTimer::singleShot(0, &w, [&w, item] { control<QMenu>(w, "controlMenu")->actions().at(item)->trigger(); });
    w.exec(); // returns when the item closes the window
    QVERIFY(!w.isVisible());
    QCOMPARE(w.stayInExam(), stayInExam);
}

void TestExamTerminal::settingsDropsStayOnTop()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    answerRight(w);
    int calls = 0;
    bool onTopDuring = true;
    QObject::connect(&w, &ExamTerminal::settingsRequested, &w, [&] {
        ++calls;
        onTopDuring = w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    });
    CardConfirmer card;
    control<QMenu>(w, "controlMenu")->actions().at(0)->trigger();
    QCOMPARE(calls, 1);
    QVERIFY(!onTopDuring);
    QVERIFY(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
    QCOMPARE(card.texts.size(), 1);
    QVERIFY(timer(w, "clockTimer")->isActive());
    QCOMPARE(w.paper().item(1).given, 0); // a new exam
    QVERIFY(w.stayInExam());
}

// The paper behind the login card is the one sat: the card shows the exam's question 1.
void TestExamTerminal::loginCardStandsOverTheExamSat_data()
{
    QTest::addColumn<bool>("retake");
    QTest::newRow("the first login") << false;
    QTest::newRow("重新考试") << true;
}

void TestExamTerminal::loginCardStandsOverTheExamSat()
{
    QFETCH(bool, retake);
    QList<Fixture::SampleQuestion> bank = paperQuestions(); // a paper is one draw of many
    for (int i = 101; i <= 400; ++i)
        bank << question(2, QStringLiteral("第%1题 判断").arg(i), 6);
    Exam exam(bank);
    ExamTerminal &w = exam.open(!retake);
    if (retake) {
        QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
        MessageBox::takeCaptured();
    }
    CardConfirmer card;
    std::vector<int> behind;
    QString shown;
    card.seen = [&] {
        behind = w.paper().ids();
        shown = label(w, "questionLabel")->text();
    };
    if (retake)
        QTest::mouseClick(button(w, "retakeButton"), Qt::LeftButton);
    else
        QTRY_COMPARE(card.texts.size(), 1);
    QCOMPARE(card.texts.size(), 1);
    QCOMPARE(w.phase(), 1);
    QCOMPARE(w.paper().ids(), behind);
    QCOMPARE(label(w, "questionLabel")->text(), shown);
}

// The 提示信息 line holds its longest texts whole: the stock prompts with the official rules'
// note, and a verdict.
void TestExamTerminal::promptShowsWhole_data()
{
    QTest::addColumn<QString>("prompt");
    const ExamSkin skin = ExamSkin::defaults();
    QTest::newRow("choice, official") << ExamRules::lockedPrompt(skin.choicePrompt);
    QTest::newRow("true/false, official") << ExamRules::lockedPrompt(skin.trueFalsePrompt);
    QTest::newRow("multiple choice") << ExamRules::multiplePrompt();
    QTest::newRow("a verdict") << QStringLiteral("回答错误       正确答案:ABCDEFGH");
}

void TestExamTerminal::promptShowsWhole()
{
    QFETCH(QString, prompt);
    Exam exam;
    ExamTerminal &w = exam.open();
    QLabel *line = label(w, "promptLabel");
    line->setText(prompt);
    QVERIFY2(line->heightForWidth(line->width()) <= line->height(),
             qPrintable(QStringLiteral("%1 > %2").arg(line->heightForWidth(line->width())).arg(line->height())));
    // Clear of the grid below it.
    QVERIFY(line->geometry().bottom() < label(w, "gridLabel")->geometry().top());
}

// 关机 sits beside 退出: it asks first, and only a yes asks the system.
void TestExamTerminal::shutdown_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<int>("requests");
    QTest::newRow("not wanted") << false << true << 0;
    QTest::newRow("wanted, refused") << true << false << 1;
    QTest::newRow("wanted, granted") << true << true << 1;
}

void TestExamTerminal::shutdown()
{
    QFETCH(bool, yes);
    QFETCH(bool, granted);
    QFETCH(int, requests);
    int asked = 0;
    Power::setHandler([&] {
        ++asked;
        return granted;
    });
    Exam exam;
    ExamTerminal &w = exam.open();
    MessageBox::takeCaptured();
    MessageBox::setNextAnswer(yes ? MessageBox::Yes : MessageBox::No);
    control<QMenu>(w, "controlMenu")->actions().at(2)->trigger();
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("确定要关闭计算机吗？")});
    QCOMPARE(asked, requests);
    QVERIFY(w.isVisible()); // the system ends the program, or nothing happens
    QVERIFY(w.stayInExam());
}

void TestExamTerminal::logoOpensAddress()
{
    QList<QUrl> opened;
    Desktop::setOpenUrlHandler([&](const QUrl &url) { opened << url; });
    Exam exam;
    ExamTerminal &w = exam.open();
    QCOMPARE(label(w, "logoLabel")->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(label(w, "logoLabel"), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(AppConfig::instance().examLogoUrl)});
}

void TestExamTerminal::escapeDoesNotClose()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
}

void TestExamTerminal::missingPictureIsReported()
{
    Exam exam;
    QFile::remove(exam.folder.file(QStringLiteral("pics/p1.png")));
    ExamTerminal &w = exam.open();
    QVERIFY(!label(w, "pictureLabel")->isVisible());
    const QStringList messages = MessageBox::takeCaptured();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().endsWith(QStringLiteral("pics/p1.png")));
    QCOMPARE(label(w, "questionLabel")->text().left(4), QStringLiteral("第1题 "));
}

// A bank rewritten while the exam has it open is given up with one message when the terminal
// next reads it (a paper's later questions are read as they are reached), and an exam starts on
// the program's own bank: at once while one is being sat, after the card when met at the hand-in.
void TestExamTerminal::bankChangedUnderTheExamFallsBack_data()
{
    // clang-format off
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("metAt"); // "question 65" (by 下一题) or "hand-in"
    QTest::addColumn<int>("cards");     // login cards shown in all
    QTest::newRow("copied over, met at question 65") << "copied over" << "question 65" << 1;
    QTest::newRow("copied over, met at the hand-in") << "copied over" << "hand-in" << 2;
    QTest::newRow("zeroed, met at the hand-in") << "zeroed" << "hand-in" << 2;
    // clang-format on
}

void TestExamTerminal::bankChangedUnderTheExamFallsBack()
{
    QFETCH(QString, change);
    QFETCH(QString, metAt);
    QFETCH(int, cards);
    Exam exam;
    QList<Fixture::SampleQuestion> own = paperQuestions();
    for (Fixture::SampleQuestion &q : own)
        q.text.prepend(QStringLiteral("自带"));
    Fixture::makeBank(exam.folder.file(QuestionBank::FallbackBank), own);
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTRY_VERIFY(timer(w, "clockTimer")->isActive());
    QCOMPARE(w.bank().path(), QStringLiteral("考试.stk"));
    answerRight(w);
    // The same file written again, as cp writes it: the exam's cached pages no longer match it.
    QByteArray content;
    if (change == QLatin1String("copied over")) {
        Fixture::makeBank(exam.folder.file(QStringLiteral("other.stk")), own);
        QFile other(exam.folder.file(QStringLiteral("other.stk")));
        QVERIFY(other.open(QIODevice::ReadOnly));
        content = other.read(other.size() / 2);
    } else {
        content = QByteArray(int(QFileInfo(exam.bankPath()).size()), '\0');
    }
    QFile bankFile(exam.bankPath());
    QVERIFY(bankFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(bankFile.write(content), content.size());
    bankFile.close();
    // The read that meets the change fails, already being told; the click ends there, as the
    // program's event handler ends it.
    bool met = false;
    try {
        if (metAt == QLatin1String("hand-in")) {
            QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
        } else {
            while (w.currentQuestion() < 64)
                QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
            QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
        }
    } catch (const BankError &e) {
        met = true;
        QVERIFY(e.alreadyTold());
    }
    QVERIFY(met);
    QTRY_COMPARE(w.bank().path(), QuestionBank::FallbackBank);
    QTRY_COMPARE(card.texts.size(), cards);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("题库“考试.stk”在使用中被改动、截断或替换，已停止使用。\n"
                                                                    "已改用程序自带的题库。")});
    QCOMPARE(w.phase(), 1);
    QCOMPARE(label(w, "questionLabel")->text().left(6), QStringLiteral("自带第1题 "));
    QTRY_VERIFY(timer(w, "clockTimer")->isActive());
}

// The keyboard answers as the buttons do: the letters of the options shown, A and B for √ and ×,
// and Enter for 确认答案 of a multiple-choice question (and for nothing else).
void TestExamTerminal::keysPressTheAnswerButtons_data()
{
    // clang-format off
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("keys"); // "⏎" is Enter
    QTest::addColumn<int>("given");
    QTest::addColumn<bool>("movedOn"); // 自动下一题 ticked
    QTest::newRow("single choice: C") << 1 << "C" << 3 << true;
    QTest::newRow("single choice: Enter is nothing") << 1 << "⏎" << 0 << false;
    QTest::newRow("true/false: A is √") << 2 << "A" << 6 << true;
    QTest::newRow("true/false: B is ×") << 2 << "B" << 5 << true;
    QTest::newRow("true/false: C is nothing") << 2 << "C" << 0 << false;
    QTest::newRow("multiple: A C, Enter") << 4 << "AC⏎" << 2 + 8 << true;
    QTest::newRow("multiple: A C, not confirmed") << 4 << "AC" << 2 + 8 << false;
    QTest::newRow("multiple: A again unticks") << 4 << "AA" << 0 << false;
    QTest::newRow("multiple: no E on four options") << 4 << "E" << 0 << false;
    // clang-format on
}

void TestExamTerminal::keysPressTheAnswerButtons()
{
    QFETCH(int, question);
    QFETCH(QString, keys);
    QFETCH(int, given);
    QFETCH(bool, movedOn);
    Exam exam;
    ExamTerminal &w = exam.open();
    control<QCheckBox>(w, "autoNextBox")->setChecked(true);
    w.goToQuestion(question);
    for (const QChar key : keys)
        QTest::keyClick(&w, key == u'⏎' ? Qt::Key_Return : Qt::Key(Qt::Key_A + (key.unicode() - u'A')));
    QCOMPARE(w.paper().item(question).given, given);
    QCOMPARE(timer(w, "autoNextTimer")->isActive(), movedOn);
    QCOMPARE(w.phase(), 1); // Enter pressed no other button: the exam was not handed in
}

void TestExamTerminal::multipleChoiceMovesOnOnlyWhenConfirmed()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    QTest::mouseClick(control<QCheckBox>(w, "autoNextBox"), Qt::LeftButton);
    for (int i = 1; i < 4; ++i)
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    QVERIFY(button(w, "confirmButton")->isVisible());
    QTest::mouseClick(button(w, "btnA"), Qt::LeftButton);
    QVERIFY(!timer(w, "autoNextTimer")->isActive()); // a second option can still be added
    QTest::mouseClick(button(w, "btnC"), Qt::LeftButton);
    QVERIFY(!timer(w, "autoNextTimer")->isActive());
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), QStringLiteral("AC"));
    QTest::mouseClick(button(w, "confirmButton"), Qt::LeftButton);
    QVERIFY(timer(w, "autoNextTimer")->isActive());
    QTRY_COMPARE(w.currentQuestion(), 5);
    QVERIFY(!button(w, "confirmButton")->isVisible()); // single choice moves on by itself
    QTest::mouseClick(button(w, "btnB"), Qt::LeftButton);
    QVERIFY(timer(w, "autoNextTimer")->isActive());
}

void TestExamTerminal::answerButtonsNamedForAScreenReader_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("A") << "btnA" << "选项A";
    QTest::newRow("H") << "btnH" << "选项H";
    QTest::newRow("√") << "trueButton" << "正确";
    QTest::newRow("X") << "falseButton" << "错误";
    QTest::newRow("hand-in") << "handInButton" << "交卷";
    // clang-format on
}

// A screen reader is told each answer button by the option it gives, not by its sign.
void TestExamTerminal::answerButtonsNamedForAScreenReader()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    Exam exam;
    ExamTerminal &w = exam.open();
    auto *b = w.findChild<QPushButton *>(button);
    QVERIFY(b);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Button);
    QCOMPARE(a->text(QAccessible::Name), name);
}

// Tab reaches the buttons; Space presses the focused one, Enter never (hand-in above all).
void TestExamTerminal::buttonsTakeTabButOnlySpacePresses()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    auto *handIn = w.findChild<QPushButton *>(QStringLiteral("handInButton"));
    QVERIFY(handIn);
    QVERIFY(handIn->focusPolicy() & Qt::TabFocus);
    QSignalSpy presses(handIn, &QPushButton::clicked);
    handIn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(handIn, Qt::Key_Return);
    QTest::keyClick(handIn, Qt::Key_Enter);
    QCOMPARE(presses.count(), 0);
    // Pressed, the hand-in asks first: the captured question is answered No.
    MessageBox::setNextAnswer(MessageBox::No);
    QTest::keyClick(handIn, Qt::Key_Space);
    QCOMPARE(presses.count(), 1);
}

void TestExamTerminal::letterButtonsForEveryOption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("letters");
    const QString sixOptions = QStringLiteral("\r\nA、甲\r\nB、乙\r\nC、丙\r\nD、丁\r\nE、戊\r\nF、己");
    QTest::newRow("multiple A-F, right E+F") << 3 << sixOptions << (2 << 4) + (2 << 5) << QStringLiteral("EF");
    QTest::newRow("multiple A-H by its answer") << 3 << QString() << (2 << 0) + (2 << 7) << QStringLiteral("AH");
    QTest::newRow("multiple of three options")
        << 3 << QStringLiteral("\r\nA. 甲\r\nB. 乙\r\nC. 丙") << (2 << 0) + (2 << 2) << QStringLiteral("AC");
    QTest::newRow("single choice stays A-D") << 1 << sixOptions << 4 << QStringLiteral("D");
}

void TestExamTerminal::letterButtonsForEveryOption()
{
    QFETCH(int, kind);
    QFETCH(QString, options);
    QFETCH(int, answer);
    QFETCH(QString, letters);
    QList<Fixture::SampleQuestion> qs = paperQuestions();
    qs[3] = question(kind, QStringLiteral("第4题 选项多") + options, answer);
    Exam exam(qs);
    ExamTerminal &w = exam.open();
    w.goToQuestion(4);
    const int shown = ExamRules::optionLetters(w.paper().item(4));
    const int expected = kind == 1 ? 4 : options.isEmpty() ? 8 : options.count(QStringLiteral("\r\n"));
    QCOMPARE(shown, expected);
    for (int i = 0; i < ExamRules::MaxLetters; ++i) {
        QPushButton *b = letterButton(w, int(i));
        QCOMPARE(b->isVisible(), i < shown);
        QCOMPARE(b->text(), QString(QChar('A' + i)));
        if (i < shown)
            QVERIFY2(ExamArt::AnswerBox.contains(b->geometry()), qPrintable(b->text()));
    }
    for (QChar letter : letters)
        QTest::mouseClick(letterButton(w, int(letter.unicode() - 'A')), Qt::LeftButton);
    QCOMPARE(label(w, "chosenAnswerLabel")->text(), letters);
    QVERIFY(ExamRules::isRight(w.paper().item(4)));
}

void TestExamTerminal::answerControlsInsideTheAnswerBox()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    const auto check = [&w] {
        for (QPushButton *b : control<QWidget>(w, "terminalPanel")->findChildren<QPushButton *>()) {
            if (b->isVisibleTo(control<QWidget>(w, "terminalPanel")) && b != button(w, "previousButton")
                && b != button(w, "nextButton") && b != button(w, "handInButton"))
                QVERIFY2(ExamArt::AnswerBox.contains(b->geometry()), qPrintable(b->text()));
        }
    };
    for (int n : {1, 2, 4}) { // single choice, true/false, multiple choice
        w.goToQuestion(n);
        check();
    }
    QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
    QVERIFY(button(w, "retakeButton")->isVisible());
    check();
}

void TestExamTerminal::autoNextBoxShowsItsFrameUnticked()
{
    Exam exam;
    ExamTerminal &w = exam.open();
    QVERIFY(!control<QCheckBox>(w, "autoNextBox")->isChecked());
    QVERIFY(control<QCheckBox>(w, "autoNextBox")->styleSheet().isEmpty());
    QStyleOptionButton option;
    option.initFrom(control<QCheckBox>(w, "autoNextBox"));
    const QRect indicator = control<QCheckBox>(w, "autoNextBox")
                                ->style()
                                ->subElementRect(QStyle::SE_CheckBoxIndicator, &option,
                                                 control<QCheckBox>(w, "autoNextBox"));
    const QImage shot = control<QCheckBox>(w, "autoNextBox")->grab().toImage();
    const QColor around = control<QWidget>(w, "terminalPanel")
                              ->grab(QRect(control<QCheckBox>(w, "autoNextBox")->pos() + QPoint(0, -3), QSize(1, 1)))
                              .toImage()
                              .pixelColor(0, 0);
    int framePixels = 0;
    for (int x = indicator.left(); x <= indicator.right(); ++x) {
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.lightness() - around.lightness()) > 40)
                ++framePixels;
        }
    }
    QVERIFY2(framePixels >= indicator.width(), qPrintable(QString::number(framePixels)));
}

void TestExamTerminal::candidateClassOfTheBankInUse_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("小车") << QStringLiteral("小车.stk") << QStringLiteral("C1");
    QTest::newRow("货车") << QStringLiteral("货车.stk") << QStringLiteral("A2");
    QTest::newRow("客车") << QStringLiteral("客车.stk") << QStringLiteral("A1");
    QTest::newRow("own bank: the skin's") << QStringLiteral("考试.stk") << QStringLiteral("C2");
}

void TestExamTerminal::candidateClassOfTheBankInUse()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    Exam exam;
    if (file != QStringLiteral("考试.stk")) {
        QVERIFY(QFile::copy(exam.bankPath(), exam.folder.file(file)));
        exam.sys->setBankPath(file);
    }
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTRY_COMPARE(card.texts.size(), 1);
    QCOMPARE(label(w, "candidateClassLabel")->text(), shown);
    QVERIFY(card.texts.first().endsWith(QStringLiteral("车型:") + shown));
}

// Every option of every stock question shows, longest questions first: the text fits the
// question box without scrolling in a type no smaller than 12 px.
void TestExamTerminal::everyStockQuestionFits()
{
    QDir::setCurrent(Fixture::dataDir());
    SkinTable skin;
    SysRecord sys;
    initFreshSys(&sys);
    int checked = 0;
    for (const QString &file : {QStringLiteral("小车.stk"), QStringLiteral("客车.stk"), QStringLiteral("货车.stk")}) {
        sys.setBankPath(file);
        ExamTerminal w(nullptr, &sys, &skin);
        timer(w, "loginTimer")->stop();
        w.show();
        QVERIFY(w.bank().connected);
        const int n = w.bank().countRows();
        w.paper() = Paper::build(w.bank(), QuestionBank::ById, n);
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i)
            order[size_t(i - 1)] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&w](int a, int b) { return w.paper().item(a).text.size() > w.paper().item(b).text.size(); });
        for (int i : order) {
            w.goToQuestion(i);
            const QString where = QStringLiteral("%1 ID %2").arg(file).arg(w.paper().item(i).id);
            QVERIFY2(label(w, "questionLabel")->font().pixelSize() >= 12, qPrintable(where));
            QVERIFY2(
                label(w, "questionLabel")->heightForWidth(control<QScrollArea>(w, "questionScroll")->viewport()->width())
                    <= control<QScrollArea>(w, "questionScroll")->viewport()->height(),
                qPrintable(where));
            QVERIFY2(!control<QScrollArea>(w, "questionScroll")->verticalScrollBar()->isVisible(), qPrintable(where));
            ++checked;
        }
        MessageBox::takeCaptured();
    }
    QVERIFY(checked > 2000);
}

// 70 single choice, 50 true/false and 10 multiple choice: room for an official paper.
QList<Fixture::SampleQuestion> officialQuestions()
{
    const QString options = QStringLiteral("\r\nA、甲\r\nB、乙\r\nC、丙\r\nD、丁");
    QList<Fixture::SampleQuestion> qs;
    for (int i = 1; i <= 130; ++i) {
        if (i <= 70)
            qs << question(1, QStringLiteral("第%1题 单选").arg(i) + options, 1 + i % 4);
        else if (i <= 120)
            qs << question(2, QStringLiteral("第%1题 判断").arg(i), i % 2 ? 5 : 6);
        else
            qs << question(3, QStringLiteral("第%1题 多选").arg(i) + options, 2 + 4);
    }
    return qs;
}

void TestExamTerminal::officialRulesLockAndEndWithTheEleventhWrong()
{
    Exam exam(officialQuestions());
    QVERIFY(LearnerOptions::setOfficialRules(true));
    ExamTerminal &w = exam.open();
    QVERIFY(w.officialRules());
    QCOMPARE(w.paper().count(), 100);
    for (int i = 1; i <= 100; ++i) {
        const ListEntry &e = w.paper().item(i);
        QCOMPARE(ExamRules::panelOf(e), i <= 40 ? ExamRules::Panel::TrueFalse : ExamRules::Panel::Choice);
    }
    QVERIFY(label(w, "progressLabel")->isVisible());
    QCOMPARE(label(w, "progressLabel")->text(), QStringLiteral("已答：0题  未答：100题"));
    QCOMPARE(label(w, "promptLabel")->text(), QStringLiteral("请判断（答案一经选择不能修改）"));

    answerWrong(w);
    const int given = w.paper().item(1).given;
    answerRight(w); // final: no change, no second try
    QCOMPARE(w.paper().item(1).given, given);
    QCOMPARE(label(w, "progressLabel")->text(), QStringLiteral("已答：1题  未答：99题"));
    int wrong = 1;
    for (int n = 2; wrong < 10; ++n) {
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
        if (n % 3 == 0) {
            answerRight(w);
        } else {
            answerWrong(w);
            ++wrong;
        }
        QCOMPARE(w.phase(), 1); // ten wrong answers still allow a pass
    }
    QVERIFY(MessageBox::takeCaptured().isEmpty());
    w.goToQuestion(60);
    QCOMPARE(label(w, "promptLabel")->text(), QStringLiteral("请选择（答案一经选择不能修改）"));
    answerWrong(w); // the 11th
    QCOMPARE(w.phase(), 2);
    QVERIFY(!timer(w, "clockTimer")->isActive());
    QVERIFY(button(w, "retakeButton")->isVisible());
    const int right = w.paper().score();
    QCOMPARE(MessageBox::takeCaptured(), QStringList{ExamRules::failedText(10, right)});
    QVERIFY(ExamRules::failedText(10, right).startsWith(QStringLiteral("答错题数已超过10题，考试结束，成绩不合格。")));
    QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
    const int before = w.paper().item(61).given;
    answerRight(w); // nothing is answered after the end
    QCOMPARE(w.paper().item(61).given, before);
}

void TestExamTerminal::officialRulesOffKeepsTheUsualPaper()
{
    Exam exam(officialQuestions());
    ExamTerminal &w = exam.open();
    QVERIFY(!w.officialRules());
    QVERIFY(!label(w, "progressLabel")->isVisible());
    int n = 1;
    while (ExamRules::panelOf(w.paper().item(n)) == ExamRules::Panel::Multiple)
        ++n;
    w.goToQuestion(n);
    QVERIFY(!label(w, "promptLabel")->text().contains(QStringLiteral("不能修改")));
    answerWrong(w);
    answerRight(w); // the usual rules let an answer change
    QVERIFY(ExamRules::isRight(w.paper().item(n)));
}

void TestExamTerminal::resumesAnExamLeftByACrash()
{
    Exam exam;
    QList<int> paper;
    {
        CardConfirmer card;
        ExamTerminal &w = exam.open(true);
        QTRY_VERIFY(timer(w, "clockTimer")->isActive());
        now_ += 100;
        answerRight(w);
        QTest::mouseClick(button(w, "nextButton"), Qt::LeftButton);
        answerWrong(w);
        w.goToQuestion(7);
        control<QCheckBox>(w, "autoNextBox")->setChecked(true); // saved with the exam
        for (int i = 1; i <= w.paper().count(); ++i)
            paper << w.paper().item(i).id;
        exam.w.reset(); // gone without a hand-in or a quit, as in a crash
    }
    now_ += 5000; // the program was not running
    QVERIFY(MessageBox::takeCaptured().isEmpty());
    MessageBox::setNextAnswer(MessageBox::Yes);
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTRY_VERIFY(timer(w, "clockTimer")->isActive());
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("上次的考试没有完成，是否继续？")});
    QList<int> resumed;
    for (int i = 1; i <= w.paper().count(); ++i)
        resumed << w.paper().item(i).id;
    QCOMPARE(resumed, paper);
    QVERIFY(ExamRules::isRight(w.paper().item(1)));
    QVERIFY(w.paper().item(2).given != 0 && !ExamRules::isRight(w.paper().item(2)));
    QCOMPARE(w.paper().item(3).given, 0);
    QCOMPARE(w.cellState(2), int(ExamGrid::Answered));
    QCOMPARE(label(w, "countdownLabel")->text(), QStringLiteral("43：20")); // 100 s were used
    // Where the candidate was, with the box as it was left.
    QCOMPARE(w.currentQuestion(), 7);
    QVERIFY(control<QCheckBox>(w, "autoNextBox")->isChecked());
}

void TestExamTerminal::handInAndQuitLeaveNothingToResume_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("hand-in") << 0;
    QTest::newRow("退出") << 3;
    QTest::newRow("切换完整版") << 1;
}

void TestExamTerminal::handInAndQuitLeaveNothingToResume()
{
    QFETCH(int, how);
    Exam exam;
    CardConfirmer card;
    ExamTerminal &w = exam.open(true);
    QTRY_VERIFY(timer(w, "clockTimer")->isActive());
    answerRight(w);
    QVERIFY(ExamSnapshotStore().load(QStringLiteral("fullscreen")));
    if (how == 0)
        QTest::mouseClick(button(w, "handInButton"), Qt::LeftButton);
    else
        control<QMenu>(w, "controlMenu")->actions().at(how)->trigger();
    QVERIFY(!ExamSnapshotStore().load(QStringLiteral("fullscreen")));
}

QTEST_MAIN(TestExamTerminal)
#include "test_exam_window.moc"
