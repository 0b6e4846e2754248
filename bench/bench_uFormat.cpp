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

#include "platform/Progress.h"
#include "platform/Random.h"
#include "storage/u_Fa0_2.h"
#include "training/uFormat.h"
#include "reference/uFormat_Plain.h"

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

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time this thread has used: the merges are timed with it, so
// that other work on a shared machine does not count against either side.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Made-up words from syllables; number decides the word, so distinct numbers
// give distinct words.
std::string wordOf(std::size_t number, bool capital)
{
    static const char* const syllables[] = {"ha",  "us",  "ba",  "um",  "ka",   "tze",  "schu", "le",
                                            "wa",  "ser", "ber", "ge",  "stra", "fen",  "ster", "che",
                                            "ar",  "bei", "zeit", "mor", "gen",  "bend", "hund", "lich",
                                            "kei", "ung", "en",  "ri",  "no",   "te",   "pa",   "do"};
    constexpr std::size_t n = std::size(syllables);
    std::string w;
    do {
        w += syllables[number % n];
        number /= n;
    } while (number > 0);
    if (capital)
        w[0] = char(w[0] - 'a' + 'A');
    return w;
}

// Rows first..first+count of an endless list: a third of the rows repeat the
// word of an earlier row, the others bring a word of their own; each has one
// to three translations out of 20,000.
class ListMaker {
public:
    TStrArray2D Rows(std::size_t count)
    {
        TStrArray2D table;
        table.reserve(count);
        std::uniform_int_distribution<int> translationCount(1, 3);
        std::uniform_int_distribution<std::size_t> translation(0, 19999);
        for (std::size_t r = 0; r < count; ++r, ++row_) {
            std::size_t word;
            if (row_ % 3 == 2) {
                word = std::uniform_int_distribution<std::size_t>(0, words_ - 1)(rng_);
            } else {
                word = words_++;
            }
            TStrArray entry{wordOf(word * 2654435761u % 1000000007u, true)};
            for (int t = translationCount(rng_); t > 0; --t)
                entry.push_back(wordOf(translation(rng_), false));
            table.push_back(std::move(entry));
        }
        return table;
    }

private:
    std::mt19937 rng_{20240611};
    std::size_t row_ = 0;
    std::size_t words_ = 0;
};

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
    for (auto _ : state) {
        TStrArray2D work = source;
        const double start = threadSeconds();
        Merge(work, kAllOn);
        state.SetIterationTime(threadSeconds() - start);
        left = work.size();
    }
    state.counters["rows_left"] = double(left);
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
    void Restart() override {}
    void SetShown(bool value) override
    {
        if (value) {
            last = Clock::now();
        } else {
            afterLastStep = std::chrono::duration<double>(Clock::now() - last).count();
        }
    }
    void SetTitle(const QString&) override {}

    Clock::time_point last;
    double longestPause = 0;
    double afterLastStep = 0;  // merging, once the last file is read
    int steps = 0;
};

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void trainingStart()
{
    constexpr int kFiles = 10;
    constexpr std::size_t kEntriesPerFile = 100000;
    QTemporaryDir dir;
    TStrArray names;
    double fileMiB = 0;
    {
        ListMaker maker;
        for (int f = 0; f < kFiles; ++f) {
            const std::string name =
                QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("kurs%1.lum").arg(f))).toStdString();
            if (!u_Fa0_2::Save2File(name, maker.Rows(kEntriesPerFile))) {
                std::printf("cannot write %s\n", name.c_str());
                return;
            }
            names.push_back(name);
            fileMiB += double(QFileInfo(QString::fromStdString(name)).size()) / (1024.0 * 1024.0);
        }
    }
    const double peakBefore = peakMiB();

    ProgressClock progress;
    platform::SetProgress(&progress);
    platform::SeedRandom(1);
    TStrArray2D pool;
    const auto start = Clock::now();
    const bool built = uFormat::BuildTrainingSet(names, kAllOn, pool);
    std::size_t card = 0;
    if (built)
        card = std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(platform::randomGenerator());
    const double startSeconds = secondsSince(start);
    platform::SetProgress(nullptr);
    const double peakAfter = peakMiB();
    if (!built) {
        std::printf("\nTraining start failed\n");
        return;
    }

    // one more card, as "&Nächste" draws it
    constexpr int kDraws = 1000000;
    std::size_t sum = 0;
    const auto drawStart = Clock::now();
    for (int i = 0; i < kDraws; ++i)
        sum += std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(platform::randomGenerator());
    const double drawNs = secondsSince(drawStart) / kDraws * 1e9;
    benchmark::DoNotOptimize(sum);

    std::printf("\nTraining start: %d files of %zu entries (%.1f MiB on disk), every option on\n", kFiles,
                kEntriesPerFile, fileMiB);
    std::printf("  read + merge + first card: %.2f s -> %zu entries in the pool (first card \"%s\")\n", startSeconds,
                pool.size(), pool[card][0].c_str());
    std::printf("  progress: %d steps, longest pause %.3f s, merging after the last step %.3f s\n", progress.steps,
                progress.longestPause, progress.afterLastStep);
    std::printf("  next card drawn in %.1f ns\n", drawNs);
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

    std::printf("\nMergeEntries, every option on, a third of the rows repeat an earlier word\n"
                "(thread CPU time, median of the repetitions)\n");
    std::printf("  %8s  %12s  %12s  %10s\n", "rows", "fast ms", "plain ms", "plain/fast");
    for (const long n : kFastSizes) {
        const double fast = at("fast", n);
        const double plain = at("plain", n);
        if (plain > 0)
            std::printf("  %8ld  %12.3f  %12.1f  %10.0f\n", n, fast * 1e3, plain * 1e3, plain / fast);
        else
            std::printf("  %8ld  %12.3f  %12s  %10s\n", n, fast * 1e3, "-", "-");
    }
    for (const long n : kPlainSizes)
        if (std::find(kFastSizes.begin(), kFastSizes.end(), n) == kFastSizes.end() && at("plain", n) > 0)
            std::printf("  %8ld  %12s  %12.1f  %10s\n", n, "-", at("plain", n) * 1e3, "-");

    const double fast50 = at("fast", 50000), fast200 = at("fast", 200000), plain50 = at("plain", 50000);
    if (fast50 > 0 && plain50 > 0)
        std::printf("  plain / fast at 50,000 rows:   %.0f (needs at least 100)\n", plain50 / fast50);
    if (fast50 > 0 && fast200 > 0)
        std::printf("  fast 200,000 / 50,000 rows:    %.2f (needs at most 6; n log n about 4.5, the square 16)\n",
                    fast200 / fast50);
    if (plain50 > 0 && at("plain", 25000) > 0)
        std::printf("  plain 50,000 / 25,000 rows:    %.2f (the square 4)\n", plain50 / at("plain", 25000));
    return 0;
}
