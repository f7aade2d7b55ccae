// The question edit window: answers, saving, stepping, pictures from the dialog and drops.
#include "editor/BankInfoDialog.h"
#include "editor/QuestionEditor.h"
#include "EditorFixture.h"
#include "gui/FileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

using namespace EditorFixture;

// Drives the question edit window through the list window that opens it, then checks three places
// against each other: the editor's own controls, the rows of the tiku table read by SQL, and the
// cells of the list. Message boxes are captured rather than shown, so a test also proves that no
// box appeared by comparing the captured list with an empty one.
class TestEditWindow : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init() before and cleanup() after each test function, and once more for each
    // data row, so rows cannot see each other's changes to the bank. A slot with the suffix _data
    // supplies the rows for the slot of the same name and is not run as a test itself.
    void init();
    void cleanup();
    void newQuestion_data();
    void newQuestion();
    void laterSavesChangeTheSameQuestion_data();
    void laterSavesChangeTheSameQuestion();
    void multiAnswerStoresSameAgain();
    void storedAnswerSetsControls_data();
    void storedAnswerSetsControls();
    void stepping();
    void stepInAddModeIsRefused();
    void stepSkipsMissingIds_data();
    void stepSkipsMissingIds();
    void saveOntoDeletedQuestionIsRefused();
    void unsavedEditsAreAskedFor_data();
    void unsavedEditsAreAskedFor();
    void invalidQuestionIsRefused_data();
    void invalidQuestionIsRefused();
    void droppedFilesInAddMode();
    void droppedFilesInEditMode();
    void dropsTakeOnlyPictures_data();
    void dropsTakeOnlyPictures();
    void titlesAndEmptyNewQuestion();
    void pictureFromDialog();
    void animation_data();
    void animation();
    void missingPicture();
    void lastTypeAndPositionRemembered();
    void clipboardBoxMirrored();
    void failedWriteIsReported();
    void pictureThatCannotBeStoredIsNotSaved_data();
    void pictureThatCannotBeStoredIsNotSaved();
    void insertPanelFollowsWindow();
    void reopensWhereClosed();
    void largePicture_data();
    void largePicture();
    void picturesStayInBankFolder_data();
    void picturesStayInBankFolder();

private:
    // These helpers stay out of the slots section, because QtTest would treat a private slot
    // without parameters as a test. Both return whatever editWindow() gives after the click or
    // action, and the pointer is of use only until that window closes.
    QuestionEditor *add();
    QuestionEditor *edit(int row);

    // Declared before form_ so that it is destroyed after it: members go in reverse order, and the
    // list window works on a bank inside this folder. cleanup() keeps the same order by hand.
    std::unique_ptr<Fixture::ProgramFolder> pf_;
    std::unique_ptr<QuestionListWindow> form_;
};

// A relative path, like "pics" and "src" below, so all of them resolve against the current
// directory of the running test.
static const QString bank = QStringLiteral("e.stk");

// A tiny picture file in a folder of its own (the "file manager").
static QString pictureFile(const QString &name, const char *format = "PNG")
{
    // The sources live in src, apart from pics, so a test can list pics and see exactly what the
    // editor itself stored there.
    QDir().mkpath(QStringLiteral("src"));
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The path is made absolute because drop() turns it into a file URL, which has no notion of a
    // current directory.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("src/") + name);
    // The format is passed explicitly, so content and suffix may differ on purpose:
    // dropsTakeOnlyPictures() gets JPEG bytes under the name photo.png this way. A failure ends
    // the program, since this function returns a value and the QtTest macros that leave a function
    // only work in void ones.
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Two frames of 1×1 GIF, so it can be played.
static QString gifFile(const QString &name)
{
    static const unsigned char gif[] = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00,
        0x00, 0xff, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x4c, 0x01, 0x00, 0x3b};
    // Written straight into pics, as if stored by an earlier save, and only the bare name is
    // returned, because setPicture() takes a name within the picture folder and not a path.
    QFile f(QStringLiteral("pics/") + name);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(gif), sizeof gif);
    return name;
}

// Reads one field of one question directly from the bank, past the editor and the list, so a test
// sees what was really stored. The column name is pasted into the statement because SQL cannot
// bind an identifier.
static QVariant column(const QString &column, int id)
{
    return Fixture::scalar(bank, QStringLiteral("SELECT %1 FROM tiku WHERE ID=%2").arg(column).arg(id));
}

