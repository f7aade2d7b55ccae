// Benchmarks of the trainer's main window: showQuestion in sequential practice on large banks,
// and the time from process start to the first question on the page, against a bare web view
// showing the same page and against the stock bank, in one run. Its --*-memory modes are the
// children of bench_memory.
// Run from the build folder: bench/bench_trainer (it sets the offscreen platform itself).
#include "bench/LargeBank.h"
#include "bench/BenchUtil.h"
#include "bench/ProgressSeed.h"
#include "gui/Application.h"
#include "gui/MessageBox.h"
#include "gui/Sound.h"
#include "core/SysRecord.h"
#include "tests/support/Fixture.h"
#include "trainer/GridView.h"
#include "trainer/ImageControl.h"
#include "trainer/QuestionView.h"
#include "trainer/MainWindow.h"
#include "trainer/CommandLineExam.h"
#include "trainer/SystemVoice.h"
#include "platform/Speech.h"
#include "core/Backups.h"
#include "core/BankFolder.h"
#include "core/QuestionBank.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Milliseconds since this process was started, from the kernel's start time of the process.
double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the command name (which is in parentheses and may hold blanks).
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22; ++i)
        rest >> field;
    unsigned long long startTicks = 0;
    rest >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return nowMs - double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// PSS (kB) summed over this process and all its descendants (the web engine's processes),
// and how many processes that is.
std::pair<long, int> pssOfProcessTree()
{
    std::map<int, int> parentOf;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        std::ifstream stat("/proc/" + entry.toStdString() + "/stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string state;
        int ppid = 0;
        rest >> state >> ppid;
        parentOf[pid] = ppid;
    }
    const int self = int(getpid());
    long pss = 0;
    int count = 0;
    for (const auto &[pid, ppid] : parentOf) {
        int p = pid;
        while (p > 1 && p != self)
            p = parentOf.count(p) ? parentOf[p] : 0;
        if (p != self)
            continue;
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        std::string key;
        long kb = 0;
        std::string unit;
        while (rollup >> key) {
            if (key == "Pss:") {
                rollup >> kb;
                pss += kb;
                ++count;
                break;
            }
            rollup.ignore(1 << 16, '\n');
        }
    }
    return {pss, count};
}

void writeSys(const QString &bank)
{
    auto sys = std::make_unique<SysRecord>();
    initFreshSys(sys.get());
    setSysDefaults(sys.get());
    sys->setBankPath(bank);
    sys->setSoundOn(false);
    saveSys(sys.get());
}

bool waitRendered(MainWindow &form)
{
    QSignalSpy spy(form.findChild<QuestionView *>(QStringLiteral("questionView")), &QuestionView::rendered);
    return spy.wait(60000) || spy.count() > 0;
}

// Runs the event loop for a while, as a learner's pauses do.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A learner's session, quickly: thirty answers in each practice mode and the mock exam, the
// paper handed in, then every panel opened, and the welcome page (关于) last when asked.
void useEverything(MainWindow &form, bool about)
{
    for (void (MainWindow::*start)() : {&MainWindow::startSequentialPractice, &MainWindow::startInitialPractice,
                                        &MainWindow::startDifficultPractice, &MainWindow::startMockExam}) {
        (form.*start)();
        pause(300);
        for (int i = 0; i < 30; ++i) {
            form.answer(1 + i % 4);
            form.nextQuestion();
            pause(20);
        }
    }
    form.handIn();
    for (const char *tile : {"errorCollectionTile", "bankBrowserTile", "topicTile", "statsTile", "aboutTile"}) {
        if (!about && QLatin1String(tile) == QLatin1String("aboutTile"))
            break;
        emit form.findChild<ImageControl *>(QLatin1String(tile))->clicked();
        pause(1000);
    }
}

// The walk of the memory goal: 300 questions with pictures in 顺序练习, each answered, then every
// panel (关于 among them) and back to practice.
constexpr int WalkQuestions = 300;

