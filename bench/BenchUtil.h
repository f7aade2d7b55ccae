// Timing helper of the benchmarks: median microseconds of repeated runs.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Bench {

// A web engine that runs without a screen or a GPU (and as root), unless the caller chose a
// platform or the engine's flags; quiet about its context. Before the application is made.
inline void headlessWebEngine()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QT_LOGGING_RULES", "qt.webenginecontext.debug=false");
}

// BENCH_ONLY=<words> runs only the timings whose name holds those words (the others print nothing).
inline bool skipped(const char *name)
{
    const QByteArray only = qgetenv("BENCH_ONLY");
    return !only.isEmpty() && !QByteArray(name).contains(only);
}

// Runs fn `runs` times (after one warm-up) and prints "name size median_us".
inline double report(const char *name, int size, int runs, const std::function<void()> &fn)
{
    if (skipped(name))
        return 0;
    fn();
    std::vector<double> us;
    us.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    std::printf("%-28s %6d %12.1f us\n", name, size, median);
    std::fflush(stdout);
    return median;
}

// Runs the old way and the new way by turns `runs` times each (after one warm-up of each), so
// both see the same load, and prints "name size baseline_median new_median ratio".
inline double compare(const char *name, int size, int runs, const std::function<void()> &baseline,
                      const std::function<void()> &improved)
{
    if (skipped(name))
        return 0;
    baseline();
    improved();
    std::vector<double> before, after;
    for (int i = 0; i < runs; ++i) {
        for (auto *fn : {&baseline, &improved}) {
            QElapsedTimer t;
            t.start();
            (*fn)();
            (fn == &baseline ? before : after).push_back(double(t.nsecsElapsed()) / 1000.0);
        }
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    const double b = before[before.size() / 2], a = after[after.size() / 2];
    std::printf("%-34s %6d  baseline %10.1f us  new %10.1f us  ratio %6.3f\n", name, size, b, a, a / b);
    std::fflush(stdout);
    return a;
}

// Keeps the disk busy while it lives: dd writing 64 MB at a time past the system's cache,
// over and over, next to the bank.
class BusyDisk
{
public:
    BusyDisk()
        : writer_([this] {
            const std::string command = "dd if=/dev/zero of=" + file_.toStdString()
                                        + " bs=1M count=64 oflag=direct status=none";
            while (!stop_)
                if (std::system(command.c_str()) != 0)
                    break;
        })
    {
        std::this_thread::sleep_for(std::chrono::seconds(1)); // let the writes get going
    }
    ~BusyDisk()
    {
        stop_ = true;
        writer_.join();
        QFile::remove(file_);
    }

private:
    QString file_ = QDir::current().absoluteFilePath(QStringLiteral("busy.bin"));
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

} // namespace Bench