// Builds a bank of four questions, the three samples and one multiple choice, with IDs 1 to 4 in
// list rows 0 to 3. Tests rely on these numbers: a question that is added gets ID 5 and appears in
// row 4, and a refused save leaves the count at 4.
void TestEditWindow::init()
{
    EditorFixture::init();
    pf_ = std::make_unique<Fixture::ProgramFolder>();
    QDir().mkdir(QStringLiteral("pics"));
    QList<Fixture::SampleQuestion> qs = Fixture::sampleQuestions(3);
    Fixture::SampleQuestion multi;
    multi.kind = 3;
    // A multiple-choice answer is a sum with one bit for each letter: A is 2, C is 8 and D is 16,
    // so A and D together give 18. Bit 0 is not used by A.
    multi.answer = 2 + 16;
    // The bank keeps lines separated by \r\n, while the text field works with \n, so this text has
    // to be converted both when it is loaded and when it is saved.
    multi.text = QStringLiteral("多选\r\nA、一\r\nB、二\r\nC、三\r\nD、四");
    multi.jiexi = QStringLiteral("选A和D");
    qs << multi;
    Fixture::makeBank(bank, qs);
    form_ = openList(bank);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// Takes things down in the reverse order of init(): the list window goes first, while the bank and
// the folder it works on still exist.
void TestEditWindow::cleanup()
{
    form_.reset();
    pf_.reset();
}

// Opens the editor by a real click on the list's add button, so the list window sets it up with
// its remembered type and position, as lastTypeAndPositionRemembered() needs.
QuestionEditor *TestEditWindow::add()
{
    QTest::mouseClick(form_->addButton, Qt::LeftButton);
    return form_->editWindow();
}

// Selects the row first because the change action works on the selected row. Rows count from 0 and
// IDs from 1, so edit(0) opens question 1 in a fresh bank.
QuestionEditor *TestEditWindow::edit(int row)
{
    form_->table->selectRow(row);
    form_->changeAction->trigger();
    return form_->editWindow();
}

void TestEditWindow::newQuestion_data()
{
    QTest::addColumn<int>("downs");       // key presses on the type list
    QTest::addColumn<QString>("checked"); // multiple-choice boxes ticked
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    // A single choice is stored as the position of its letter, so the untouched default A gives 1;
    // B would be 2 and C 3.
    QTest::newRow("single choice, untouched") << 0 << "" << 1 << 1;
    // True/false has codes of its own, 6 for true and 5 for false, so an untouched question of
    // this type stores 6.
    QTest::newRow("true/false, untouched") << 1 << "" << 2 << 6;
    QTest::newRow("multiple, A and C") << 2 << "AC" << 3 << (2 + 8);
}

// Follows one new question from an empty window to the stored row. The type is chosen by key
// presses, and each press moves the list one entry, so the number of presses is also the index of
// the panel that must be showing and one less than the stored kind.
void TestEditWindow::newQuestion()
{
    QFETCH(int, downs);
    QFETCH(QString, checked);
    QFETCH(int, kind);
    QFETCH(int, answer);
    QuestionEditor *w = add();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("添加"));
    QCOMPARE(w->idLabel->text(), QStringLiteral("本题ID:"));
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(w->typeCombo, Qt::Key_Down);
    QCOMPARE(w->questionType(), kind);
    QFrame *const panels[] = {w->choicePanel, w->trueFalsePanel, w->multiPanel};
    // Exactly one panel may be visible: with one press only trueFalsePanel is, and the other two
    // must be hidden.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(panels[i]->isVisible(), i == downs);
    // The boxes are found by object name, so "AC" ticks chkA and chkC. Renaming these widgets
    // would make findChild() return null here.
    for (const QChar letter : checked)
        w->findChild<QCheckBox *>(QStringLiteral("chk") + letter)->setChecked(true);
    w->textEdit->setPlainText(QStringLiteral("第一行\nA、一\nB、二\nC、三"));
    w->explanationEdit->setPlainText(QStringLiteral("解析"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);

    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QVERIFY(w->savedLabel->isVisible());
    QCOMPARE(w->savedLabel->text(), QStringLiteral("保存成功！"));
    QVERIFY(w->savedTimer->isActive());
    QCOMPARE(w->savedTimer->interval(), 1000);
    // Called directly instead of waiting out the 1000 ms interval; it must both hide the label and
    // stop the timer.
    w->hideSavedLabel();
    QVERIFY(!w->savedLabel->isVisible());
    QVERIFY(!w->savedTimer->isActive());

    QCOMPARE(column(QStringLiteral("daanleixing"), 5).toInt(), kind);
    QCOMPARE(column(QStringLiteral("ti_daan"), 5).toInt(), answer);
    // Typed with \n and stored with \r\n: the conversion belongs to the save, and the bank must
    // never receive a bare \n from here.
    QCOMPARE(column(QStringLiteral("ti_neirong"), 5).toString(), QStringLiteral("第一行\r\nA、一\r\nB、二\r\nC、三"));
    QCOMPARE(column(QStringLiteral("jiexi"), 5).toString(), QStringLiteral("解析"));
    QCOMPARE(column(QStringLiteral("gong"), 5).toInt(), 0);
    // The list has to show the new question without being reopened, as the fifth row, which has
    // index 4.
    QCOMPARE(tableRows(*form_), 5);
    QCOMPARE(cell(*form_, 4, QuestionListWindow::ColId), QStringLiteral("5"));
}

// After its first save an add window edits the question it added: no second save, drop or
// 保存并退出 adds another.
void TestEditWindow::laterSavesChangeTheSameQuestion_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("保存 again") << "save";
    QTest::newRow("保存并退出") << "saveAndClose";
    QTest::newRow("a picture dropped, then 保存并退出") << "drop";
}

// Saves C once in an add window, checks that the window has turned into an edit window for
// question 5, then changes the answer to B and saves again in the way the row names. One row too
// many in the bank or the list would mean that the second save inserted instead of updating.
void TestEditWindow::laterSavesChangeTheSameQuestion()
{
    QFETCH(QString, then);
    const QString picture = pictureFile(QStringLiteral("后来.png"));
    QuestionEditor *w = add();
    w->textEdit->setPlainText(QStringLiteral("同样的题\nA、一\nB、二\nC、三"));
    w->choiceC->setChecked(true);
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(w->mode(), QuestionEditor::Edit);
    QCOMPARE(w->currentId(), QStringLiteral("5"));
    QCOMPARE(w->idLabel->text(), QStringLiteral("本题ID:5"));
    QCOMPARE(w->windowTitle(), QStringLiteral("修改"));
    w->choiceB->setChecked(true);
    if (then == QLatin1String("save")) {
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
    } else {
        // Calls the handler directly, without drag events. The picture has to join question 5 and
        // not start another question, which the row count below proves.
        if (then == QLatin1String("drop"))
            w->dropFiles({picture});
        QTest::mouseClick(w->saveAndCloseButton, Qt::LeftButton);
        // Closing may finish only once events have been processed, so this polls until the list
        // window no longer reports an editor.
        QTRY_VERIFY(!form_->editWindow());
    }
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QCOMPARE(rows(bank), 5);
    QCOMPARE(tableRows(*form_), 5);
    // The value is 2 for B, from the second save; a 3 would be the C of the first one left in
    // place.
    QCOMPARE(column(QStringLiteral("ti_daan"), 5).toInt(), 2);
    QCOMPARE(cell(*form_, 4, QuestionListWindow::ColAnswer), QStringLiteral("B"));
    if (then == QLatin1String("drop"))
        QVERIFY(QFileInfo::exists(QStringLiteral("pics/") + column(QStringLiteral("img"), 5).toString()));
}

