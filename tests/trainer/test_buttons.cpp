// Pictures from the skin: answer buttons with their hover and chosen looks and sound, the
// top-bar images, failing pictures, and the mode backgrounds.
#include "platform/AppConfig.h"
#include "gui/MessageBox.h"
#include "gui/Sound.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/ImageControl.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace TrainerFixture;

namespace {

// Sends the move straight to the widget, so the result does not depend on where the real pointer
// is. sendEvent returns only after the widget has handled the event, which lets the caller check
// the picture at once.
void moveOver(QWidget *w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Counterpart of moveOver. Moving over another widget with moveOver sends no leave to the first
// one, so a test has to call this itself wherever a real pointer would have left.
void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// A left press with no release after it, so a test can look at the state between the two halves of
// a click.
void press(QWidget *w)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

// File names the sound handler was asked to play, in order. It sits at file scope because the
// handler captures nothing, and it is shared by all tests, so init() empties it before each one.
QStringList sounds;

} // namespace

// Each test lays out its own Folder before it opens the window, and changes skin files between
// those two steps so that the window meets them from its start.
class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // From here on boxes are collected as texts instead of waiting for someone to close them;
        // tests read them with takeCaptured(), which also empties the list.
        MessageBox::startCapture();
        Sound::setHandler([](const QString &file) { sounds << file; });
    }
    // Qt Test runs this before every test function and every data row, so no message or sound
    // carries over from one row to the next.
    void init()
    {
        MessageBox::takeCaptured();
        sounds.clear();
    }

    // The chosen answer keeps its picture while the pointer goes over the other buttons.
    void chosenAnswerStays_data()
    {
        // clang-format off
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
        // clang-format on
    }
    // Follows the hover arming through a whole cycle: the click disarms it, a leave arms it again,
    // and only then does a move light up a button. B must keep b0.png throughout.
    void chosenAnswerStays()
    {
        QFETCH(bool, soundOn);
        Folder folder(singles(10), [soundOn](SysRecord &s) {
            s.setSoundOn(soundOn);
            s.setNextDelayMs(600000);
        });
        auto form = openForm();
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerB")), QStringLiteral("b.png"));
        clickAnswer(*form, 2); // B, a wrong answer: no move
        // Drops whatever the click on B played, so that the counts below start with the pointer
        // events.
        sounds.clear();
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerB")), QStringLiteral("b0.png"));
        QVERIFY(!form->hoverIsArmed());

        moveOver(TrainerFixture::child<ImageControl>(*form, "answerC")); // not armed: nothing
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerC")), QStringLiteral("c.png"));
        // The leave arms hovering even though C never lit up.
        leave(TrainerFixture::child<ImageControl>(*form, "answerC"));
        QVERIFY(form->hoverIsArmed());
        moveOver(TrainerFixture::child<ImageControl>(*form, "answerC"));
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerC")), QStringLiteral("c0.png"));
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerB")), QStringLiteral("b0.png"));
        leave(TrainerFixture::child<ImageControl>(*form, "answerC"));
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerC")), QStringLiteral("c.png"));
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerB")), QStringLiteral("b0.png"));
        // Four pointer events give three sounds: the first move came while hovering was disarmed
        // and adds none, then leave, move and leave add one each.
        QCOMPARE(sounds, soundOn ? QStringList(3, QStringLiteral("skin/click.wav")) : QStringList());

        // Pressing a button plays the sound and shows its normal picture until the answer lands.
        press(TrainerFixture::child<ImageControl>(*form, "answerA"));
        // The press adds one to the three sounds above, making 4; with sound off the list is still
        // empty.
        QCOMPARE(sounds.size(), soundOn ? 4 : 0);
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    void trueFalseButtons()
    {
        QList<Fixture::SampleQuestion> qs = singles(3);
        // Turns the first question into a true/false one whose right answer is 5 (×). Answering 6
        // (√) is therefore wrong, and the memo names both signs.
        qs[0].kind = 2;
        qs[0].answer = 5;
        Folder folder(qs, [](SysRecord &s) { s.setNextDelayMs(600000); });
        auto form = openForm();
        QVERIFY(TrainerFixture::child<QWidget>(*form, "trueFalsePanel")
                    ->isVisibleTo(TrainerFixture::child<QWidget>(*form, "practicePage")));
        clickAnswer(*form, 6); // √
        QCOMPARE(form->paper().item(1).given, 6);
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerTrue")), QStringLiteral("dui0.png"));
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerFalse")), QStringLiteral("cuo.png"));
        QCOMPARE(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->toPlainText(),
                 QStringLiteral("你打错了！\n你的答案:√\n正确答案：×"));
    }

    // A picture that cannot be loaded is reported once and the image keeps its old picture.
    void failingPictureKeepsTheOldOne()
    {
        Folder folder(singles(10));
        // Comes before openForm() so that the window starts with a skin whose c0.png, the hover
        // picture of C, cannot be loaded.
        writeSkin({QStringLiteral("c0.png")});
        auto form = openForm();
        QVERIFY(form->hoverIsArmed());
        moveOver(TrainerFixture::child<ImageControl>(*form, "answerC"));
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("无法加载图片“null”")});
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerC")), QStringLiteral("c.png"));
        // A second move with no leave in between must not report the failure again.
        moveOver(TrainerFixture::child<ImageControl>(*form, "answerC"));
        QVERIFY(MessageBox::takeCaptured().isEmpty());
        leave(TrainerFixture::child<ImageControl>(*form, "answerC"));
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "answerC")), QStringLiteral("c.png"));
    }

    void topBarPictures_data()
    {
        // clang-format off
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("hover");
        QTest::addColumn<QString>("pressed"); // what a press shows
        QTest::newRow("initial practice") << "initialTile" << "ima_chuji" << "ima_chuji0" << "ima_chujiDown";
        QTest::newRow("mock exam") << "mockExamTile" << "ima_ima_monikaoshi" << "ima_ima_monikaoshiMove"
                                   << "ima_ima_monikaoshiDown";
        QTest::newRow("settings") << "settingsTile" << "img_shezhi" << "img_shezhi_m" << "img_shezhi_d";
        // With no pressed picture of its own, the close image keeps its hover picture during a
        // press, so the last two columns are equal.
        QTest::newRow("close, no pressed picture") << "closeTile" << "close.png" << "close0.png" << "close0.png";
        // clang-format on
    }
    // Takes one image through normal, hover, pressed and back to normal. QTEST compares with the
    // column of the current row that it names.
    void topBarPictures()
    {
        QFETCH(QString, image);
        Folder folder(singles(10));
        auto form = openForm();
        QWidget *img = form->findChild<QWidget *>(image);
        QTEST(shownKey(img), "normal"); // the window opens with the normal pictures
        moveOver(img);
        QTEST(shownKey(img), "hover");
        QVERIFY(!form->hoverIsArmed());
        moveOver(TrainerFixture::child<ImageControl>(*form, "bankBrowserTile")); // disarmed: no other image lights up
        QCOMPARE(shownKey(TrainerFixture::child<ImageControl>(*form, "bankBrowserTile")), QStringLiteral("Ima_tiku"));
        // A press shows the pressed picture; nothing else happens for the close image before release.
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), img->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                         Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(img, &down);
        QTEST(shownKey(img), "pressed");
        leave(img);
        QTEST(shownKey(img), "normal");
        QVERIFY(form->hoverIsArmed());
        QVERIFY(form->isVisible());
        // Unlike the answer buttons, the top-bar images make no sound on move, press or leave.
        QVERIFY(sounds.isEmpty());
    }

    // The four backgrounds load at the first mode start; a failing one is reported once and
    // that mode and the ones after it show none.
    void backgroundFailureReportedOnce()
    {
        Folder folder(singles(20));
        // Only the background of the difficult mode is broken here; the mock exam's is lost as
        // well because it comes later in the loading order.
        writeSkin({QStringLiteral("PIFU_nantilianxi")});
        auto form = openForm();
        const QString failure = AppConfig::withSupport(QStringLiteral("加载皮肤出错！,或者请以管理员身份运行；"));
        QCOMPARE(MessageBox::takeCaptured(), QStringList{failure});
        QVERIFY(!form->modeBackground().isNull());
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "difficultTile"), Qt::LeftButton);
        QVERIFY(form->modeBackground().isNull());
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "mockExamTile"), Qt::LeftButton);
        QVERIFY(form->modeBackground().isNull());
        // Has to be set before the click below, since leaving a running exam raises the question
        // and takes this answer at once.
        MessageBox::setNextChoice(2); // 放弃 the exam
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "sequentialTile"), Qt::LeftButton);
        QVERIFY(!form->modeBackground().isNull());
        // The exam question is the only box since the opening, so none of the three mode changes
        // repeated the skin failure.
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("正在考试，是否交卷？")});
    }

    // A background whose header reads but whose picture is cut short fails when its mode first
    // shows: reported once, the mode goes on without it.
    void cutBackgroundReportedWhenShown()
    {
        Folder folder(singles(20));
        QFile cut(QStringLiteral("skin/PIFU_nantilianxi.png"));
        // ReadWrite keeps the existing bytes, where WriteOnly alone would empty the file before
        // the cut.
        QVERIFY(cut.open(QIODevice::ReadWrite));
        // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes hold the 33 needed to
        // read the size but not the picture data.
        QVERIFY(cut.resize(40));
        cut.close();
        auto form = openForm();
        // The opening stays silent because the header still reads; the damage shows only when the
        // picture itself is needed.
        QVERIFY(MessageBox::takeCaptured().isEmpty());
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "difficultTile"), Qt::LeftButton);
        QVERIFY(form->modeBackground().isNull());
        QCOMPARE(MessageBox::takeCaptured(),
                 QStringList{AppConfig::withSupport(QStringLiteral("加载皮肤出错！,或者请以管理员身份运行；"))});
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "sequentialTile"), Qt::LeftButton);
        QVERIFY(!form->modeBackground().isNull());
        // Going back to the broken mode shows no background again, but brings no second message.
        QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "difficultTile"), Qt::LeftButton);
        QVERIFY(form->modeBackground().isNull());
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // Without the skin's ini file the window reports missing pictures, yet a key press must still
    // answer the question and fill the memo.
    void withoutSkinTheWindowStillWorks()
    {
        Folder folder(singles(10), [](SysRecord &s) { s.setNextDelayMs(600000); });
        // Needs the Folder above to exist already, as the relative path refers to its files.
        QFile::remove(QStringLiteral("皮肤.ini"));
        auto form = openForm();
        QVERIFY(!MessageBox::takeCaptured().isEmpty()); // the pictures it lacks are reported
        // Answers by keyboard, so the check does not rest on a button that may have no picture. B
        // is answer 2, and the first question wants A.
        QTest::keyClick(form.get(), Qt::Key_B);
        QCOMPARE(form->paper().item(1).given, 2);
        QCOMPARE(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->toPlainText(),
                 QStringLiteral("你打错了！\n你的答案:B\n正确答案：A"));
        QVERIFY(form->modeBackground().isNull());
    }
};

TRAINER_TEST_MAIN(TestButtons)
#include "test_buttons.moc"
