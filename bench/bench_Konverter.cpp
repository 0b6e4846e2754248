// The memory of `lumerix --convert` (or of the program named by
// --program=PATH, such as another build): the real program converts generated
// lists of 10^4, 10^5 and 10^6 entries, .lum to .csv and back (at 10^6 also
// .ini both ways, the UTF-8 version of .lum both ways, and a list of 50 bytes
// of text per entry, the longest the target holds for, both ways), and its peak
// resident memory (the kernel's high-water mark, from wait4) is printed in
// bytes per entry against the target of 256, beside two baselines from the
// same run: the heap the table of the input takes when read in a process of
// its own, and the input file's bytes. The program's footprint before it
// reads anything (a list of one entry converted) is printed too. Beside each
// conversion its processor time (user and system, from wait4) and its wall
// time, of that one run.
//
// Any other argument is ignored (said so on stderr), so that flags meant for
// the other benchmarks never become the program's path. The exit code is
// non-zero when a conversion, or the making or weighing of a list, failed.
//
// The lists are made, and the tables weighed, in child processes, so that this
// process stays small: a child starts with its parent's high-water mark.

#include "bench/BenchSupport.h"
#include "bench/support/Process.h"
#include "platform/FileIO.h"
#include "storage/uVokabeldatei.h"

#include <QDir>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Runs work in a child process and gives back the number it gave, or -1.
double inChild(const std::function<double()>& work)
{
    return bench::InChild<double>([&] { return std::optional<double>(work()); }).value_or(-1);
}

// The heap bytes of the table a file reads into.
double tableBytes(const std::string& file)
{
    return inChild([&] {
        const std::size_t before = mallinfo2().uordblks;
        TStrArray2D table;
        if (!uVokabeldatei::LoadByExtension(file, table))
            return -1.0;
        return double(mallinfo2().uordblks - before);
    });
}

// One run of the program: its exit code, peak memory and processor time.
using Converted = bench::Process;

// The program measured: the one built beside this benchmark, or another
// build's, named by --program=PATH.
std::string program = LUMERIX_PROGRAM;

// The program converts in to out, in the benchmark's own environment; a
// failing conversion says why on standard error.
Converted convert(const std::string& in, const std::string& out)
{
    ::unlink(out.c_str());
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    return bench::RunProcess(program, {"--convert", in, out}, environment);
}

double fileBytes(const std::string& name)
{
    return double(QFileInfo(QFile::decodeName(QByteArray::fromStdString(name))).size());
}

// The generated list of count entries; with foreign, one translation in 50
// holds a letter that Windows-1252 does not have, so .lum is written in its
// UTF-8 version.
TStrArray2D makeList(std::size_t count, bool foreign)
{
    ListMaker maker;
    TStrArray2D table = maker.Rows(count);
    if (foreign)
        for (std::size_t r = 0; r < table.size(); r += 50)
            table[r].back() += "\xD0\xB6";  // ж
    return table;
}

// A list of count entries of 50 bytes of text each, the longest the bar of
// 256 bytes per entry holds for: a word of 20 bytes and two translations of 15.
TStrArray2D makeFullList(std::size_t count)
{
    const auto text = [](std::size_t number, std::size_t length, bool capital) {
        std::string w;
        while (w.size() < length)
            w += wordOf(number++, capital && w.empty());
        w.resize(length);
        return w;
    };
    TStrArray2D table;
    table.reserve(count);
    for (std::size_t r = 0; r < count; ++r)
        table.push_back({text(r, 20, true), text(r % 20000, 15, false), text(r % 20011, 15, false)});
    return table;
}