// Opens question 4 by double click and saves it untouched. Answer, text and line ends must come
// back unchanged, so loading and saving have to be exact opposites of each other.
void TestEditWindow::multiAnswerStoresSameAgain()
{
    // Mouse events for a table go to its viewport, so the click point is the centre of a cell in
    // viewport coordinates.
    const QPoint place = form_->table->visualRect(form_->table->model()->index(3, 1)).center();
    QTest::mouseClick(form_->table->viewport(), Qt::LeftButton, {}, place);
    QCOMPARE(form_->selectedRow(), 3);
    QTest::mouseDClick(form_->table->viewport(), Qt::LeftButton, {}, place);
    QuestionEditor *w = form_->editWindow();
    QVERIFY(w);
    QCOMPARE(w->mode(), QuestionEditor::Edit);
    QCOMPARE(w->idLabel->text(), QStringLiteral("本题ID:4"));
    QCOMPARE(w->typeCombo->currentText(), QStringLiteral("多选题"));
    QVERIFY(w->multiPanel->isVisible());
    QCheckBox *const boxes[] = {w->chkA, w->chkB, w->chkC, w->chkD, w->chkE, w->chkF, w->chkG, w->chkH};
    // The stored 18 is 2 + 16, so only the boxes at index 0 (A) and index 3 (D) may be ticked.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(boxes[i]->isChecked(), i == 0 || i == 3);
    QCOMPARE(w->textEdit->toPlainText(), QStringLiteral("多选\nA、一\nB、二\nC、三\nD、四"));
    QCOMPARE(w->explanationEdit->toPlainText(), QStringLiteral("选A和D"));
    QTest::mouseClick(w->saveAndCloseButton, Qt::LeftButton);
    QTRY_VERIFY(!form_->editWindow());
    QCOMPARE(column(QStringLiteral("ti_daan"), 4).toInt(), 18);
    QCOMPARE(column(QStringLiteral("ti_neirong"), 4).toString(),
             QStringLiteral("多选\r\nA、一\r\nB、二\r\nC、三\r\nD、四"));
    QCOMPARE(rows(bank), 4);
}

// The stored answer outranks the stored kind: a question marked as kind 1 whose answer is 5 or 6
// is shown as true/false, and the next save writes kind 2 with the answer unchanged. Kind 1 with
// answer 3 stays a single choice, C.
void TestEditWindow::storedAnswerSetsControls_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("savedKind");
    QTest::newRow("single C") << 1 << 3 << "选择题"
                              << "choiceC" << 1;
    QTest::newRow("single stored as 6") << 1 << 6 << "判断题"
                                        << "trueButton" << 2;
    QTest::newRow("single stored as 5") << 1 << 5 << "判断题"
                                        << "falseButton" << 2;
    QTest::newRow("true/false 5") << 2 << 5 << "判断题"
                                  << "falseButton" << 2;
}

void TestEditWindow::storedAnswerSetsControls()
{
    QFETCH(int, kind);
    QFETCH(int, answer);
    QFETCH(QString, typeText);
    QFETCH(QString, checked);
    QFETCH(int, savedKind);
    // The row is changed by SQL before the window opens, since the editor's own controls could not
    // produce a pair such as kind 1 with answer 6.
    Fixture::exec(bank, QStringLiteral("UPDATE tiku SET daanleixing=%1, ti_daan=%2 WHERE ID=1").arg(kind).arg(answer));
    QuestionEditor *w = edit(0);
    QCOMPARE(w->typeCombo->currentText(), typeText);
    QVERIFY(w->findChild<QRadioButton *>(checked)->isChecked());
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("daanleixing"), 1).toInt(), savedKind);
    QCOMPARE(column(QStringLiteral("ti_daan"), 1).toInt(), answer);
    QCOMPARE(rows(bank), 4);
}

