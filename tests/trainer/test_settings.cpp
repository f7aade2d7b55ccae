// Tests of the settings dialog: opening, the bank list, key capture, confirming and its refusals.
#include "trainer/SettingsDialog.h"
#include "platform/AppConfig.h"
#include "gui/Desktop.h"
#include "platform/Gbk.h"
#include "gui/MessageBox.h"
#include "core/Backups.h"
#include "core/ProgressStore.h"
#include "core/SysRecord.h"
#include "platform/LearnerOptions.h"
#include "gui/BackupsDialog.h"
#include "gui/SkinLook.h"
#include "core/SkinTable.h"
#include "tests/support/Fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstring>
#include <memory>

namespace {

// Gives a record filled in memory, without reading a file. Tests rely on its defaults: 10 initial
// questions, a pause of 1000, an exam time of 2700, and key A with code 97 and character '1'.
std::unique_ptr<SysRecord> defaultRecord()
{
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    setSysDefaults(sys.get());
    return sys;
}

// Reads back what a confirm has saved. A missing file, or one whose size differs from FileSize,
// gives null, so a caller must check the pointer before using it.
std::unique_ptr<SysRecord> recordOnDisk()
{
    QFile f(QString::fromLatin1(SysFilePath));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = f.readAll();
    if (bytes.size() != SysRecord::FileSize)
        return nullptr;
    auto sys = std::make_unique<SysRecord>();
    // The file is the raw image of the record, so its bytes go straight over the object; the size
    // check above must come first.
    std::memcpy(static_cast<void *>(sys.get()), bytes.constData(), sizeof *sys);
    return sys;
}

// Chinese arrives through the input method, not as key presses.
void typeText(QLineEdit *edit, const QString &text)
{
    // A commit string with no preedit text enters the edit in one piece, and sendEvent delivers it
    // before returning, so callers can check the result at once.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

// A key as a real keyboard sends it: QTest leaves Shift out of the typed text.
void press(QWidget *w, int key, Qt::KeyboardModifiers mods)
{
    // Keys without a character, such as the arrows, give 0 and are sent with empty text. A letter
    // comes out in lower case: Key_C gives 'c'.
    const char ascii = QTest::keyToAscii(Qt::Key(key));
    QString text = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
    // Shift with Key_B turns "b" into "B". Only letters change here; the text of a digit stays as
    // it is.
    if (mods & Qt::ShiftModifier)
        text = text.toUpper();
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(key), text, mods);
}

// Makes an empty file, which is enough where only the name matters, as in the bank list. A failed
// QVERIFY leaves this helper only; the calling test runs on, already marked as failed.
void touch(const QString &name)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// A dialog on a record with the calls of applySettings counted.
struct Harness
{
    // The bank kind is set before the dialog is built on the record. The callback holds this, so a
    // Harness has to stay where it was created.
    explicit Harness(int kind = 1)
        : sys(defaultRecord())
    {
        sys->setBankChoice(kind);
        dialog = std::make_unique<SettingsDialog>(sys.get(), [this](int k) { applied << k; });
    }
    // Loads the record into the controls and then shows the window. Tests can therefore still
    // change sys between building the Harness and calling this.
    void open(int kind)
    {
        dialog->prepareSettings(kind);
        dialog->show();
        // The key and focus tests need an active window: without one, QApplication::focusWidget()
        // gives null.
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    // An unknown object name gives null, and callers use the result unchecked, so the names in the
    // tests must match those in the dialog.
    QLineEdit *box(const QString &name) const { return dialog->findChild<QLineEdit *>(name); }
    QRadioButton *radio(const QString &name) const { return dialog->findChild<QRadioButton *>(name); }
    void confirm() const { QTest::mouseClick(dialog->okButton, Qt::LeftButton); }

    // Declared before dialog so that it is destroyed after it: the dialog works on this record
    // through a plain pointer.
    std::unique_ptr<SysRecord> sys;
    std::unique_ptr<SettingsDialog> dialog;
    // Holds the kind passed with each call, in order. Comparing it with a list of one value thus
    // proves both the kind and that there was exactly one call.
    QList<int> applied;
};

// Gives the object name of the checked bank button, or an empty string when none is checked, which
// is the expected state for an unknown kind.
QString checkedRadio(const SettingsDialog &d)
{
    for (QRadioButton *rb : {d.carBankButton, d.busBankButton, d.truckBankButton, d.extraBankButton}) {
        if (rb->isChecked())
            return rb->objectName();
    }
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table, and the test of
// the same name runs once per row, with init and cleanup around each run.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Starts each run with an empty list of opened links and with message boxes captured, so that
    // a test can read their texts instead of answering them.
    void init()
    {
        MessageBox::startCapture();
        opened.clear();
        Desktop::setOpenUrlHandler([this](const QUrl &url) { opened << url; });
    }
    // Runs after a failed test too, so neither the capture nor the handler that holds this carries
    // over into the next run.
    void cleanup()
    {
        MessageBox::stopCapture();
        Desktop::setOpenUrlHandler({});
    }

    void looksAsDesigned()
    {
        Fixture::ProgramFolder pf;
        // The dialog is never opened here: texts, sizes and positions have to be right from its
        // construction on.
        Harness h;
        QCOMPARE(h.dialog->windowTitle(), QStringLiteral("设置")); // no claim of a 2013 bank
        QCOMPARE(h.dialog->size(), QSize(708, 527));
        QVERIFY(h.dialog->okButton->isDefault());
        QCOMPARE(h.dialog->okButton->text(), QStringLiteral("确定"));
        QCOMPARE(h.dialog->cancelButton->text(), QStringLiteral("取消"));
        QCOMPARE(h.dialog->busBankButton->geometry(), QRect(24, 87, 303, 17));
        QCOMPARE(h.box("keyAEdit")->geometry(), QRect(510, 52, 28, 21));
        const QStringList about = SettingsDialog::aboutText().split(QLatin1Char('\n'));
        QCOMPARE(about.size(), 5); // nothing of a Windows version
        QCOMPARE(about.at(0), QStringLiteral("明途学驾13.0"));
        QVERIFY(!SettingsDialog::aboutText().contains(QStringLiteral("Windows")));
        QVERIFY(about.at(3).startsWith(QStringLiteral("联系方式：")));
        QVERIFY(h.dialog->aboutLabel->text().contains(about.at(0)));
        // The label's text contains zero-width spaces (U+200B), which cannot be seen but would
        // make a plain comparison fail, so they are taken out first.
        QCOMPARE(h.dialog->contactLabel->text().remove(QChar(0x200b)), AppConfig::instance().contactText);
    }

    // The stock banks' buttons give the counts of the files installed, and the pause is in
    // milliseconds.
    void showsTheInstalledBanks()
    {
        Fixture::ProgramFolder pf;
        // Only two of the three stock banks are made, so that the truck button has to show 未安装 in
        // place of a count.
        Fixture::makeBank(QStringLiteral("小车.stk"), Fixture::sampleQuestions(5));
        Fixture::makeBank(QStringLiteral("客车.stk"), Fixture::sampleQuestions(3));
        Harness h;
        h.open(1);
        // The texts are compared to the character: the car button has a space before the bracket,
        // the other two have none.
        QCOMPARE(h.dialog->carBankButton->text(), QStringLiteral("小车类：5题 (准驾车型：C1、C2、C3、C4、C5)"));
        QCOMPARE(h.dialog->busBankButton->text(), QStringLiteral("客车类：3题(准驾车型：A1、A3、B1、N、P)"));
        QCOMPARE(h.dialog->truckBankButton->text(), QStringLiteral("货车类：未安装(准驾车型：A2、B2)"));
        QStringList texts;
        // Collects every label of the dialog, so the check for 微秒 (microseconds) covers them all
        // and not just the one beside the pause box.
        for (const QLabel *label : h.dialog->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("(单位是:毫秒,1000毫秒=1秒)")));
        QVERIFY(!texts.join(QString()).contains(QStringLiteral("微秒")));
    }

