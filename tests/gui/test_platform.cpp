// Tests of the platform layer: key codes, GBK fields and what an uncaught error shows.
#include "gui/Application.h"
#include "core/QuestionBank.h"
#include "platform/Gbk.h"
#include "gui/VirtualKey.h"
#include "tests/support/Fixture.h"

#include <QKeyEvent>
#include <QTest>

#include <cstring>
#include <new>
#include <stdexcept>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // What an error no handler caught shows the learner: words, never a library's English.
    void uncaughtErrorsShowWords_data()
    {
        // clang-format off
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a bank statement") << "statement" << QStringLiteral("题库出错：题库的格式不对");
        QTest::newRow("a library's error") << "library" << Application::UnexpectedFailure;
        QTest::newRow("out of memory") << "memory" << Application::UnexpectedFailure;
        // clang-format on
    }
    void uncaughtErrorsShowWords()
    {
        QFETCH(QString, error);
        QFETCH(QString, shown);
        Fixture::ProgramFolder pf;
        Fixture::makeBank(QStringLiteral("b.stk"), Fixture::sampleQuestions(2));
        QuestionBank bank;
        QVERIFY(bank.open(QStringLiteral("b.stk")));
        try {
            if (error == QLatin1String("statement"))
                bank.runQuery(QStringLiteral("SELECT no_such_column FROM tiku"));
            else if (error == QLatin1String("library"))
                throw std::runtime_error("PBKDF2 failed");
            else
                throw std::bad_alloc();
            QFAIL("nothing failed");
        } catch (const std::exception &e) {
            QCOMPARE(Application::failureText(e), shown);
        }
    }

    void virtualKeys_data()
    {
        // clang-format off
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        const int none = int(Qt::NoModifier), pad = int(Qt::KeypadModifier), shift = int(Qt::ShiftModifier);
        QTest::newRow("A") << int(Qt::Key_A) << none << 65;
        QTest::newRow("Z") << int(Qt::Key_Z) << none << 90;
        QTest::newRow("shift A") << int(Qt::Key_A) << shift << 65;
        QTest::newRow("0") << int(Qt::Key_0) << none << 48;
        QTest::newRow("9") << int(Qt::Key_9) << none << 57;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << pad << 96;
        QTest::newRow("keypad 1") << int(Qt::Key_1) << pad << 97;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << pad << 105;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << pad << 106;
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << pad << 107;
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << pad << 109;
        QTest::newRow("keypad .") << int(Qt::Key_Period) << pad << 110;
        QTest::newRow("keypad /") << int(Qt::Key_Slash) << pad << 111;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << pad << 13;
        QTest::newRow("left") << int(Qt::Key_Left) << none << 37;
        QTest::newRow("up") << int(Qt::Key_Up) << none << 38;
        QTest::newRow("right") << int(Qt::Key_Right) << none << 39;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 40;
        QTest::newRow("keypad up (num lock off)") << int(Qt::Key_Up) << pad << 38;
        QTest::newRow("space") << int(Qt::Key_Space) << none << 32;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << 27;
        QTest::newRow("return") << int(Qt::Key_Return) << none << 13;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 112;
        QTest::newRow("F12") << int(Qt::Key_F12) << none << 123;
        QTest::newRow("shift 1") << int(Qt::Key_Exclam) << shift << 49;
        QTest::newRow("minus") << int(Qt::Key_Minus) << none << 189;
        QTest::newRow("comma") << int(Qt::Key_Comma) << none << 188;
        QTest::newRow("unknown") << int(Qt::Key_LaunchMail) << none << 0;
        // clang-format on
    }
    void virtualKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QCOMPARE(VirtualKey::fromQt(key, Qt::KeyboardModifiers(modifiers)), code);
        const QKeyEvent event(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(VirtualKey::fromEvent(&event), code);
    }

    // The engine's switches go after the caller's own, once, and never replace one of them.
    void webEngineSwitchesKeepTheCallersOwn_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("before"); // "-": not set
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours("--no-unsandboxed-zygote --js-flags=--lite-mode");
        QTest::newRow("not set") << QByteArray("-") << ours;
        QTest::newRow("empty") << QByteArray("") << ours;
        QTest::newRow("the caller's") << QByteArray("--disable-gpu --no-sandbox")
                                      << QByteArray("--disable-gpu --no-sandbox ") + ours;
        QTest::newRow("already there") << QByteArray("--no-unsandboxed-zygote --disable-gpu")
                                       << QByteArray("--no-unsandboxed-zygote --disable-gpu --js-flags=--lite-mode");
        QTest::newRow("the caller's script switches") << QByteArray("--js-flags=--expose-gc")
                                                      << QByteArray("--js-flags=--expose-gc --no-unsandboxed-zygote");
        // clang-format on
    }
    void webEngineSwitchesKeepTheCallersOwn()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QByteArray saved = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (before == "-")
            qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        else
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before);
        Application::addWebEngineSwitches();
        Application::addWebEngineSwitches(); // a second call adds nothing
        const QByteArray result = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved);
        QCOMPARE(result, after);
    }

    void fieldsCutAtCharacterBoundaries()
    {
        char field[8];
        std::memset(field, 'Z', sizeof field);
        // 4 characters of 2 bytes need 9 bytes with the NUL: only 3 fit.
        QVERIFY(!Gbk::writeField(field, 8, QStringLiteral("明途学驾")));
        QCOMPARE(Gbk::readField(field, 8), QStringLiteral("明途学"));
        QCOMPARE(field[6], '\0');
        QCOMPARE(field[7], 'Z'); // bytes after the terminator are left alone

        QVERIFY(Gbk::writeField(field, 8, QStringLiteral("ab")));
        QCOMPARE(Gbk::readField(field, 8), QStringLiteral("ab"));
        QVERIFY(Gbk::fits(QStringLiteral("明途学"), 7));
        QVERIFY(!Gbk::fits(QStringLiteral("明途学"), 6));

        const char noNul[4] = {'a', 'b', 'c', 'd'};
        QCOMPARE(Gbk::readField(noNul, 4), QStringLiteral("abcd"));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "test_platform.moc"