// Walks from question 2 to 3 and back to 1, then saves. The list still has row 1 selected from
// edit(1), so a save that followed the selection would overwrite question 2.
void TestEditWindow::stepping()
{
    QuestionEditor *w = edit(1);
    QCOMPARE(w->currentId(), QStringLiteral("2"));
    QTest::mouseClick(w->nextButton, Qt::LeftButton);
    QCOMPARE(w->idLabel->text(), QStringLiteral("本题ID:3"));
    QVERIFY(w->textEdit->toPlainText().startsWith(QStringLiteral("第3题")));
    // The third sample is a multiple choice, and the type list has to follow the question shown:
    // index 2 stands for kind 3.
    QCOMPARE(w->typeCombo->currentIndex(), 2);
    QTest::mouseClick(w->previousButton, Qt::LeftButton);
    QTest::mouseClick(w->previousButton, Qt::LeftButton);
    QCOMPARE(w->currentId(), QStringLiteral("1"));
    QVERIFY(w->textEdit->toPlainText().startsWith(QStringLiteral("第1题")));

    // A save after stepping changes the question shown, not the row selected in the list.
    w->textEdit->setPlainText(QStringLiteral("改第一题\nA、甲\nB、乙\nC、丙\nD、丁"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QVERIFY(cell(*form_, 0, QuestionListWindow::ColText).startsWith(QStringLiteral("改第一题")));
    QVERIFY(cell(*form_, 1, QuestionListWindow::ColText).startsWith(QStringLiteral("第2题")));
    QVERIFY(column(QStringLiteral("ti_neirong"), 1).toString().startsWith(QStringLiteral("改第一题\r\nA、甲")));
}

// A question that was never saved has no ID to step from, so the step must give one message and
// leave the text, the empty ID and the mode as they were.
void TestEditWindow::stepInAddModeIsRefused()
{
    QuestionEditor *w = add();
    w->textEdit->setPlainText(QStringLiteral("未保存"));
    QTest::mouseClick(w->nextButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured().size(), 1);
    QCOMPARE(w->currentId(), QString());
    QCOMPARE(w->textEdit->toPlainText(), QStringLiteral("未保存"));
    QCOMPARE(w->mode(), QuestionEditor::Add);
}

// 上一条 and 下一条 go to the questions the bank holds, past deleted IDs, and stop at the ends.
void TestEditWindow::stepSkipsMissingIds_data()
{
    QTest::addColumn<int>("row");          // the row opened
    QTest::addColumn<QString>("deleted");  // IDs deleted behind the window's back
    QTest::addColumn<QString>("button");   // "next" or "previous"
    QTest::addColumn<QString>("expected"); // the ID shown after the step
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("next over a deleted ID")     << 0 << "2"   << "next"     << "3" << "";
    QTest::newRow("previous over two deleted")  << 3 << "2,3" << "previous" << "1" << "";
    QTest::newRow("next at the last")           << 3 << ""    << "next"     << "4" << "已经是最后一题了";
    QTest::newRow("previous at the first")      << 0 << ""    << "previous" << "1" << "已经是第一题了";
    // With 3 and 4 gone, question 2 has become the last one: the window stays on it and says so,
    // rather than landing on an ID that no longer exists.
    QTest::newRow("next where all after went")  << 1 << "3,4" << "next"     << "2" << "已经是最后一题了";
    // clang-format on
}

void TestEditWindow::stepSkipsMissingIds()
{
    QFETCH(int, row);
    QFETCH(QString, deleted);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    QuestionEditor *w = edit(row);
    // The rows are deleted after the window has opened, so the step has to look in the bank as it
    // is now; a list of IDs read on opening would still contain them.
    if (!deleted.isEmpty())
        Fixture::exec(bank, QStringLiteral("DELETE FROM tiku WHERE ID IN (%1)").arg(deleted));
    QTest::mouseClick(button == QLatin1String("next") ? w->nextButton : w->previousButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(w->currentId(), expected);
    QCOMPARE(w->idLabel->text(), QStringLiteral("本题ID:") + expected);
    // The samples begin with 第N题 and question 4 with 多选, so this proves that the text changed
    // along with the ID label.
    QVERIFY(w->textEdit->toPlainText().startsWith(
        expected == QLatin1String("4") ? QStringLiteral("多选") : QStringLiteral("第%1题").arg(expected)));
}

// A question deleted while its window shows is not "saved": the save is refused and nothing
// is written, neither the question nor a new one.
void TestEditWindow::saveOntoDeletedQuestionIsRefused()
{
    QuestionEditor *w = edit(0);
    Fixture::exec(bank, QStringLiteral("DELETE FROM tiku WHERE ID=1"));
    w->explanationEdit->setPlainText(QStringLiteral("改了解析"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    const QStringList boxes = MessageBox::takeCaptured();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].contains(QStringLiteral("已不在题库中")), qPrintable(boxes[0]));
    QVERIFY(!w->savedLabel->isVisible());
    // Three rows are left of the four: the save neither brought question 1 back nor added a new
    // one. The count after it shows that no other row received the edited explanation either.
    QCOMPARE(rows(bank), 3);
    QCOMPARE(Fixture::scalar(bank, QStringLiteral("SELECT COUNT(*) FROM tiku WHERE jiexi='改了解析'")).toInt(), 0);
}

// Edits are never lost without a word: 上一条, 下一条, closing and Escape ask, and the
// answer decides whether the bank takes them.
void TestEditWindow::unsavedEditsAreAskedFor_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("yes");
    // clang-format off
    QTest::newRow("下一条, saved")       << "next"     << true  << true;
    QTest::newRow("下一条, let go")      << "next"     << true  << false;
    QTest::newRow("上一条, saved")       << "previous" << true  << true;
    QTest::newRow("close, saved")        << "close"    << true  << true;
    QTest::newRow("close, let go")       << "close"    << true  << false;
    QTest::newRow("Escape, saved")       << "escape"   << true  << true;
    QTest::newRow("close, nothing done") << "close"    << false << true;
    QTest::newRow("下一条, nothing done") << "next"    << false << true;
    // clang-format on
}

// Edits the explanation of question 2 or leaves it alone, then leaves the question in the way the
// row names. Both answers let the user go on; they differ only in whether the bank takes the edit
// first.
void TestEditWindow::unsavedEditsAreAskedFor()
{
    QFETCH(QString, way);
    QFETCH(bool, edited);
    QFETCH(bool, yes);
    QuestionEditor *w = edit(1);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString before = column(QStringLiteral("jiexi"), 2).toString();
    if (edited)
        w->explanationEdit->setPlainText(QStringLiteral("新的解析"));
    QCOMPARE(w->hasUnsavedEdits(), edited);
    // The answer has to be set before the step or the close, because the box is answered at the
    // moment it would have been shown. Rows without edits set one as well, but there no box may
    // appear.
    MessageBox::setNextAnswer(yes ? MessageBox::Yes : MessageBox::No);
    if (way == QLatin1String("next"))
        QTest::mouseClick(w->nextButton, Qt::LeftButton);
    else if (way == QLatin1String("previous"))
        QTest::mouseClick(w->previousButton, Qt::LeftButton);
    else if (way == QLatin1String("close"))
        w->close();
    else
        QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(MessageBox::takeCaptured(),
             edited ? QStringList{QStringLiteral("本题已修改，是否保存？")} : QStringList());
    // The new text is expected only when there was an edit and the answer was yes; the condition
    // groups as (edited && yes). After No, and with nothing edited, the old value must still be
    // there.
    QCOMPARE(column(QStringLiteral("jiexi"), 2).toString(), edited && yes ? QStringLiteral("新的解析") : before);
    if (way == QLatin1String("close") || way == QLatin1String("escape"))
        QTRY_VERIFY(!form_->editWindow());
    else
        QCOMPARE(w->currentId(), way == QLatin1String("next") ? QStringLiteral("3") : QStringLiteral("1"));
}

// What a question must have before it is stored; each refusal names its reason and writes
// nothing.
void TestEditWindow::invalidQuestionIsRefused_data()
{
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer"); // the choice ticked, or the boxes of a multiple choice
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("empty text")               << 1 << ""                     << ""   << "题目内容是空的";
    // Spaces and line breaks alone count as empty, so a plain check for an empty string would let
    // this row through.
    QTest::newRow("only spaces")              << 1 << "  \n "                << ""   << "题目内容是空的";
    QTest::newRow("multiple, nothing ticked") << 2 << "题\nA、一\nB、二\nC、三" << ""   << "没有答案";
    QTest::newRow("single C of A and B")      << 0 << "题\nA、一\nB、二"        << "C"  << "答案C没有对应的选项";
    QTest::newRow("single without options")   << 0 << "只有题干"              << "A"  << "答案A没有对应的选项";
    // A has its option line and passes; the message names only D, the letter with no matching line
    // in the text.
    QTest::newRow("multiple A and D of A-C")  << 2 << "题\nA、一\nB、二\nC、三" << "AD" << "答案D没有对应的选项";
    QTest::newRow("too long")                 << 1 << "LONG"                 << ""   << "题目内容太长（20001字，最多20000字）";
    // clang-format on
}

// Enters an invalid question in an add window and expects a single box with the reason, no row in
// the bank or the list, and a window still in add mode, so that the user can correct the question
// and save it as new.
void TestEditWindow::invalidQuestionIsRefused()
{
    QFETCH(int, downs);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, reason);
    // LONG is a marker replaced here by 20001 characters, one more than the limit, so the test
    // sits exactly on the first length that is refused.
    if (text == QLatin1String("LONG"))
        text = QString(20001, QChar(u'长'));
    QuestionEditor *w = add();
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(w->typeCombo, Qt::Key_Down);
    w->textEdit->setPlainText(text);
    for (const QChar letter : answer) {
        // The type decides where the letters go: radio buttons named choiceA and so on for a
        // single choice, check boxes named chkA and so on for a multiple one. The true/false rows
        // have no letters and never enter the loop.
        if (downs == 0)
            w->findChild<QRadioButton *>(QStringLiteral("choice") + letter)->setChecked(true);
        else
            w->findChild<QCheckBox *>(QStringLiteral("chk") + letter)->setChecked(true);
    }
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("没有保存：") + reason + QStringLiteral("。")});
    QVERIFY(!w->savedLabel->isVisible());
    QCOMPARE(w->mode(), QuestionEditor::Add);
    QCOMPARE(rows(bank), 4);
    QCOMPARE(tableRows(*form_), 4);
}

