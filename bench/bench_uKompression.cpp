// Speed of the codec beside its baselines from the same run: the indexed Compress
// against a coder built from the plain FindMatch scan and against zlib level 1,
// Decompress against zlib's uncompress. Inputs: 1 MB of vocabulary text in its
// stored form and 1 MB of random bytes. The ratios are printed at the end:
// throughput per second of processor time, medians of 5 repetitions, with
// the throughput per second of wall time beside it.
#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "reference/uKompression_Plain.h"
#include "storage/uKompression.h"

namespace {

// 1,048,576 bytes, the length of both inputs and the divisor of the printed size ratios.
constexpr std::size_t kSize = 1 << 20;
// 131,072 bytes, an eighth of the full input. Compress and zlib run over the whole text, so the
// two sides compare only as bytes per second, never as time per iteration.
constexpr std::size_t kPlainSlice = 128 << 10;  // the plain scan is slow: a slice past many trims

// A vocabulary list as the file format stores it: the word, CR LF, then each
// translation behind one space with CR LF. Some thousand German- and
// English-like words (Windows-1252) recombined, the common ones far more often,
// with articles, "to" and comma lists as real lists have them.
std::string VocabularyText(std::size_t bytes)
{
    // A fixed seed, so that repeated runs of one build compress the same text and their figures
    // can be compared.
    std::mt19937 rng(7);
    const std::vector<std::string> onset = {"b", "k", "st", "sch", "h", "m",  "w",  "fr", "g", "l",
                                            "r", "t", "br", "pf",  "z", "kr", "sp", "n",  "d", "f"};
    const std::vector<std::string> vowel = {"a", "e", "i", "o", "u", "au", "ei", "ie", "\xE4", "\xF6", "\xFC", "eu"};
    const std::vector<std::string> coda = {"n",    "r",  "l", "ch", "ng", "s",  "t",
                                           "\xDF", "ck", "m", "nd", "rt", "st", "ft"};
    const std::vector<std::string> suffix = {"", "en", "er", "ung", "heit", "lich", "keit", "chen", "e", "el"};
    const std::vector<std::string> eOnset = {"h", "tr", "b",  "c",  "st", "w", "sh", "p",
                                             "g", "l",  "fl", "th", "r",  "d", "m"};
    const std::vector<std::string> eVowel = {"a", "e", "i", "o", "u", "ou", "ee", "oo", "ea", "ai"};
    const std::vector<std::string> eCoda = {"se", "t", "ll", "ck", "rd", "ng", "n", "m", "ss", "ve", "ght", "r"};
    // Takes one draw per call and needs a non-empty list, since the size is the divisor.
    const auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };

    std::vector<std::string> german;
    std::vector<std::string> english;
    // Both lists grow in step, so german[i] and english[i] form a pair and an index into one is
    // valid in the other; the translation loop below relies on this.
    for (int i = 0; i < 3000; ++i) {
        std::string w = pick(onset) + pick(vowel) + pick(coda);
        if (rng() % 3 == 0)
            w += pick(vowel) + pick(coda);
        w += pick(suffix);
        // Makes the first letter a capital: 'b' (98) becomes 'B' (66). This holds because each
        // onset begins with a lower-case ASCII letter; one starting with an umlaut or a capital
        // would come out wrong.
        w[0] = static_cast<char>(w[0] - 32);
        german.push_back(w);
        std::string e = pick(eOnset) + pick(eVowel) + pick(eCoda);
        if (rng() % 4 == 0)
            e += pick(eVowel) + pick(eCoda);
        english.push_back(e);
    }
    // Repeated empty strings act as weights: two of these six leave the word without an article,
    // and two of the five English ones do.
    const std::vector<std::string> article = {"der ", "die ", "das ", "", "", "sich "};
    const std::vector<std::string> eArticle = {"the ", "to ", "a ", "", ""};
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    // Raising a number between 0 and 1 to the power 2.5 pushes it towards 0: a draw of 0.5 gives
    // 0.177, which for 3000 words is index 530, so about half of the draws fall into the first 530
    // words. The remainder keeps the index in range should rounding ever yield n itself.
    const auto common = [&](std::size_t n) {  // low indices come up far more often
        return static_cast<std::size_t>(std::pow(uniform(rng), 2.5) * static_cast<double>(n)) % n;
    };

