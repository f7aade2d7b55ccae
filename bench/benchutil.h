// Timing helper of the benchmarks: median microseconds of repeated runs.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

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

} // namespace Bench