// Plays a file drop as the two events a window receives. Both are sent synchronously, so the mime
// data on the stack outlives every use of it. The enter event must be accepted, because in a real
// drag Qt delivers no drop to a widget that refused it.
static void drop(QWidget *target, const QStringList &files)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

static QStringList picsFiles()
{
    return QDir(QStringLiteral("pics")).entryList(QDir::Files);
}

// Dropped pictures wait for the save: the first one becomes the picture, nothing is written
// before 保存, and one question is saved with it.
void TestEditWindow::droppedFilesInAddMode()
{
    const QStringList files{pictureFile(QStringLiteral("一.png")), pictureFile(QStringLiteral("二.jpg"), "JPEG"),
                            pictureFile(QStringLiteral("三.bmp"), "BMP")};
    QuestionEditor *w = add();
    w->typeCombo->setCurrentIndex(1);
    // The type is set in code here rather than by a key press, so the handler is called
    // explicitly. True/false suits the picture tests because its default answer needs no option
    // lines, and the short text 看图 is enough to save.
    w->typeChanged();
    w->textEdit->setPlainText(QStringLiteral("看图"));
    drop(w, files);
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("一道题只有一张图片，用了第一张。")});
    QCOMPARE(rows(bank), 4);
    QCOMPARE(picsFiles(), QStringList());
    const QString name = w->pictureEdit->text();
    // The file is given a name of 24 lowercase hex digits instead of its own, so 一.png never
    // reaches the bank. The name is already fixed at the drop, before any file exists in pics.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{24}\\.png$")).match(name).hasMatch(), qPrintable(name));
    QVERIFY(w->pictureView->isVisible());

    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QCOMPARE(rows(bank), 5);
    QCOMPARE(column(QStringLiteral("img"), 5).toString(), name);
    QCOMPARE(picsFiles(), QStringList{name});
    QFile stored(QStringLiteral("pics/") + name);
    QFile source(files[0]);
    QVERIFY(stored.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), source.readAll()); // a PNG keeps its bytes
}

// In an edit window a drop is only a pending edit: the img column keeps its old value and
// hasUnsavedEdits() turns true, until the save updates the same row and the list cell.
void TestEditWindow::droppedFilesInEditMode()
{
    const QString before = column(QStringLiteral("img"), 1).toString();
    QuestionEditor *w = edit(0);
    drop(w, {pictureFile(QStringLiteral("a.png"))});
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QCOMPARE(column(QStringLiteral("img"), 1).toString(), before);
    QVERIFY(w->hasUnsavedEdits());
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(rows(bank), 4);
    QCOMPARE(column(QStringLiteral("img"), 1).toString(), w->pictureEdit->text());
    QCOMPARE(cell(*form_, 0, QuestionListWindow::ColPicture), w->pictureEdit->text());
}

// Only pictures are taken, checked by their content and size; a BMP is stored as PNG.
void TestEditWindow::dropsTakeOnlyPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message"); // empty: taken
    QTest::addColumn<QByteArray>("storedAs");
    // clang-format off
    QTest::newRow("a text file")           << "notes.txt"  << "不是图片文件：notes.txt"             << QByteArray();
    QTest::newRow("text named .png")       << "fake.png"   << "不是图片文件：fake.png"              << QByteArray();
    QTest::newRow("over 20 MB")            << "huge.png"   << "图片文件太大（超过20 MB）：huge.png"  << QByteArray();
    QTest::newRow("20000 × 20000 pixels")  << "wide.png"   << "图片太大（20000×20000像素）：wide.png" << QByteArray();
    QTest::newRow("a BMP")                 << "small.bmp"  << ""                                  << QByteArray("\x89PNG");
    // The suffix is wrong, but the content is a picture, so the file is taken, and its stored
    // bytes must still begin like a JPEG.
    QTest::newRow("a JPEG named .png")     << "photo.png"  << ""                                  << QByteArray("\xff\xd8\xff");
    // clang-format on
}