    std::string text;
    while (text.size() < bytes) {
        const std::size_t w = common(german.size());
        text += pick(article) + german[w] + "\r\n";
        // One to three translations; n is drawn once, in the loop's initialiser, and not again on
        // each pass.
        for (unsigned j = 0, n = 1 + rng() % 3; j < n; ++j) {
            // piece by piece: GCC 12 warns falsely (-Wrestrict) on " " + string at -O3
            text += ' ';
            text += pick(eArticle);
            // In about half of the entries the first translation is the word's own partner, so a
            // German word that comes up again often brings the same English word with it, as
            // repeated vocabulary would. Later translations are drawn independently.
            text += english[j == 0 && rng() % 2 ? w : common(english.size())];
            if (rng() % 5 == 0)
                text += ", " + english[common(english.size())];
            text += "\r\n";
        }
    }
    // The loop stops only after a whole entry and so usually overshoots; cutting to the exact size
    // may end the text in the middle of a line.
    text.resize(bytes);
    return text;
}

std::string RandomBytes(std::size_t bytes)
{
    std::mt19937 rng(11);
    std::string s(bytes, '\0');
    // Keeps the low 8 bits of each 32-bit draw, so every byte value can occur and there is next to
    // no repetition for a coder to find.
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Both texts are built on the first call, whichever is asked for, and live until the process ends,
// so the references handed out stay valid. The benchmarks call this ahead of their timed loops,
// which keeps the building out of the figures.
const std::string& Input(int which)
{
    static const std::string vocabulary = VocabularyText(kSize);
    static const std::string random = RandomBytes(kSize);
    return which == 0 ? vocabulary : random;
}
const char* InputName(int which)
{
    return which == 0 ? "vocabulary" : "random";
}

std::string ZlibCompress(const std::string& text, int level)
{
    // compressBound gives the worst-case length, so even random bytes that grow under compression
    // fit. compress2 reads size as the room available and overwrites it with the length written,
    // to which the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), level)
        != Z_OK)
        std::abort();
    out.resize(size);
    return out;
}

// stream sizes of every run, for the summary
std::map<std::string, double> g_sizeRatio;

void Record(benchmark::State& state, const std::string& name, std::size_t bytesPerIteration)
{
    // The library divides this total by processor time to give the bytes_per_second counter that
    // PrintRatio reads.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
    state.SetLabel(name);
}

void BM_Compress(benchmark::State& state)
{
    const std::string& text = Input(static_cast<int>(state.range(0)));
    // Declared outside the loop because its final size is needed for the ratio afterwards.
    std::string stream;
    for (auto _ : state) {
        stream = uKompression::Compress(text);
        benchmark::DoNotOptimize(stream.data());
    }
    Record(state, InputName(static_cast<int>(state.range(0))), text.size());
    // Each repetition writes the same key again, so one entry per input remains.
    g_sizeRatio[std::string("codec ") + InputName(static_cast<int>(state.range(0)))] =
        static_cast<double>(stream.size()) / static_cast<double>(text.size());
}

void BM_PlainScanCompress(benchmark::State& state)
{
    // The slice is copied before timing starts, and its own length is what Record counts.
    const std::string text = Input(static_cast<int>(state.range(0))).substr(0, kPlainSlice);
    for (auto _ : state) {
        std::string stream = uKompression::CompressPlain(text);
        benchmark::DoNotOptimize(stream.data());
    }
    Record(state, InputName(static_cast<int>(state.range(0))), text.size());
}

void BM_ZlibCompressLevel1(benchmark::State& state)
{
    const std::string& text = Input(static_cast<int>(state.range(0)));
    std::string stream;
    for (auto _ : state) {
        stream = ZlibCompress(text, 1);
        benchmark::DoNotOptimize(stream.data());
    }
    Record(state, InputName(static_cast<int>(state.range(0))), text.size());
    g_sizeRatio[std::string("zlib level 1 ") + InputName(static_cast<int>(state.range(0)))] =
        static_cast<double>(stream.size()) / static_cast<double>(text.size());
}

