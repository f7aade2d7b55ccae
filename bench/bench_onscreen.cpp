// Benchmark of the trainer as a learner sees it: ↓, a grid click and an answer, each until the
// next question's text (or the explanation) is on a real X screen, against a bare web view
// writing the same page, interleaved in one run; with the CPU every process of each program
// spends per action. The real trainer binary runs in a program folder of its own on a virtual
// screen (Xvfb with openbox), one screen per program, keys and clicks sent through XTest and
// the question's area read back with XShm until it changes.
// Run from the build folder: bench/bench_onscreen (Xvfb and openbox from Debian's packages).
// BENCH_ONLY=<words> keeps the programs whose name holds them; BENCH_STARTS, BENCH_ROUNDS and
// BENCH_TURNS set how many; BENCH_SHOTS=<folder> keeps screenshots there; BENCH_OTHER_TRAINER=<binary>
// (named by BENCH_OTHER_NAME) runs another build of the trainer beside this one.
#include "bench/OnScreen.h"
#include "core/Answer.h"
#include "core/BankFolder.h"
#include "core/SysRecord.h"
#include "bench/LargeBank.h"
#include "tests/support/Fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

using OnScreen::nowMs;

// The default skin's layout (the trainer's window is frameless, so its client is the window).
// The question view sits at (1, 85), 759 × 260; its text column spans page x 18 to about 477,
// right of it is the picture. The grid's viewport sits at (3, 440), 800 × 132.
constexpr int TrainerWidth = 960, TrainerHeight = 594;
constexpr int PageX = 1, PageY = 85, PageWidth = 759, PageHeight = 260;
constexpr int TextX = 18, TextY = 5, TextWidth = 452, TextHeight = 250; // within the page
constexpr int GridX = 3, GridY = 440, GridWidth = 800, GridHeight = 132;
constexpr int CellWidth = 40, CellHeight = 30, PerRow = 20;
constexpr int SequentialTileX = 42, SequentialTileY = 39; // 顺序练习
constexpr std::uint32_t CurrentCellFill = 0xa9cbf2;       // an unanswered current cell

// One question as the page shows it: what the trainer writes into the template.
struct PageQuestion
{
    int kind = 1, right = 1;
    QString html, picture;
    QStringList explanation;
};

// The bank's questions in ID order, the order of 顺序练习.
QList<PageQuestion> readBank(const QString &file)
{
    QList<PageQuestion> questions;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bank"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return questions;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT str_value FROM jiegou WHERE str_name='mulu'"));
        const QString folder = q.next() ? q.value(0).toString() : QString();
        q.exec(QStringLiteral("SELECT daanleixing, ti_daan, ti_neirong, img, jiexi FROM tiku ORDER BY ID"));
        while (q.next()) {
            PageQuestion p;
            p.kind = q.value(0).toInt();
            p.right = q.value(1).toInt();
            p.html = q.value(2).toString().replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
            const QString picture = q.value(3).toString().trimmed();
            const QString inFolder = picture.isEmpty() ? QString() : BankFolder::picturePath(folder, picture);
            p.picture = BankFolder::pageAddress(
                QStringLiteral("../") + (inFolder.isEmpty() ? QStringLiteral("mingtudata/imgnull.jpg") : inFolder));
            p.explanation = QStringList{QStringLiteral("正确答案：") + answerText(p.kind, p.right),
                                        q.value(4).toString().replace(QLatin1String("\r\n"), QLatin1String("\n"))};
            questions << p;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bank"));
    return questions;
}

// The key that answers a question wrongly (a wrong answer always shows the explanation); none
// for multiple choice, where a letter only ticks a box.
const char *wrongKey(const PageQuestion &q)
{
    if (q.kind == Answer::MultipleChoice)
        return nullptr;
    if (Answer::isTrueFalse(q.kind, q.right) || q.kind == Answer::TrueFalse)
        return q.right == Answer::True ? "b" : "a"; // A is 对, B is 错
    return q.right == Answer::A ? "b" : "a";
}