// Builds one PNG chunk: a big-endian length, the four-letter type, the data and a checksum. The
// length counts the data alone, while the checksum covers type and data. A wrong checksum could
// make a reader reject the file before it learns the size, and the test would then see a different
// message.
static QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    quint32 crc = 0xffffffffu;
    for (const char c : body) {
        crc ^= quint8(c);
        // Bitwise CRC-32, lowest bit first. 0u - (crc & 1u) is all ones when the low bit is set
        // and zero otherwise, so the polynomial is applied only in the first case, without a
        // branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray tail(4, '\0');
    // The CRC starts with all bits set and is stored inverted, as PNG requires.
    qToBigEndian<quint32>(~crc, tail.data());
    return chunk + body + tail;
}

// Creates the file named by the row, drops it on an add window and compares the message. Even an
// accepted picture must leave pics empty until the save; a refused one must also leave the picture
// field empty.
void TestEditWindow::dropsTakeOnlyPictures()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(QByteArray, storedAs);
    QDir().mkpath(QStringLiteral("src"));
    const QString path = QStringLiteral("src/") + file;
    {
        // The inner block closes the file at its end, so that its buffered content is on disk
        // before the editor reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (file == QLatin1String("notes.txt") || file == QLatin1String("fake.png")) {
            f.write("not a picture at all\n");
        } else if (file == QLatin1String("huge.png")) {
            f.write("\x89PNG\r\n\x1a\n");
            // Stretches the file to 21 MB behind a valid PNG signature. The expected message
            // speaks of the size and not of the content.
            f.resize(21 * 1024 * 1024);
        } else if (file == QLatin1String("wide.png")) {
            // Only the header and an empty IDAT: a reader learns the size without decoding.
            QByteArray ihdr(13, '\0');
            qToBigEndian<quint32>(20000, ihdr.data());
            // Width comes first and height four bytes after it, both big-endian; the bytes not set
            // here stay zero.
            qToBigEndian<quint32>(20000, ihdr.data() + 4);
            ihdr[8] = 8; // bit depth
            ihdr[9] = 2; // RGB
            f.write("\x89PNG\r\n\x1a\n");
            f.write(pngChunk("IHDR", ihdr));
            f.write(pngChunk("IDAT", QByteArray::fromHex("789c030000000001")));
            f.write(pngChunk("IEND", {}));
        } else {
            // The file is closed first because pictureFile() writes to the same path under src.
            f.close();
            pictureFile(file, file == QLatin1String("small.bmp") ? "BMP" : "JPEG");
        }
    }
    QuestionEditor *w = add();
    w->typeCombo->setCurrentIndex(1);
    w->typeChanged();
    w->textEdit->setPlainText(QStringLiteral("图"));
    drop(w, {QDir::current().absoluteFilePath(path)});
    QCOMPARE(MessageBox::takeCaptured(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(picsFiles(), QStringList());
    QCOMPARE(rows(bank), 4);
    if (message.isEmpty()) {
        QVERIFY(!w->pictureEdit->text().isEmpty());
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QCOMPARE(picsFiles(), QStringList{w->pictureEdit->text()});
        QFile stored(QStringLiteral("pics/") + w->pictureEdit->text());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // Four bytes are enough for the PNG prefix, and startsWith() also allows the three-byte
        // JPEG one. The next line loads the whole file, since a correct beginning alone does not
        // show that it can be decoded.
        QVERIFY(stored.read(4).startsWith(storedAs));
        QVERIFY(!QImage(stored.fileName()).isNull());
    } else {
        QCOMPARE(w->pictureEdit->text(), QString());
    }
}

// The edit window says what it does, and a new question never starts with another's text.
void TestEditWindow::titlesAndEmptyNewQuestion()
{
    // An existing question is opened first, so that there is a text and an explanation which could
    // wrongly turn up in the new window.
    QuestionEditor *w = edit(0);
    QCOMPARE(w->windowTitle(), QStringLiteral("修改"));
    QVERIFY(!w->textEdit->toPlainText().isEmpty());
    w->close();
    QTRY_VERIFY(!form_->editWindow());
    w = add();
    QCOMPARE(w->windowTitle(), QStringLiteral("添加"));
    QCOMPARE(w->textEdit->toPlainText(), QString());
    QCOMPARE(w->explanationEdit->toPlainText(), QString());
}

void TestEditWindow::pictureFromDialog()
{
    const QString file = pictureFile(QStringLiteral("图.png"));
    QuestionEditor *w = add();
    // The dialog's result is set before the click that opens it. An empty name, used further down,
    // stands for a cancelled dialog.
    FileDialog::setNextFileName(file);
    QTest::mouseClick(w->browseButton, Qt::LeftButton);
    const QString name = w->pictureEdit->text();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}\\.png$")).match(name).hasMatch());
    // The visible field and pictureName() must agree, since one is what the user sees and the
    // other what code asks for.
    QCOMPARE(w->pictureName(), name);
    QVERIFY(w->pictureView->isVisible());
    QVERIFY(!w->pictureView->pixmap().isNull());

    // Cancelling changes nothing.
    FileDialog::setNextFileName(QString());
    QTest::mouseClick(w->browseButton, Qt::LeftButton);
    QCOMPARE(w->pictureEdit->text(), name);
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    // The file is written with the question, not before.
    QCOMPARE(QDir(QStringLiteral("pics")).entryList(QDir::Files).size(), 0);
    w->typeCombo->setCurrentIndex(1);
    w->typeChanged();
    w->textEdit->setPlainText(QStringLiteral("看图"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(QDir(QStringLiteral("pics")).entryList(QDir::Files), QStringList{name});
}

void TestEditWindow::animation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("animated");
    QTest::newRow("gif") << "a.gif" << true;
    QTest::newRow("GIF") << "b.GIF" << true;
    // Only the spellings gif and GIF are played. The bytes are the same in all three rows, so the
    // name alone decides, and c.Gif must still be shown, as a still picture without a movie.
    QTest::newRow("Gif") << "c.Gif" << false;
}

void TestEditWindow::animation()
{
    QFETCH(QString, name);
    QFETCH(bool, animated);
    QuestionEditor *w = add();
    w->setPicture(gifFile(name));
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    QVERIFY(w->pictureView->isVisible());
    QCOMPARE(w->pictureView->movie() != nullptr, animated);
    if (animated)
        QCOMPARE(w->pictureView->movie()->state(), QMovie::Running);
}

// Asking for a picture that does not exist gives one box and shows the drop target in place of the
// view, but the field keeps the earlier name. The save then stores that earlier name, and not the
// one that was missing.
void TestEditWindow::missingPicture()
{
    const QString file = pictureFile(QStringLiteral("有.png"));
    QuestionEditor *w = add();
    FileDialog::setNextFileName(file);
    QTest::mouseClick(w->browseButton, Qt::LeftButton);
    const QString shown = w->pictureEdit->text();
    w->setPicture(QStringLiteral("没有.png"));
    QCOMPARE(MessageBox::takeCaptured(), QStringList{QStringLiteral("error404")});
    QVERIFY(!w->pictureView->isVisible());
    QVERIFY(w->dropTarget->isVisible());
    QCOMPARE(w->pictureEdit->text(), shown);
    // Saving stores what the picture field shows.
    w->textEdit->setPlainText(QStringLiteral("看图\nA、一\nB、二"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(column(QStringLiteral("img"), 5).toString(), shown);
}

// The list window carries the last type and position from one editor to the next. It also closes
// clipboardTextAllowed while an editor is open and opens it again afterwards.
void TestEditWindow::lastTypeAndPositionRemembered()
{
    QuestionEditor *w = add();
    QTest::keyClick(w->typeCombo, Qt::Key_Down);
    QTest::keyClick(w->typeCombo, Qt::Key_Down);
    QCOMPARE(form_->lastQuestionType, 2);
    w->move(123, 77);
    // geometry() leaves out the window frame and pos() includes it. The list remembers the client
    // corner, yet the new window must have its frame at (123, 77) again, so the frame has to be
    // taken into account on reopening.
    const QPoint client = w->geometry().topLeft();
    w->close();
    QTRY_VERIFY(!form_->editWindow());
    QCOMPARE(form_->lastEditPosition, client);

    w = add();
    QCOMPARE(w->typeCombo->currentIndex(), 2);
    QVERIFY(w->multiPanel->isVisible());
    QCOMPARE(w->pos(), QPoint(123, 77));
    QVERIFY(!form_->clipboardTextAllowed);
    w->close();
    QTRY_VERIFY(!form_->editWindow());
    QVERIFY(form_->clipboardTextAllowed);
    QVERIFY(!form_->editWindowOpen());
}

void TestEditWindow::clipboardBoxMirrored()
{
    QuestionEditor *w = add();
    QVERIFY(w->watchClipboardBox->isChecked());
    // The click goes near the left edge, where the tick mark is drawn, because the middle of a
    // wide check box may lie outside the part that reacts.
    QTest::mouseClick(w->watchClipboardBox, Qt::LeftButton, {}, QPoint(8, w->watchClipboardBox->height() / 2));
    QVERIFY(!form_->watchClipboardBox->isChecked());
    w->close();
    w = add();
    QVERIFY(!w->watchClipboardBox->isChecked());
}

// With its table dropped while the window is open, the bank refuses the write. Each button must
// report this once; 保存并退出 must then keep the window open, since closing would lose the edits, and
// the list must go on showing the old text.
void TestEditWindow::failedWriteIsReported()
{
    QuestionEditor *w = edit(0);
    Fixture::exec(bank, QStringLiteral("DROP TABLE tiku"));
    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured().size(), 1);
    QVERIFY(!w->savedLabel->isVisible());
    QTest::mouseClick(w->saveAndCloseButton, Qt::LeftButton);
    QCOMPARE(MessageBox::takeCaptured().size(), 1);
    QVERIFY(w->isVisible());
    QVERIFY(cell(*form_, 0, QuestionListWindow::ColText).startsWith(QStringLiteral("第1题")));
}

// A dropped picture that cannot be written at 保存 is named, and the question is not saved
// as if it had it: no new row, no changed row, the edits still the window's.
void TestEditWindow::pictureThatCannotBeStoredIsNotSaved_data()
{
    // clang-format off
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("obstacle"); // "folder": a file where the folder goes; "name": another picture
    QTest::addColumn<QString>("message");  // how the one box begins
    QTest::newRow("add: a file for the folder") << true << "folder" << QStringLiteral("没有保存：无法创建图片文件夹");
    QTest::newRow("add: another picture by its name") << true << "name" << QStringLiteral("没有保存：图片文件夹里已有同名的另一张图片");
    QTest::newRow("edit: a file for the folder") << false << "folder" << QStringLiteral("没有保存：无法创建图片文件夹");
    // clang-format on
}

// Drops a picture, puts an obstacle in its way and saves. The order matters: the picture must
// first be accepted without a message, and the name that the obstacle may need is known only after
// the drop.
void TestEditWindow::pictureThatCannotBeStoredIsNotSaved()
{
    QFETCH(bool, adding);
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    const QString before = column(QStringLiteral("img"), 1).toString();
    QuestionEditor *w = adding ? add() : edit(0);
    if (adding) {
        w->typeCombo->setCurrentIndex(1);
        w->typeChanged();
        w->textEdit->setPlainText(QStringLiteral("看图"));
    }
    drop(w, {pictureFile(QStringLiteral("a.png"))});
    QCOMPARE(MessageBox::takeCaptured(), QStringList());
    const QString name = w->pictureEdit->text();
    QVERIFY(!name.isEmpty());
    QString blocker = QStringLiteral("pics/") + name;
    if (obstacle == QLatin1String("folder")) {
        // In the folder case pics itself is removed and a plain file takes its name, so no folder
        // can be created there. In the name case the folder stays and a file with other content
        // holds the picture's name.
        QVERIFY(QDir(QStringLiteral("pics")).removeRecursively());
        blocker = QStringLiteral("pics");
    }
    Fixture::writeFile(blocker, "not this picture");

    QTest::mouseClick(w->saveButton, Qt::LeftButton);
    const QStringList boxes = MessageBox::takeCaptured();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith(message), qPrintable(boxes[0]));
    QCOMPARE(rows(bank), 4);
    QCOMPARE(column(QStringLiteral("img"), 1).toString(), before);
    // The obstacle must keep its content: a failed save may not overwrite a file that happens to
    // have the wanted name.
    QCOMPARE(Fixture::readFile(blocker), QByteArray("not this picture"));
    QVERIFY(w->hasUnsavedEdits());
    QVERIFY(!w->savedLabel->isVisible());
}

// The panel's geometry follows the window even though the panel starts out hidden. At 900 × 600
// its height is 600 + 39 - 63 = 576; the same sum at a height of 330 would give 306, but there the
// expected height is 330.
void TestEditWindow::insertPanelFollowsWindow()
{
    QuestionEditor *w = add();
    QVERIFY(w->insertPanel->isHidden());
    w->resize(900, 600);
    QCOMPARE(w->insertPanel->geometry(), QRect(0, 0, 900, 600 + 39 - 63));
    // Below the threshold the panel keeps its height.
    w->resize(800, 330);
    QCOMPARE(w->insertPanel->width(), 800);
    QCOMPARE(w->insertPanel->height(), 330);
}

// However often it is opened, the window comes back exactly where it was closed (the frame
// and the client area alike), never a title bar higher each time.
void TestEditWindow::reopensWhereClosed()
{
    QuestionEditor *w = add();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->move(150, 90);
    // A window system may carry out a move later, so the position is polled before the client
    // rectangle is taken as the reference.
    QTRY_COMPARE(w->pos(), QPoint(150, 90));
    const QRect client = w->geometry();
    for (int opening = 1; opening <= 8; ++opening) {
        w->close();
        QTRY_VERIFY(!form_->editWindow());
        w = add();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Each of the eight openings is compared with the first rectangle and not with the one
        // before it, so small shifts cannot add up unnoticed.
        QCOMPARE(w->geometry(), client);
        QCOMPARE(w->pos(), QPoint(150, 90));
    }
    w->close();
}

// A picture too large for the reader's memory limit is shown scaled down, not as "error404".
// The limit is lowered here so a 3000 × 3000 picture stands for a 9000 × 9000 one.
void TestEditWindow::largePicture_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << QByteArray("PNG");
    QTest::newRow("jpeg") << QByteArray("JPEG");
    QTest::newRow("bmp") << QByteArray("BMP");
}

