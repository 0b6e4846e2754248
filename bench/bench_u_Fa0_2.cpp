// Reading a compressed vocabulary file of about 1 MB (text form) whole with
// LoadFromFile, and the same work done step by step: reading the file,
// checking the digest, decoding the payload (and turning Windows-1252 into
// UTF-8), reading the lines into rows. Also: a list of the UTF-8 version in
// Russian against a Windows-1252 list of as many rows.
// Prints the throughput, each step's share, and the steps against the whole:
// medians of 5 repetitions, every share and ratio of processor time (this
// thread's), with wall time beside it.

#include "bench/BenchSupport.h"
#include "platform/Ansi.h"
#include "platform/FileIO.h"
#include "storage/uKompression.h"
#include "storage/u_Fa0_2.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

namespace {

// Made-up words from syllables: a few thousand distinct words, so the list
// repeats itself the way real vocabulary does.
using Syllables = std::vector<std::string>;

const Syllables kGerman = {"ha",   "us",  "ba",   "um", "ka",   "tze",  "schu", "le",   "wa",  "sser",
                           "ber",  "ge",  "stra", "ße", "fen",  "ster", "kü",   "che",  "ar",  "beit",
                           "zeit", "mor", "gen",  "a",  "bend", "hund", "lich", "keit", "ung", "en"};
const Syllables kRussian = {"ка",  "ба", "ру", "ко",  "ни",  "ма",   "ло", "дом", "ша", "ще",
                            "вод", "ёж", "ст", "ра",  "те",  "по",   "ли", "за",  "мо", "ро",
                            "на",  "го", "ве", "чер", "ний", "ость", "ка", "жи",  "ту", "лю"};

std::string makeWord(std::mt19937& rng, const Syllables& syllables, bool capital)
{
    std::uniform_int_distribution<int> count(2, 4), pick(0, int(syllables.size()) - 1);
    std::string w;
    for (int i = count(rng); i > 0; --i)
        w += syllables[std::size_t(pick(rng))];
    if (capital && w[0] >= 'a' && w[0] <= 'z')
        w[0] = char(w[0] - 'a' + 'A');
    return w;
}

// Rows until their text form holds textBytes, or exactly rowCount rows when
// that is given.
TStrArray2D makeList(std::size_t textBytes, const Syllables& syllables = kGerman, std::size_t rowCount = 0)
{
    std::mt19937 rng(20240611);
    std::vector<std::string> words, translations;
    for (int i = 0; i < 3000; ++i) {
        words.push_back(makeWord(rng, syllables, true));
        // piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + string at -O3
        std::string translation = makeWord(rng, syllables, false);
        if (i % 3 == 0) {
            translation += ' ';
            translation += makeWord(rng, syllables, false);
        }
        translations.push_back(std::move(translation));
    }
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1), tr(0, translations.size() - 1);
    std::uniform_int_distribution<int> count(1, 3);
    TStrArray2D table;
    std::size_t size = 0;
    while (rowCount > 0 ? table.size() < rowCount : size < textBytes) {
        TStrArray row{words[word(rng)]};
        size += row[0].size() + 2;
        for (int i = count(rng); i > 0; --i) {
            row.push_back(translations[tr(rng)]);
            size += row.back().size() + 3;
        }
        table.push_back(std::move(row));
    }
    return table;
}

struct Fixture {
    QTemporaryDir dir;
    std::string fileName;
    std::string content;  // the file's bytes
    std::string payload;
    std::string text;
    std::size_t rows = 0;
    // a list of the UTF-8 version, Russian, about 1 MB of text form, and a
    // Windows-1252 list of German words with as many rows
    std::string russianName, sameRowsName;
    std::size_t russianRows = 0, russianBytes = 0, sameRowsBytes = 0;