    // The record holds the path 我的题库.stk in every row, yet the combo may show it for kind 4 only.
    // Kinds outside 1 to 4 check no button.
    void openingShowsTheBankChoice_data()
    {
        // clang-format off
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("comboText");
        QTest::newRow("小车") << 1 << "carBankButton" << "";
        QTest::newRow("客车") << 2 << "busBankButton" << "";
        QTest::newRow("货车") << 3 << "truckBankButton" << "";
        QTest::newRow("外加") << 4 << "extraBankButton" << "我的题库.stk";
        QTest::newRow("unknown 0") << 0 << "" << "";
        QTest::newRow("unknown 7") << 7 << "" << "";
        // clang-format on
    }
    // 恢复学习记录 lists the progress store's copies with date and size and restores the one
    // chosen after asking.
    void restoresTheProgressStore()
    {
        Fixture::ProgramFolder pf;
        const QDateTime morning(QDate(2026, 3, 2), QTime(8, 30));
        // A fixed clock makes the time in the list predictable: the copy must show 2026-03-02
        // 08:30:00.
        Backups::setClock([morning] { return morning; });
        {
            // The store lives in its own block so that it is destroyed before the dialog replaces
            // its data.
            ProgressStore store;
            QVERIFY(store.recordAnswer(QStringLiteral("小车.stk"), 1, QStringLiteral("f"), 1, true,
                                       ProgressStore::Mode::Practice));
            // The copy is taken between the two answers. It holds question 1 only, so a successful
            // restore has to lose question 2.
            QVERIFY(Backups::daily(store.path()).ok());
            QVERIFY(store.recordAnswer(QStringLiteral("小车.stk"), 2, QStringLiteral("g"), 1, true,
                                       ProgressStore::Mode::Practice));
        }
        Harness h;
        h.open(1);
        QStringList listed;
        // Queued before the click below, because that click does not return while the modal list
        // is open. The timer fires inside the list's own event loop and works the dialog from
        // there.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<BackupsDialog *>(QApplication::activeModalWidget());
            // If no list opened, listed stays empty and the comparison after the click fails.
            if (!dialog)
                return;
            for (int i = 0; i < dialog->copiesList->topLevelItemCount(); ++i)
                listed << dialog->copiesList->topLevelItem(i)->text(0) + QLatin1Char('|')
                              + dialog->copiesList->topLevelItem(i)->text(1);
            QTest::mouseClick(dialog->restoreButton, Qt::LeftButton);
        });
        QTest::mouseClick(h.dialog->restoreProgressButton, Qt::LeftButton);
        // Reset before the comparisons, since a failing QCOMPARE returns at once and would leave
        // the fixed clock to later tests.
        Backups::setClock({});
        QCOMPARE(listed, QStringList{QStringLiteral("2026-03-02 08:30:00|每日备份")});
        QCOMPARE(MessageBox::takeCaptured().size(), 2); // the question and the outcome
        // A newly opened store is asked, so the answer comes from the restored data and not from
        // an object that was open earlier.
        QCOMPARE(ProgressStore().questionStats(QStringLiteral("小车.stk")).keys(), QList<int>{1});
    }

    void openingShowsTheBankChoice()
    {
        QFETCH(int, kind);
        QFETCH(QString, radio);
        QFETCH(QString, comboText);
        Fixture::ProgramFolder pf;
        // Puts another bank into the combo's list, so an empty combo text shows that the first
        // entry was not simply left selected.
        touch(QStringLiteral("别的.stk"));
        Harness h(kind);
        // No file of this name is made: the combo must show the stored path even when its list
        // does not contain it.
        h.sys->setBankPath(QStringLiteral("我的题库.stk"));
        h.sys->setInitialCount(25);
        h.sys->setPaperSize(50);
        h.sys->setSoundOn(0);
        // A dialog opened before shows the new kind only.
        h.dialog->prepareSettings(kind == 2 ? 3 : 2);
        h.open(kind);
        QCOMPARE(checkedRadio(*h.dialog), radio);
        QCOMPARE(h.dialog->extraBankCombo->currentText(), comboText);
        QCOMPARE(h.box("initialCountEdit")->text(), QStringLiteral("25"));
        QCOMPARE(h.box("paperSizeEdit")->text(), QStringLiteral("50"));
        // The pause, the exam time and key A were not set above, so these lines expect the
        // record's defaults.
        QCOMPARE(h.box("pauseEdit")->text(), QStringLiteral("1000"));
        QCOMPARE(h.box("examTimeEdit")->text(), QStringLiteral("2700"));
        QCOMPARE(h.box("keyAEdit")->text(), QStringLiteral("1"));
        QVERIFY(!h.dialog->soundBox->isChecked());
    }

    void neverSetKeyCharactersShowEmptyBoxes()
    {
        Fixture::ProgramFolder pf;
        Harness h;
        // A key character of 0 means none was set. It must become an empty text: a string holding
        // one NUL character would have length 1 and fail isEmpty().
        for (char *c : {&h.sys->jianming_shang, &h.sys->jianming_xia, &h.sys->jianming_a, &h.sys->jianming_b,
                        &h.sys->jianming_c, &h.sys->jianming_d})
            *c = 0;
        h.open(1);
        for (const char *name : {"previousKeyEdit", "nextKeyEdit", "keyAEdit", "keyBEdit", "keyCEdit", "keyDEdit"})
            QVERIFY2(h.box(QLatin1String(name))->text().isEmpty(), name);
    }

    // The expected order follows the character codes: Latin letters first, then 客 (U+5BA2), 小
    // (U+5C0F) and 货 (U+8D27). Files with another ending, such as 说明.txt, are left out.
    void extraBankList_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("none") << QStringList{} << QStringList{};
        // The stock banks may be chosen as the extra bank too.
        QTest::newRow("stock banks only")
            << QStringList{"小车.stk", "客车.stk", "货车.stk"} << QStringList{"客车.stk", "小车.stk", "货车.stk"};
        QTest::newRow("mixed")
            << QStringList{"小车.stk", "b自编.stk", "a.stk", "说明.txt", "货车.stk"}
            << QStringList{"a.stk", "b自编.stk", "小车.stk", "货车.stk"};
        // clang-format on
    }
    void extraBankList()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        Fixture::ProgramFolder pf;
        for (const QString &f : files)
            touch(f);
        // Built after the files exist, because the list is checked without opening the dialog and
        // so has to be filled during construction.
        Harness h;
        QStringList items;
        for (int i = 0; i < h.dialog->extraBankCombo->count(); ++i)
            items << h.dialog->extraBankCombo->itemText(i);
        QCOMPARE(items, listed);
        // With entries the first one is current; an empty list has no current entry, which Qt
        // expresses as -1.
        QCOMPARE(h.dialog->extraBankCombo->currentIndex(), listed.isEmpty() ? -1 : 0);
    }

    void learnersComboChangeChecksWaijia_data()
    {
        // clang-format off
        QTest::addColumn<bool>("typing");
        QTest::newRow("choose from the list") << false;
        QTest::newRow("type a name") << true;
        // clang-format on
    }
    // Touching the combo has to select the extra bank by itself, whether through the list or by
    // typing, so the learner need not click the radio button as well.
    void learnersComboChangeChecksWaijia()
    {
        QFETCH(bool, typing);
        Fixture::ProgramFolder pf;
        // Two files give the Down key an entry to move to.
        touch(QStringLiteral("a.stk"));
        touch(QStringLiteral("b.stk"));
        Harness h;
        // Starting with the bus bank makes the switch visible: its button has to lose the check
        // that the extra bank's button gains.
        h.open(2);
        QVERIFY(h.dialog->busBankButton->isChecked());
        h.dialog->extraBankCombo->setFocus();
        if (typing)
            QTest::keyClicks(h.dialog->extraBankCombo->lineEdit(), QStringLiteral("c"));
        else
            QTest::keyClick(h.dialog->extraBankCombo, Qt::Key_Down);
        QVERIFY(h.dialog->extraBankButton->isChecked());
        QVERIFY(!h.dialog->busBankButton->isChecked());
    }

    // The codes are Windows virtual-key codes, not characters: C is 67 although its box shows a
    // lower-case "c", and keypad 1 is 97. The code identifies the key, while the shown text is
    // only its label.
    void keyCapture_data()
    {
        // clang-format off
        QTest::addColumn<QString>("box");
        QTest::addColumn<QList<int>>("keys");   // pressed in order
        QTest::addColumn<QList<int>>("mods");   // modifiers of each press
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        const int kp = int(Qt::KeypadModifier);
        const int shift = int(Qt::ShiftModifier);
        QTest::newRow("keypad 1") << "keyAEdit" << QList<int>{Qt::Key_1} << QList<int>{kp} << 97 << "1";
        // An arrow has no character, so the box goes blank although the code is stored. An empty
        // box therefore does not mean that no key is set.
        QTest::newRow("up arrow") << "previousKeyEdit" << QList<int>{Qt::Key_Up} << QList<int>{0} << 38 << "";
        // Shift goes down first, then b: the last key is B.
        QTest::newRow("shift then b") << "keyBEdit" << QList<int>{Qt::Key_B} << QList<int>{shift} << 66 << "B";
        QTest::newRow("shift alone") << "keyBEdit" << QList<int>{Qt::Key_Shift} << QList<int>{0} << 16 << "";
        QTest::newRow("letter") << "keyCEdit" << QList<int>{Qt::Key_C} << QList<int>{0} << 67 << "c";
        QTest::newRow("function key") << "nextKeyEdit" << QList<int>{Qt::Key_F5} << QList<int>{0} << 116 << "";
        // In a plain QDialog Escape closes the window. Here the box has to take the key first,
        // which the visibility check in the test confirms.
        QTest::newRow("escape") << "keyDEdit" << QList<int>{Qt::Key_Escape} << QList<int>{0} << 27 << "";
        QTest::newRow("backspace clears") << "keyDEdit" << QList<int>{Qt::Key_Backspace} << QList<int>{0} << 8 << "";
        // Q would leave "q" in the box; the Left key after it has to replace the code and remove
        // that text too.
        QTest::newRow("last key wins") << "nextKeyEdit" << QList<int>{Qt::Key_Q, Qt::Key_Left}
                                       << QList<int>{0, 0} << 37 << "";
        // clang-format on
    }
    void keyCapture()
    {
        QFETCH(QString, box);
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, mods);
        QFETCH(int, code);
        QFETCH(QString, shown);
        Fixture::ProgramFolder pf;
        Harness h;
        h.open(1);
        QLineEdit *edit = h.box(box);
        edit->setFocus();
        // The presses go out one after another to the same box, so each must overwrite what the
        // one before it stored.
        for (int i = 0; i < keys.size(); ++i)
            press(edit, keys.at(i), Qt::KeyboardModifiers(mods.at(i)));
        // The map copies the values, so it must be built after the presses; built earlier, it
        // would hold the old codes.
        const QMap<QString, int32_t> fields = {
            {"previousKeyEdit", h.sys->jian_shang},
            {"nextKeyEdit", h.sys->jian_xia},
            {"keyAEdit", h.sys->jian_a},
            {"keyBEdit", h.sys->jian_b},
            {"keyCEdit", h.sys->jian_c},
            {"keyDEdit", h.sys->jian_d},
        };
        QCOMPARE(fields.value(box), code);
        QCOMPARE(edit->text(), shown);
        QVERIFY2(h.dialog->isVisible(), "Escape is a key like any other here");
        // Stored in memory at once; the file follows with the next save.
        QVERIFY(!QFile::exists(QString::fromLatin1(SysFilePath)));
    }

    void enterConfirmsAndIsNotCaptured()
    {
        Fixture::ProgramFolder pf;
        Harness h;
        h.open(1);
        h.box("keyAEdit")->setFocus();
        // Return goes past the box to the default button. The untouched code 97 and character '1'
        // show that the key box did not take it as a new key.
        QTest::keyClick(h.box("keyAEdit"), Qt::Key_Return);
        QCOMPARE(h.applied, QList<int>{1});
        QVERIFY(!h.dialog->isVisible());
        QCOMPARE(h.sys->jian_a, 97);
        QCOMPARE(h.sys->jianming_a, '1');
    }

    void tabMovesOnAndIsNotCaptured()
    {
        Fixture::ProgramFolder pf;
        Harness h;
        h.open(1);
        h.box("previousKeyEdit")->setFocus();
        // Focus may arrive a little later than setFocus(), so this waits for it; otherwise the Tab
        // could go to a different widget.
        QTRY_COMPARE(QApplication::focusWidget(), h.box("previousKeyEdit"));
        QTest::keyClick(h.box("previousKeyEdit"), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != h.box("previousKeyEdit"));
        // 105 and "9" are the defaults for this key. A captured Tab would have replaced the code.
        QCOMPARE(h.sys->jian_shang, 105);
        QCOMPARE(h.box("previousKeyEdit")->text(), QStringLiteral("9"));
    }

    // Two moments of storing meet here. A key's code enters the record as it is pressed, while its
    // character and the numbers wait for confirm, so cancelling cannot take the code back.
    void cancelKeepsCapturedKeysOnly()
    {
        Fixture::ProgramFolder pf;
        Harness h;
        h.open(1);
        h.box("keyAEdit")->setFocus();
        QTest::keyClick(h.box("keyAEdit"), Qt::Key_X);
        h.box("initialCountEdit")->setText(QStringLiteral("40"));
        QTest::mouseClick(h.dialog->cancelButton, Qt::LeftButton);
        QVERIFY(!h.dialog->isVisible());
        // X has changed the code to 88, but the character is still the old '1' and the count still
        // 10, although both boxes showed something new.
        QCOMPARE(h.sys->jian_a, 88);
        QCOMPARE(h.sys->jianming_a, '1');
        QCOMPARE(h.sys->chuji_tishu, 10);
        QVERIFY(h.applied.isEmpty());
        QVERIFY(!QFile::exists(QString::fromLatin1(SysFilePath)));
    }

    // In the row without a radio button nothing is clicked: typing the name alone has to select
    // the extra bank. The last row accepts an empty name and stores an empty path with kind 4.
    void confirmStoresSavesAndApplies_data()
    {
        // clang-format off
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("typedBank");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("extra");
        QTest::newRow("小车") << "carBankButton" << "" << 1 << "小车.stk" << 0;
        QTest::newRow("客车") << "busBankButton" << "" << 2 << "客车.stk" << 0;
        QTest::newRow("货车") << "truckBankButton" << "" << 3 << "货车.stk" << 0;
        QTest::newRow("extra bank typed") << "" << "驾校自编.stk" << 4 << "驾校自编.stk" << 1;
        QTest::newRow("extra bank, empty name") << "extraBankButton" << "" << 4 << "" << 1;
        // clang-format on
    }
    void confirmStoresSavesAndApplies()
    {
        QFETCH(QString, radio);
        QFETCH(QString, typedBank);
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(int, extra);
        Fixture::ProgramFolder pf;
        // Starts from the extra bank with an old path and its flag set, so the rows for stock
        // banks prove that kind, path and flag are all rewritten.
        Harness h(4);
        h.sys->setBankPath(QStringLiteral("旧的.stk"));
        h.sys->setExtraBank(true);
        h.open(4);
        // Emptied before the radio button is clicked, because a change in this combo can itself
        // check the extra bank and would undo the choice.
        h.dialog->extraBankCombo->setEditText(QString());
        // The point lies near the left edge, on the button's indicator. The buttons can be wider
        // than their text, and a click in the blank part beyond it would have no effect.
        if (!radio.isEmpty())
            QTest::mouseClick(h.radio(radio), Qt::LeftButton, {}, QPoint(5, 8));
        if (!typedBank.isEmpty())
            typeText(h.dialog->extraBankCombo->lineEdit(), typedBank);
        const struct
        {
            const char *box;
            const char *text;
        } entries[] = {
            {"initialCountEdit", "15"}, {"difficultCountEdit", "20"}, {"sensitivityEdit", "7"},
            {"pauseEdit", "1500"},      {"examTimeEdit", "1800"},     {"paperSizeEdit", "50"},
        };
        for (const auto &e : entries)
            h.box(QLatin1String(e.box))->setText(QLatin1String(e.text));
        h.box("keyBEdit")->setFocus();
        // This one press feeds two fields: the code 90 is stored at once, and the 'z' left in the
        // box becomes the key's character on confirm.
        QTest::keyClick(h.box("keyBEdit"), Qt::Key_Z);
        // An empty key box is allowed and is stored as the character '\0', the same value that
        // shows as an empty box on opening.
        h.box("keyDEdit")->clear();
        h.dialog->soundBox->setChecked(false);
        h.confirm();

        QCOMPARE(MessageBox::captured(), QStringList{});
        QCOMPARE(h.applied, QList<int>{kind});
        QVERIFY(!h.dialog->isVisible());
        const auto disk = recordOnDisk();
        QVERIFY(disk);
        // The same checks run on the record in memory and on the one read from disk, so a value
        // that was set but not saved, or saved but not set, fails.
        for (const SysRecord *r : {h.sys.get(), disk.get()}) {
            QCOMPARE(r->tiku_xuanze, kind);
            QCOMPARE(r->bankPath(), path);
            QCOMPARE(r->waijia, extra);
            QCOMPARE(r->chuji_tishu, 15);
            QCOMPARE(r->nanti_tishu, 20);
            QCOMPARE(r->nantixishu, 7);
            QCOMPARE(r->xiayiti_jiange, 1500);
            QCOMPARE(r->kaoshi_shijian, 1800);
            QCOMPARE(r->kaoshi_tishu, 50);
            QCOMPARE(r->jian_b, 90);
            QCOMPARE(r->jianming_b, 'z');
            QCOMPARE(r->jianming_d, '\0');
            QCOMPARE(r->jianming_a, '1');
            QCOMPARE(r->shengyin_kaiguan, uint8_t(0));
        }
    }

    void confirmWithTheSameBankReopensIt()
    {
        Fixture::ProgramFolder pf;
        Harness h(2);
        h.sys->setBankPath(QStringLiteral("客车.stk"));
        h.open(2);
        // Nothing was changed, yet confirm must still call the callback once: it does not skip a
        // bank that is already chosen.
        h.confirm();
        QCOMPARE(h.applied, QList<int>{2});
        QCOMPARE(h.sys->bankPath(), QStringLiteral("客车.stk"));
    }

    // 考试日期 is optional: unticked the date cannot be edited and nothing is kept; ticked, the date
    // and the target recall go to options.ini, and the dialog shows them when opened again.
    void examDateAndTargetRecall()
    {
        Fixture::ProgramFolder pf;
        {
            // The first dialog ends with this block, so what the second one shows must come from
            // the stored options and not from its controls.
            Harness h;
            h.open(1);
            QVERIFY(!h.dialog->examDateBox->isChecked());
            QVERIFY(!h.dialog->examDateEdit->isEnabled());
            QCOMPARE(h.dialog->targetRecallSpin->value(), 90);
            QCOMPARE(h.dialog->targetRecallSpin->maximum(), 95);
            QCOMPARE(h.dialog->targetRecallSpin->minimum(), 85);
            QTest::mouseClick(h.dialog->examDateBox, Qt::LeftButton);
            QVERIFY(h.dialog->examDateEdit->isEnabled());
            h.dialog->examDateEdit->setDate(QDate(2031, 6, 20));
            // Lies within the allowed 85 to 95 and differs from the default 90; a spin box would
            // cut a value outside its range to the nearest limit.
            h.dialog->targetRecallSpin->setValue(93);
            h.confirm();
            QCOMPARE(LearnerOptions::examDate(), QDate(2031, 6, 20));
            QCOMPARE(LearnerOptions::targetRecall(), 93);
        }
        Harness h;
        h.open(1);
        QVERIFY(h.dialog->examDateBox->isChecked());
        QCOMPARE(h.dialog->examDateEdit->date(), QDate(2031, 6, 20));
        QCOMPARE(h.dialog->targetRecallSpin->value(), 93);
        // Takes the tick away again. Confirming must then drop the stored date, while the target
        // recall of 93 stays, as it does not depend on the tick.
        QTest::mouseClick(h.dialog->examDateBox, Qt::LeftButton);
        h.confirm();
        QVERIFY(!LearnerOptions::examDate().isValid());
        QCOMPARE(LearnerOptions::targetRecall(), 93);
    }

    // 皮肤 lists the skins the folder holds. The skin sets every colour of the application,
    // whatever the desktop's theme (a dark one here); another, confirmed, is kept and applied at
    // once, 高对比度 with larger text, and the default comes back as it was.
    void skinChoiceSetsEveryColour()
    {
        Fixture::ProgramFolder pf;
        for (const char *file : {"皮肤.ini", "皮肤_夜间.ini", "皮肤_高对比度.ini"})
            pf.copyData(QString::fromUtf8(file));
        // Palette and font belong to the whole application, so they are kept here and put back at
        // the end for the tests that follow.
        const QPalette before = QApplication::palette();
        const QFont fontBefore = QApplication::font();
        QPalette darkTheme(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
        darkTheme.setColor(QPalette::WindowText, Qt::white);
        darkTheme.setColor(QPalette::Text, Qt::white);
        darkTheme.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        // Set before the skin is applied: the light colours checked below can then only come from
        // the skin, not from the desktop.
        QApplication::setPalette(darkTheme);
        SkinLook::apply();
        const auto colour = [](QPalette::ColorRole role) { return QApplication::palette().color(role); };
        QCOMPARE(colour(QPalette::Window), QColor(0xf0, 0xf0, 0xf0));
        QCOMPARE(colour(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(colour(QPalette::Base), QColor(Qt::white));
        QCOMPARE(colour(QPalette::Text), QColor(Qt::black));
        QCOMPARE(colour(QPalette::Button), QColor(0xf0, 0xf0, 0xf0));
        // Measured with the default skin in force, as the base for the sizes expected of the other
        // skins.
        const int designSize = QApplication::font().pixelSize();

        const struct
        {
            // The position in the skin list. The other fields are the name expected in the
            // options, the file the skin gives for a.png, the window colour and the font size in
            // pixels.
            int index;
            QString kept, file;
            QColor window;
            int fontSize;
        } steps[] = {
            {1, QStringLiteral("夜间"), QStringLiteral("pifu_yejian/a.png"), QColor(0x1b, 0x21, 0x29), designSize},
            {2, QStringLiteral("高对比度"), QStringLiteral("pifu_gaoduibi/a.png"), QColor(Qt::white),
             int(designSize * 1.25 + 0.5)},
            {0, QString(), QStringLiteral("pifu/a.png"), QColor(0xf0, 0xf0, 0xf0), designSize},
        };
        for (const auto &step : steps) {
            Harness h;
            h.open(1);
            QCOMPARE(h.dialog->skinCombo->count(), 3);
            QCOMPARE(h.dialog->skinCombo->itemText(0), QStringLiteral("默认"));
            QCOMPARE(h.dialog->skinCombo->findText(QStringLiteral("夜间")), 1);
            h.dialog->skinCombo->setCurrentIndex(step.index);
            h.confirm();
            QCOMPARE(LearnerOptions::skin(), step.kept);
            // A new table is loaded after each confirm, so it has to find the choice in what was
            // stored.
            SkinTable chosen;
            chosen.load();
            QCOMPARE(chosen.get(QStringLiteral("a.png")), step.file);
            QCOMPARE(colour(QPalette::Window), step.window);
            QCOMPARE(QApplication::font().pixelSize(), step.fontSize);
        }
        Harness h;
        h.open(1);
        QCOMPARE(h.dialog->skinCombo->currentIndex(), 0);
        QApplication::setPalette(before);
        QApplication::setFont(fontBefore);
    }

    void unknownKindKeepsThePathAndBecomesOne()
    {
        Fixture::ProgramFolder pf;
        // No button stands for kind 9. Confirming with none checked has to leave the path alone,
        // while the kind falls back to 1 in the record and in the callback.
        Harness h(9);
        h.sys->setBankPath(QStringLiteral("自定.stk"));
        h.open(9);
        QCOMPARE(checkedRadio(*h.dialog), QString());
        h.confirm();
        QCOMPARE(h.sys->bankPath(), QStringLiteral("自定.stk"));
        QCOMPARE(h.sys->tiku_xuanze, 1);
        QCOMPARE(h.applied, QList<int>{1});
    }

    void conversionErrorStopsAtTheBox_data()
    {
        // clang-format off
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // What the record holds afterwards: each box before the bad one is already stored.
        QTest::addColumn<int>("chujiAfter");
        QTest::addColumn<char>("keyCharAfter");
        QTest::addColumn<int>("pauseAfter");
        QTest::addColumn<int>("kindAfter");
        // The rows trace the order of storing: initial count, key characters, pause, exam time,
        // kind, paper size. A bad initial count leaves 10, '1' and 1000; a bad paper size comes
        // after the kind, which is then already 3.
        QTest::newRow("not a number") << "initialCountEdit" << "12a" << 10 << '1' << 1000 << 1;
        QTest::newRow("empty pause") << "pauseEdit" << "" << 30 << 'k' << 1000 << 1;
        // 99999999999 consists of digits only but exceeds 2147483647, the largest 32-bit signed
        // value, so it fails as a conversion just as letters do.
        QTest::newRow("out of range") << "examTimeEdit" << "99999999999" << 30 << 'k' << 500 << 1;
        QTest::newRow("paper size not a number") << "paperSizeEdit" << "-" << 30 << 'k' << 500 << 3;
        // clang-format on
    }
    void conversionErrorStopsAtTheBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, chujiAfter);
        QFETCH(char, keyCharAfter);
        QFETCH(int, pauseAfter);
        QFETCH(int, kindAfter);
        Fixture::ProgramFolder pf;
        Harness h(1);
        h.open(1);
        QTest::mouseClick(h.dialog->truckBankButton, Qt::LeftButton, {}, QPoint(5, 8));
        h.box("initialCountEdit")->setText(QStringLiteral("30"));
        h.box("pauseEdit")->setText(QStringLiteral("500"));
        h.box("keyAEdit")->setText(QStringLiteral("k"));
        // Comes after the valid entries, since it may overwrite one of them: in the first row
        // "12a" replaces the 30.
        h.box(box)->setText(text);
        h.confirm();

        const QStringList shown = MessageBox::takeCaptured();
        QCOMPARE(shown.size(), 1);
        // The message quotes the text that was refused. An empty box has nothing to quote, so
        // there the message must name the box by its caption.
        if (!text.isEmpty())
            QVERIFY2(shown.first().contains(QStringLiteral("“%1”").arg(text)), qPrintable(shown.first()));
        else
            QVERIFY2(shown.first().contains(QStringLiteral("答题后停顿时间")), qPrintable(shown.first()));
        QVERIFY(h.dialog->isVisible());
        QVERIFY(h.applied.isEmpty());
        // Values stored before the bad box stay in memory only; a failed confirm must neither
        // write the file nor call the callback.
        QVERIFY(!QFile::exists(QString::fromLatin1(SysFilePath)));
        // The bank fields of the steps before the numbers are already changed.
        QCOMPARE(h.sys->bankPath(), QStringLiteral("货车.stk"));
        QCOMPARE(h.sys->chuji_tishu, chujiAfter);
        QCOMPARE(h.sys->jianming_a, keyCharAfter);
        QCOMPARE(h.sys->xiayiti_jiange, pauseAfter);
        // Holds in all rows: the exam time is either not reached, refused, or stored again with
        // its unchanged 2700.
        QCOMPARE(h.sys->kaoshi_shijian, 2700);
        QCOMPARE(h.sys->tiku_xuanze, kindAfter);
        // Focus moves to the box that was refused, so the learner can correct it straight away.
        QCOMPARE(QApplication::focusWidget(), h.box(box));
    }

    // These texts are valid numbers, so the limits are tested apart from conversion. A paper takes
    // 1 to 100 questions, both ends included, and a practice at least 1; sensitivity and pause may
    // be 0.
    void outOfRangeCountsAreRefused_data()
    {
        // clang-format off
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("paper of 0") << "paperSizeEdit" << "0" << false;
        QTest::newRow("paper of 1") << "paperSizeEdit" << "1" << true;
        QTest::newRow("paper of 100") << "paperSizeEdit" << "100" << true;
        QTest::newRow("paper of 101") << "paperSizeEdit" << "101" << false;
        QTest::newRow("initial practice of 0") << "initialCountEdit" << "0" << false;
        QTest::newRow("difficult practice of 0") << "difficultCountEdit" << "0" << false;
        QTest::newRow("difficult practice of 1") << "difficultCountEdit" << "1" << true;
        QTest::newRow("sensitivity 0 is fine") << "sensitivityEdit" << "0" << true;
        QTest::newRow("pause 0 is fine") << "pauseEdit" << "0" << true;
        // clang-format on
    }
    void outOfRangeCountsAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        Fixture::ProgramFolder pf;
        Harness h;
        // None of the rows enters 80, so finding it afterwards shows that the refused number was
        // not stored.
        h.sys->setPaperSize(80);
        h.open(1);
        h.box(box)->setText(text);
        h.confirm();
        const QStringList shown = MessageBox::takeCaptured();
        // Four signs must agree: an accepted number gives no message, one callback, a closed
        // dialog and a saved file; a refused one gives the opposite of each.
        QCOMPARE(shown.isEmpty(), accepted);
        QCOMPARE(h.applied.size(), accepted ? 1 : 0);
        QCOMPARE(h.dialog->isVisible(), !accepted);
        QCOMPARE(QFile::exists(QString::fromLatin1(SysFilePath)), accepted);
        if (!accepted) {
            QVERIFY2(
                shown.first().contains(box == "paperSizeEdit" ? QStringLiteral("1到100") : QStringLiteral("至少要1题")),
                qPrintable(shown.first()));
            const QMap<QString, int32_t> fields = {
                {"paperSizeEdit", h.sys->kaoshi_tishu},
                {"initialCountEdit", h.sys->chuji_tishu},
                {"difficultCountEdit", h.sys->nanti_tishu},
            };
            // The refused field keeps its earlier value: 80 set above for the paper, the default
            // 10 for either practice.
            QCOMPARE(fields.value(box), box == "paperSizeEdit" ? 80 : 10);
        }
    }

    void extraBankNameThatCannotBeStoredIsRefused_data()
    {
        // clang-format off
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        // 148 Chinese characters and ".stk" are 300 bytes: no room left for the NUL.
        QTest::newRow("too long") << QString(148, QChar(0x9898)) + QStringLiteral(".stk") << "太长";
        // GBK has no code for the emoji, so the name cannot be written to the record however short
        // it is.
        QTest::newRow("not in GBK") << QStringLiteral("题库\U0001F697.stk") << "保存不了";
        // clang-format on
    }
    void extraBankNameThatCannotBeStoredIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        Fixture::ProgramFolder pf;
        Harness h(2);
        h.sys->setBankPath(QStringLiteral("客车.stk"));
        h.open(2);
        h.dialog->extraBankCombo->setFocus();
        typeText(h.dialog->extraBankCombo->lineEdit(), name);
        QVERIFY(h.dialog->extraBankButton->isChecked());
        h.confirm();
        const QStringList shown = MessageBox::takeCaptured();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(reason), qPrintable(shown.first()));
        QVERIFY(h.dialog->isVisible());
        QVERIFY(h.applied.isEmpty());
        // Unlike a bad number, a bad bank name is found before the bank is changed: path, flag and
        // kind all keep their old values.
        QCOMPARE(h.sys->bankPath(), QStringLiteral("客车.stk"));
        QCOMPARE(h.sys->waijia, 0);
        QCOMPARE(h.sys->tiku_xuanze, 2);
    }

    void longestExtraBankNameIsTakenWhole()
    {
        Fixture::ProgramFolder pf;
        Harness h(2);
        h.open(2);
        // The file system's limit comes first: 247 bytes of UTF-8 leave room for "-journal".
        const QString name = QString(81, QChar(0x9898)) + QStringLiteral(".stk");
        // The name counts 81 × 3 + 4 = 247 bytes in UTF-8, and "-journal" adds 8 to reach 255. In
        // GBK it takes only 81 × 2 + 4 = 166, so the record has room to spare.
        typeText(h.dialog->extraBankCombo->lineEdit(), name);
        h.confirm();
        QCOMPARE(MessageBox::takeCaptured(), QStringList{});
        QCOMPARE(h.applied, QList<int>{4});
        QCOMPARE(h.sys->bankPath(), name);
    }

    void openSettingsIsModalAndReturns()
    {
        Fixture::ProgramFolder pf;
        Harness h(3);
        // Must be queued before openSettings, which returns only once the dialog is closed. The
        // lambda runs inside that wait, checks the open dialog and ends it through cancel.
        QTimer::singleShot(0, h.dialog.get(), [&h] {
            QVERIFY(h.dialog->isModal() && h.dialog->isVisible());
            QVERIFY(h.dialog->truckBankButton->isChecked());
            h.dialog->cancelButton->click();
        });
        h.dialog->openSettings(3);
        QVERIFY(!h.dialog->isVisible());
        QVERIFY(h.applied.isEmpty());
    }

    // "host" is a mark that the test replaces with the maker's address from the configuration; any
    // other value is the name of a local page.
    void linksOpenInTheBrowser_data()
    {
        // clang-format off
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");
        QTest::newRow("picture") << "makerImage" << "host";
        QTest::newRow("contact") << "contactLabel" << "host";
        QTest::newRow("microblog") << "weiboLink" << "xinlangweibo.htm";
        // clang-format on
    }
    void linksOpenInTheBrowser()
    {
        QFETCH(QString, control);
        QFETCH(QString, expected);
        Fixture::ProgramFolder pf;
        Harness h;
        h.open(1);
        QTest::mouseClick(h.dialog->findChild<QLabel *>(control), Qt::LeftButton);
        // The configured host has no closing slash of its own in this comparison, so one is added.
        // The local page is looked up in the mingtudata folder of the test's program folder.
        const QUrl want = expected == "host" ? QUrl(AppConfig::instance().makerHost + QStringLiteral("/"))
                                             : QUrl::fromLocalFile(pf.file(QStringLiteral("mingtudata/") + expected));
        // Equality with a list of one shows that the click opened the right address once and
        // nothing besides.
        QCOMPARE(opened, QList<QUrl>{want});
    }

private:
    // Filled by the handler that init installs, so links are recorded here and no browser starts.
    QList<QUrl> opened;
};

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