struct Direction {
    const char* from;
    const char* to;
};

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--program=", 0) == 0 && arg.size() > 10)
            program = arg.substr(10);
        else
            std::fprintf(stderr, "bench_Konverter: argument ignored: %s (the program is named by --program=PATH)\n",
                         arg.c_str());
    }
    if (::access(program.c_str(), X_OK) != 0) {
        std::printf("no program to run at %s\n", program.c_str());
        return 1;
    }
    QTemporaryDir dir;
    const auto path = [&](const std::string& name) {
        return QFile::encodeName(QDir(dir.path()).filePath(QString::fromStdString(name))).toStdString();
    };
    if (!dir.isValid())
        return 1;

    const std::size_t sizes[] = {10000, 100000, 1000000};
    const std::size_t largest = sizes[std::size(sizes) - 1];
    // the lists: n.lum and n.csv for every size; the largest also as .ini and
    // in UTF-8 (u.lum, u.csv), and the list of 50 bytes of text per entry (f.lum, f.csv)
    for (const std::size_t n : sizes) {
        const double made = inChild([&] {
            const TStrArray2D table = makeList(n, false);
            const std::string base = path(std::to_string(n));
            bool ok = uVokabeldatei::SaveByExtension(base + ".lum", table)
                      && uVokabeldatei::SaveByExtension(base + ".csv", table);
            if (n == largest)
                ok = ok && uVokabeldatei::SaveByExtension(base + ".ini", table);
            if (n == largest) {
                const TStrArray2D utf8 = makeList(n, true);
                ok = ok && uVokabeldatei::SaveByExtension(base + "u.lum", utf8)
                     && uVokabeldatei::SaveByExtension(base + "u.csv", utf8);
                const TStrArray2D full = makeFullList(n);
                ok = ok && uVokabeldatei::SaveByExtension(base + "f.lum", full)
                     && uVokabeldatei::SaveByExtension(base + "f.csv", full);
            }
            return ok ? 1.0 : -1.0;
        });
        if (made < 0) {
            std::printf("the lists of %zu entries could not be made\n", n);
            return 1;
        }
    }
    {
        TStrArray2D one{{"Haus", "house"}};
        if (!uVokabeldatei::SaveByExtension(path("1.csv"), one))
            return 1;
    }

    const Converted idle = convert(path("1.csv"), path("1.lum"));
    bool failed = idle.exitCode != 0;
    if (failed)
        std::printf("the list of one entry was not converted (exit code %d)\n", idle.exitCode);
    std::printf("Peak resident memory of `lumerix --convert` (%s, benchmark built as %s), wait4's ru_maxrss:\n",
                program.c_str(), LUMERIX_BUILD_TYPE);
    std::printf("  before reading (a list of one entry): %.1f MiB\n\n", idle.peakBytes / kMiB);
    std::printf("  %-22s %9s %9s %10s %10s %10s %9s %9s %8s %8s\n", "conversion", "entries", "peak MiB", "peak B/e",
                "above idle", "table B/e", "peak/tab", "file B/e", "CPU s", "wall s");

    const auto row = [&](const std::string& in, const std::string& out, std::size_t n, const char* label) {
        const double table = tableBytes(in);
        const Converted c = convert(in, out);
        if (c.exitCode != 0) {
            std::printf("  %-22s %9zu   failed (exit code %d)\n", label, n, c.exitCode);
            failed = true;
            return;
        }
        if (table <= 0) {
            std::printf("  %-22s %9zu   the table of the input could not be weighed\n", label, n);
            failed = true;
            return;
        }
        const double perEntry = c.peakBytes / double(n);
        std::printf("  %-22s %9zu %9.1f %10.1f %10.1f %10.1f %8.2fx %9.1f %8.2f %8.2f%s\n", label, n,
                    c.peakBytes / kMiB, perEntry, (c.peakBytes - idle.peakBytes) / double(n), table / double(n),
                    c.peakBytes / table, fileBytes(in) / double(n), c.cpuSeconds, c.wallSeconds,
                    n == largest ? (perEntry <= 256 ? "  (<= 256: met)" : "  (> 256: MISSED)") : "");
    };
    const Direction both[] = {{".lum", ".csv"}, {".csv", ".lum"}};
    for (const Direction& d : both)
        for (const std::size_t n : sizes)
            row(path(std::to_string(n) + d.from), path("out" + std::string(d.to)), n,
                (std::string(d.from + 1) + " -> " + (d.to + 1)).c_str());
    const std::string big = std::to_string(largest);
    row(path(big + ".ini"), path("out.csv"), largest, "ini -> csv");
    row(path(big + ".csv"), path("out.ini"), largest, "csv -> ini");
    row(path(big + "u.lum"), path("out.csv"), largest, "lum (UTF-8) -> csv");
    row(path(big + "u.csv"), path("out.lum"), largest, "csv -> lum (UTF-8)");
    row(path(big + "f.lum"), path("out.csv"), largest, "lum -> csv (50 B text)");
    row(path(big + "f.csv"), path("out.lum"), largest, "csv -> lum (50 B text)");
    std::printf("\npeak B/e: the peak per entry (target: at most 256 at %zu entries); above idle: the same less the\n"
                "footprint before reading; table B/e: the heap the input's table takes; peak/tab: the peak against\n"
                "that table; file B/e: the input file's bytes per entry; CPU s: the conversion's processor time\n"
                "(user and system); wall s: its wall time. This process's own high-water mark, which every child\n"
                "starts from: %.1f MiB.\n",
                largest, peakMiB());
    if (failed)
        std::printf("\nAt least one run failed.\n");
    return failed ? 1 : 0;
}
