// Assembling a training set.
//
// 1. MergeEntries with every option on, on tables where a third of the rows
//    repeat an earlier word, against the plain pairwise scans in the same run:
//    both curves, the ratio at 50,000 rows (at least 100) and the fast one's
//    growth from 50,000 to 200,000 rows (at most 6; n log n gives about 4.5,
//    the square 16).
// 2. A whole training start on ten compressed files of 100,000 entries each:
//    BuildTrainingSet (reading, merging) and the first card drawn, with its
//    time, the longest pause of the progress display and the peak memory; then
//    the time of drawing one more card from that pool.
// Times and ratios are of this thread's processor time (medians of the
// repetitions), with wall time printed beside them.

#include "BenchSupport.h"
#include "platform/Progress.h"
#include "platform/Random.h"
#include "reference/uFormat_Plain.h"
#include "storage/u_Fa0_2.h"
#include "training/set/uFormat.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

const uFormat::MergeOptions kAllOn{true, true, true};

const TStrArray2D& table(std::size_t rows)
{
    static std::map<std::size_t, TStrArray2D> tables;
    auto found = tables.find(rows);
    if (found == tables.end())
        found = tables.emplace(rows, ListMaker().Rows(rows)).first;
    return found->second;
}

template <void (*Merge)(TStrArray2D&, const uFormat::MergeOptions&)>
void BM_Merge(benchmark::State& state)
{
    const TStrArray2D& source = table(std::size_t(state.range(0)));
    std::size_t left = 0;
    double wall = 0;
    for (auto _ : state) {
        TStrArray2D work = source;
        const double start = threadSeconds();
        const auto wallStart = Clock::now();
        Merge(work, kAllOn);
        state.SetIterationTime(threadSeconds() - start);
        wall += secondsSince(wallStart);
        left = work.size();
    }
    state.counters["rows_left"] = double(left);
    state.counters["wall_seconds"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
}

void BM_MergeFast(benchmark::State& state)
{
    BM_Merge<uFormat::MergeEntries>(state);
}

void BM_MergePlain(benchmark::State& state)
{
    BM_Merge<uFormat::Plain::MergeEntries>(state);
}

const std::vector<long> kFastSizes{12500, 25000, 50000, 100000, 200000};
const std::vector<long> kPlainSizes{3125, 6250, 12500, 25000, 50000};  // the square: stop where it takes seconds

// --- a whole training start ------------------------------------------------

// Records when the display moves, to find its longest pause.
class ProgressClock final : public platform::Progress {
public:
    bool SetMaximum(int value) override { return value > 0; }
    void Advance() override
    {
        const auto now = Clock::now();
        longestPause = std::max(longestPause, std::chrono::duration<double>(now - last).count());
        last = now;
        ++steps;
    }
    void Restart() override { }
    void SetShown(bool value) override
    {
        if (value) {
            last = Clock::now();
        } else {
            afterLastStep = std::chrono::duration<double>(Clock::now() - last).count();
        }
    }
    void SetTitle(const QString&) override { }

    Clock::time_point last;
    double longestPause = 0;
    double afterLastStep = 0;  // merging, once the last file is read
    int steps = 0;
};

void trainingStart()
{
    constexpr int kFiles = 10;
    constexpr std::size_t kEntriesPerFile = 100000;
    QTemporaryDir dir;
    TStrArray names;
    const double fileMiB = WriteLists(dir.path(), kFiles, kEntriesPerFile, names);
    if (fileMiB < 0)
        return;
    const double peakBefore = peakMiB();

    ProgressClock progress;
    platform::SetProgress(&progress);
    platform::SeedRandom(1);
    TStrArray2D pool;
    const auto start = Clock::now();
    const double startCpu = threadSeconds();
    const bool built = uFormat::BuildTrainingSet(names, kAllOn, pool);
    std::size_t card = 0;
    if (built)
        card = std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(platform::randomGenerator());
    const double startSeconds = secondsSince(start);
    const double startCpuSeconds = threadSeconds() - startCpu;
    platform::SetProgress(nullptr);
    const double peakAfter = peakMiB();
    if (!built) {
        std::printf("\nTraining start failed\n");
        return;
    }

    // one more card, as "&Nächste" draws it
    constexpr int kDraws = 1000000;
    std::size_t sum = 0;
    const double drawStart = threadSeconds();
    const auto drawWallStart = Clock::now();
    for (int i = 0; i < kDraws; ++i)
        sum += std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(platform::randomGenerator());
    const double drawNs = (threadSeconds() - drawStart) / kDraws * 1e9;
    const double drawWallNs = secondsSince(drawWallStart) / kDraws * 1e9;
    benchmark::DoNotOptimize(sum);

    std::printf("\nTraining start (%s build): %d files of %zu entries (%.1f MiB on disk), every option on\n",
                LUMERIX_BUILD_TYPE, kFiles, kEntriesPerFile, fileMiB);
    std::printf("  read + merge + first card: %.2f s processor time, %.2f s wall time -> %zu entries in the pool "
                "(first card \"%s\")\n",
                startCpuSeconds, startSeconds, pool.size(), pool[card][0].c_str());
    std::printf("  progress (wall time): %d steps, longest pause %.3f s, merging after the last step %.3f s\n",
                progress.steps, progress.longestPause, progress.afterLastStep);
    std::printf("  next card drawn in %.1f ns processor time (%.1f ns wall time)\n", drawNs, drawWallNs);
    std::printf("  peak memory (ru_maxrss): %.0f MiB after the start, %.0f MiB before it (writing the files)\n",
                peakAfter, peakBefore);
}

}  // namespace

