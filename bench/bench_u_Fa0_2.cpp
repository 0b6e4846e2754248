// Reading a compressed vocabulary file of about 1 MB (text form) whole with
// LoadFromFile, and the same work split into its steps: reading the file,
// checking the digest, decoding the payload, reading the lines into rows.
// Prints the throughput and each step's share of the whole read.

#include "platform/FileIO.h"
#include "storage/uKompression.h"
#include "storage/u_Fa0_2.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>

namespace {

// Made-up words from German-like syllables: a few thousand distinct words, so
// the list repeats itself the way real vocabulary does.
std::string makeWord(std::mt19937& rng, bool capital)
{
    static const char* const syllables[] = {"ha",  "us", "ba",  "um", "ka",  "tze", "schu", "le", "wa",  "sser",
                                            "ber", "ge", "stra", "ße", "fen", "ster", "kü",  "che", "ar", "beit",
                                            "zeit", "mor", "gen", "a",  "bend", "hund", "lich", "keit", "ung", "en"};
    std::uniform_int_distribution<int> count(2, 4), pick(0, int(std::size(syllables)) - 1);
    std::string w;
    for (int i = count(rng); i > 0; --i)
        w += syllables[pick(rng)];
    if (capital && w[0] >= 'a' && w[0] <= 'z')
        w[0] = char(w[0] - 'a' + 'A');
    return w;
}

TStrArray2D makeList(std::size_t textBytes)
{
    std::mt19937 rng(20240611);
    std::vector<std::string> words, translations;
    for (int i = 0; i < 3000; ++i) {
        words.push_back(makeWord(rng, true));
        translations.push_back(makeWord(rng, false) + (i % 3 == 0 ? " " + makeWord(rng, false) : ""));
    }
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1), tr(0, translations.size() - 1);
    std::uniform_int_distribution<int> count(1, 3);
    TStrArray2D table;
    std::size_t size = 0;
    while (size < textBytes) {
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

    Fixture()
    {
        const TStrArray2D table = makeList(1 << 20);
        rows = table.size();
        fileName = QFile::encodeName(QDir(dir.path()).filePath("list.lum")).toStdString();
        if (!u_Fa0_2::Save2File(fileName, table) ||
            platform::ReadWholeFile(fileName, content) != platform::ReadResult::Ok ||
            u_Fa0_2::SplitContent(content, payload) != u_Fa0_2::ContentResult::Ok ||
            !uKompression::TryDecompress(payload, text))
            std::abort();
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

void BM_1_ReadFile(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::string content;
        if (platform::ReadWholeFile(f.fileName, content) != platform::ReadResult::Ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(content.data());
    }
    setBytes(state);
}

void BM_2_Digest(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::string payload;
        if (u_Fa0_2::SplitContent(f.content, payload) != u_Fa0_2::ContentResult::Ok)
            state.SkipWithError("digest differs");
        benchmark::DoNotOptimize(payload.data());
    }
    setBytes(state);
}

void BM_3_Decode(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::string text;
        if (!uKompression::TryDecompress(f.payload, text))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(text.data());
    }
    setBytes(state);
}

void BM_4_Parse(benchmark::State& state)
{
    const Fixture& f = fixture();
    for (auto _ : state) {
        TStrArray2D table;
        if (u_Fa0_2::ParseTextForm(f.text, table) != u_Fa0_2::ContentResult::Ok)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(table.data());
    }
    setBytes(state);
}

BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_1_ReadFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_2_Digest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_4_Parse)->Unit(benchmark::kMillisecond);

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e-3;  // reported in ms
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const Fixture& f = fixture();  // built before any timing
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();

    const auto& s = reporter.seconds;
    if (s.size() != 5)
        return 0;
    const double whole = s.at("BM_LoadFromFile");
    const double mib = 1024.0 * 1024.0;
    std::printf("\nList: %zu rows, text form %.2f MiB, file %.2f MiB (file/text %.3f)\n", f.rows,
                double(f.text.size()) / mib, double(f.content.size()) / mib,
                double(f.content.size()) / double(f.text.size()));
    std::printf("LoadFromFile: %.1f MiB/s of file, %.1f MiB/s of text form\n", double(f.content.size()) / mib / whole,
                double(f.text.size()) / mib / whole);
    const char* const names[] = {"BM_1_ReadFile", "BM_2_Digest", "BM_3_Decode", "BM_4_Parse"};
    const char* const labels[] = {"reading", "digest", "decoding", "parsing"};
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        const double t = s.at(names[i]);
        sum += t;
        std::printf("  %-9s %7.3f ms  %.3f of the whole read\n", labels[i], t * 1e3, t / whole);
    }
    std::printf("  steps together / whole read: %.3f\n", sum / whole);
    return 0;
}