void BM_Decompress(benchmark::State& state)
{
    const std::string& text = Input(static_cast<int>(state.range(0)));
    // Compressed once, ahead of the loop, so only decoding is timed.
    const std::string stream = uKompression::Compress(text);
    std::string out;
    for (auto _ : state) {
        if (!uKompression::TryDecompress(stream, out))
            state.SkipWithError("stream does not decode");
        benchmark::DoNotOptimize(out.data());
    }
    // Compared after the loop, so the check costs no measured time; it sees the output of the last
    // iteration.
    if (out != text)
        state.SkipWithError("round trip differs");
    Record(state, InputName(static_cast<int>(state.range(0))), text.size());
}

void BM_ZlibUncompress(benchmark::State& state)
{
    const std::string& text = Input(static_cast<int>(state.range(0)));
    const std::string stream = ZlibCompress(text, 1);
    // uncompress needs the room ready beforehand, and the original length is known here.
    std::string out(text.size(), '\0');
    for (auto _ : state) {
        // Set afresh in each iteration, because uncompress replaces it with the length it
        // produced.
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                       static_cast<uLong>(stream.size()))
            != Z_OK)
            state.SkipWithError("zlib stream does not decode");
        benchmark::DoNotOptimize(out.data());
    }
    Record(state, InputName(static_cast<int>(state.range(0))), text.size());
}

// The argument selects the input and becomes part of the run's name, as in "BM_Compress/0". main
// looks the results up by these names, so renaming a function or changing its arguments means
// changing the strings there too.
BENCHMARK(BM_Compress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainScanCompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ZlibCompressLevel1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Decompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ZlibUncompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

void PrintRatio(const bench::FigureReporter& reporter, const char* what, const std::string& run,
                const std::string& baseline, const char* target)
{
    // bytes per second of processor time, as the library counts them
    const double a = reporter.counter(run, "bytes_per_second");
    const double b = reporter.counter(baseline, "bytes_per_second");
    // Prints nothing when a run is absent, for instance filtered out on the command line, and
    // keeps zero out of the divisions below.
    if (!reporter.has(run) || b <= 0 || reporter.seconds(run) <= 0 || reporter.seconds(baseline) <= 0)
        return;
    // the same per second of wall time
    const double aWall = a * reporter.cpuSeconds(run) / reporter.seconds(run);
    // Rate times processor seconds gives bytes, which are then divided by wall seconds: 200 MB/s
    // over 0.5 s of processor time and 1 s of wall time becomes 100 MB/s.
    const double bWall = b * reporter.cpuSeconds(baseline) / reporter.seconds(baseline);
    std::printf("  %-52s %8.1f MB/s vs %8.2f MB/s  = %7.2fx  %s  (wall time %.2fx)\n", what, a / 1e6, b / 1e6, a / b,
                target, aWall / bWall);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the library's own options by now, so whatever is left is a mistake
    // and ends the program before any long run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios (%s build; throughput per second of processor time of the run against its baseline, same "
                "run, medians of 5 repetitions; the same in wall time in brackets):\n",
                LUMERIX_BUILD_TYPE);
    // The strings are the argument suffixes of the run names; 0 and 1 must mean the same inputs as
    // in Input.
    for (const std::string input : {"0", "1"}) {
        const std::string name = input == "0" ? "vocabulary" : "random";
        std::printf(" %s text:\n", name.c_str());
        PrintRatio(reporter, "Compress vs plain-scan coder", "BM_Compress/" + input, "BM_PlainScanCompress/" + input,
                   input == "0" ? "(target >= 100x)" : "");
        PrintRatio(reporter, "zlib level 1 vs plain-scan coder", "BM_ZlibCompressLevel1/" + input,
                   "BM_PlainScanCompress/" + input, "");
        PrintRatio(reporter, "Compress vs zlib level 1", "BM_Compress/" + input, "BM_ZlibCompressLevel1/" + input,
                   "(aim: 1x)");
        PrintRatio(reporter, "Decompress vs zlib uncompress", "BM_Decompress/" + input, "BM_ZlibUncompress/" + input,
                   input == "0" ? "(target >= 1x)" : "");
    }
    std::printf(" stream size / text size:");
    // The map is filled while the benchmarks run and iterates in key order, so the codec's entries
    // come before zlib's.
    for (const auto& [what, ratio] : g_sizeRatio)
        std::printf("  %s %.3f;", what.c_str(), ratio);
    std::printf("\n");
    // The targets are only printed beside the ratios; missing one does not change the exit code.
    return 0;
}