void walkPictures(MainWindow &form)
{
    form.startSequentialPractice();
    pause(300);
    int walked = 0;
    for (int i = 1; i <= form.paper().count() && walked < WalkQuestions; ++i) {
        if (form.paper().item(i).picture.isEmpty())
            continue;
        form.showQuestion(i);
        form.answer(1);
        pause(30);
        ++walked;
    }
    for (const char *tile : {"errorCollectionTile", "bankBrowserTile", "topicTile", "statsTile", "aboutTile"}) {
        emit form.findChild<ImageControl *>(QLatin1String(tile))->clicked();
        pause(1000);
    }
    form.startSequentialPractice();
    // The program is back in its event loop here, which deletes what was let go; this walk runs
    // in a nested one, which does not.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// After the window has settled (its welcome timer included), prints the memory of the
// process tree instead of the time; after a session of use first, when asked.
bool memoryMode = false;
MainWindow *usedForm = nullptr;
bool usedAbout = false;
bool walk = false;

void reportAndExit()
{
    if (!memoryMode) {
        std::printf("%.1f\n", msSinceProcessStart());
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(0, [] {
        if (usedForm && walk)
            walkPictures(*usedForm);
        else if (usedForm)
            useEverything(*usedForm, usedAbout);
        pause(8000);
        const auto [pss, count] = pssOfProcessTree();
        std::printf("%ld %d\n", pss, count);
        QCoreApplication::exit(0);
    });
}

// Child mode: start like the program does in the given folder and report when entry 1 is shown.
int startupChild(const QString &folder, bool use = false)
{
    QDir::setCurrent(folder);
    MessageBox::startCapture();
    MainWindow form;
    if (use)
        usedForm = &form;
    bool once = false;
    QObject::connect(form.findChild<QuestionView *>(QStringLiteral("questionView")), &QuestionView::rendered, [&once] {
        if (!once)
            reportAndExit();
        once = true;
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
    form.show();
    return QCoreApplication::exec();
}

// Child mode: a bare web view loads the same page template and writes one question into it,
// the least any start can do; reports when the text is in.
int bareViewChild(const QString &folder)
{
    QDir::setCurrent(folder);
    QWebEngineView view;
    view.resize(729, 300);
    QObject::connect(&view, &QWebEngineView::loadFinished, [&view] {
        view.page()->runJavaScript(
            QStringLiteral(
                "document.getElementById('text').innerHTML = \"第1题 驾驶机动车在道路上行驶，应当遵守交通信号。\"; 1"),
            QWebEngineScript::ApplicationWorld, [](const QVariant &) { reportAndExit(); });
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
    view.load(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/htm.htm"))));
    view.show();
    return QCoreApplication::exec();
}

// Child mode: the bare web view walks the same questions as walkPictures, each text and picture
// written into the page as the trainer's view does.
int bareWalkChild(const QString &folder)
{
    QDir::setCurrent(folder);
    struct Shown
    {
        QString text, picture;
    };
    std::vector<Shown> questions;
    {
        QuestionBank bank;
        if (!bank.open(QStringLiteral("小车.stk")))
            return 1;
        for (const Question &q : bank.rowsById(bank.orderedIds(QuestionBank::ById, -1))) {
            if (!q.picture.isEmpty() && int(questions.size()) < WalkQuestions) {
                const QString file = BankFolder::picturePath(bank.getFolder(), q.picture);
                questions.push_back({q.text, QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString()});
            }
        }
    }
    QWebEngineView view;
    view.resize(729, 300);
    QObject::connect(&view, &QWebEngineView::loadFinished, [&view, &questions] {
        for (const Shown &q : questions) {
            QEventLoop written;
            view.page()->runJavaScript(
                QStringLiteral("document.getElementById('id_img').setAttribute('src', %1);"
                               "document.getElementById('text').innerHTML = %2; 1")
                    .arg(QString::fromUtf8(QJsonDocument(QJsonArray{q.picture}).toJson(QJsonDocument::Compact))
                             .mid(1)
                             .chopped(1),
                         QString::fromUtf8(QJsonDocument(QJsonArray{q.text}).toJson(QJsonDocument::Compact))
                             .mid(1)
                             .chopped(1)),
                QWebEngineScript::ApplicationWorld, [&written](const QVariant &) { written.quit(); });
            written.exec();
            pause(30);
        }
        reportAndExit();
    });
    QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
    view.load(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("mingtudata/htm.htm"))));
    view.show();
    return QCoreApplication::exec();
}

// Child mode: the program started as KAOSHI, the full-screen exam alone, as main() runs it.
int examChild(const QString &folder)
{
    QDir::setCurrent(folder);
    MessageBox::startCapture();
    SystemVoice voice;
    Speech::setVoice(&voice);
    // Once the exam's window shows (the login card over it), the memory 8 s later; the process
    // ends there, the exam still open.
    auto *shown = new QTimer(&voice);
    QObject::connect(shown, &QTimer::timeout, shown, [shown] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("ExamTerminal") && w->isVisible()) {
                shown->stop();
                // A timer, not a pause: the login card's own loop runs meanwhile.
                QTimer::singleShot(8000, [] {
                    const auto [pss, count] = pssOfProcessTree();
                    std::printf("%ld %d\n", pss, count);
                    std::fflush(stdout);
                    _exit(0);
                });
            }
        }
    });
    shown->start(100);
    CommandLineExam::run({QStringLiteral("mingtu"), QStringLiteral("KAOSHI")});
    return 1;
}

double runChild(const QString &mode, const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, folder});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::printf("%s child failed (exit %d): %s\n", qPrintable(mode), child.exitCode(),
                    child.readAllStandardError().right(400).constData());
        return -1;
    }
    return child.readAllStandardOutput().trimmed().toDouble();
}