// Child mode: a bare web view loads the page template and writes into it what the trainer
// writes, the least any program showing this page can do: ↓ or a click writes the next question,
// A or B the current one's explanation.
int barePage(const QString &folder, const QString &bankFile)
{
    QDir::setCurrent(folder);
    const QList<PageQuestion> questions = readBank(bankFile);
    if (questions.isEmpty())
        return 1;
    QWebEngineView view;
    view.resize(PageWidth, PageHeight);
    int current = 0;
    const auto write = [&view](const QString &script, const QJsonArray &data) {
        view.page()->runJavaScript(script.arg(QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))),
                                   QWebEngineScript::ApplicationWorld);
    };
    const auto showQuestion = [&] {
        const PageQuestion &q = questions[current % questions.size()];
        write(QStringLiteral("(function (a) {"
                             "  document.getElementById('id_img').setAttribute('src', a[0]);"
                             "  document.getElementById('text').innerHTML = a[1];"
                             "  document.getElementById('explain').hidden = true;"
                             "})(%1)"),
              QJsonArray{q.picture, q.html});
    };
    const auto showExplanation = [&] {
        const PageQuestion &q = questions[current % questions.size()];
        write(QStringLiteral("(function (a) {"
                             "  document.getElementById('explain').hidden = false;"
                             "  document.getElementById('explain_answer').textContent = a[0];"
                             "  document.getElementById('explain_text').textContent = a[1];"
                             "})(%1)"),
              QJsonArray::fromStringList(q.explanation));
    };
    QObject::connect(&view, &QWebEngineView::loadFinished, showQuestion);

    // The keys and clicks go to the view's render widget (its focus proxy); the application's
    // filter sees them there first.
    struct Input : QObject
    {
        std::function<bool(QObject *, QEvent *)> handle;
        bool eventFilter(QObject *watched, QEvent *event) override { return handle(watched, event); }
    } input;
    input.handle = [&](QObject *watched, QEvent *event) {
        if (watched != view.focusProxy())
            return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Down) {
                ++current;
                showQuestion();
            } else if (key == Qt::Key_A || key == Qt::Key_B) {
                showExplanation();
            }
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            ++current;
            showQuestion();
        }
        return false;
    };
    qApp->installEventFilter(&input);
    view.load(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/htm.htm"))));
    view.show();
    return QCoreApplication::exec();
}

// A program folder of the built data with the trainer copied in (it works in its own folder),
// its sys.dat choosing `bank` with sound off.
void preparedFolder(const QString &bank, const QString &trainer)
{
    const QString program = QDir::current().absoluteFilePath(QStringLiteral("明途学驾"));
    QFile::remove(program);
    if (!QFile::copy(trainer, program))
        qFatal("cannot copy the trainer");
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    setSysDefaults(sys.get());
    sys->setBankPath(bank);
    sys->setSoundOn(false);
    saveSys(sys.get());
}

enum Action { Key, Click, AnswerKey, ActionCount };
const char *const ActionNames[ActionCount] = {"key ↓ → next question", "grid click → question", "answer → explanation"};

struct Sample
{
    std::vector<double> ms, cpuMs, serverMs;
};

// One program on its own screen: the bare page or the trainer with some environment.
struct Program
{
    std::string name, bank;
    std::unique_ptr<Fixture::ProgramFolder> programFolder;
    bool bare = false;
    QString folder, bankFile;
    std::map<std::string, std::string> env;
    std::function<void()> beforeStart; // run before each start
    QList<PageQuestion> questions;
    std::vector<double> startMs;

    std::unique_ptr<OnScreen::Display> display;
    OnScreen::Process process;
    unsigned long window = 0;
    int originX = 0, originY = 0;
    int position = 1; // the question shown, 1-based
    Sample samples[ActionCount];

    int textLeft() const { return originX + (bare ? 0 : PageX) + TextX; }
    int textTop() const { return originY + (bare ? 0 : PageY) + TextY; }
    bool grabText(OnScreen::Pixels &out) const
    {
        return display->grab(textLeft(), textTop(), TextWidth, TextHeight, out);
    }
};