int main(int argc, char** argv)
{
    // The repetitions of all sizes, fast and plain, run in random order, so
    // that a busy spell of the machine does not fall on one side of a ratio.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
        }))
        args.push_back(interleave.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // first, so that the peak memory is the start's own
    trainingStart();
    std::printf("\n");
    std::fflush(stdout);

    for (const long n : kFastSizes)
        benchmark::RegisterBenchmark("MergeEntries/fast", BM_MergeFast)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.3)
            ->Repetitions(5)
            ->DisplayAggregatesOnly(true);
    for (const long n : kPlainSizes)
        benchmark::RegisterBenchmark("MergeEntries/plain", BM_MergePlain)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->DisplayAggregatesOnly(true);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);

    const auto at = [&](const char* kind, long n) {
        const std::string name = std::string("MergeEntries/") + kind + "/" + std::to_string(n);
        return reporter.has(name) ? reporter.seconds(name) : -1.0;
    };

    // the wall time of one run, beside the processor time
    const auto wallAt = [&](const char* kind, long n) {
        const std::string name = std::string("MergeEntries/") + kind + "/" + std::to_string(n);
        return reporter.has(name) ? reporter.counter(name, "wall_seconds") : -1.0;
    };

    std::printf("\nMergeEntries, every option on, a third of the rows repeat an earlier word\n"
                "(thread processor time, median of the repetitions; the ratio in wall time beside it)\n");
    std::printf("  %8s  %12s  %12s  %10s  %10s\n", "rows", "fast ms", "plain ms", "plain/fast", "wall time");
    for (const long n : kFastSizes) {
        const double fast = at("fast", n);
        const double plain = at("plain", n);
        if (plain > 0)
            std::printf("  %8ld  %12.3f  %12.1f  %10.0f  %10.0f\n", n, fast * 1e3, plain * 1e3, plain / fast,
                        wallAt("plain", n) / wallAt("fast", n));
        else
            std::printf("  %8ld  %12.3f  %12s  %10s  %10s\n", n, fast * 1e3, "-", "-", "-");
    }
    for (const long n : kPlainSizes)
        if (std::find(kFastSizes.begin(), kFastSizes.end(), n) == kFastSizes.end() && at("plain", n) > 0)
            std::printf("  %8ld  %12s  %12.1f  %10s  %10s\n", n, "-", at("plain", n) * 1e3, "-", "-");

    const double fast50 = at("fast", 50000), fast200 = at("fast", 200000), plain50 = at("plain", 50000);
    if (fast50 > 0 && plain50 > 0)
        std::printf("  plain / fast at 50,000 rows:   %.0f (needs at least 100; wall time %.0f)\n", plain50 / fast50,
                    wallAt("plain", 50000) / wallAt("fast", 50000));
    if (fast50 > 0 && fast200 > 0)
        std::printf("  fast 200,000 / 50,000 rows:    %.2f (needs at most 6; n log n about 4.5, the square 16; wall "
                    "time %.2f)\n",
                    fast200 / fast50, wallAt("fast", 200000) / wallAt("fast", 50000));
    if (plain50 > 0 && at("plain", 25000) > 0)
        std::printf("  plain 50,000 / 25,000 rows:    %.2f (the square 4)\n", plain50 / at("plain", 25000));
    return 0;
}
