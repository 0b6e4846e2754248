#pragma once
// What the benchmarks share: made-up vocabulary lists, the same rows in every
// run, and the clocks of a whole training start.

#include "storage/u_Fa0_2.h"
#include "storage/u_Include.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Made-up words from syllables; number decides the word, so distinct numbers
// give distinct words.
using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time this thread has used: timed with it, a figure does not
// count other work on a shared machine against either side.
inline double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The processor time of the whole process (every thread) so far.
inline double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall time, this thread's processor time and the whole process's, from its making on.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = threadSeconds();
    double prozess = processSeconds();
    double Wall() const { return secondsSince(wall); }
    double Cpu() const { return threadSeconds() - cpu; }
    double Prozess() const { return processSeconds() - prozess; }
};

// The median of the runs' figures (the upper one of an even count; 0 for none).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The peak memory of the process so far.
inline double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

inline std::string wordOf(std::size_t number, bool capital)
{
    static const char* const syllables[] = {"ha",  "us",  "ba",   "um",  "ka",   "tze",  "schu", "le",
                                            "wa",  "ser", "ber",  "ge",  "stra", "fen",  "ster", "che",
                                            "ar",  "bei", "zeit", "mor", "gen",  "bend", "hund", "lich",
                                            "kei", "ung", "en",   "ri",  "no",   "te",   "pa",   "do"};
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

// Writes files kurs0.lum, kurs1.lum, ... of entriesPerFile rows each (the
// rows of one ListMaker, one after the other) into dir; names receives their
// names. Their size in MiB, or a negative number when one cannot be written.
inline double WriteLists(const QString& dir, int files, std::size_t entriesPerFile, TStrArray& names)
{
    ListMaker maker;
    double mib = 0;
    for (int f = 0; f < files; ++f) {
        const std::string name =
            QFile::encodeName(QDir(dir).filePath(QStringLiteral("kurs%1.lum").arg(f))).toStdString();
        if (!u_Fa0_2::Save2File(name, maker.Rows(entriesPerFile))) {
            std::printf("cannot write %s\n", name.c_str());
            return -1;
        }
        names.push_back(name);
        mib += double(QFileInfo(QString::fromStdString(name)).size()) / (1024.0 * 1024.0);
    }
    return mib;
}
