// The peak memory of `lumerix --due` on a list of 10^6 entries, against View
// & Show's start on the same files in the same run.
//
// The list: ten compressed files of 100,000 entries each; the progress
// database: every word of the list and every translation turned around with
// some progress (a quarter or so due today), and cards of other lists up to
// 1,000,000 words.
// 1. View & Show's start: the training set of the files built (every option
//    on) and the first card drawn, in a process of its own.
// 2. The real program counting the files' due cards (`lumerix --due`).
// Each is a process of its own, alternately, kRuns times; its peak resident
// memory (wait4's ru_maxrss) and its processor time (user and system) are the
// medians, and the ratio of the peaks is to be at most 1.2. Wall time is
// printed beside them.
//
// This process only starts the others: the lists and the database are made
// by a child of its own (this program run with --fill), so that no child
// starts from a large high-water mark of its parent.
//
// Options: --program=PATH measures another build of the program.

#include "bench/BenchSupport.h"
#include "bench/support/Process.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "training/progress/uLernstand.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/set/uFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr int kFiles = 10;
constexpr std::size_t kEntriesPerFile = 100000;
constexpr std::size_t kCards = 1000000;
constexpr int kRuns = 5;
constexpr double kMiB = 1024.0 * 1024.0;
const uFormat::MergeOptions kAllOn{true, true, true};

// The names of the lists in dir.
TStrArray listNames(const QString& dir)
{
    TStrArray names;
    for (int f = 0; f < kFiles; ++f)
        names.push_back(QFile::encodeName(QDir(dir).filePath(QStringLiteral("kurs%1.lum").arg(f))).toStdString());
    return names;
}

// A card's progress: a Fach and a due day from ten days ago to a month ahead.
uKarteikasten::Stand randomStand(std::mt19937& rng, qint64 heute)
{
    std::uniform_int_distribution<int> fach(1, uKarteikasten::kFaecher);
    std::uniform_int_distribution<int> tage(-10, 30);
    uKarteikasten::Stand stand{fach(rng), heute + tage(rng), false};
    const uFSRS::Gedaechtnis g = uKarteikasten::Gedaechtnis(stand);
    stand.stabilitaet = g.stabilitaet;
    stand.schwierigkeit = g.schwierigkeit;
    stand.letzterTag = g.letzterTag;
    return stand;
}

// --fill DIR DATABASE: the lists into DIR, the progress of their cards into DATABASE.
int fill(const QString& dir, const QString& database)
{
    TStrArray names;
    if (WriteLists(dir, kFiles, kEntriesPerFile, names) < 0)
        return 1;
    TStrArray2D set;
    if (!uFormat::BuildTrainingSet(names, kAllOn, set))
        return 1;
    std::vector<std::string> woerter;
    std::set<std::string> uebersetzungen;
    for (const TStrArray& row : set) {
        woerter.push_back(row[0]);
        uebersetzungen.insert(row.begin() + 1, row.end());
    }
    TStrArray2D().swap(set);
    for (std::size_t i = 0; woerter.size() < kCards; ++i)
        woerter.push_back("fremd" + wordOf(i, false));
    std::mt19937 rng(99);
    std::shuffle(woerter.begin(), woerter.end(), rng);
    const qint64 heute = platform::Today();
    uLernstand::Lernstand lernstand(database);
    const auto keep = [&](uLernstand::Richtung richtung, const auto& fragen) {
        std::vector<std::pair<std::string_view, uKarteikasten::Stand>> karten;
        for (const std::string& frage : fragen)
            karten.emplace_back(frage, randomStand(rng, heute));
        return lernstand.SpeichernAlle(richtung, karten);
    };
    if (!keep(uLernstand::Richtung::Hin, woerter) || !keep(uLernstand::Richtung::Umgekehrt, uebersetzungen)) {
        std::printf("cannot fill the database\n");
        return 1;
    }
    return 0;
}