bool uniform(const OnScreen::Pixels &p)
{
    return std::all_of(p.begin(), p.end(), [&](std::uint32_t v) { return (v & 0xffffff) == (p[0] & 0xffffff); });
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits until the question's area has stayed the same for `quietMs` and the program has used
// less than 0.5 ms of CPU in the last 50 ms; gives up after `limitMs`.
void settle(Program &p, int quietMs, int limitMs)
{
    const double start = nowMs();
    OnScreen::Pixels last, now;
    p.grabText(last);
    double changed = start, cpuChecked = start;
    std::uint64_t cpu = OnScreen::treeCpuNs(p.process.pid);
    bool busy = true;
    while (nowMs() - start < limitMs) {
        sleepMs(10);
        p.grabText(now);
        if (now != last) {
            last.swap(now);
            changed = nowMs();
        }
        if (nowMs() - cpuChecked >= 50) {
            const std::uint64_t c = OnScreen::treeCpuNs(p.process.pid);
            busy = c - cpu > 500000;
            cpu = c;
            cpuChecked = nowMs();
        }
        if (!busy && nowMs() - changed >= quietMs)
            return;
    }
}

// With BENCH_SHOTS=<folder>, the program's screen as a PNG there (ImageMagick's import).
void screenshot(const Program &p, const char *when)
{
    const QByteArray folder = qgetenv("BENCH_SHOTS");
    if (folder.isEmpty())
        return;
    QString name = QString::fromStdString(p.name + " " + when);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    OnScreen::Process shot = OnScreen::spawn({"import", "-display", p.display->name(), "-window", "root",
                                              folder.toStdString() + "/" + name.toStdString() + ".png"},
                                             {});
    for (int i = 0; i < 500 && shot.running(); ++i)
        sleepMs(10);
}

// Starts the program on its screen (made on first use) and waits for its first question's text;
// returns the milliseconds from the start to that text on the screen, or a negative number.
double launch(Program &p, const std::string &self)
{
    // A display number another server took in the meantime fails the start: try again.
    for (int attempt = 0; attempt < 3 && (!p.display || !p.display->ok()); ++attempt)
        p.display = std::make_unique<OnScreen::Display>(1280, 1024);
    if (!p.display->ok()) {
        std::printf("%s: no virtual screen (are Xvfb and openbox installed?)\n", p.name.c_str());
        return -1;
    }
    std::map<std::string, std::string> env = p.env;
    env["DISPLAY"] = p.display->name();
    env["QT_QPA_PLATFORM"] = "";
    env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"; // as the trainer does for root by itself
    env["QT_LOGGING_RULES"] = "qt.webenginecontext.debug=false";
    const std::string folder = p.folder.toStdString();
    if (p.beforeStart)
        p.beforeStart();
    const double t0 = nowMs();
    p.process = p.bare ? OnScreen::spawn({self, "--bare-page", folder, p.bankFile.toStdString()}, env, folder)
                       : OnScreen::spawn({folder + "/明途学驾"}, env, folder);
    const int width = p.bare ? PageWidth : TrainerWidth, height = p.bare ? PageHeight : TrainerHeight;
    p.window = 0;
    while (!p.window && nowMs() - t0 < 60000) {
        sleepMs(2);
        p.window = p.display->findWindow(p.process.pid, width, height);
    }
    if (!p.window || !p.display->origin(p.window, p.originX, p.originY)) {
        std::printf("%s: its window never showed\n", p.name.c_str());
        return -1;
    }
    OnScreen::Pixels text;
    while ((!p.grabText(text) || uniform(text)) && nowMs() - t0 < 60000)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double shown = nowMs() - t0;
    p.display->focus(p.window);
    settle(p, 500, 10000);
    p.position = 1;
    return shown;
}

// The trainer starts in 初步练习; the actions are measured in 顺序练习.
void enterSequentialPractice(Program &p)
{
    if (!p.bare) {
        p.display->moveTo(p.originX + SequentialTileX, p.originY + SequentialTileY);
        sleepMs(50);
        p.display->click();
        sleepMs(300);
        settle(p, 500, 10000);
    }
    p.position = 1;
    screenshot(p, "start");
}

// The screen position of the next question's cell (right of the current one) in the trainer's
// grid; false when the current cell is last in its row or not found.
bool nextCell(Program &p, int &x, int &y)
{
    OnScreen::Pixels grid;
    if (!p.display->grab(p.originX + GridX, p.originY + GridY, GridWidth, GridHeight, grid))
        return false;
    for (int row = 0; row < GridHeight; ++row) {
        for (int col = 0; col < GridWidth; ++col) {
            if ((grid[size_t(row) * GridWidth + size_t(col)] & 0xffffff) != CurrentCellFill)
                continue;
            const int cell = col / CellWidth;
            if (cell + 1 >= PerRow)
                return false;
            x = p.originX + GridX + (cell + 1) * CellWidth + CellWidth / 2;
            y = p.originY + GridY + row + CellHeight / 3;
            return true;
        }
    }
    return false;
}

// One action: its time from the input to the changed question's area, and the CPU of the
// program (and of the X server) until it is quiet again. Negative when nothing changed.
double act(Program &p, Action action, const char *key, bool counted)
{
    OnScreen::Pixels before, now;
    if (action == Click) {
        int x = 0, y = 0;
        if (p.bare) {
            // Steps aside like the grid's cells, so no two clicks make a double click.
            x = p.originX + PageWidth / 2 + (p.position % 2) * CellWidth;
            y = p.originY + PageHeight / 2;
        } else if (!nextCell(p, x, y)) {
            return act(p, Key, "Down", false); // end of a row: on by a key instead
        }
        p.display->moveTo(x, y); // the hover comes first, as under a learner's hand
        sleepMs(40);
        settle(p, 30, 1000);
    }
    p.grabText(before);
    const std::uint64_t cpu = OnScreen::treeCpuNs(p.process.pid);
    const std::uint64_t server = OnScreen::processCpuNs(p.display->serverPid());
    const double t0 = nowMs();
    if (action == Click)
        p.display->click();
    else
        p.display->key(key);
    double shown = -1;
    while (nowMs() - t0 < 5000) {
        p.grabText(now);
        if (now != before) {
            shown = nowMs() - t0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    settle(p, 60, 2000);
    if (shown < 0)
        screenshot(p, "unchanged");
    else if (action == AnswerKey && p.samples[AnswerKey].ms.empty())
        screenshot(p, "answered");
    if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
        std::printf("  %s: %s at %d: %.1f ms\n", p.name.c_str(), ActionNames[action], p.position, shown);
    if (action != AnswerKey)
        ++p.position;
    if (counted && shown >= 0) {
        Sample &s = p.samples[action];
        s.ms.push_back(shown);
        s.cpuMs.push_back(double(OnScreen::treeCpuNs(p.process.pid) - cpu) / 1e6);
        s.serverMs.push_back(double(OnScreen::processCpuNs(p.display->serverPid()) - server) / 1e6);
    }
    return shown;
}

// One round of a program: `turns` times ↓ and a wrong answer, then one ↓ and `turns` clicks.
void round(Program &p, int turns)
{
    for (int i = 0; i < turns; ++i) {
        act(p, Key, "Down", true);
        if (const char *k = wrongKey(p.questions[(p.position - 1) % p.questions.size()]))
            act(p, AnswerKey, k, true);
    }
    act(p, Key, "Down", true);
    for (int i = 0; i < turns; ++i)
        act(p, Click, nullptr, true);
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--bare-page") {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication app(argc, argv);
        return barePage(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 5;
    const int turns = qEnvironmentVariableIsSet("BENCH_TURNS") ? qEnvironmentVariableIntValue("BENCH_TURNS") : 8;
    const int starts = qEnvironmentVariableIsSet("BENCH_STARTS") ? qEnvironmentVariableIntValue("BENCH_STARTS") : 5;
    const QByteArray only = qgetenv("BENCH_ONLY");
    const std::string self = QCoreApplication::applicationFilePath().toStdString();

    // The large bank is made once; every program gets a folder of its own, so no program's
    // answers show in another's counters.
    Fixture::ProgramFolder largeBank;
    Bench::makeLargeBank(20000, 2);
    struct Bank
    {
        const char *label;
        QString name, madeIn;
    };
    const Bank banks[] = {{"stock", QStringLiteral("小车.stk"), QString()},
                          {"20000", QStringLiteral("large.stk"), largeBank.path()}};
    std::vector<std::unique_ptr<Program>> programs;
    for (const Bank &b : banks) {
        QList<PageQuestion> questions;
        const auto add = [&](const std::string &name, bool bare, std::map<std::string, std::string> env,
                             const QByteArray &options = QByteArray(),
                             const QString &trainer = QStringLiteral(TRAINER_PATH)) {
            const std::string full = name + " (" + b.label + ")";
            if (!only.isEmpty() && full.find(only.toStdString()) == std::string::npos)
                return;
            auto p = std::make_unique<Program>();
            p->programFolder = std::make_unique<Fixture::ProgramFolder>(); // the working folder until the next
            p->programFolder->copyAllData();
            if (!b.madeIn.isEmpty())
                QFile::copy(QDir(b.madeIn).filePath(b.name), b.name);
            preparedFolder(b.name, trainer);
            if (!options.isEmpty()) {
                QFile ini(QStringLiteral("mingtudata/options.ini"));
                if (!ini.open(QIODevice::WriteOnly) || ini.write(options) < 0)
                    qFatal("cannot write options.ini");
            }
            p->name = full;
            p->bank = b.label;
            p->bare = bare;
            p->folder = p->programFolder->path();
            p->bankFile = p->programFolder->file(b.name);
            p->env = std::move(env);
            if (questions.isEmpty())
                questions = readBank(p->bankFile);
            p->questions = questions;
            programs.push_back(std::move(p));
        };
        add("bare page", true, {{"QT_QUICK_BACKEND", ""}});
        add("trainer", false, {{"QT_QUICK_BACKEND", ""}});
        add("trainer, options.ini sceneGraph=opengl", false, {{"QT_QUICK_BACKEND", ""}},
            "[display]\nsceneGraph=opengl\n");
        add("trainer, QT_QUICK_BACKEND=software", false, {{"QT_QUICK_BACKEND", "software"}});
        // Another build of the trainer beside this one, to compare two ways in one run.
        if (qEnvironmentVariableIsSet("BENCH_OTHER_TRAINER"))
            add("trainer, " + qEnvironmentVariable("BENCH_OTHER_NAME", QStringLiteral("other build")).toStdString(),
                false, {{"QT_QUICK_BACKEND", ""}}, QByteArray(), qEnvironmentVariable("BENCH_OTHER_TRAINER"));
    }
    // Starts by turns; the first of each is not counted (it fills the disk cache).
    for (int r = 0; r <= starts; ++r) {
        for (auto &p : programs) {
            const double ms = launch(*p, self);
            if (ms < 0)
                return 1;
            p->process.stop();
            if (r > 0)
                p->startMs.push_back(ms);
        }
    }
    for (auto &p : programs) {
        if (launch(*p, self) < 0)
            return 1;
        enterSequentialPractice(*p);
        std::printf("started: %s\n", p->name.c_str());
        std::fflush(stdout);
        round(*p, 2); // a warm-up: the first of each action compiles and caches
        for (Sample &s : p->samples)
            s = Sample();
    }
    // By turns, so every program sees the same machine.
    for (int r = 0; r < rounds; ++r) {
        for (auto &p : programs)
            round(*p, turns);
    }

    std::printf("\n%-48s %-24s %8s %8s %8s %7s %9s %9s\n", "program", "action", "median", "p10", "p90", "ratio",
                "CPU/act", "X server");
    for (const Bank &b : banks) {
        double bareMedian = 0;
        for (auto &p : programs) {
            if (p->bank != b.label || p->startMs.empty())
                continue;
            const double median = quantile(p->startMs, 0.5);
            if (p->bare)
                bareMedian = median;
            std::printf("%-48s %-24s %6.1f ms %6.1f ms %6.1f ms %7.3f   (n=%zu)\n", p->name.c_str(),
                        "start → first question", median, quantile(p->startMs, 0.1), quantile(p->startMs, 0.9),
                        bareMedian > 0 ? median / bareMedian : 0.0, p->startMs.size());
        }
    }
    for (int a = 0; a < ActionCount; ++a) {
        for (const Bank &b : banks) {
            double bareMedian = 0;
            for (auto &p : programs) {
                if (p->bank != b.label)
                    continue;
                const Sample &s = p->samples[a];
                const double median = quantile(s.ms, 0.5);
                if (p->bare)
                    bareMedian = median;
                std::printf("%-48s %-24s %6.1f ms %6.1f ms %6.1f ms %7.3f %6.1f ms %6.1f ms   (n=%zu)\n",
                            p->name.c_str(), ActionNames[a], median, quantile(s.ms, 0.1), quantile(s.ms, 0.9),
                            bareMedian > 0 ? median / bareMedian : 0.0, quantile(s.cpuMs, 0.5),
                            quantile(s.serverMs, 0.5), s.ms.size());
            }
        }
    }
    for (auto &p : programs) {
        p->process.stop();
        p->display.reset();
    }
    return 0;
}
