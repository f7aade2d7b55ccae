// Benchmark of the memory of the trainer and its web processes (PSS summed over the process
// tree), against a bare web view showing the same page, in one run. The children are
// bench_trainer's memory modes; this parent maps no web engine, so none of the children's
// pages are counted as shared with it.
// Run from the build folder: bench/bench_memory.
#include "bench/benchutil.h"
#include "tests/support/fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Reading
{
    double mb = -1;
    int processes = 0;
};

// One child: it starts in the folder, does what its mode says, and prints "PSS_kB processes".
Reading child(const QString &mode, const QString &folder)
{
    QProcess p;
    p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_trainer")), {mode, folder});
    if (!p.waitForFinished(180000) || p.exitCode() != 0) {
        std::printf("%s failed (exit %d): %s\n", qPrintable(mode), p.exitCode(),
                    p.readAllStandardError().right(400).constData());
        return {};
    }
    const QList<QByteArray> fields = p.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return {};
    return {fields[0].toDouble() / 1024, fields[1].toInt()};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Fixture::ProgramFolder stock;
    stock.copyAllData();
    struct Row
    {
        const char *mode, *name;
    };
    const Row rows[] = {
        {"--startup-memory", "PSS sum 8 s after first question"},
        {"--used-memory", "PSS sum after a session of use"},
        {"--used-about-memory", "the same session, then 关于"},
    };
    // By turns, so each sees the same machine.
    std::vector<double> bare;
    std::vector<std::vector<double>> trainer(std::size(rows));
    std::vector<int> counts(std::size(rows));
    int bareCount = 0;
    for (int run = 0; run < 3; ++run) {
        const Reading b = child(QStringLiteral("--bare-memory"), stock.path());
        if (b.mb < 0)
            return 1;
        bare.push_back(b.mb);
        bareCount = b.processes;
        for (size_t r = 0; r < std::size(rows); ++r) {
            if (Bench::skipped(rows[r].name))
                continue;
            const Reading t = child(QLatin1String(rows[r].mode), stock.path());
            if (t.mb < 0)
                return 1;
            trainer[r].push_back(t.mb);
            counts[r] = t.processes;
        }
    }
    for (size_t r = 0; r < std::size(rows); ++r) {
        if (trainer[r].empty())
            continue;
        std::printf("%-34s %6s  baseline %8.1f MB (bare web view, %d processes)  new %8.1f MB (%d processes)  ratio %.3f\n",
                    rows[r].name, "stock", median(bare), bareCount, median(trainer[r]), counts[r],
                    median(trainer[r]) / median(bare));
    }
    return 0;
}
