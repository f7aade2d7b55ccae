// Practice on the main window: answers, the bank's counters, verdicts, the tally, moves and keys.
#include "gui/MessageBox.h"
#include "gui/Sound.h"
#include "core/ExamSnapshot.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/GridView.h"
#include "trainer/ImageControl.h"
#include "trainer/QuestionView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

using namespace TrainerFixture;

namespace {

// Never moves on by itself unless a test asks for it.
void slowNext(SysRecord &s)
{
    // Ten minutes is far longer than a test runs, so an armed move stays visible through
    // nextPending(). A test that wants the move fires nextTimer by hand.
    s.setNextDelayMs(600000);
}

// Looks the memo up by object name and returns plain text, so expected strings use \n between the
// verdict's lines.
QString memo(const MainWindow &f)
{
    return TrainerFixture::child<QPlainTextEdit>(f, "answerMemo")->toPlainText();
}

// Counts the key releases a widget gets sent by the program rather than by the keyboard.
struct KeyCopyCounter : QObject
{
    // The filter needs no removal: Qt drops it when either the counter or the widget is destroyed,
    // so a counter on the stack is enough.
    explicit KeyCopyCounter(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // QTest marks the key events it sends to widgets as spontaneous, like those of a real
        // keyboard. A release that is not spontaneous was therefore sent on by the program itself.
        if (e->type() == QEvent::KeyRelease && !e->spontaneous())
            ++count;
        // Returning false lets the event go on to the widget, so counting does not change what is
        // being tested.
        return false;
    }
    int count = 0;
};

} // namespace

