// Benchmark of the memory of the trainer and its web processes (PSS summed over the process
// tree), against a bare web view showing the same page, in one run. The children are
// bench_trainer's memory modes; this parent is plain C++ and maps no Qt library, so none of
// the children's pages are counted as shared with it.
// Run from the build folder: bench/bench_memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Reading
{
    double mb = -1;
    int processes = 0;
};

// One child: it starts in the folder, does what its mode says, and prints "PSS_kB processes".
Reading child(const fs::path &program, const std::string &mode, const fs::path &folder)
{
    const std::string command = "'" + program.string() + "' " + mode + " '" + folder.string() + "' 2>/dev/null";
    FILE *out = popen(command.c_str(), "r");
    if (!out)
        return {};
    long kb = -1;
    int processes = 0;
    const int fields = std::fscanf(out, "%ld %d", &kb, &processes);
    if (pclose(out) != 0 || fields != 2) {
        std::printf("%s failed\n", mode.c_str());
        return {};
    }
    return {double(kb) / 1024, processes};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int, char **argv)
{
    const fs::path program = fs::canonical(fs::path(argv[0])).parent_path() / "bench_trainer";
    // A fresh program folder: the built data, the stock banks among them.
    char pattern[] = "/tmp/bench_memory-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const fs::path folder = pattern;
    fs::copy(MINGTU_DATA_DIR, folder, fs::copy_options::recursive);
    const char *only = std::getenv("BENCH_ONLY");
    struct Row
    {
        const char *mode, *name, *baseline, *baselineName;
    };
    const Row rows[] = {
        {"--startup-memory", "PSS sum 8 s after first question", "--bare-memory", "bare web view"},
        {"--used-memory", "PSS sum after a session of use", "--bare-memory", "bare web view"},
        {"--used-about-memory", "the same session, then 关于", "--bare-memory", "bare web view"},
        {"--walk-memory", "300 pictures, every panel", "--bare-walk-memory", "bare view, same 300"},
        {"--exam-memory", "KAOSHI, 8 s after it shows", "--bare-memory", "bare web view"},
    };
    // By turns, so each sees the same machine; a baseline is measured once per run.
    std::vector<std::vector<double>> trainer(std::size(rows)), baseline(std::size(rows));
    std::vector<int> counts(std::size(rows)), baselineCounts(std::size(rows));
    const int runs = std::getenv("BENCH_RUNS") ? std::atoi(std::getenv("BENCH_RUNS")) : 3;
    for (int run = 0; run < runs; ++run) {
        std::vector<std::pair<std::string, Reading>> baselines;
        for (size_t r = 0; r < std::size(rows); ++r) {
            if (only && *only && std::string(rows[r].name).find(only) == std::string::npos)
                continue;
            auto b = std::find_if(baselines.begin(), baselines.end(),
                                  [&](const auto &m) { return m.first == rows[r].baseline; });
            if (b == baselines.end()) {
                const Reading reading = child(program, rows[r].baseline, folder);
                if (reading.mb < 0)
                    return 1;
                b = baselines.insert(baselines.end(), {rows[r].baseline, reading});
            }
            baseline[r].push_back(b->second.mb);
            baselineCounts[r] = b->second.processes;
            const Reading t = child(program, rows[r].mode, folder);
            if (t.mb < 0)
                return 1;
            trainer[r].push_back(t.mb);
            counts[r] = t.processes;
        }
    }
    for (size_t r = 0; r < std::size(rows); ++r) {
        if (trainer[r].empty())
            continue;
        const auto [low, high] = std::minmax_element(trainer[r].begin(), trainer[r].end());
        std::printf("%-34s %6s  baseline %8.1f MB (%s, %d processes)  new %8.1f MB (%.1f–%.1f, %d processes)  "
                    "ratio %.3f (%+.1f MB)\n",
                    rows[r].name, "stock", median(baseline[r]), rows[r].baselineName, baselineCounts[r],
                    median(trainer[r]), *low, *high, counts[r], median(trainer[r]) / median(baseline[r]),
                    median(trainer[r]) - median(baseline[r]));
    }
    fs::remove_all(folder);
    return 0;
}
