// The real trainer, with its real voice, ends with code 0 in every way out: the exam's menu, the
// window manager's close, and a start where no bank opens. Run on a display of its own with a
// window manager, the windows closed as a person closes them.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

bool installed(const char *tool)
{
    return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty();
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// An X server of our own with a window manager on it.
class Display
{
public:
    static constexpr int Width = 1280, Height = 800;

    Display()
    {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(Width).arg(Height),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // The server writes its display number once it takes connections.
        if (!server_.waitForStarted()
            || !waitFor([this] { return server_.canReadLine() || server_.waitForReadyRead(100); }, 20000))
            return;
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(server_.readLine().trimmed()));
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        manager_.setProcessEnvironment(env_);
        manager_.start(QStringLiteral("openbox"), {});
        ready_ = manager_.waitForStarted()
                 && waitFor([this] { return run("wmctrl", {QStringLiteral("-m")}).ok; }, 20000);
    }
    ~Display()
    {
        for (QProcess *p : {&manager_, &server_}) {
            p->kill();
            p->waitForFinished();
        }
    }
    bool ready() const { return ready_; }
    QProcessEnvironment environment() const { return env_; }

    struct Output
    {
        bool ok = false;
        QString text;
    };
    Output run(const char *tool, const QStringList &arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(QLatin1String(tool), arguments);
        const bool finished = p.waitForFinished(20000);
        return {finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                QString::fromUtf8(p.readAllStandardOutput())};
    }

    // The id of a window whose title is title (or, with a leading "*", ends with the rest).
    QString window(const QString &title) const
    {
        const QStringList lines = run("wmctrl", {QStringLiteral("-l")}).text.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() < 4)
                continue;
            const QString name = fields.mid(3).join(QLatin1Char(' '));
            if (title.startsWith(QLatin1Char('*')) ? name.endsWith(title.mid(1)) : name == title)
                return fields.first();
        }
        return QString();
    }
    QString waitForWindow(const QString &title, int timeoutMs = 60000) const
    {
        QString id;
        waitFor([&] { return !(id = window(title)).isEmpty(); }, timeoutMs);
        return id;
    }
    bool gone(const QString &title, int timeoutMs = 20000) const
    {
        return waitFor([&] { return window(title).isEmpty(); }, timeoutMs);
    }
    // The ids of the windows the window manager lists.
    QStringList windows() const
    {
        QStringList ids;
        for (const QString &line :
             run("wmctrl", {QStringLiteral("-l")}).text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ids << line.section(QLatin1Char(' '), 0, 0);
        return ids;
    }
    // The mapped windows of a process, its menus included (the window manager lists no menu).
    QStringList shownWindows(qint64 pid) const
    {
        return run("xdotool", {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                               QString::number(pid)})
            .text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // As the title bar's close button does: the window manager asks the window to close.
    bool closeByManager(const QString &id) const
    {
        return run("wmctrl", {QStringLiteral("-i"), QStringLiteral("-c"), id}).ok;
    }
    bool key(const QString &id, const QString &key) const
    {
        return run("xdotool",
                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id, QStringLiteral("key"), key})
            .ok;
    }
    bool click(int x, int y) const
    {
        return run("xdotool", {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                               QStringLiteral("click"), QStringLiteral("1")})
            .ok;
    }

private:
    QProcess server_, manager_;
    QProcessEnvironment env_;
    bool ready_ = false;
};

const QString ExamTitle = QStringLiteral("明途学驾模拟考试");
const QString LoginCardTitle = QStringLiteral("明途学驾模拟考试版");
const QString TrainerTitle = QStringLiteral("*青岚——明途学驾");
const QString MessageTitle = QStringLiteral("明途学驾");

} // namespace

class TestExits : public QObject
{
    Q_OBJECT

