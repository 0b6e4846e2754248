// Reading the element list and checksumming it.
//
// ElementListToArray must be linear in the size of the list: the cost per MB
// of a 5 MB list is printed beside that of a 0.5 MB list. CalcSum over 64 MB
// is printed beside a plain byte-summing loop over the same bytes, one byte at
// a time as CalcSum goes (not spread over vector lanes). The ratios are of
// processor time, medians of 5 repetitions, with wall time beside them, and
// name the build type they were measured in.
//
// The table of a 5 MB list takes some 35 MB of small blocks. Whether the
// allocator hands them out from memory it kept or fresh from the kernel (one
// page fault per page) costs more than the parsing itself, and glibc decides
// that differently for small and large tables. So the list is read in two
// fixed regimes: with the heap kept between runs (the parsing alone), and
// with the heap given back before every run (a first load, page faults included).

#include "storage/u_Fa0_1.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <random>
#include <string>

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// Entries of about 25 bytes like "Wort123456:word123#w3#;".
std::string makeElementList(std::size_t bytes)
{
    std::mt19937 random(42);
    std::string list;
    list.reserve(bytes + 64);
    std::size_t n = 0;
    while (list.size() < bytes) {
        list += "Wort" + std::to_string(n++) + ':';
        const int translations = 1 + int(random() % 3);
        for (int t = 0; t < translations; ++t) {
            // piece by piece: GCC 12 warns falsely (-Wrestrict) on "w" + string at -O3
            list += 'w';
            list += std::to_string(random() % 1000);
            list += '#';
        }
        list += ';';
    }
    return list;
}

const std::string& elementList(std::size_t bytes)
{
    static std::map<std::size_t, std::string> lists;
    auto it = lists.find(bytes);
    if (it == lists.end())
        it = lists.emplace(bytes, makeElementList(bytes)).first;
    return it->second;
}

const std::string& randomBytes()
{
    static const std::string bytes = [] {
        std::string b(std::size_t(64 * kMB), '\0');
        std::mt19937 random(7);
        for (char& c : b)
            c = char(random());
        return b;
    }();
    return bytes;
}

void readList(benchmark::State& state, bool freshPages)
{
    const std::string& source = elementList(std::size_t(state.range(0)));
    std::string list;
    TStrArray2D table;
    for (auto _ : state) {
        state.PauseTiming();
        list = source;  // the function consumes its input
        table = TStrArray2D();
#if defined(__GLIBC__)
        if (freshPages)
            malloc_trim(0);
#endif
        state.ResumeTiming();
        benchmark::DoNotOptimize(u_Fa0_1::ElementListToArray(list, table));
    }
    state.counters["entries"] = double(table.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.size()));
}

void BM_ElementListToArray(benchmark::State& state)
{
    readList(state, false);
}
BENCHMARK(BM_ElementListToArray)->Arg(512 * 1024)->Arg(5 * 1024 * 1024)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ElementListToArray_FreshPages(benchmark::State& state)
{
    readList(state, true);
}
BENCHMARK(BM_ElementListToArray_FreshPages)
    ->Arg(512 * 1024)
    ->Arg(5 * 1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

void BM_CalcSum(benchmark::State& state)
{
    const std::string& bytes = randomBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(u_Fa0_1::CalcSum(bytes));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_CalcSum)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Baseline: one addition per byte, as plain as a loop over the bytes gets,
// and kept one byte at a time. CalcSum's running value depends on the one
// before, so no compiler spreads it over vector lanes; a byte sum that it
// does spread (16 or 32 bytes an instruction in an optimised build) would be
// a different machine, not a plainer loop, and the ratio would say nothing.
#if defined(__clang__)
#define LUMERIX_SCALAR_LOOP _Pragma("clang loop vectorize(disable) interleave(disable)")
#define LUMERIX_SCALAR_FUNCTION
#else
#define LUMERIX_SCALAR_LOOP
#define LUMERIX_SCALAR_FUNCTION __attribute__((optimize("no-tree-vectorize")))
#endif
LUMERIX_SCALAR_FUNCTION std::uint32_t plainByteSum(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint32_t sum = 0;
    LUMERIX_SCALAR_LOOP
    for (std::size_t k = 0; k < bytes.size(); ++k)
        sum += p[k];
    return sum;
}

void BM_PlainByteSum(benchmark::State& state)
{
    const std::string& bytes = randomBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(plainByteSum(bytes));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_PlainByteSum)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // keep freed memory in the process, large blocks included, unless a
    // benchmark gives it back on purpose
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double smallMB = double(elementList(512 * 1024).size()) / kMB;
    const double largeMB = double(elementList(5 * 1024 * 1024).size()) / kMB;
    std::printf("\nRatios (%s build; medians of 5 repetitions; processor time, wall time in brackets):\n",
                LUMERIX_BUILD_TYPE);
    for (const char* regime : {"", "_FreshPages"}) {
        const std::string name = std::string("BM_ElementListToArray") + regime;
        const bench::Figures& small = reporter.at(name + "/524288");
        const bench::Figures& large = reporter.at(name + "/5242880");
        if (small.cpuSeconds > 0 && large.cpuSeconds > 0 && small.seconds > 0) {
            const double cpuSmall = small.cpuSeconds / smallMB * 1e3, cpuLarge = large.cpuSeconds / largeMB * 1e3;
            const double realSmall = small.seconds / smallMB * 1e3, realLarge = large.seconds / largeMB * 1e3;
            std::printf("%s: %.2f ms per MB at 0.5 MB, %.2f ms per MB at 5 MB;"
                        " 5 MB / 0.5 MB = %.2f [%.2f] (linear: within 0.77 to 1.30)\n",
                        name.c_str(), cpuSmall, cpuLarge, cpuLarge / cpuSmall, realLarge / realSmall);
        }
    }
    const bench::Figures& sum = reporter.at("BM_CalcSum");
    const bench::Figures& plain = reporter.at("BM_PlainByteSum");
    if (sum.cpuSeconds > 0 && plain.cpuSeconds > 0 && plain.seconds > 0) {
        const double mb = double(randomBytes().size()) / kMB;
        std::printf("CalcSum: %.0f MB/s, plain byte sum: %.0f MB/s;"
                    " CalcSum time / plain loop time = %.2f [%.2f] (target: at most 2)\n",
                    mb / sum.cpuSeconds, mb / plain.cpuSeconds, sum.cpuSeconds / plain.cpuSeconds,
                    sum.seconds / plain.seconds);
    }
    return 0;
}
