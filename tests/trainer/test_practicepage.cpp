// The practice page on its own, over a small bank: what it shows of an entry, and the
// learner's clicks on its controls told as its signals.
#include "core/Answer.h"
#include "core/QuestionBank.h"
#include "gui/MessageBox.h"
#include "session/Paper.h"
#include "tests/trainer/TrainerFixture.h"
#include "trainer/ImageControl.h"
#include "trainer/PracticePage.h"
#include "trainer/WindowSkin.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using namespace TrainerFixture;

namespace {

// The fixed ID 7 is what the ID label is later checked against. A given of 0, the default, stands
// for a question not answered yet.
ListEntry entryOf(int kind, int right, int given = 0)
{
    ListEntry e;
    e.id = 7;
    e.kind = kind;
    e.rightAnswer = right;
    e.given = given;
    e.text = QStringLiteral("第七题");
    return e;
}

} // namespace

// One bank, one skin and one page serve all the tests and their rows. Each test therefore calls
// showEntry() before it checks or clicks, so that it doesn't depend on the entry the row before it
// left on the page.
class TestPracticePage : public QObject
{
    Q_OBJECT
    std::unique_ptr<Folder> folder_;
    // The page holds a plain pointer to this bank, and to the skin below it. Members are destroyed
    // in reverse order, so page_ has to stay declared after both.
    QuestionBank bank_;
    std::unique_ptr<WindowSkin> skin_;
    std::unique_ptr<PracticePage> page_;

    // Finds a control by its object name and casts it to T. A wrong name and a wrong type both
    // come back as null, and the warning puts the name in the log before the caller uses the
    // result.
    template<typename T = QWidget>
    T *control(const QString &name) const
    {
        auto *w = page_->findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

private slots:
    void initTestCase()
    {
        silenceSeams();
        folder_ = std::make_unique<Folder>(singles(3));
        QVERIFY(bank_.open(Folder::bank()).opened);
        skin_ = std::make_unique<WindowSkin>();
        page_ = std::make_unique<PracticePage>(&bank_, skin_.get());
        // The spy has to exist before show(), because the load may finish while the test is still
        // waiting for the window to be exposed.
        QSignalSpy loaded(page_.get(), &PracticePage::pageLoaded);
        page_->resize(958, 513);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
        // wait() sees only a signal that comes after it starts. The count covers a load that had
        // already ended during the wait above.
        QVERIFY(loaded.wait(30000) || loaded.count() > 0);
    }
    void cleanupTestCase()
    {
        // The page goes before the bank is closed, since it was built on a pointer to that bank.
        page_.reset();
        bank_.close();
    }

    // Each kind of question gets its own answer controls, and the position and ID show.
    void answerControlsForTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("panel");
        // clang-format off
        QTest::newRow("single choice") << int(Answer::SingleChoice) << int(Answer::C) << "choicePanel";
        // The right answer counts here as well as the kind: a single choice question whose answer
        // is √ gets the √ and × buttons instead of A to D.
        QTest::newRow("single choice answered √") << int(Answer::SingleChoice) << int(Answer::True) << "trueFalsePanel";
        QTest::newRow("true or false") << int(Answer::TrueFalse) << int(Answer::False) << "trueFalsePanel";
        QTest::newRow("multiple choice") << int(Answer::MultipleChoice) << (Answer::optionBit(0) | Answer::optionBit(2)) << "multiChoicePanel";
        // clang-format on
    }
    void answerControlsForTheKind()
    {
        QFETCH(int, kind);
        QFETCH(int, right);
        QFETCH(QString, panel);
        page_->showEntry(entryOf(kind, right), 2, 5, true);
        // Exactly one of the three panels may show. isVisible() is true only when the parents are
        // visible too, which holds because initTestCase() showed the page.
        for (const QString name : {"choicePanel", "trueFalsePanel", "multiChoicePanel"})
            QCOMPARE(control(name)->isVisible(), name == panel);
        QCOMPARE(page_->trueFalseShown(), panel == QLatin1String("trueFalsePanel"));
        QCOMPARE(control<QLabel>("positionLabel")->text(), QStringLiteral("2/5"));
        QCOMPARE(control<QLabel>("questionIdLabel")->text(), QStringLiteral("本题ID：7"));
    }

