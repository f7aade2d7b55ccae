// The trainer's window by keyboard alone and as a screen reader sees it: Tab along the screen,
// Enter and Space press, Esc closes a panel, F1 lists the keys; every tile and answer button
// is a named button and the question is there as text.
#include "core/Answer.h"
#include "core/SkinTable.h"
#include "gui/Desktop.h"
#include "gui/MessageBox.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/ImageControl.h"
#include "trainer/KeyList.h"
#include "trainer/PracticePage.h"
#include "trainer/TopBar.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace TrainerFixture;

namespace {

// The focus moved on by Tab from the window's focus until it comes round to the first again.
QStringList tabRound(QWidget &window, QWidget *first)
{
    first->setFocus(Qt::TabFocusReason);
    QStringList visited{first->objectName()};
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first || now->window() != &window)
            break;
        visited << (now->objectName().isEmpty() ? QString::fromLatin1(now->metaObject()->className())
                                                : now->objectName());
    }
    return visited;
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { silenceSeams(); }
    void init() { MessageBox::takeCaptured(); }

    // From the first tile Tab visits each tile left to right, then the page's controls as the
    // page reads, and nothing hidden.
    void tabGoesAlongTheScreen()
    {
        Folder folder(singles(10));
        auto form = openForm();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        const QStringList visited = tabRound(*form, child(*form, "sequentialTile"));
        const QStringList shown = {
            "sequentialTile",  "initialTile", "difficultTile", "mockExamTile",    "errorCollectionTile",
            "bankBrowserTile", "historyTile", "settingsTile",  "aboutTile",       "topicTile",
            "reviewTile",      "statsTile",   "closeTile",     "minimiseTile",    "answerA",
            "answerB",         "answerC",     "answerD",       "autoNextBox",     "showAnswerBox",
            "previousButton",  "nextButton",  "restartButton", "favouriteButton", "bankLogo"};
        // The question view may hold the focus between the bar and the page: it is a stop of its own.
        QStringList withoutView = visited;
        withoutView.removeAll(QStringLiteral("questionView"));
        withoutView.removeAll(QString()); // the web view's own focus widget
        QVERIFY2(withoutView == shown, qPrintable(visited.join(QLatin1Char(' '))));
    }

    // Over each panel Tab comes round to the first tile again: no view keeps it.
    void tabComesRoundOverEachPanel_data()
    {
        QTest::addColumn<QString>("tile");
        // clang-format off
        QTest::newRow("错误集") << "errorCollectionTile";
        QTest::newRow("题库") << "bankBrowserTile";
        QTest::newRow("专项练习") << "topicTile";
        QTest::newRow("学习统计") << "statsTile";
        QTest::newRow("关于, its web page") << "aboutTile";
        // clang-format on
    }
    void tabComesRoundOverEachPanel()
    {
        QFETCH(QString, tile);
        Folder folder(singles(10));
        auto form = openForm();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        qobject_cast<ImageControl *>(child(*form, tile.toLatin1().constData()))->click();
        QTest::qWait(1500); // the welcome page loads a second after the start
        auto *first = child(*form, "sequentialTile");
        first->setFocus(Qt::TabFocusReason);
        for (int i = 0; i == 0 || (i < 80 && QApplication::focusWidget() != first); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == first, qPrintable(tabRound(*form, first).join(QLatin1Char(' '))));
    }

    // Enter and Space press the focused tile or answer button, as a click would.
    void enterAndSpacePress_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        // clang-format off
        QTest::newRow("mode tile, Enter") << "mockExamTile" << int(Qt::Key_Return);
        QTest::newRow("mode tile, keypad Enter") << "mockExamTile" << int(Qt::Key_Enter);
        QTest::newRow("learning tile, Space") << "statsTile" << int(Qt::Key_Space);
        QTest::newRow("close tile, Space") << "closeTile" << int(Qt::Key_Space);
        // clang-format on
    }
    void enterAndSpacePress()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        SkinTable skin; // no skin: the tiles show their captions
        TopBar bar(&skin);
        auto *tile = bar.findChild<ImageControl *>(control);
        QVERIFY(tile);
        QSignalSpy clicks(tile, &ImageControl::clicked);
        QTest::keyClick(tile, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
        // Held down, the key presses once; another key is not a press.
        QTest::keyPress(tile, Qt::Key(key), {}, -1);
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(tile, &repeat);
        QTest::keyClick(tile, Qt::Key_X);
        QCOMPARE(clicks.count(), 2);
    }

    // Enter that presses a focused image button is the button's: it does not confirm the
    // multiple choice on show as well.
    void enterOnAnImageButtonConfirmsNothing()
    {
        QList<Fixture::SampleQuestion> multiple;
        for (int i = 1; i <= 5; ++i)
            multiple << Fixture::question(Answer::MultipleChoice, Answer::optionBit(0) + Answer::optionBit(1),
                                          QStringLiteral("第%1题").arg(i));
        Folder folder(multiple);
        auto form = openForm();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        Desktop::setOpenUrlHandler([](const QUrl &) {});
        optionBox(*form, 0)->setChecked(true);
        optionBox(*form, 1)->setChecked(true);
        auto *logo = child(*form, "bankLogo"); // opens the bank's page, and leaves the page on show
        logo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(logo, Qt::Key_Return);
        Desktop::setOpenUrlHandler(nullptr);
        QVERIFY(child(*form, "practicePage")->isVisible());
        QCOMPARE(form->practice().answered(), 0);
        // The same Enter with the focus on the page confirms.
        child(*form, "autoNextBox")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(child(*form, "autoNextBox"), Qt::Key_Return);
        QCOMPARE(form->practice().answered(), 1);
    }

    // Space on an answer button answers with it.
    void spaceOnAnAnswerAnswers()
    {
        Folder folder(singles(10));
        auto form = openForm();
        auto *answerC = child(*form, "answerC");
        answerC->setFocus(Qt::TabFocusReason);
        QTest::keyClick(answerC, Qt::Key_Space);
        QTRY_COMPARE(form->practice().answered(), 1);
        QCOMPARE(form->paper().item(1).given, int(Answer::C));
    }

    // Esc over a panel brings back the practice list it covers, where it was; with no list to go
    // back to it starts 初步练习, as the window does at its start.
    void escapeClosesAPanel_data()
    {
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("panel");
        // clang-format off
        QTest::newRow("错误集") << "errorCollectionTile" << "errorCollection";
        QTest::newRow("题库") << "bankBrowserTile" << "bankBrowser";
        QTest::newRow("专项练习") << "topicTile" << "topicPanel";
        QTest::newRow("学习统计") << "statsTile" << "statsPanel";
        QTest::newRow("关于") << "aboutTile" << "welcomePanel";
        // clang-format on
    }
    void escapeClosesAPanel()
    {
        QFETCH(QString, tile);
        QFETCH(QString, panel);
        Folder folder(singles(10));
        auto form = openForm();
        form->startSequentialPractice();
        form->showQuestion(4);
        const QString title = form->windowTitle();
        auto *page = child(*form, "practicePage");
        qobject_cast<ImageControl *>(child(*form, tile.toLatin1().constData()))->click();
        QVERIFY(child(*form, panel.toLatin1().constData())->isVisible());
        QVERIFY(!page->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(page->isVisible());
        QVERIFY(!child(*form, panel.toLatin1().constData())->isVisible());
        QCOMPARE(form->mode(), MainWindow::Mode::Sequential);
        QCOMPARE(form->currentQuestion(), 4);
        QCOMPARE(form->windowTitle(), title);
    }
    void escapeAfterAHandedInExamStartsPractice()
    {
        Folder folder(singles(10));
        auto form = openForm();
        form->startMockExam();
        form->handIn();
        QVERIFY(child(*form, "resultsPanel")->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(form->mode(), MainWindow::Mode::Initial);
        QVERIFY(child(*form, "practicePage")->isVisible());
        QVERIFY(!child(*form, "resultsPanel")->isVisible());
    }

    // F1 lists the keys, and the learner's own keys beside what they stand for.
    void f1ListsTheKeys()
    {
        Folder folder(singles(10), [](SysRecord &s) {
            s.setKeyCode(SysRecord::Key::Next, 78);
            s.setKeyLabel(SysRecord::Key::Next, 'N');
        });
        auto form = openForm();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F1);
        const QStringList boxes = MessageBox::takeCaptured();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].contains(QStringLiteral("Esc：关闭面板和对话框")));
        QVERIFY(boxes[0].contains(QStringLiteral("A–H，Enter：多选题勾选选项，确认答案")));
        QVERIFY(boxes[0].contains(QStringLiteral("N：同 ↓")));
    }
    void keyListLeavesOutWhatAddsNothing_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<char>("label");
        QTest::addColumn<bool>("readAloud");
        QTest::addColumn<bool>("ownLine");
        // clang-format off
        QTest::newRow("own key") << 74 << 'J' << true << true;
        QTest::newRow("the fixed key again") << 65 << 'A' << true << false;
        QTest::newRow("no key") << 0 << 'J' << false << false;
        QTest::newRow("a label that cannot show") << 74 << char(0xb0) << false << false;
        // clang-format on
    }
    void keyListLeavesOutWhatAddsNothing()
    {
        QFETCH(int, code);
        QFETCH(char, label);
        QFETCH(bool, readAloud);
        QFETCH(bool, ownLine);
        SysRecord sys{};
        sys.setKeyCode(SysRecord::Key::A, code);
        sys.setKeyLabel(SysRecord::Key::A, label);
        const QString text = KeyList::text(sys, readAloud);
        QCOMPARE(text.contains(QStringLiteral("同 A")), ownLine);
        QCOMPARE(text.contains(QStringLiteral("在“设置”里设的键")), ownLine);
        QCOMPARE(text.contains(QStringLiteral("R：朗读")), readAloud);
    }

    // A screen reader is told each tile and answer button as a button of its own name, which it
    // can press; the question view carries the question's text.
    void controlsAreNamedButtons_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("mode tile") << "sequentialTile" << "顺序练习";
        QTest::newRow("mode tile 模拟考试") << "mockExamTile" << "模拟考试";
        QTest::newRow("learning tile") << "reviewTile" << "错题复习";
        QTest::newRow("close tile") << "closeTile" << "关闭";
        QTest::newRow("minimise tile") << "minimiseTile" << "最小化";
        QTest::newRow("answer A") << "answerA" << "选项A";
        QTest::newRow("answer D") << "answerD" << "选项D";
        QTest::newRow("true") << "answerTrue" << "正确";
        QTest::newRow("false") << "answerFalse" << "错误";
        QTest::newRow("the bank's logo") << "bankLogo" << "题库主页";
        // clang-format on
    }
    void controlsAreNamedButtons()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        Folder folder(singles(3));
        auto form = openForm();
        auto *w = qobject_cast<ImageControl *>(child(*form, control.toLatin1().constData()));
        QVERIFY(w);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), name);
        QVERIFY(a->state().focusable);
        QSignalSpy clicks(w, &ImageControl::clicked);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(clicks.count(), 1);
    }
    void questionIsThereAsText()
    {
        Folder folder({Fixture::question(Answer::SingleChoice, Answer::B,
                                         QStringLiteral("雾天<b>行车</b>应当<br/>开启什么灯？"))});
        auto form = openForm();
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(child(*form, "questionView"));
        QVERIFY(view);
        QCOMPARE(view->text(QAccessible::Name), QStringLiteral("题目"));
        QCOMPARE(view->text(QAccessible::Description), QStringLiteral("雾天行车应当\n开启什么灯？"));
    }

    // The button Tab moves to shows a ring, and loses it with the focus; the focus the window's
    // activation gives shows none, as Qt's own buttons draw theirs.
    void focusRingShowsAfterAKey()
    {
        SkinTable skin;
        TopBar bar(&skin);
        bar.show();
        QVERIFY(QTest::qWaitForWindowActive(&bar));
        ImageControl *about = bar.tile(TopBar::About);
        const QImage aboutBefore = about->grab().toImage();
        QWidget *topic = bar.focusOrder().at(bar.focusOrder().indexOf(about) + 1);
        const QImage topicPlain = topic->grab().toImage();
        about->setFocus(Qt::ActiveWindowFocusReason);
        QVERIFY(about->hasFocus());
        QCOMPARE(about->grab().toImage(), aboutBefore);
        QTest::keyClick(about, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), topic);
        QVERIFY(topic->grab().toImage() != topicPlain);
        QTest::keyClick(topic, Qt::Key_Tab);
        QCOMPARE(topic->grab().toImage(), topicPlain);
    }
};

TRAINER_TEST_MAIN(TestAccess)
#include "test_access.moc"