// Each test builds its own Folder, with the bank and settings, and then a window on it. Keep that
// order: locals are destroyed in reverse, so the window goes while its folder still exists. A slot
// named with _data fills the rows for the slot of the same name, which then runs once per row.
class TestPractice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TrainerFixture::silenceSeams(); }
    // Runs before every test and every data row. Draining the captured messages here keeps one
    // test's message boxes out of the next one's checks.
    void init() { MessageBox::takeCaptured(); }

    // The first answer is judged and counted once; a changed answer only changes the verdict.
    void firstAnswerCounts_data()
    {
        // clang-format off
        QTest::addColumn<QList<int>>("answers");
        // The answers are clicked in turn, with 1 for A, 2 for B and 3 for C. Entry 1's right
        // answer is A.
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("dui");
        // The bank's counters follow the first answer only, so dui and cuo add up to 1 in every
        // row, however many answers are clicked.
        QTest::addColumn<int>("cuo");
        QTest::addColumn<int>("rightCount");
        // Whether an automatic move is still waiting after the last click.
        QTest::addColumn<bool>("moveArmed");
        QTest::newRow("right") << QList<int>{1} << "mingtudata/select.png" << "你的答案:A答对了" << 1 << 0 << 1 << true;
        QTest::newRow("wrong") << QList<int>{2} << "mingtudata/fileclose.png"
                               << "你打错了！\n你的答案:B\n正确答案：A" << 0 << 1 << 0 << false;
        // The right second answer changes the picture and the text, but cuo stays 1, the tally
        // stays at 0 right and no move is armed.
        QTest::newRow("wrong, then right") << QList<int>{2, 1} << "mingtudata/gantan.png"
            << "你的答案:A答对了\n但是我发现你第一次没答对，所以只能给你个感叹号" << 0 << 1 << 0 << false;
        // The first answer was right and armed the move. The wrong one after it neither disarms
        // the move nor takes back the counted point.
        QTest::newRow("right, then wrong") << QList<int>{1, 3} << "mingtudata/fileclose.png"
                                           << "你打错了！\n你的答案:C\n正确答案：A" << 1 << 0 << 1 << true;
        // clang-format on
    }
    void firstAnswerCounts()
    {
        // QFETCH finds a column by the variable's name and needs exactly the type given to
        // addColumn, so both must be changed together.
        QFETCH(QList<int>, answers);
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        QCOMPARE(form->currentQuestion(), 1);
        for (int a : answers)
            clickAnswer(*form, a);

        const ListEntry &e = form->paper().item(1);
        // The entry keeps the latest answer, unlike the counters below, which keep the first.
        QCOMPARE(e.given, answers.last());
        QTEST(qobject_cast<ImageControl *>(TrainerFixture::child<ImageControl>(*form, "verdictImage"))->pictureFile(),
              "picture");
        // isVisibleTo() asks whether the image would show if the window does, so the check does
        // not depend on the window's own state on the screen.
        QVERIFY(TrainerFixture::child<ImageControl>(*form, "verdictImage")->isVisibleTo(form.get()));
        QTEST(memo(*form), "label");
        QTEST(folder.counter(1, "dui"), "dui");
        QTEST(folder.counter(1, "cuo"), "cuo");
        // gong counts the question once even in the rows with two clicks.
        QCOMPARE(folder.counter(1, "gong"), 1);
        QCOMPARE(form->practice().answered(), 1);
        QTEST(form->practice().right(), "rightCount");
        // QTEST reads its column by itself, but the text below is computed from the value, so it
        // is fetched here as well.
        QFETCH(int, rightCount);
        // One question is answered, so the percentage is either 100 or 0: a rightCount of 1 gives
        // "1/1(100%)".
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->text(),
                 QStringLiteral("正确率为：%1/1(%2%)").arg(rightCount).arg(rightCount * 100));
        QTEST(form->nextPending(), "moveArmed");
        // Even with a move armed the window stays on entry 1, because the delay has not run out.
        QCOMPARE(form->currentQuestion(), 1);
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // Entries 1 to 3 answer A, B and C, so clicking A, B, A gives two right and one wrong.
    void tallyAfterThreeAnswers()
    {
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        clickAnswer(*form, 1); // right
        // The button moves on at once, so the test need not wait for the move that the right
        // answer armed.
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        clickAnswer(*form, 2); // right
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        clickAnswer(*form, 1); // wrong: entry 3's answer is C
        QVERIFY(TrainerFixture::child<QLabel>(*form, "scoreLabel")->isVisibleTo(form.get()));
        QVERIFY(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->isVisibleTo(form.get()));
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "scoreLabel")->text(), QStringLiteral("你的分数是:2"));
        // Two of three is 66.67 percent. The label cuts the fraction off and does not round up to
        // 67.
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->text(), QStringLiteral("正确率为：2/3(66%)"));
    }

    void automaticMove()
    {
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        // The same timer is fired again in the second half of the test, so the pointer is kept.
        QTimer *due = TrainerFixture::child<QTimer>(*form, "nextTimer");
        clickAnswer(*form, 1); // right: moves on once the settings' delay is over
        // The interval has to be the value slowNext() put into the settings.
        QCOMPARE(due->interval(), 600000);
        // Firing the timer by hand stands in for the ten minutes of waiting.
        QVERIFY(TrainerFixture::fire(due));
        QCOMPARE(form->currentQuestion(), 2);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("2/10"));
        QVERIFY(!form->nextPending());

        // Entry 2 answers B, so A is wrong here. A wrong first answer must leave both the flag and
        // the timer off.
        clickAnswer(*form, 1); // wrong: stays
        QVERIFY(!form->nextPending());
        QVERIFY(!TrainerFixture::child<QTimer>(*form, "nextTimer")->isActive());
        QCOMPARE(form->currentQuestion(), 2);

        // A move armed and then held by unticking "自动进入下一题" waits until it is ticked again.
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        clickAnswer(*form, 3); // entry 3 is C: right
        QVERIFY(form->nextPending());
        // A click without a position goes to the widget's centre, which may lie beside the text of
        // a wide check box and miss. Six pixels from the left edge at half height hits the box
        // itself.
        const QPoint box(6, TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->height() / 2);
        QTest::mouseClick(TrainerFixture::child<QCheckBox>(*form, "autoNextBox"), Qt::LeftButton, {}, box);
        // Makes sure the click reached the box; otherwise the held ticks below would prove
        // nothing.
        QVERIFY(!TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->isChecked());
        // Two ticks held, each with what it left queued run after it.
        for (int tick = 0; tick < 2; ++tick) {
            // With the box unticked the timer's tick must not move on but keep the move waiting.
            // Running the queued events as well catches a move that is only posted by the tick.
            QVERIFY(TrainerFixture::fire(due));
            QCoreApplication::processEvents();
        }
        QCOMPARE(form->currentQuestion(), 3);
        QVERIFY(form->nextPending());
        // The timer has to keep running while the move is held, since a later tick is what carries
        // it out once the box is ticked again.
        QVERIFY(due->isActive());
        QTest::mouseClick(TrainerFixture::child<QCheckBox>(*form, "autoNextBox"), Qt::LeftButton, {}, box);
        QVERIFY(TrainerFixture::fire(due));
        QCOMPARE(form->currentQuestion(), 4);
    }

    // Right options A and C: a right box does nothing, a wrong box judges the entry wrong.
    void multipleChoiceBoxes()
    {
        Fixture::SampleQuestion q;
        q.kind = 3;
        q.text = QStringLiteral("多选题");
        // Answers of a multiple-choice question are a sum of bits: option i, counted from 0, is
        // worth 2 << i. That makes A 2, B 4, C 8 and D 16, so A and C give 10.
        q.answer = 2 + 8;
        // The multiple-choice question is put in front, which makes it entry 1 and also number 1
        // in the bank's counters.
        Folder folder(QList<Fixture::SampleQuestion>{q} + singles(9), slowNext);
        auto form = openForm();
        QVERIFY(TrainerFixture::child<QWidget>(*form, "multiChoicePanel")
                    ->isVisibleTo(TrainerFixture::child<QWidget>(*form, "practicePage")));
        // Each call is a real click that toggles the box, so calling it twice for the same option
        // unticks it.
        const auto tick = [&](int i) {
            QTest::mouseClick(TrainerFixture::optionBox(*form, i), Qt::LeftButton, {},
                              QPoint(6, TrainerFixture::optionBox(*form, i)->height() / 2));
        };

        tick(2); // C
        tick(0); // A
        // Both right boxes are ticked, yet nothing is judged or counted: a complete set still
        // needs the confirm button.
        QCOMPARE(form->paper().item(1).given, 0);
        QVERIFY(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->isHidden());
        QCOMPARE(folder.counter(1, "gong"), 0);

        // The wrong box is judged without confirming, and the answer recorded is the whole set of
        // ticked boxes, 2 + 4 + 8 = 14.
        tick(1); // B is wrong
        QCOMPARE(form->paper().item(1).given, 2 + 4 + 8);
        QCOMPARE(memo(*form), QStringLiteral("你打错了！\n你的答案:ABC\n正确答案：AC"));
        QCOMPARE(folder.counter(1, "cuo"), 1);
        QVERIFY(TrainerFixture::optionBox(*form, 0)->isChecked() && TrainerFixture::optionBox(*form, 1)->isChecked()
                && TrainerFixture::optionBox(*form, 2)->isChecked());

        // Unticking does not judge again, so the entry keeps 14 although only A and C are ticked
        // now.
        tick(1); // untick B: nothing
        QCOMPARE(form->paper().item(1).given, 2 + 4 + 8);
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "confirmMultiButton"), Qt::LeftButton);
        // Confirming reads the boxes afresh: 2 + 8 = 10, the right set.
        QCOMPARE(form->paper().item(1).given, 10);
        QCOMPARE(memo(*form), QStringLiteral("你的答案:AC答对了\n但是我发现你第一次没答对，所以只能给你个感叹号"));
        // The first verdict stands in the bank: the corrected answer adds nothing to cuo, dui or
        // gong.
        QCOMPARE(folder.counter(1, "cuo"), 1);
        QCOMPARE(folder.counter(1, "dui"), 0);
        QCOMPARE(folder.counter(1, "gong"), 1);
        // Confirming the right set arms the move even though the first verdict was wrong. A
        // single-choice entry corrected by a second click arms none, as firstAnswerCounts shows.
        QVERIFY(form->nextPending());
        // The wrong box was the question's verdict in the tally too.
        QCOMPARE(form->practice().answered(), 1);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->text(), QStringLiteral("正确率为：0/1(0%)"));
    }

    // On a multiple-choice question the letters tick and untick its boxes and Enter confirms,
    // in practice and in the mock exam; a letter never answers at once. Only the question's own
    // boxes show (A to D here), and the key hint says what the keys do.
    void lettersTickTheBoxes_data()
    {
        // clang-format off
        QTest::addColumn<bool>("exam");
        QTest::addColumn<QString>("keys");  // pressed in turn; "⏎" is Enter
        // Both columns hold sums of the option bits, so 2 + 8 is A and C.
        QTest::addColumn<int>("ticked");    // the boxes ticked at the end
        QTest::addColumn<int>("given");     // the question's answer at the end
        QTest::addColumn<QString>("counters"); // dui/cuo/gong
        QTest::newRow("practice: A C, Enter") << false << "AC⏎" << 2 + 8 << 2 + 8 << "1/0/1";
        // The second A takes the first one back, which leaves C alone. Its 8 is not the full
        // answer 10, so Enter judges it wrong.
        QTest::newRow("practice: A ticked, A again unticks, C, Enter") << false << "AAC⏎" << 8 << 8 << "0/1/1";
        // In practice a wrong letter is judged like a click on a wrong box: no Enter is needed.
        QTest::newRow("practice: B is wrong at once") << false << "B" << 4 << 4 << "0/1/1";
        // E has no box here, and Enter with nothing ticked is no answer, so the counters stay at
        // zero.
        QTest::newRow("practice: no box E on four options") << false << "E⏎" << 0 << 0 << "0/0/0";
        QTest::newRow("practice: letters alone answer nothing") << false << "AC" << 2 + 8 << 0 << "0/0/0";
        QTest::newRow("mock exam: A C, Enter") << true << "AC⏎" << 2 + 8 << 2 + 8 << "1/0/1";
        // The set is 4 + 16 = 20 against the right 10. It counts as one wrong answer, not as one
        // for each box.
        QTest::newRow("mock exam: B D, Enter") << true << "BD⏎" << 4 + 16 << 4 + 16 << "0/1/1";
        QTest::newRow("mock exam: letters alone answer nothing") << true << "A" << 2 << 0 << "0/0/0";
        // clang-format on
    }
    void lettersTickTheBoxes()
    {
        QFETCH(bool, exam);
        QFETCH(QString, keys);
        QFETCH(int, ticked);
        QFETCH(int, given);
        QFETCH(QString, counters);
        Fixture::SampleQuestion q;
        q.kind = 3;
        // The four lettered lines are the question's options; the box check below expects exactly
        // the first four of the eight boxes to show.
        q.text = QStringLiteral("多选题<br>A、甲<br>B、乙<br>C、丙<br>D、丁");
        q.answer = 2 + 8;
        // Five copies of one question, with a paper size of five to match, so the expected values
        // hold whichever of them the mock exam shows first.
        Folder folder(QList<Fixture::SampleQuestion>(5, q), [](SysRecord &s) {
            slowNext(s);
            s.setPaperSize(5);
        });
        auto form = openForm();
        if (exam)
            form->startMockExam();
        // The bank's counters are kept by question id, which need not be the position in the list,
        // so the id is read from the entry shown.
        const int shown = form->paper().item(form->currentQuestion()).id;
        QWidget *page = TrainerFixture::child<QWidget>(*form, "practicePage");
        for (int i = 0; i < 8; ++i)
            QCOMPARE(TrainerFixture::optionBox(*form, i)->isVisibleTo(page), i < 4);
        QVERIFY(TrainerFixture::child<QLabel>(*form, "keyHintLabel")
                    ->text()
                    .startsWith(QStringLiteral("键盘：A–D 勾选　Enter 完成　↑↓ 换题")));
        // Letters are turned into Qt keys by their distance from A: C is 2 further, which gives
        // Qt::Key_C. The Enter sign is handled first because it is no letter.
        for (const QChar key : keys)
            QTest::keyClick(page, key == u'⏎' ? Qt::Key_Return : Qt::Key(Qt::Key_A + (key.unicode() - u'A')));
        // Rebuilds the sum from the boxes: box 0 adds 2 << 0 = 2 and box 2 adds 2 << 2 = 8, so A
        // and C give 10, in the same form as the stored answer.
        int boxes = 0;
        for (int i = 0; i < 8; ++i)
            boxes |= TrainerFixture::optionBox(*form, i)->isChecked() ? 2 << i : 0;
        QCOMPARE(boxes, ticked);
        QCOMPARE(form->paper().item(form->currentQuestion()).given, given);
        QCOMPARE(QStringLiteral("%1/%2/%3")
                     .arg(folder.counter(shown, "dui"))
                     .arg(folder.counter(shown, "cuo"))
                     .arg(folder.counter(shown, "gong")),
                 counters);
        // In a mock exam the answer must also be in the stored snapshot. Its answers count from 0
        // while questions count from 1, hence the minus one.
        if (exam)
            QCOMPARE(ExamSnapshotStore().load(QStringLiteral("mock"))->answers[size_t(form->currentQuestion() - 1)],
                     given);
    }

    void finishWithoutBoxesLeavesUnanswered()
    {
        Fixture::SampleQuestion q;
        q.kind = 3;
        q.text = QStringLiteral("多选题");
        q.answer = 4 + 16;
        Folder folder(QList<Fixture::SampleQuestion>{q} + singles(3), slowNext);
        auto form = openForm();
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "confirmMultiButton"), Qt::LeftButton);
        // Confirming an empty set must not be judged as a wrong answer: the entry stays at 0,
        // which means unanswered, and no verdict appears.
        QCOMPARE(form->paper().item(1).given, 0);
        QVERIFY(TrainerFixture::child<QPlainTextEdit>(*form, "answerMemo")->isHidden());
    }

    // At the end of a practice list the wrong and unanswered entries come round again.
    void endOfListRounds()
    {
        // The bank and the list both have five questions, so the list covers the whole bank.
        Folder folder(singles(5), [](SysRecord &s) {
            slowNext(s);
            s.setInitialCount(5);
        });
        auto form = openForm();
        // Kept to check that the retry round leaves the window title as it was.
        const QString title = form->windowTitle();
        const int given[5] = {2, 2, 1, 0, 1}; // entries answer A B C D A: wrong, right, wrong, none, right
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(form->currentQuestion(), i + 1);
            // A 0 in the table leaves the entry unanswered; entry 4 is the one passed over.
            if (given[i])
                clickAnswer(*form, given[i]);
            // The last entry is left out because moving on from it starts the retry round, which
            // is checked separately below.
            if (i < 4)
                QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        }
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("再次挑战刚刚的错题")});
        // Entries 1 and 3 were wrong and 4 was left out. They come back in their old order, now at
        // positions 1 to 3 but with their bank ids unchanged.
        QCOMPARE(form->paper().count(), 3);
        QCOMPARE(form->paper().item(1).id, 1);
        QCOMPARE(form->paper().item(2).id, 3);
        QCOMPARE(form->paper().item(3).id, 4);
        // Old answers are cleared, so a retried entry can be answered afresh.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(form->paper().item(i).given, 0);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("1/3"));
        QCOMPARE(form->windowTitle(), title);
        QCOMPARE(form->mode(), MainWindow::Mode::Initial);
        QCOMPARE(form->practice().answered(), 4); // the tally goes on

        for (int i = 1; i <= 3; ++i) {
            // Position and answer no longer follow the A B C D pattern after the retry list is
            // built, so the right answer is read from the entry.
            clickAnswer(*form, form->paper().item(i).rightAnswer);
            QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        }
        // The third move ends a round with nothing wrong or unanswered. Only this message is here,
        // since the earlier one was taken out by the check above.
        QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("错题被干掉完了，系统将从新挑选题")});
        QCOMPARE(form->paper().count(), 5);
        QCOMPARE(form->currentQuestion(), 1);
        // Unlike the retry round, a newly picked list starts the tally again from zero.
        QCOMPARE(form->practice().answered(), 0);
        for (int i = 1; i <= 5; ++i)
            QCOMPARE(form->paper().item(i).given, 0);
    }

    void previousGoesRound()
    {
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("1/10"));
        // Going back from entry 1 lands on the last of the ten, without a message or a retry round
        // being expected here.
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "previousButton"), Qt::LeftButton);
        QCOMPARE(form->currentQuestion(), 10);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("10/10"));
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "previousButton"), Qt::LeftButton);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("9/10"));
    }

    // Keys act on release, whichever control has the focus, and once per key.
    void keysWhateverHasFocus_data()
    {
        // clang-format off
        QTest::addColumn<QString>("target"); // control the key goes to
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The key code set for moving back. Only one row changes it, to make it clash with an
        // answer key.
        QTest::addColumn<int>("jianShang");
        QTest::addColumn<int>("answer"); // entry 1's answer afterwards
        QTest::addColumn<int>("current");
        // The columns are plain int, so the modifiers are stored as numbers and turned back into
        // Qt types when the key is sent.
        const int none = int(Qt::NoModifier), pad = int(Qt::KeypadModifier);
        QTest::newRow("A on a button") << "previousButton" << int(Qt::Key_A) << none << 105 << 1 << 1;
        QTest::newRow("keypad 3 on a check box") << "showAnswerBox" << int(Qt::Key_3) << pad << 105 << 3 << 1;
        QTest::newRow("C typed into a text box") << "edit" << int(Qt::Key_C) << none << 105 << 3 << 1;
        // From entry 1 a single move gives 2. Handling the key both on the button and on the
        // window would give 3.
        QTest::newRow("down arrow on a button moves once") << "previousButton" << int(Qt::Key_Down) << none << 105 << 0 << 2;
        QTest::newRow("keypad 9 goes round to the last") << "answerMemo" << int(Qt::Key_9) << pad << 105 << 0 << 10;
        // When a key is both an answer and the move back, the answer wins: entry 1 gets A and the
        // list stays at 1.
        QTest::newRow("jian_shang = A: A answers, never moves back") << "previousButton" << int(Qt::Key_A) << none << 65 << 1 << 1;
        // A key sent to a window of its own must leave the form untouched: no answer, still entry
        // 1.
        QTest::newRow("another window") << "window" << int(Qt::Key_A) << none << 105 << 0 << 1;
        // clang-format on
    }
    void keysWhateverHasFocus()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, jianShang);
        Folder folder(singles(10), [jianShang](SysRecord &s) {
            slowNext(s);
            s.setKeyCode(SysRecord::Key::Previous, jianShang);
        });
        auto form = openForm();
        // The page is the parent, so the text box is part of the form and is deleted with it.
        auto *edit = new QLineEdit(TrainerFixture::child<QWidget>(*form, "practicePage"));
        edit->setGeometry(600, 330, 90, 22);
        edit->show();
        // It has no parent, so it is a separate top-level window and not part of the form.
        QWidget other;
        QWidget *to = target == QLatin1String("edit")     ? edit
                      : target == QLatin1String("window") ? &other
                                                          : form->findChild<QWidget *>(target);
        QVERIFY(to);
        QTest::keyClick(to, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTEST(form->paper().item(1).given, "answer");
        QTEST(form->currentQuestion(), "current");
        // The key answers the question and is also typed. Without Shift, QTest sends a lower-case
        // letter.
        if (to == edit)
            QCOMPARE(edit->text(), QStringLiteral("c")); // the text box still gets its key
    }

    // A key pressed on the question page acts once, although the web view hands the keys its
    // page leaves alone to its parent again as a new event.
    void keyOnTheQuestionPageActsOnce_data()
    {
        // clang-format off
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("answered");
        // Acting on the copy as well would give 3 here, and 9 instead of 10 for the up arrow.
        QTest::newRow("down arrow") << int(Qt::Key_Down) << 2 << 0;
        QTest::newRow("up arrow") << int(Qt::Key_Up) << 10 << 0;
        // B is wrong for entry 1, so no move is armed and the list stays there with one answer in
        // the tally.
        QTest::newRow("answer key") << int(Qt::Key_B) << 1 << 1;
        // clang-format on
    }
    void keyOnTheQuestionPageActsOnce()
    {
        QFETCH(int, key);
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        // The view passes its focus to this inner widget, so this is where clicks and keys have to
        // be sent.
        QWidget *page = TrainerFixture::child<QuestionView>(*form, "questionView")->focusProxy();
        QVERIFY(page);
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(100, 40));
        // The focus may arrive only after some events have run, so the check retries before the
        // key is sent.
        QTRY_VERIFY(page->hasFocus());
        // The copy goes to the view's parent, so the counter is installed there, before the key is
        // sent.
        KeyCopyCounter copies(TrainerFixture::child<QuestionView>(*form, "questionView")->parentWidget());
        QTest::keyClick(page, Qt::Key(key));
        // The wait is essential: checking earlier could pass simply because the copy had not come
        // yet.
        QTRY_VERIFY(copies.count > 0); // the copy has arrived, and was not taken as a second key
        QTEST(form->currentQuestion(), "current");
        QTEST(form->practice().answered(), "answered");
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // Hovering the grid gives it no focus; the arrows move the question and the grid keeps
    // the current cell in view.
    void arrowsMoveTheQuestionNotTheGrid_data()
    {
        // clang-format off
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("downs");
        // Twelve steps on ten entries pass the end once: 12 % 10 + 1 = 3.
        QTest::newRow("10 questions, round the list") << 10 << 12;
        QTest::newRow("60 questions, to entry 41") << 60 << 40;
        // clang-format on
    }
    void arrowsMoveTheQuestionNotTheGrid()
    {
        QFETCH(int, questions);
        QFETCH(int, downs);
        Folder folder(singles(questions), slowNext);
        auto form = openForm();
        form->startSequentialPractice();
        QTest::mouseMove(TrainerFixture::child<GridView>(*form, "grid"), GridPainter::cellRect(2).center());
        QTest::mouseMove(TrainerFixture::child<GridView>(*form, "grid"), GridPainter::cellRect(3).center());
        // Hovering is seen through events, so the check retries until cell 3 is marked.
        QTRY_COMPARE(form->hoveredCell(), 3);
        QVERIFY(!TrainerFixture::child<QScrollArea>(*form, "gridScroll")->hasFocus());
        // Keys go where a user's keys would go; if nothing has the focus, the window itself
        // receives them.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(focus, Qt::Key_Down);
        // The list starts at 1, so n steps lead to n % count + 1: 40 steps on 60 entries give 41.
        const int expected = downs % questions + 1;
        QCOMPARE(form->currentQuestion(), expected);
        const QRect cell = GridPainter::cellRect(expected);
        // The scroll value is the grid's first visible pixel row. The cell is in view when it lies
        // wholly between that and the viewport's height further down.
        const int top = TrainerFixture::child<QScrollArea>(*form, "gridScroll")->verticalScrollBar()->value();
        QVERIFY2(
            cell.top() >= top
                && cell.bottom() < top + TrainerFixture::child<QScrollArea>(*form, "gridScroll")->viewport()->height(),
            qPrintable(QStringLiteral("cell %1 at %2, grid scrolled to %3").arg(expected).arg(cell.top()).arg(top)));
        if (questions <= GridPainter::PerRow)
            QCOMPARE(top, 0); // one row: nothing to scroll
    }

    // A manual move, a new list or another panel drops a pending automatic move.
    void pendingMoveIsCancelled_data()
    {
        // clang-format off
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("current");
        // The moves start from entry 2, so down gives 3 and up gives 1. A pending move that also
        // ran would change these figures.
        QTest::newRow("down arrow") << "down" << 3;
        QTest::newRow("up arrow") << "up" << 1;
        QTest::newRow("下一题") << "next" << 3;
        QTest::newRow("grid click") << "grid" << 5;
        QTest::newRow("another mode") << "mode" << 1;
        // Opening the error collection does not move the list behind it, which stays at entry 2.
        QTest::newRow("error collection") << "errors" << 2;
        // clang-format on
    }
    void pendingMoveIsCancelled()
    {
        QFETCH(QString, action);
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        // Starting at entry 2 lets the up arrow go back to 1 without going round the list.
        QTest::keyClick(form.get(), Qt::Key_Down);
        clickAnswer(*form, 2); // entry 2 is B: right, a move is armed
        QVERIFY(form->nextPending());
        if (action == QLatin1String("down")) {
            QTest::keyClick(form.get(), Qt::Key_Down);
        } else if (action == QLatin1String("up")) {
            QTest::keyClick(form.get(), Qt::Key_Up);
        } else if (action == QLatin1String("next")) {
            QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "nextButton"), Qt::LeftButton);
        } else if (action == QLatin1String("grid")) {
            const QPoint cell5 = GridPainter::cellRect(5).center();
            QTest::mouseMove(TrainerFixture::child<GridView>(*form, "grid"), cell5);
            // A grid click shows the cell last hovered, not the one under the click, so cell 5
            // must be marked first.
            QTRY_COMPARE(form->hoveredCell(), 5);
            QTest::mouseClick(TrainerFixture::child<GridView>(*form, "grid"), Qt::LeftButton, {}, cell5);
        } else if (action == QLatin1String("mode")) {
            QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "sequentialTile"), Qt::LeftButton);
        } else {
            QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "errorCollectionTile"), Qt::LeftButton);
        }
        QVERIFY(!form->nextPending());
        // Both the flag and the timer are checked, since a timer left running could still fire
        // after the flag was cleared.
        QVERIFY(!TrainerFixture::child<QTimer>(*form, "nextTimer")->isActive());
        QTEST(form->currentQuestion(), "current");
    }

    // "完成" arms the automatic move only when 自动进入下一题 is ticked.
    void finishArmsAMoveOnlyWhenTicked_data()
    {
        // clang-format off
        QTest::addColumn<bool>("autoNext");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
        // clang-format on
    }
    void finishArmsAMoveOnlyWhenTicked()
    {
        QFETCH(bool, autoNext);
        Fixture::SampleQuestion q;
        q.kind = 3;
        q.text = QStringLiteral("多选题");
        q.answer = 2 + 8;
        Folder folder(QList<Fixture::SampleQuestion>{q} + singles(3), slowNext);
        auto form = openForm();
        TrainerFixture::child<QCheckBox>(*form, "autoNextBox")->setChecked(autoNext);
        TrainerFixture::optionBox(*form, 0)->setChecked(true);
        TrainerFixture::optionBox(*form, 2)->setChecked(true);
        QTest::mouseClick(TrainerFixture::child<QPushButton>(*form, "confirmMultiButton"), Qt::LeftButton);
        // The answer is judged in both rows; the check box decides only about the move.
        QCOMPARE(form->paper().item(1).given, 10);
        QCOMPARE(form->nextPending(), autoNext);
        // Unticked beforehand, the timer must not even start. That differs from automaticMove,
        // where unticking after the move was armed leaves it running.
        QCOMPARE(TrainerFixture::child<QTimer>(*form, "nextTimer")->isActive(), autoNext);
    }

    // While the bank browser or the error collection shows, the arrows leave the hidden list.
    void arrowsBelongToTheShownPanel_data()
    {
        // clang-format off
        QTest::addColumn<QString>("panel");
        QTest::newRow("bank browser") << "bankBrowser";
        QTest::newRow("error collection") << "errorCollection";
        // clang-format on
    }
    void arrowsBelongToTheShownPanel()
    {
        QFETCH(QString, panel);
        Folder folder(singles(3), slowNext);
        auto form = openForm();
        // Two steps reach the last of three entries, where one more step by the hidden list would
        // bring up a message.
        QTest::keyClick(form.get(), Qt::Key_Down);
        QTest::keyClick(form.get(), Qt::Key_Down);
        QCOMPARE(form->currentQuestion(), 3);
        if (panel == QLatin1String("bankBrowser"))
            QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "bankBrowserTile"), Qt::LeftButton);
        else
            QTest::mouseClick(TrainerFixture::child<ImageControl>(*form, "errorCollectionTile"), Qt::LeftButton);
        QWidget *shown = form->findChild<QWidget *>(panel);
        QVERIFY(shown && shown->isVisible());
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(shown, Qt::Key_Down);
            QTest::keyClick(shown, Qt::Key_Up);
        }
        // Each pair above could cancel itself out, so a single extra key down is sent last to
        // leave a trace if the list reacts.
        QTest::keyClick(shown, Qt::Key_Down);
        QCOMPARE(form->currentQuestion(), 3); // at the list's end a move would have asked to retry
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // A new list starts with an empty tally: no figure of the last list shows.
    void newListResetsTheTally_data()
    {
        // clang-format off
        QTest::addColumn<QString>("tile");
        // The column holds object names of different kinds of widget, which is why they are looked
        // up below as plain QWidget.
        QTest::newRow("顺序练习") << "sequentialTile";
        QTest::newRow("初步练习") << "initialTile";
        QTest::newRow("重新出题") << "restartButton";
        // clang-format on
    }
    void newListResetsTheTally()
    {
        QFETCH(QString, tile);
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        clickAnswer(*form, 1);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "scoreLabel")->text(), QStringLiteral("你的分数是:1"));
        QTest::mouseClick(form->findChild<QWidget *>(tile), Qt::LeftButton);
        QCOMPARE(form->practice().answered(), 0);
        QCOMPARE(form->practice().right(), 0);
        // The labels are hidden rather than set to zero, and show again with the first answer.
        QVERIFY(TrainerFixture::child<QLabel>(*form, "scoreLabel")->isHidden());
        QVERIFY(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->isHidden());
        // The new list may begin with another question, so the wrong answer is chosen from the
        // entry: B if A is right, otherwise A.
        clickAnswer(*form, form->paper().item(1).rightAnswer == 1 ? 2 : 1); // wrong
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "scoreLabel")->text(), QStringLiteral("你的分数是:0"));
        // One answer only: had the earlier right one been carried over, this would read 1/2.
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "accuracyLabel")->text(), QStringLiteral("正确率为：0/1(0%)"));
    }

    // A click on the background moves nothing; the window follows only a drag of a few pixels.
    void shortClickDoesNotDrag()
    {
        Folder folder(singles(3), slowNext);
        auto form = openForm();
        QWidget *page = TrainerFixture::child<QWidget>(*form, "practicePage");
        const QPoint local(600, 470);
        const QPoint start = form->pos();
        // Taken before anything moves. Global positions are counted from this fixed point, so an
        // offset is the pointer's true travel on the screen even after the window has moved.
        const QPoint origin = page->mapToGlobal(local); // where the pointer is, on the screen
        const auto send = [&](QEvent::Type type, const QPoint &offset, Qt::MouseButtons buttons) {
            const QPoint at = local + offset;
            QMouseEvent e(type, QPointF(at), QPointF(origin + offset), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(page, &e);
        };
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, {}, Qt::NoButton);
        // No button is held any more, so a press that was already released must not turn this move
        // into a drag.
        send(QEvent::MouseMove, QPoint(40, 30), Qt::NoButton);
        QCOMPARE(form->pos(), start);

        // The limit comes from the platform's setting, so the offsets are derived from it instead
        // of being fixed numbers.
        const int few = QApplication::startDragDistance();
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(few / 2, 0), Qt::LeftButton);
        QCOMPARE(form->pos(), start); // a tremble of the hand
        send(QEvent::MouseMove, QPoint(few + 30, 20), Qt::LeftButton);
        // Once the limit is passed the window follows the pointer's whole travel from the press,
        // including the first few pixels.
        QCOMPARE(form->pos(), start + QPoint(few + 30, 20));
        send(QEvent::MouseButtonRelease, QPoint(few + 30, 20), Qt::NoButton);
        // The page moved with the window: the next move is relative to the new place.
        send(QEvent::MouseMove, QPoint(few + 80, 60), Qt::NoButton);
        QCOMPARE(form->pos(), start + QPoint(few + 30, 20));
    }

    // The grid shows every column whole: the last is as wide as the others.
    void gridShowsEveryColumnWhole()
    {
        Folder folder(singles(3), slowNext);
        auto form = openForm();
        QCOMPARE(GridPainter::Width, GridPainter::PerRow * GridPainter::CellWidth);
        // The viewport is what remains beside the scroll bar, so this checks the room the columns
        // really get. The actual width is printed on failure.
        QVERIFY2(
            TrainerFixture::child<QScrollArea>(*form, "gridScroll")->viewport()->width() >= GridPainter::Width,
            qPrintable(QString::number(TrainerFixture::child<QScrollArea>(*form, "gridScroll")->viewport()->width())));
        // The grid must also end before the logo, so widening it for the columns cannot make the
        // two overlap.
        QVERIFY(TrainerFixture::child<QScrollArea>(*form, "gridScroll")->geometry().right()
                < TrainerFixture::child<ImageControl>(*form, "bankLogo")->geometry().left());
    }

    // Before the first question is there, no answer panel shows.
    void noAnswerPanelBeforeTheQuestion()
    {
        Folder folder(singles(3), slowNext);
        // Created directly and never shown, so the panels are checked as the constructor leaves
        // them.
        MainWindow form;
        QVERIFY(TrainerFixture::child<QWidget>(form, "choicePanel")->isHidden());
        QVERIFY(TrainerFixture::child<QWidget>(form, "trueFalsePanel")->isHidden());
        QVERIFY(TrainerFixture::child<QWidget>(form, "multiChoicePanel")->isHidden());
    }

    // Without a bank the window opens with an empty list, and nothing breaks.
    void noBank()
    {
        Folder folder(singles(3), [](SysRecord &s) { s.setBankPath(QString()); });
        auto form = openForm();
        QVERIFY(form->isVisible());
        QVERIFY(!form->questionBank().connected);
        QCOMPARE(form->paper().count(), 0);
        // The first page must be in before anything is clicked, because loading() serves further
        // down as the sign that a mode was started.
        QVERIFY(waitUntil([&] {
            return !TrainerFixture::child<QuestionView>(*form, "questionView")->loading();
        }));                                    // the first page is in
        TrainerFixture::cancelSettingsDialog(); // the settings image still opens the dialog
        // The casts give the braced list one common type, which the loop needs to deduce it from
        // different widget classes.
        for (QWidget *w : {static_cast<QWidget *>(TrainerFixture::child<ImageControl>(*form, "initialTile")),
                           static_cast<QWidget *>(TrainerFixture::child<ImageControl>(*form, "sequentialTile")),
                           static_cast<QWidget *>(TrainerFixture::child<ImageControl>(*form, "mockExamTile")),
                           static_cast<QWidget *>(TrainerFixture::child<QPushButton>(*form, "nextButton")),
                           static_cast<QWidget *>(TrainerFixture::child<QPushButton>(*form, "previousButton")),
                           static_cast<QWidget *>(TrainerFixture::child<ImageControl>(*form, "answerA")),
                           static_cast<QWidget *>(TrainerFixture::child<ImageControl>(*form, "settingsTile")),
                           static_cast<QWidget *>(TrainerFixture::child<ImageControl>(*form, "bankLogo"))})
            QTest::mouseClick(w, Qt::LeftButton);
        QTest::keyClick(form.get(), Qt::Key_A);
        QTest::keyClick(form.get(), Qt::Key_Down);
        // Called directly, since without a question the confirm button has no panel to be clicked
        // on.
        form->confirmMultiChoice();
        QTest::mouseClick(TrainerFixture::child<GridView>(*form, "grid"), Qt::LeftButton);
        form->restartMode();
        QVERIFY(!TrainerFixture::child<QuestionView>(*form, "questionView")
                     ->loading()); // a mode start would have reloaded the page
        QCOMPARE(form->paper().count(), 0);
        QVERIFY(!TrainerFixture::child<QTimer>(*form, "firstModeTimer")->isActive());
        // With no list the label is empty and does not show a count such as 0/0.
        QVERIFY(TrainerFixture::child<QLabel>(*form, "positionLabel")->text().isEmpty());
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // Hovering marks a cell; a click anywhere on the grid shows the cell last hovered.
    void gridHoverAndClick()
    {
        Folder folder(singles(10), slowNext);
        auto form = openForm();
        const QPoint cell7 = GridPainter::cellRect(7).center();
        QTest::mouseMove(TrainerFixture::child<GridView>(*form, "grid"), cell7);
        QTRY_COMPARE(form->hoveredCell(), 7);
        QVERIFY(TrainerFixture::child<QTimer>(*form, "hoverTimer")->isActive());
        // Only ten questions are listed, so cell 15 has none. The mark stays on 7, and the click
        // goes there although the pointer is elsewhere.
        const QPoint pastTheEnd = GridPainter::cellRect(15).center();
        QTest::mouseMove(TrainerFixture::child<GridView>(*form, "grid"), pastTheEnd);
        QTest::mouseClick(TrainerFixture::child<GridView>(*form, "grid"), Qt::LeftButton, {}, pastTheEnd);
        QCOMPARE(form->hoveredCell(), 7);
        QCOMPARE(form->currentQuestion(), 7);
        QCOMPARE(TrainerFixture::child<QLabel>(*form, "positionLabel")->text(), QStringLiteral("7/10"));

        // The wheel scrolls the grid one row per turn.
        const auto turn = [&](int delta) {
            // The pixel delta is left empty and the angle delta set, as a plain mouse wheel does;
            // 120 is one notch, negative towards the user.
            QWheelEvent wheel(QPointF(50, 50),
                              TrainerFixture::child<GridView>(*form, "grid")->mapToGlobal(QPointF(50, 50)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(TrainerFixture::child<GridView>(*form, "grid"), &wheel);
        };
        turn(-120);
        turn(-120);
        // Two notches down at 30 pixels a row give 60, and one notch back leaves 30.
        QCOMPARE(TrainerFixture::child<QScrollArea>(*form, "gridScroll")->verticalScrollBar()->value(), 60);
        turn(120);
        QCOMPARE(TrainerFixture::child<QScrollArea>(*form, "gridScroll")->verticalScrollBar()->value(), 30);

        // Started again so that the timer is surely running before it is fired.
        TrainerFixture::child<QTimer>(*form, "hoverTimer")->start();
        QVERIFY(TrainerFixture::fire(TrainerFixture::child<QTimer>(*form, "hoverTimer")));
        QVERIFY(!TrainerFixture::child<QTimer>(*form, "hoverTimer")->isActive());
        // The timer stops itself, but the mark stays on the last hovered cell.
        QCOMPARE(form->hoveredCell(), 7);
    }

    void answerScrollsTheGrid()
    {
        Folder folder(singles(60), slowNext);
        auto form = openForm();
        form->startSequentialPractice();
        form->showQuestion(41);
        // The answers repeat as A B C D, so entry 41 answers A again, as 40 is a multiple of four,
        // and this click is right.
        clickAnswer(*form, 1);
        // The expected scroll value is 60 - 35 = 25.
        QCOMPARE(TrainerFixture::child<QScrollArea>(*form, "gridScroll")->verticalScrollBar()->value(), 2 * 30 - 35);
        const QRect r = GridPainter::cellRect(41);
        // The pixel is taken two in from the cell's lower right corner, away from its middle, and
        // must have the fill of a right answer.
        QCOMPARE(
            QColor(
                TrainerFixture::child<GridView>(*form, "grid")->painter().image().pixel(r.right() - 2, r.bottom() - 2)),
            GridPainter::GreenFill);
    }
};

// The class has Q_OBJECT inside a .cpp file, so moc's output is included below, after the class
// definition it relies on.
TRAINER_TEST_MAIN(TestPractice)
#include "test_practice.moc"