// A copy of the program folder whose sys.dat chooses a generated bank of n questions.
void makeLargeBankFolder(int n)
{
    Bench::makeLargeBank(n, 5);
    writeSys(QStringLiteral("large.stk"));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Start times of the trainer on the stock bank and on a large one, and of the bare web view.
void startTimes(const Fixture::ProgramFolder &stock, const Fixture::ProgramFolder &large)
{
    // Runs by turns, so the three see the same load.
    std::vector<double> bare, stockMs, largeMs;
    for (int i = 0; i < 11; ++i) {
        bare.push_back(runChild(QStringLiteral("--bare"), stock.path()));
        stockMs.push_back(runChild(QStringLiteral("--startup"), stock.path()));
        largeMs.push_back(runChild(QStringLiteral("--startup"), large.path()));
        if (bare.back() < 0 || stockMs.back() < 0 || largeMs.back() < 0)
            return;
    }
    const double b = median(bare), s = median(stockMs), l = median(largeMs);
    std::printf("%-34s %6s  baseline %8.1f ms (bare web view)  new %8.1f ms  ratio %.3f\n", "start to first question",
                "stock", b, s, s / b);
    std::printf("%-34s %6d  baseline %8.1f ms (stock bank)  new %8.1f ms  ratio %.3f (%+.1f ms)\n",
                "start to first question", 20000, s, l, l / s, l - s);
    std::fflush(stdout);
}

// Drops a file's pages from the page cache, as after a reboot (its writes synced first).
void evictFromCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The start with a learner's history: 200 000 answers in the store, the store in the page cache
// and not, against the bare web view and a start with an empty store in the same run.
void startWithHistory(const Fixture::ProgramFolder &bareFolder)
{
    Fixture::ProgramFolder seeded;
    {
        ProgressStore store;
        QuestionBank bank;
        if (!store.available())
            return;
        Bench::seedProgress(store, bank);
    }
    Fixture::ProgramFolder folder; // the stock program folder with that store
    folder.copyAllData();
    writeSys(QStringLiteral("小车.stk"));
    const QString store = folder.file(ProgressStore::defaultPath());
    QFile::remove(store);
    if (!QFile::copy(seeded.file(ProgressStore::defaultPath()), store))
        return;
    // What the day's first start did before the window showed: the store's check and copy.
    std::vector<double> copyMs;
    for (int i = 0; i < 5; ++i) {
        QDir(folder.file(Backups::folder())).removeRecursively();
        for (const char *file : {"", "-wal", "-shm"})
            evictFromCache(store + QLatin1String(file));
        QElapsedTimer t;
        t.start();
        Backups::daily(store);
        copyMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("%-34s %6s  the daily copy before the window, cold: %.1f ms (%.1f–%.1f)\n", "start to first question",
                "stock", median(copyMs), *std::min_element(copyMs.begin(), copyMs.end()),
                *std::max_element(copyMs.begin(), copyMs.end()));
    std::vector<double> bare, empty, cached, cold, firstOfDay;
    for (int i = 0; i < 11; ++i) {
        bare.push_back(runChild(QStringLiteral("--bare"), bareFolder.path()));
        empty.push_back(runChild(QStringLiteral("--startup"), bareFolder.path()));
        cached.push_back(runChild(QStringLiteral("--startup"), folder.path()));
        for (const char *file : {"", "-wal", "-shm"})
            evictFromCache(store + QLatin1String(file));
        cold.push_back(runChild(QStringLiteral("--startup"), folder.path()));
        // The day's first start makes the daily copy of the store.
        QDir(folder.file(Backups::folder())).removeRecursively();
        for (const char *file : {"", "-wal", "-shm"})
            evictFromCache(store + QLatin1String(file));
        firstOfDay.push_back(runChild(QStringLiteral("--startup"), folder.path()));
        if (bare.back() < 0 || empty.back() < 0 || cached.back() < 0 || cold.back() < 0 || firstOfDay.back() < 0)
            return;
    }
    const double b = median(bare);
    for (const auto &[name, times] : {std::pair{"an empty store", &empty},
                                      {"200 000 answers, cached", &cached},
                                      {"200 000 answers, cold", &cold},
                                      {"200 000 answers, cold, day's first", &firstOfDay}}) {
        const auto [low, high] = std::minmax_element(times->begin(), times->end());
        const double t = median(*times);
        std::printf("%-34s %6s  baseline %8.1f ms (bare web view)  new %8.1f ms (%.1f–%.1f)  ratio %.3f (%s)\n",
                    "start to first question", "stock", b, t, *low, *high, t / b, name);
    }
    std::fflush(stdout);
}

void startup()
{
    Fixture::ProgramFolder stock;
    stock.copyAllData();
    Fixture::ProgramFolder large; // the working folder from here on
    large.copyAllData();
    makeLargeBankFolder(20000);
    if (!Bench::skipped("start to first question"))
        startTimes(stock, large);
    if (!Bench::skipped("start to first question, 200 000 answers"))
        startWithHistory(stock);
}

// The mock exam's hand-in as the learner waits for it in the window, on the stock bank: every
// record it writes (the bank's counters, the learner's progress, the exam history in sys.dat),
// against the bank's counters alone in the same run; quiet, then with the disk busy.
void handInWindow()
{
    Fixture::ProgramFolder folder;
    folder.copyAllData();
    writeSys(QStringLiteral("小车.stk"));
    MainWindow form;
    form.show();
    waitRendered(form);
    const auto answerPaper = [&form] {
        form.startMockExam();
        // Nine in ten right, as a learner close to passing.
        for (int i = 1; i <= form.paper().count(); ++i)
            form.paper().item(i).given = i % 10 ? form.paper().item(i).rightAnswer : 99;
    };
    const auto time = [](const std::function<void()> &fn) {
        QElapsedTimer t;
        t.start();
        fn();
        return double(t.nsecsElapsed()) / 1000.0;
    };
    for (const bool busy : {false, true}) {
        std::unique_ptr<Bench::BusyDisk> disk(busy ? new Bench::BusyDisk : nullptr);
        std::vector<double> counters, whole;
        for (int r = 0; r < 16; ++r) {
            answerPaper();
            counters.push_back(time([&form] {
                QuestionBank::Batch batch(form.questionBank());
                for (int i = 1; i <= form.paper().count(); ++i) {
                    if (form.paper().item(i).answeredRight())
                        form.questionBank().countAnswer(form.paper().item(i).id, QuestionBank::Counter::Right);
                }
                batch.commit();
            }));
            answerPaper();
            whole.push_back(time([&form] { form.handIn(); }));
            QCoreApplication::processEvents();
        }
        counters.erase(counters.begin()); // the first of each warms up
        whole.erase(whole.begin());
        std::printf("%-34s %6d  baseline %10.1f us (the bank's counters alone)  new %10.1f us  ratio %6.3f\n",
                    busy ? "hand-in in the window, disk busy" : "hand-in in the window", form.paper().count(),
                    median(counters), median(whole), median(whole) / median(counters));
        std::fflush(stdout);
    }
}

// showQuestion stepping through a sequential practice list, the grid kept cell by cell, and
// the same with the grid painted from scratch every time.
double showQuestion(int n)
{
    Fixture::ProgramFolder folder;
    folder.copyData(QStringLiteral("皮肤.ini"));
    folder.copyData(QStringLiteral("pifu"));
    for (const char *f : {"htm.htm", "imgnull.jpg", "select.png", "gantan.png", "fileclose.png"})
        folder.copyData(QStringLiteral("mingtudata/") + QLatin1String(f));
    Fixture::makeBank(QStringLiteral("bench.stk"), Fixture::sampleQuestions(n), QStringLiteral("mingtudata"));
    Fixture::exec(QStringLiteral("bench.stk"),
                  QStringLiteral("UPDATE jiegou SET str_value='imgnull.jpg' WHERE str_name='tikuLOGO'"));
    writeSys(QStringLiteral("bench.stk"));

    MainWindow form;
    form.show();
    waitRendered(form);
    form.startSequentialPractice();
    waitRendered(form);

    int i = 0;
    const auto step = [&] {
        i = i % form.paper().count() + 1;
        form.showQuestion(i);
    };
    const auto timed = [&](const char *name, const std::function<void()> &before) -> double {
        std::vector<double> us;
        for (int r = 0; r < 400; ++r) {
            before();
            QElapsedTimer t;
            t.start();
            step();
            us.push_back(double(t.nsecsElapsed()) / 1000.0);
            QCoreApplication::processEvents(); // the page's replies, outside the timing
        }
        std::sort(us.begin(), us.end());
        std::printf("%-28s %6d %12.1f us (p95 %.1f)\n", name, n, us[us.size() / 2], us[us.size() * 95 / 100]);
        std::fflush(stdout);
        return us[us.size() / 2];
    };
    const double shown = timed("ShowQuestion", [] {});
    // Every entry answered, half of them wrong: every cell coloured.
    for (int k = 1; k <= form.paper().count(); ++k)
        form.paper().item(k).given = k % 2 ? form.paper().item(k).rightAnswer : 99;
    timed("ShowQuestion, all answered", [] {});
    timed("ShowQuestion, grid repainted",
          [&] { form.findChild<GridView *>(QStringLiteral("grid"))->painter().invalidate(); });
    // The mock exam's start shows every cell of the bank for a moment.
    Bench::report("mock exam start", n, 5, [&] { form.startMockExam(); });
    return shown;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::headlessWebEngine();
    // The trainer's own switches in its children; the bare view keeps the engine's defaults.
    if (argc == 3 && !QByteArray(argv[1]).startsWith("--bare"))
        Application::addWebEngineSwitches();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--startup")
        return startupChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--bare")
        return bareViewChild(QString::fromLocal8Bit(argv[2]));
    memoryMode = argc == 3 && QByteArray(argv[1]).endsWith("-memory");
    if (argc == 3 && QByteArray(argv[1]) == "--startup-memory")
        return startupChild(QString::fromLocal8Bit(argv[2]));
    usedAbout = argc == 3 && QByteArray(argv[1]) == "--used-about-memory";
    if (argc == 3 && (QByteArray(argv[1]) == "--used-memory" || usedAbout))
        return startupChild(QString::fromLocal8Bit(argv[2]), true);
    if (argc == 3 && QByteArray(argv[1]) == "--bare-memory")
        return bareViewChild(QString::fromLocal8Bit(argv[2]));
    walk = argc == 3 && QByteArray(argv[1]) == "--walk-memory";
    if (walk)
        return startupChild(QString::fromLocal8Bit(argv[2]), true);
    if (argc == 3 && QByteArray(argv[1]) == "--bare-walk-memory")
        return bareWalkChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--exam-memory")
        return examChild(QString::fromLocal8Bit(argv[2]));

    Sound::setHandler([](const QString &) {});
    MessageBox::startCapture();
    startup();
    if (!Bench::skipped("hand-in in the window"))
        handInWindow();
    if (Bench::skipped("ShowQuestion"))
        return 0;
    showQuestion(1000);
    const double reachable = showQuestion(4780); // the most the grid reached before
    const double large = showQuestion(100000);
    std::printf("%-34s %6d  baseline %8.1f us (4 780)  new %8.1f us  ratio %.3f\n",
                "ShowQuestion, whole grid reachable", 100000, reachable, large, large / reachable);
    return 0;
}