    // The built program folder with the trainer in it, as installed.
    bool layOut(const QString &folder, bool withBanks)
    {
        const QDir data(QStringLiteral(MINGTU_DATA_DIR));
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), data.path() + QStringLiteral("/."), folder})
            != 0)
            return false;
        if (!withBanks) {
            for (const QString &bank : {QStringLiteral("小车.stk"), QStringLiteral("客车.stk"),
                                        QStringLiteral("货车.stk"), QStringLiteral("mingtudata/小车.stk")})
                QFile::remove(folder + QLatin1Char('/') + bank);
        }
        return QFile::copy(QStringLiteral(TRAINER_PATH), folder + QStringLiteral("/明途学驾"));
    }

    // Presses key in the window id until it has closed: a window that is up may not yet take
    // keys, and a press is repeated only once the one before has had time to land.
    static bool pressUntilClosed(const Display &display, const QString &id, const QString &key)
    {
        return waitFor(
            [&] {
                if (!display.windows().contains(id))
                    return true;
                display.key(id, key);
                return waitFor([&] { return !display.windows().contains(id); }, 5000);
            },
            60000);
    }

    // Answers every message box with Enter, as it comes, until the trainer has ended; boxes
    // counts each box once, however many presses it took.
    static void answerBoxesUntilEnd(const Display &display, QProcess &trainer, int *boxes)
    {
        QStringList answered;
        waitFor(
            [&] {
                if (trainer.state() == QProcess::NotRunning || trainer.waitForFinished(50))
                    return true;
                const QString box = display.window(MessageTitle);
                if (!box.isEmpty() && !answered.contains(box)) {
                    answered << box;
                    pressUntilClosed(display, box, QStringLiteral("Return"));
                }
                return false;
            },
            60000);
        *boxes = int(answered.size());
    }

    // Picks an entry of the terminal's menu by its accelerator: a click on the menu button once
    // the terminal is active, and the key once the menu is on the screen, again while the menu
    // stays open. Empty, or what did not happen.
    static QString pickMenuEntry(const Display &display, const QString &exam, qint64 pid, const QString &accelerator)
    {
        if (!display.run("xdotool", {QStringLiteral("windowactivate"), QStringLiteral("--sync"), exam}).ok)
            return QStringLiteral("the terminal did not become active");
        // The menu button at the top right of the terminal, centred on the screen.
        const int x = (Display::Width - 825) / 2 + 734 + 45;
        const int y = (Display::Height - 595) / 2 + 30;
        const QStringList before = display.shownWindows(pid);
        if (!display.click(x, y))
            return QStringLiteral("the click did not happen");
        QString menu;
        const bool opened = waitFor(
            [&] {
                for (const QString &id : display.shownWindows(pid)) {
                    if (!before.contains(id))
                        menu = id;
                }
                return !menu.isEmpty();
            },
            20000);
        if (!opened)
            return QStringLiteral("no menu came up");
        const bool picked = waitFor(
            [&] {
                display.run("xdotool", {QStringLiteral("key"), accelerator});
                return waitFor([&] { return !display.shownWindows(pid).contains(menu); }, 5000);
            },
            60000);
        return picked ? QString() : QStringLiteral("the menu stayed open");
    }

private slots:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "openbox", "wmctrl", "xdotool"}) {
            if (!installed(tool))
                QSKIP(qPrintable(
                    QStringLiteral("%1 is not installed (scripts/deps.sh installs it)").arg(QLatin1String(tool))));
        }
    }

    void endsWithCodeZero_data()
    {
        // clang-format off
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withBanks");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("boxes"); // message boxes on the way, each answered with Enter
        QTest::newRow("exam: 退出 in its menu") << QStringList{"KAOSHI"} << true << "menu exit" << 0;
        QTest::newRow("exam: closed by the window manager") << QStringList{"KAOSHI"} << true << "close exam" << 0;
        QTest::newRow("exam: 切换完整版, then the trainer closed") << QStringList{"KAOSHI"} << true << "menu switch" << 0;
        QTest::newRow("trainer: closed by the window manager") << QStringList{} << true << "close trainer" << 0;
        QTest::newRow("exam without any bank") << QStringList{"KAOSHI"} << false << "" << 3;
        QTest::newRow("trainer without any bank") << QStringList{} << false << "" << 3;
        // clang-format on
    }
    void endsWithCodeZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withBanks);
        QFETCH(QString, how);
        QFETCH(int, boxes);
        Display display;
        QVERIFY(display.ready());
        QTemporaryDir folder;
        QVERIFY(layOut(folder.path(), withBanks));

        QProcess trainer;
        trainer.setProcessEnvironment(display.environment());
        trainer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trainer.start(folder.filePath(QStringLiteral("明途学驾")), arguments);
        QVERIFY(trainer.waitForStarted());

        if (how.startsWith(QLatin1String("menu")) || how == QLatin1String("close exam")) {
            const QString card = display.waitForWindow(LoginCardTitle);
            QVERIFY(!card.isEmpty());
            QVERIFY(pressUntilClosed(display, card, QStringLiteral("Return")));
            const QString exam = display.waitForWindow(ExamTitle);
            QVERIFY(!exam.isEmpty());
            if (how == QLatin1String("close exam")) {
                QVERIFY(display.closeByManager(exam));
            } else {
                const QString failed = pickMenuEntry(display, exam, trainer.processId(),
                                                     how == QLatin1String("menu exit") ? QStringLiteral("e")
                                                                                       : QStringLiteral("q"));
                QVERIFY2(failed.isEmpty(), qPrintable(failed));
            }
        }
        if (how == QLatin1String("menu switch") || how == QLatin1String("close trainer")) {
            const QString window = display.waitForWindow(TrainerTitle);
            QVERIFY(!window.isEmpty());
            QVERIFY(display.closeByManager(window));
        }
        int answered = 0;
        answerBoxesUntilEnd(display, trainer, &answered);
        const bool ended = trainer.state() == QProcess::NotRunning || trainer.waitForFinished(20000);
        if (!ended) {
            trainer.kill();
            trainer.waitForFinished();
        }
        QVERIFY2(ended, "the trainer was still running 20 s after its last window closed");
        QCOMPARE(trainer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(trainer.exitCode(), 0);
        QCOMPARE(answered, boxes);
    }
};

QTEST_GUILESS_MAIN(TestExits)
#include "test_exits.moc"