void TestEditWindow::largePicture()
{
    QFETCH(QByteArray, format);
    const QString name = QStringLiteral("大图.") + QString::fromLatin1(format).toLower();
    {
        // The picture goes straight into pics under a name with a lowercase suffix, such as
        // 大图.png. The block frees the large image before the editor loads the file.
        QImage big(3000, 3000, QImage::Format_RGB32);
        big.fill(Qt::darkGreen);
        QVERIFY(big.save(QStringLiteral("pics/") + name, format.constData()));
    }
    const int usual = QImageReader::allocationLimit();
    // The limit is in megabytes. The picture needs 3000 × 3000 × 4 = 36,000,000 bytes, about 34
    // MB, so reading it whole fails at 8, as the next check confirms.
    QImageReader::setAllocationLimit(8);
    QVERIFY(QImageReader(QStringLiteral("pics/") + name).read().isNull()); // whole, it is refused
    QuestionEditor *w = add();
    w->setPicture(name);
    const QStringList boxes = MessageBox::takeCaptured();
    // Loading may not get round the limit by changing it, so it must still be 8 afterwards.
    QCOMPARE(QImageReader::allocationLimit(), 8);
    // The limit holds for the whole process, and a failed check leaves the function at once, so it
    // is put back before the remaining checks.
    QImageReader::setAllocationLimit(usual);
    QCOMPARE(boxes, QStringList());
    QVERIFY(w->pictureView->isVisible());
    const QSize shown = w->pictureView->pixmap().size();
    // The square picture must stay square when scaled down; a changed proportion would show up
    // here.
    QCOMPARE(shown, QSize(180, 180));
    QCOMPARE(w->pictureEdit->text(), name);
}

