// The practice keys: a released Qt key, through its Windows code, to the command it gives.
#include "gui/VirtualKey.h"
#include "core/SysRecord.h"
#include "trainer/KeyDispatch.h"

#include <QKeyEvent>
#include <QTest>

#include <memory>

using KeyDispatch::Command;
using KeyDispatch::Panel;
Q_DECLARE_METATYPE(KeyDispatch::Command)
Q_DECLARE_METATYPE(KeyDispatch::Panel)

class TestKeys : public QObject
{
    Q_OBJECT

private slots:
    void keys_data()
    {
        // clang-format off
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("setting"); // a jian_* field to change, or empty
        QTest::addColumn<int>("settingValue");
        QTest::addColumn<Panel>("panel");
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("value");
        const int none = int(Qt::NoModifier), pad = int(Qt::KeypadModifier), shift = int(Qt::ShiftModifier);
        const QString keep;
        const Panel choice = Panel::Choice, tf = Panel::TrueFalse, multiple = Panel::Multiple;

        QTest::newRow("A") << int(Qt::Key_A) << none << keep << 0 << choice << Command::Answer << 1;
        QTest::newRow("shift A") << int(Qt::Key_A) << shift << keep << 0 << choice << Command::Answer << 1;
        QTest::newRow("A on true/false") << int(Qt::Key_A) << none << keep << 0 << tf << Command::Answer << 6;
        QTest::newRow("B") << int(Qt::Key_B) << none << keep << 0 << choice << Command::Answer << 2;
        QTest::newRow("B on true/false") << int(Qt::Key_B) << none << keep << 0 << tf << Command::Answer << 5;
        QTest::newRow("C on true/false") << int(Qt::Key_C) << none << keep << 0 << tf << Command::Answer << 3;
        QTest::newRow("D") << int(Qt::Key_D) << none << keep << 0 << choice << Command::Answer << 4;
        QTest::newRow("up arrow") << int(Qt::Key_Up) << none << keep << 0 << choice << Command::Previous << 0;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << none << keep << 0 << choice << Command::Next << 0;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << none << keep << 0 << choice << Command::None << 0;
        // The default keys are on the keypad: 1 2 3 4 answer, 9 goes back, 6 goes on.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << pad << keep << 0 << choice << Command::Answer << 1;
        QTest::newRow("keypad 2 on true/false") << int(Qt::Key_2) << pad << keep << 0 << tf << Command::Answer << 5;
        QTest::newRow("keypad 3") << int(Qt::Key_3) << pad << keep << 0 << choice << Command::Answer << 3;
        QTest::newRow("keypad 4") << int(Qt::Key_4) << pad << keep << 0 << choice << Command::Answer << 4;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << pad << keep << 0 << choice << Command::Previous << 0;
        QTest::newRow("keypad 6") << int(Qt::Key_6) << pad << keep << 0 << choice << Command::Next << 0;
        QTest::newRow("digit 1 is not keypad 1") << int(Qt::Key_1) << none << keep << 0 << choice << Command::None << 0;
        QTest::newRow("space") << int(Qt::Key_Space) << none << keep << 0 << choice << Command::None << 0;
        // A configured key equal to an earlier rule's letter acts as that letter.
        QTest::newRow("jian_shang = A answers A") << int(Qt::Key_A) << none << "jian_shang" << 65 << choice << Command::Answer << 1;
        QTest::newRow("jian_shang = A answers true") << int(Qt::Key_A) << none << "jian_shang" << 65 << tf << Command::Answer << 6;
        QTest::newRow("jian_xia = C answers C") << int(Qt::Key_C) << none << "jian_xia" << 67 << choice << Command::Answer << 3;
        QTest::newRow("jian_c = down arrow answers C") << int(Qt::Key_Down) << none << "jian_c" << 40 << choice << Command::Answer << 3;
        QTest::newRow("jian_a = B answers A") << int(Qt::Key_B) << none << "jian_a" << 66 << choice << Command::Answer << 1;
        QTest::newRow("jian_xia = space goes on") << int(Qt::Key_Space) << none << "jian_xia" << 32 << choice << Command::Next << 0;
        // On the multiple-choice boxes the letters A to H and the answer keys tick a box (it used
        // to answer 1 at once, with nothing ticked); Enter confirms; the arrows still move.
        QTest::newRow("boxes: A ticks A") << int(Qt::Key_A) << none << keep << 0 << multiple << Command::Tick << 0;
        QTest::newRow("boxes: D ticks D") << int(Qt::Key_D) << none << keep << 0 << multiple << Command::Tick << 3;
        QTest::newRow("boxes: E ticks E") << int(Qt::Key_E) << none << keep << 0 << multiple << Command::Tick << 4;
        QTest::newRow("boxes: H ticks H") << int(Qt::Key_H) << none << keep << 0 << multiple << Command::Tick << 7;
        QTest::newRow("boxes: I is nothing") << int(Qt::Key_I) << none << keep << 0 << multiple << Command::None << 0;
        QTest::newRow("boxes: keypad 3 ticks C") << int(Qt::Key_3) << pad << keep << 0 << multiple << Command::Tick << 2;
        QTest::newRow("boxes: Return confirms") << int(Qt::Key_Return) << none << keep << 0 << multiple << Command::Confirm << 0;
        QTest::newRow("boxes: keypad Enter confirms") << int(Qt::Key_Enter) << pad << keep << 0 << multiple << Command::Confirm << 0;
        QTest::newRow("boxes: down arrow goes on") << int(Qt::Key_Down) << none << keep << 0 << multiple << Command::Next << 0;
        QTest::newRow("boxes: keypad 9 goes back") << int(Qt::Key_9) << pad << keep << 0 << multiple << Command::Previous << 0;
        QTest::newRow("boxes: jian_b = space ticks B") << int(Qt::Key_Space) << none << "jian_b" << 32 << multiple << Command::Tick << 1;
        QTest::newRow("Return on a choice is nothing") << int(Qt::Key_Return) << none << keep << 0 << choice << Command::None << 0;
        QTest::newRow("E on a choice is nothing") << int(Qt::Key_E) << none << keep << 0 << choice << Command::None << 0;
        // A key without a code never matches a setting of 0 (a damaged sys.dat).
        QTest::newRow("no code, jian_d 0") << int(Qt::Key_LaunchMail) << none << "jian_d" << 0 << choice << Command::None << 0;
        // clang-format on
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, setting);
        QFETCH(int, settingValue);
        QFETCH(Panel, panel);
        QFETCH(Command, command);
        QFETCH(int, value);

        auto sys = std::make_unique<SysRecord>();
        initFreshSys(sys.get());
        setSysDefaults(sys.get());
        int32_t *fields[] = {&sys->jian_shang, &sys->jian_xia, &sys->jian_a, &sys->jian_b, &sys->jian_c, &sys->jian_d};
        const char *names[] = {"jian_shang", "jian_xia", "jian_a", "jian_b", "jian_c", "jian_d"};
        for (int i = 0; i < 6; ++i) {
            if (setting == QLatin1String(names[i]))
                *fields[i] = settingValue;
        }

        const QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
        const KeyDispatch::Action a = KeyDispatch::forKey(VirtualKey::fromEvent(&release), *sys, panel);
        QCOMPARE(a.command, command);
        QCOMPARE(a.value, value);
    }
};

QTEST_GUILESS_MAIN(TestKeys)
#include "test_keys.moc"