// --view-and-show FILE...: View & Show's start.
int viewAndShow(const TStrArray& names)
{
    TStrArray2D pool;
    if (!uFormat::BuildTrainingSet(names, kAllOn, pool) || pool.empty())
        return 1;
    const std::size_t card =
        std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(platform::randomGenerator());
    const TStrArray shown = pool[card];
    return shown.empty() ? 1 : 0;
}

// Runs program with arguments, with XDG_DATA_HOME and XDG_CONFIG_HOME in dir.
bench::Process run(const std::string& program, const std::vector<std::string>& arguments, const std::string& dir)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + dir + "/share");
    env.push_back("XDG_CONFIG_HOME=" + dir + "/config");
    return bench::RunProcess(program, arguments, env);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--fill")
        return fill(QString::fromStdString(args[1]), QString::fromStdString(args[2]));
    if (!args.empty() && args[0] == "--view-and-show")
        return viewAndShow(TStrArray(args.begin() + 1, args.end()));
    std::string program = LUMERIX_PROGRAM;
    for (const std::string& a : args) {
        if (a.rfind("--program=", 0) == 0) {
            program = a.substr(10);
        } else {
            std::printf("usage: bench_Faellig [--program=PATH]\n");
            return 2;
        }
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    // the database where the program looks for it, under the children's XDG_DATA_HOME
    const QString database = dir.filePath(QStringLiteral("share/Lumerix/lernstand.sqlite"));
    const bench::Process filled = run(self, {"--fill", root, QFile::encodeName(database).toStdString()}, root);
    if (filled.exitCode != 0) {
        std::printf("the lists and the database could not be made\n");
        return 1;
    }
    const TStrArray names = listNames(dir.path());

    std::vector<bench::Process> vns, due;
    for (int r = 0; r < kRuns; ++r) {
        // alternating, so that a busy spell of the machine does not fall on one side only
        std::vector<std::string> a{"--view-and-show"};
        a.insert(a.end(), names.begin(), names.end());
        vns.push_back(run(self, a, root));
        a[0] = "--due";
        due.push_back(run(program, a, root));
        if (vns.back().exitCode != 0 || due.back().exitCode != 0) {
            std::printf("a run failed: View & Show exit code %d, --due exit code %d\n", vns.back().exitCode,
                        due.back().exitCode);
            return 1;
        }
    }
    const auto med = [](const std::vector<bench::Process>& runs, double bench::Process::*figure) {
        std::vector<double> v;
        for (const bench::Process& r : runs)
            v.push_back(r.*figure);
        return median(v);
    };
    const double peakVns = med(vns, &bench::Process::peakBytes), peakDue = med(due, &bench::Process::peakBytes);
    const double cpuVns = med(vns, &bench::Process::cpuSeconds), cpuDue = med(due, &bench::Process::cpuSeconds);
    std::printf("\n%s build; program %s\n", LUMERIX_BUILD_TYPE, program.c_str());
    std::printf("List: %d files of %zu entries; database: %zu words and the translations turned around\n", kFiles,
                kEntriesPerFile, kCards);
    std::printf("Medians of %d alternating runs, each a process of its own (wait4: ru_maxrss, user + system time)\n",
                kRuns);
    std::printf("  View & Show's start:  peak %7.1f MiB, processor %.3f s (wall %.3f s)\n", peakVns / kMiB, cpuVns,
                med(vns, &bench::Process::wallSeconds));
    std::printf("  lumerix --due:        peak %7.1f MiB, processor %.3f s (wall %.3f s)\n", peakDue / kMiB, cpuDue,
                med(due, &bench::Process::wallSeconds));
    std::printf("  --due / View & Show:  peak memory %.2f (needs at most 1.2: %s), processor time %.2f\n",
                peakDue / peakVns, peakDue <= 1.2 * peakVns ? "met" : "MISSED", cpuDue / cpuVns);
    return 0;
}