    Fixture()
    {
        const TStrArray2D table = makeList(1 << 20);
        rows = table.size();
        fileName = QFile::encodeName(QDir(dir.path()).filePath("list.lum")).toStdString();
        if (!u_Fa0_2::Save2File(fileName, table)
            || platform::ReadWholeFile(fileName, content) != platform::ReadResult::Ok
            || u_Fa0_2::SplitContent(content, payload) != u_Fa0_2::ContentResult::Ok
            || !uKompression::TryDecompress(payload, text))
            std::abort();

        const TStrArray2D russian = makeList(1 << 20, kRussian);
        russianRows = russian.size();
        russianName = QFile::encodeName(QDir(dir.path()).filePath("russisch.lum")).toStdString();
        sameRowsName = QFile::encodeName(QDir(dir.path()).filePath("deutsch.lum")).toStdString();
        std::string russianContent, sameRowsContent;
        if (!u_Fa0_2::Save2File(russianName, russian)
            || !u_Fa0_2::Save2File(sameRowsName, makeList(0, kGerman, russianRows))
            || platform::ReadWholeFile(russianName, russianContent) != platform::ReadResult::Ok
            || platform::ReadWholeFile(sameRowsName, sameRowsContent) != platform::ReadResult::Ok
            || !russianContent.starts_with(u_Fa0_2::kUtf8VersionLine)
            || sameRowsContent.starts_with(u_Fa0_2::kUtf8VersionLine))
            std::abort();
        russianBytes = russianContent.size();
        sameRowsBytes = sameRowsContent.size();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fixture().content.size()));
}

void BM_LoadFromFile(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        TStrArray2D table;
        if (!u_Fa0_2::LoadFromFile(f.fileName, table) || table.size() != f.rows)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table.data());
    }
    setBytes(state);
}

// The reader's steps in the order LoadFromFile takes them, on the same heap
// pattern (each stage's input released once the next has its bytes), each
// step timed on its own, in processor and in wall time. The rows are
// released inside the parsing step, as a caller's old table would be.
void BM_LoadInSteps(benchmark::State& state)
{
    const Fixture& f = fixture();
    double seconds[4] = {}, wall[4] = {};
    // the processor time and the wall time now
    const auto now = [] { return std::pair<double, Clock::time_point>(threadSeconds(), Clock::now()); };
    for (auto _ : state) {
        const auto t0 = now();
        std::string content;
        if (platform::ReadWholeFile(f.fileName, content) != platform::ReadResult::Ok)
            state.SkipWithError("read failed");
        const auto t1 = now();
        std::string payload;
        if (u_Fa0_2::SplitContent(content, payload) != u_Fa0_2::ContentResult::Ok)
            state.SkipWithError("digest differs");
        std::string().swap(content);
        const auto t2 = now();
        std::string text;
        if (!uKompression::TryDecompress(payload, text))
            state.SkipWithError("decode failed");
        std::string().swap(payload);
        text = platform::Utf8FromAnsi(std::move(text));  // German: the table's UTF-8
        const auto t3 = now();
        {
            TStrArray2D table;
            if (u_Fa0_2::ParseTextForm(text, table) != u_Fa0_2::ContentResult::Ok || table.size() != f.rows)
                state.SkipWithError("parse failed");
            benchmark::DoNotOptimize(table.data());
        }
        const auto t4 = now();
        const std::pair<double, Clock::time_point> t[] = {t0, t1, t2, t3, t4};
        for (int i = 0; i < 4; ++i) {
            seconds[i] += t[i + 1].first - t[i].first;
            wall[i] += std::chrono::duration<double>(t[i + 1].second - t[i].second).count();
        }
    }
    const char* const names[] = {"1_read", "2_digest", "3_decode", "4_parse"};
    for (int i = 0; i < 4; ++i) {
        state.counters[names[i]] = benchmark::Counter(seconds[i], benchmark::Counter::kAvgIterations);
        state.counters[std::string(names[i]) + "_wall"] =
            benchmark::Counter(wall[i], benchmark::Counter::kAvgIterations);
    }
    setBytes(state);
}