// A bank whose 目录 leads elsewhere gets no picture written anywhere.
void TestEditWindow::picturesStayInBankFolder_data()
{
    QTest::addColumn<QString>("mulu");
    QTest::newRow("climbing") << "../外面";
    QTest::newRow("two levels") << "pics/深";
    QTest::newRow("absolute") << "ABSOLUTE";
}

// Points the bank's folder key at a place that is not allowed, then offers the same picture by
// drop and by dialog. Each way must answer with the folder rule, and no picture may turn up in the
// field or in any of the places named.
void TestEditWindow::picturesStayInBankFolder()
{
    QFETCH(QString, mulu);
    QTemporaryDir elsewhere;
    if (mulu == QLatin1String("ABSOLUTE"))
        mulu = elsewhere.path();
    // The nested folder is created beforehand, so a refusal of pics/深 comes from the rule and not
    // from a folder that does not exist.
    QDir().mkpath(QStringLiteral("pics/深"));
    setKey(bank, QStringLiteral("mulu"), mulu);
    const QString file = pictureFile(QStringLiteral("外.png"));
    QuestionEditor *w = add();
    drop(w, {file});
    FileDialog::setNextFileName(file);
    QTest::mouseClick(w->browseButton, Qt::LeftButton);
    // One box for the drop and one for the dialog. The outer parentheses are needed because the
    // preprocessor would otherwise split the macro's arguments at the comma inside the braces.
    QCOMPARE(MessageBox::takeCaptured(), (QStringList{BankInfoDialog::FolderRule, BankInfoDialog::FolderRule}));
    QCOMPARE(rows(bank), 4);
    QCOMPARE(w->pictureEdit->text(), QString());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(QStringLiteral("pics/深")).entryList(QDir::Files), QStringList());
    QVERIFY(!QFileInfo::exists(QDir::current().absoluteFilePath(QStringLiteral("../外面"))));
}

QTEST_MAIN(TestEditWindow)
#include "test_editor_editwindow.moc"
