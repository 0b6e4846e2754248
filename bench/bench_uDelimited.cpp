// Reading a vocabulary list of about 1 MB as delimited text, beside reading
// the same table from a compressed vocabulary file, in the same run. Three
// delimited files: UTF-8 with BOM as our writer makes it, the same as a
// spreadsheet's Windows-1252 file with ";" (valid UTF-8 is tried first, so
// this is the slowest way in), and plain ASCII with tabs. Prints each read's
// time against the compressed file's: the medians of five runs, in the CPU
// time of the process, which other work on the machine disturbs least.

#include "platform/Ansi.h"
#include "platform/FileIO.h"
#include "storage/uDelimited.h"
#include "storage/u_Fa0_2.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// Words from a small alphabet with umlauts, a few thousand distinct ones,
// repeated the way real lists repeat themselves; every fourth translation
// holds a comma, so that some cells are quoted.
TStrArray2D makeList(std::size_t textBytes, bool ascii)
{
    std::mt19937 rng(31337);
    // the table holds UTF-8, as every reader gives it
    std::vector<std::string> letters;
    for (const char c : std::string(ascii ? "abcdefghiklmnoprstuw" : "abcdefghiklmnoprstu"))
        letters.emplace_back(1, c);
    if (!ascii)
        letters.insert(letters.end(), {"\xC3\xA4", "\xC3\xB6", "\xC3\xBC", "\xC3\x9F"});
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<int> length(3, 10), translations(1, 3);
    auto word = [&] {
        std::string w;
        for (int i = length(rng); i > 0; --i)
            w += letters[letter(rng)];
        return w;
    };
    std::vector<std::string> pool;
    for (int i = 0; i < 4000; ++i)
        pool.push_back(i % 4 == 0 ? word() + ", " + word() : word());
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);

    TStrArray2D table;
    std::size_t size = 0;
    while (size < textBytes) {
        TStrArray row{pool[pick(rng)]};
        for (int i = translations(rng); i > 0; --i)
            row.push_back(pool[pick(rng)]);
        for (const std::string& cell : row)
            size += cell.size() + 1;
        table.push_back(std::move(row));
    }
    return table;
}

struct Fixture {
    QTemporaryDir dir;
    std::string lum, utf8, ansi, tsv, lumAscii;
    std::size_t rows = 0, asciiRows = 0;

    std::string path(const char* name) const
    {
        return QFile::encodeName(QDir(dir.path()).filePath(QString::fromUtf8(name))).toStdString();
    }

    Fixture()
        : lum(path("list.lum")), utf8(path("list.csv")), ansi(path("ansi.csv")), tsv(path("list.tsv")),
          lumAscii(path("ascii.lum"))
    {
        const TStrArray2D table = makeList(1 << 20, false);
        const TStrArray2D ascii = makeList(1 << 20, true);
        rows = table.size();
        asciiRows = ascii.size();
        // the spreadsheet's file: the same cells, Windows-1252 bytes, no BOM
        std::string bytes;
        for (const TStrArray& row : table) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    bytes += ';';
                std::string cell;
                platform::AnsiFromUtf8(row[i], cell);
                bytes += cell.find(',') == std::string::npos ? cell : '"' + cell + '"';
            }
            bytes += "\r\n";
        }
        if (!u_Fa0_2::Save2File(lum, table) || !uDelimited::Save2File(utf8, table, ';')
            || !u_Fa0_2::Save2File(lumAscii, ascii) || !uDelimited::Save2File(tsv, ascii, '\t')
            || platform::SaveFileAtomically(ansi, bytes) != platform::SaveResult::Ok)
            std::abort();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <bool (*Load)(const std::string&, TStrArray2D&)>
void read(benchmark::State& state, const std::string& name, std::size_t rows)
{
    for (auto _ : state) {
        TStrArray2D table;
        if (!Load(name, table) || table.size() != rows)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * QFileInfo(QString::fromStdString(name)).size());
}

void BM_Lum(benchmark::State& state)
{
    read<u_Fa0_2::LoadFromFile>(state, fixture().lum, fixture().rows);
}
void BM_CsvUtf8(benchmark::State& state)
{
    read<uDelimited::LoadFromFile>(state, fixture().utf8, fixture().rows);
}
void BM_CsvWindows1252(benchmark::State& state)
{
    read<uDelimited::LoadFromFile>(state, fixture().ansi, fixture().rows);
}
void BM_LumAscii(benchmark::State& state)
{
    read<u_Fa0_2::LoadFromFile>(state, fixture().lumAscii, fixture().asciiRows);
}
void BM_TsvAscii(benchmark::State& state)
{
    read<uDelimited::LoadFromFile>(state, fixture().tsv, fixture().asciiRows);
}

BENCHMARK(BM_Lum)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_CsvUtf8)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_CsvWindows1252)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_LumAscii)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_TsvAscii)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const Fixture& f = fixture();  // built before any timing
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();

    const auto ratio = [&](const char* name, const char* baseline) {
        const double ms = reporter.cpuSeconds(name) * 1e3, base = reporter.cpuSeconds(baseline) * 1e3;
        const double wall = reporter.seconds(name) * 1e3, wallBase = reporter.seconds(baseline) * 1e3;
        if (ms > 0 && base > 0 && wallBase > 0)
            std::printf("  %-18s %7.2f ms  %.2fx %s (%.2f ms); wall time %.2f ms, %.2fx (%.2f ms)\n", name, ms,
                        ms / base, baseline, base, wall, wall / wallBase, wallBase);
    };
    std::printf("\nSame table, %zu rows (umlauts) and %zu rows (ASCII), about 1 MB of text each (%s build;\n"
                "medians of 5 repetitions, processor time, wall time beside it):\n",
                f.rows, f.asciiRows, LUMERIX_BUILD_TYPE);
    ratio("BM_CsvUtf8", "BM_Lum");
    ratio("BM_CsvWindows1252", "BM_Lum");
    ratio("BM_TsvAscii", "BM_LumAscii");
    std::printf("Target: at most 2x the compressed file's read.\n");
    return 0;
}