    // A click on an answer button tells its answer.
    void answerButtonsTellTheirAnswer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        // clang-format off
        QTest::newRow("A") << "answerA" << int(Answer::SingleChoice) << int(Answer::A);
        QTest::newRow("B") << "answerB" << int(Answer::SingleChoice) << int(Answer::B);
        QTest::newRow("C") << "answerC" << int(Answer::SingleChoice) << int(Answer::C);
        QTest::newRow("D") << "answerD" << int(Answer::SingleChoice) << int(Answer::D);
        QTest::newRow("×") << "answerFalse" << int(Answer::TrueFalse) << int(Answer::False);
        QTest::newRow("√") << "answerTrue" << int(Answer::TrueFalse) << int(Answer::True);
        // clang-format on
    }
    void answerButtonsTellTheirAnswer()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        QFETCH(int, value);
        // The value expected from the button also serves as the entry's right answer. With the
        // kind, it brings up the panel that holds the button: the √ row shows trueFalsePanel, the
        // C row choicePanel.
        page_->showEntry(entryOf(kind, value), 1, 3, true);
        QSignalSpy chosen(page_.get(), &PracticePage::answerChosen);
        QTest::mouseClick(control(button), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), value);
    }

    // The boxes show the answer given; a tick is told, an untick is not, 完成 confirms.
    void boxesOfAMultipleChoice()
    {
        const int bd = Answer::optionBit(1) | Answer::optionBit(3);
        // Both spies are set up before the entry is shown, so a tick signalled merely by drawing
        // the given answer would be counted and fail the check for 0.
        QSignalSpy ticked(page_.get(), &PracticePage::optionTicked);
        QSignalSpy confirmed(page_.get(), &PracticePage::multipleConfirmed);
        page_->showEntry(entryOf(Answer::MultipleChoice, bd, bd), 1, 3, true);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(optionBox(*page_, i)->isChecked(), i == 1 || i == 3);
        QCOMPARE(page_->tickedOptions(), bd);
        QCOMPARE(ticked.count(), 0); // drawn, not ticked

        // From B and D given, ticking the first box makes A, B and D and tells option 0. Unticking
        // the fourth then leaves A and B, while the count of ticks told stays at 1.
        QTest::mouseClick(optionBox(*page_, 0), Qt::LeftButton);
        QCOMPARE(ticked.count(), 1);
        QCOMPARE(ticked.at(0).at(0).toInt(), 0);
        QCOMPARE(page_->tickedOptions(), bd | Answer::optionBit(0));
        QTest::mouseClick(optionBox(*page_, 3), Qt::LeftButton);
        QCOMPARE(ticked.count(), 1);
        QCOMPARE(page_->tickedOptions(), Answer::optionBit(0) | Answer::optionBit(1));

        QTest::mouseClick(control("confirmMultiButton"), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
    }

    // What the memo, the verdict picture and "是否显示答案" say of an answer.
    void verdictOfTheAnswer_data()
    {
        QTest::addColumn<bool>("practice");
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("memo"); // empty: hidden
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("switchShown");
        // clang-format off
        QTest::newRow("practice, not answered") << true << 0 << "" << "" << true;
        QTest::newRow("practice, wrong") << true << int(Answer::B) << "你打错了！\n你的答案:B\n正确答案：A" << "fileclose.png" << true;
        QTest::newRow("practice, right") << true << int(Answer::A) << "你的答案:A答对了" << "select.png" << true;
        // Outside practice the memo repeats the learner's answer without judging it: B is wrong
        // here too, yet no right answer, picture or switch is expected.
        QTest::newRow("mock exam, answered") << false << int(Answer::B) << "你的答案:B" << "" << false;
        // clang-format on
    }
    void verdictOfTheAnswer()
    {
        QFETCH(bool, practice);
        QFETCH(int, given);
        QFETCH(QString, memo);
        QFETCH(QString, picture);
        QFETCH(bool, switchShown);
        auto *verdict = control<ImageControl>("verdictImage");
        verdict->hide(); // an exam's answer leaves the picture as it was
        ListEntry e = entryOf(Answer::SingleChoice, Answer::A, given);
        // The entry carries its own mark of being right, which has to agree with the given answer.
        // Not answered, given is 0 and the mark is false.
        e.firstRight = given == Answer::A;
        page_->showEntry(e, 1, 3, practice);
        QCOMPARE(control("answerMemo")->isVisible(), !memo.isEmpty());
        if (!memo.isEmpty())
            QCOMPARE(control<QPlainTextEdit>("answerMemo")->toPlainText(), memo);
        QCOMPARE(verdict->isVisible(), !picture.isEmpty());
        // Only the end of the path is compared, so the folder the pictures are in doesn't matter.
        if (!picture.isEmpty())
            QVERIFY2(verdict->pictureFile().endsWith(picture), qPrintable(verdict->pictureFile()));
        QCOMPARE(control("showAnswerBox")->isVisible(), switchShown);
        QVERIFY(MessageBox::takeCaptured().isEmpty());
    }

    // The page's buttons, shown as the window shows them, each tell their own command.
    void buttonsTellTheirCommand_data()
    {
        QTest::addColumn<QString>("button");
        // An index into signals_ in the test body. The rows and that array have to be kept in the
        // same order.
        QTest::addColumn<int>("signal");
        // clang-format off
        QTest::newRow("上一题") << "previousButton" << 0;
        QTest::newRow("下一题") << "nextButton" << 1;
        QTest::newRow("重新出题") << "restartButton" << 2;
        QTest::newRow("交卷") << "handInButton" << 3;
        QTest::newRow("收藏") << "favouriteButton" << 4;
        QTest::newRow("移出错题复习") << "removeReviewButton" << 5;
        QTest::newRow("朗读") << "readAloudButton" << 6;
        QTest::newRow("the bank's logo") << "bankLogo" << 7;
        // The logo and the author's name share index 7, as both are expected to tell
        // bankLinkClicked.
        QTest::newRow("the bank's author") << "bankAuthorLabel" << 7;
        // clang-format on
    }
    void buttonsTellTheirCommand()
    {
        QFETCH(QString, button);
        QFETCH(int, signal);
        page_->showEntry(entryOf(Answer::SingleChoice, Answer::A), 1, 3, true);
        // 交卷 (the mock exam's) and 移出错题复习 (review's) share a place, never shown together.
        const bool exam = button == QLatin1String("handInButton");
        page_->showExamControls(exam);
        // The third argument is the opposite of exam: the 交卷 row runs without the review button,
        // and the other rows run with it.
        page_->showLearning(false, true, !exam, QString());
        page_->setReadAloudShown(true);
        page_->showBankBadge(true);
        void (PracticePage::*const signals_[])() = {
            &PracticePage::previousClicked,  &PracticePage::nextClicked,      &PracticePage::restartClicked,
            &PracticePage::handInClicked,    &PracticePage::favouriteClicked, &PracticePage::removeFromReviewClicked,
            &PracticePage::readAloudClicked, &PracticePage::bankLinkClicked,
        };
        // A QSignalSpy can't be copied or moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (auto s : signals_)
            spies.push_back(std::make_unique<QSignalSpy>(page_.get(), s));
        QVERIFY(control(button)->isVisible());
        QTest::mouseClick(control(button), Qt::LeftButton);
        // All eight signals are watched, not just the expected one. For 收藏, index 4 must count 1
        // and the other seven 0, so a button wired to two commands fails as well.
        for (size_t i = 0; i < spies.size(); ++i)
            QCOMPARE(spies[i]->count(), int(i) == signal ? 1 : 0);
        // The page is shared with the rows that follow, so the exam controls are put away again.
        page_->showExamControls(false);
    }
};

TRAINER_TEST_MAIN(TestPracticePage)
#include "test_practicepage.moc"