// Reading a list of the UTF-8 version (Russian) whole, and a Windows-1252
// list of as many rows: the price of the other script.
void loadWhole(benchmark::State& state, const std::string& name, std::size_t rows)
{
    for (auto _ : state) {
        TStrArray2D table;
        if (!u_Fa0_2::LoadFromFile(name, table) || table.size() != rows)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(table.data());
    }
}

void BM_LoadRussianUtf8(benchmark::State& state)
{
    loadWhole(state, fixture().russianName, fixture().russianRows);
}

void BM_LoadSameRowsWindows1252(benchmark::State& state)
{
    loadWhole(state, fixture().sameRowsName, fixture().russianRows);
}

BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_LoadRussianUtf8)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_LoadSameRowsWindows1252)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_LoadInSteps)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const Fixture& f = fixture();  // built before any timing
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();

    if (!reporter.has("BM_LoadFromFile") || !reporter.has("BM_LoadInSteps"))
        return 0;
    const double whole = reporter.cpuSeconds("BM_LoadFromFile"), wholeWall = reporter.seconds("BM_LoadFromFile");
    const double mib = 1024.0 * 1024.0;
    std::printf("\nList (%s build): %zu rows, text form %.2f MiB, file %.2f MiB (file/text %.3f)\n", LUMERIX_BUILD_TYPE,
                f.rows, double(f.text.size()) / mib, double(f.content.size()) / mib,
                double(f.content.size()) / double(f.text.size()));
    std::printf("Medians of 5 repetitions; processor time, wall time beside it.\n");
    std::printf("LoadFromFile: %.1f MiB/s of file, %.1f MiB/s of text form (wall time: %.1f and %.1f MiB/s)\n",
                double(f.content.size()) / mib / whole, double(f.text.size()) / mib / whole,
                double(f.content.size()) / mib / wholeWall, double(f.text.size()) / mib / wholeWall);
    const char* const names[] = {"1_read", "2_digest", "3_decode", "4_parse"};
    const char* const labels[] = {"reading", "digest", "decoding", "parsing"};
    double sum = 0, sumWall = 0;
    for (const char* name : names) {
        sum += reporter.counter("BM_LoadInSteps", name);
        sumWall += reporter.counter("BM_LoadInSteps", std::string(name) + "_wall");
    }
    for (int i = 0; i < 4; ++i) {
        const double t = reporter.counter("BM_LoadInSteps", names[i]);
        const double w = reporter.counter("BM_LoadInSteps", std::string(names[i]) + "_wall");
        std::printf("  %-9s %7.3f ms  %.3f of the steps (wall time %.3f ms, %.3f)\n", labels[i], t * 1e3, t / sum,
                    w * 1e3, w / sumWall);
    }
    std::printf("  steps together / LoadFromFile: %.3f (wall time %.3f)\n", sum / whole, sumWall / wholeWall);
    if (reporter.has("BM_LoadRussianUtf8") && reporter.has("BM_LoadSameRowsWindows1252")) {
        const double russian = reporter.cpuSeconds("BM_LoadRussianUtf8");
        const double german = reporter.cpuSeconds("BM_LoadSameRowsWindows1252");
        std::printf("\n%zu rows: UTF-8 version (Russian, file %.2f MiB) %.1f ms, Windows-1252 (German, file %.2f "
                    "MiB) %.1f ms, ratio %.2f (wall time %.1f ms and %.1f ms, ratio %.2f)\n",
                    f.russianRows, double(f.russianBytes) / mib, russian * 1e3, double(f.sameRowsBytes) / mib,
                    german * 1e3, russian / german, reporter.seconds("BM_LoadRussianUtf8") * 1e3,
                    reporter.seconds("BM_LoadSameRowsWindows1252") * 1e3,
                    reporter.seconds("BM_LoadRussianUtf8") / reporter.seconds("BM_LoadSameRowsWindows1252"));
    }
    return 0;
}
