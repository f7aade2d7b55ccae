// Timing helper of the benchmarks: median microseconds of repeated runs.
#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Bench {

// Runs fn `runs` times (after one warm-up) and prints "name size median_us".
inline double report(const char *name, int size, int runs, const std::function<void()> &fn)
{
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

} // namespace Bench
