// Starting a Karteikasten sitting, against starting "View & Show" on the same
// list in the same run, and keeping one answer.
//
// A list of ten compressed files of 100,000 entries each (every option on) and
// a progress database of 1,000,000 cards: every card of the list with some
// progress, the rest cards of other lists. --cards=N makes it N cards and
// ten files of N/10 entries (the starts of small and large stores compare).
// 1. View & Show's start: the training set built and the first card drawn.
//    The Karteikasten's start, as its window makes it: the database opened
//    and its progress checked and read in the background while the same
//    training set is built, then the sitting: the set's cards, their
//    progress, the due cards picked and shuffled and the first card put
//    together. Medians of alternating runs, and their ratio in processor
//    time of all threads (at most 1.2), beside the ratios of this thread's
//    processor time and of wall time.
//    The database also holds a history of kVerlauf answers per card, and the
//    Karteikasten's start counts the new cards answered today from it.
//    Then the same two starts, each a process of its own (this program run
//    with --start), alternately: their processor time of all threads (user
//    and system) and their peak resident memory (wait4's ru_maxrss), medians
//    and their ratios (each at most 1.2), first with both cores free, then
//    with the second core busy: each start confined to one core
//    (sched_setaffinity), so that its background reads take their time from
//    the thread that builds the set, as when another program occupies the
//    other core. Wall time is printed beside them.
//    A start asking by four answers to choose from, against View & Show's
//    too (at most 1.3).
// 2. One answer kept with its history row, committed on its own: the median
//    (at most 5 ms), the 90th percentile and the longest (a WAL checkpoint
//    falls among them), in wall time: the commit waits for the disk.
// 3. The database's bytes per card, beside the average length of a question
//    (at most 100 bytes per card besides its text), and per history row (at
//    most 40).
//    The card list's start, as its window makes it, against View & Show's:
//    its first rows in wall time (at most 1.0), and its peak memory whole
//    (the answer counts and the search index in) as a process of its own,
//    against the Karteikasten's start as a process (at most 1.3).
// 4. The check of the history a start runs in the background (a walk over
//    its pages) against SQLite's quick check of the same table, in processor
//    time, medians.
// 5. The figures of the history per card a card browser reads (one pass over
//    every answer, summed per card) against the same quick check and the
//    walk, in processor time, medians.

#include "BenchSupport.h"
#include "bench/support/Process.h"
#include "bench/support/Rows.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "training/progress/uLernstand.h"
#include "training/progress/uLernstandLesen.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/set/uFormat.h"
#include "training/uKartenliste.h"
#include "training/uSitzung.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using namespace uKarteikasten;
using uLernstand::Lernstand;
using uLernstand::Richtung;

constexpr int kFiles = 10;
// the size: --cards=N keeps N cards in the store and lists N/10 entries per file
std::size_t entriesPerFile = 100000;
std::size_t storeCards = 1000000;
int runs = 5;  // more for a small store, whose start takes milliseconds
constexpr int kAnswers = 3000;
constexpr std::size_t kVerlauf = 3;  // history rows per card
const uFormat::MergeOptions kAllOn{true, true, true};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

// The database: the cards of pool with random progress (a quarter or so due
// today), and cards of other lists up to storeCards; inserted in random order, as
// answers come. Returns the average length of a question.
double fillDatabase(const QString& file, const TStrArray2D& pool, qint64 heute)
{
    std::vector<std::string> fragen;
    fragen.reserve(storeCards);
    for (const TStrArray& row : pool)
        fragen.push_back(row[0]);
    for (std::size_t i = 0; fragen.size() < storeCards; ++i)
        fragen.push_back("fremd" + wordOf(i, false));
    std::mt19937 rng(99);
    std::shuffle(fragen.begin(), fragen.end(), rng);
    std::uniform_int_distribution<int> fach(1, kFaecher);
    std::uniform_int_distribution<int> tage(-10, 30);
    std::vector<std::pair<std::string_view, Stand>> karten;
    karten.reserve(fragen.size());
    double laenge = 0;
    for (const std::string& frage : fragen) {
        Stand stand{fach(rng), heute + tage(rng), false};
        const uFSRS::Gedaechtnis g = Gedaechtnis(stand);
        stand.stabilitaet = g.stabilitaet;
        stand.schwierigkeit = g.schwierigkeit;
        stand.letzterTag = g.letzterTag;
        karten.emplace_back(frage, stand);
        laenge += double(frage.size());
    }
    Lernstand lernstand(file);
    if (!lernstand.SpeichernAlle(Richtung::Hin, karten))
        std::printf("cannot fill the database\n");
    return laenge / double(fragen.size());
}

// The history: kVerlauf rows per card, spread over the last year, oldest
// first, as answers add them (straight through SQLite: the store adds rows
// one answer at a time).
bool fillHistory(const QString& file, qint64 heute)
{
    std::mt19937_64 rng(5);
    const qint64 ende = Tagesbeginn(heute);
    const std::size_t zeilen = storeCards * kVerlauf;
    return bench::WriteRows(file,
                            "INSERT INTO verlauf (zeit, richtung, karte, gewusst, vorher, nachher)"
                            " VALUES (?, 0, ?, ?, ?, ?)",
                            zeilen, [&](sqlite3_stmt* q, std::size_t i) {
                                const std::uint64_t r = rng();
                                sqlite3_bind_int64(q, 1, ende - qint64(zeilen - i) * 365 * 86400 / qint64(zeilen));
                                // one of the store's cards, named by a 47-bit key as a question's hash names it
                                sqlite3_bind_int64(q, 2,
                                                   qint64((((r >> 17) % storeCards) * 0x9e3779b97f4a7c15ull) >> 17));
                                sqlite3_bind_int(q, 3, int(r % 5 != 0));
                                if (i < storeCards)
                                    sqlite3_bind_null(q, 4);
                                else
                                    sqlite3_bind_int(q, 4, int(r % 30));
                                sqlite3_bind_int(q, 5, int((r >> 8) % 60));
                            });
}

struct Start {
    double wall = 0, cpu = 0, prozess = 0;  // the whole start
    double oeffnen = 0, sitzung = 0;        // this thread's processor time of its steps
    std::size_t faellig = 0;
};

Start viewAndShowStart(const TStrArray& names)
{
    Start s;
    TStrArray2D pool;
    const Stopwatch start;
    if (!uFormat::BuildTrainingSet(names, kAllOn, pool))
        return s;
    const std::size_t card =
        std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(platform::randomGenerator());
    s.wall = start.Wall();
    s.cpu = start.Cpu();
    s.prozess = start.Prozess();
    benchmark::DoNotOptimize(pool[card]);
    return s;
}

// The trainer window's start: the store opened first, so that it reads the
// progress while the set is built, then the sitting on the set; auswaehlen:
// the first card offered with its four answers to choose from, as the window
// asks when cards are chosen (the index of the answers built for it).
Start karteikastenStart(const TStrArray& names, const QString& file, bool auswaehlen = false)
{
    Start s;
    const Stopwatch start;
    Stopwatch t;
    std::unique_ptr<Lernstand> lernstand = uSitzung::LernstandOeffnen(file, Richtung::Hin);
    s.oeffnen = t.Cpu();
    TStrArray2D pool;
    if (!uFormat::BuildTrainingSet(names, kAllOn, pool))
        return s;
    t = Stopwatch();
    uSitzung::Sitzung sitzung(std::move(pool), Richtung::Hin, kAllOn, std::move(lernstand), platform::randomGenerator(),
                              StandardFsrs(), 20,
                              auswaehlen ? uLernstand::Abfrage::Auswaehlen : uLernstand::Abfrage::Aufdecken);
    const TStrArray eintrag = sitzung.Fertig() ? TStrArray() : sitzung.Eintrag();
    if (auswaehlen && !sitzung.Fertig())
        benchmark::DoNotOptimize(sitzung.Anbieten());
    s.sitzung = t.Cpu();
    s.wall = start.Wall();
    s.cpu = start.Cpu();
    s.prozess = start.Prozess();
    s.faellig = sitzung.Faellig();
    benchmark::DoNotOptimize(eintrag);
    return s;
}

// The card list's start, as its window makes it: the store opened, the
// training set built, the list of both directions with every card's
// progress, and its first row put together (what the window shows first);
// ganz: then also what comes in from worker threads afterwards (the answer
// counts and the search index), for the peak memory of the whole list.
Start kartenStart(const TStrArray& names, const QString& file, bool ganz = false)
{
    Start s;
    const Stopwatch start;
    const std::unique_ptr<Lernstand> lernstand = Lernstand::FuerAlleKarten(file);
    TStrArray2D pool;
    if (!uFormat::BuildTrainingSet(names, kAllOn, pool))
        return s;
    const std::unique_ptr<uKartenliste::Kartenliste> liste =
        uKartenliste::Kartenliste::Aufbauen(std::move(pool), kAllOn, *lernstand, platform::Today());
    benchmark::DoNotOptimize(liste->data(liste->index(0, uKartenliste::SpalteFrage)));
    s.wall = start.Wall();
    s.cpu = start.Cpu();
    s.prozess = start.Prozess();
    if (ganz) {
        const std::atomic<bool> nie{false};
        if (auto kennzahlen = lernstand->KennzahlenLesen(nie))
            liste->KennzahlenSetzen(*kennzahlen);
        liste->SuchindexSetzen(liste->SuchindexBauen());
    }
    s.faellig = liste->Gesamt();
    return s;
}

// The names of the lists in dir, as WriteLists wrote them.
TStrArray listNames(const QString& dir)
{
    TStrArray names;
    for (int f = 0; f < kFiles; ++f)
        names.push_back(QFile::encodeName(QDir(dir).filePath(QStringLiteral("kurs%1.lum").arg(f))).toStdString());
    return names;
}

// --start=vns|kk [--one-core] DIR: one start in a process of its own, on the
// lists and the database in DIR.
int startProcess(const std::string& trainer, bool oneCore, const QString& dir)
{
    if (oneCore) {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        CPU_SET(sched_getcpu(), &cpus);
        if (sched_setaffinity(0, sizeof(cpus), &cpus) != 0)
            return 1;
    }
    const TStrArray names = listNames(dir);
    if (trainer == "vns")
        return viewAndShowStart(names).prozess > 0 ? 0 : 1;
    if (trainer == "karten")
        return kartenStart(names, dir + QStringLiteral("/daten/lernstand.sqlite"), true).prozess > 0 ? 0 : 1;
    return karteikastenStart(names, dir + QStringLiteral("/daten/lernstand.sqlite")).prozess > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::string_view(argv[1]).starts_with("--start=")) {
        const bool oneCore = std::string_view(argv[2]) == "--one-core";
        return startProcess(std::string(argv[1] + 8), oneCore, QString::fromLocal8Bit(argv[oneCore ? 3 : 2]));
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with("--cards=")) {
            storeCards = std::max<std::size_t>(10, std::stoul(std::string(argument.substr(8))));
            entriesPerFile = storeCards / kFiles;
            runs = storeCards >= 1000000 ? 5 : storeCards >= 10000 ? 21 : 101;
        }
    }
    QTemporaryDir dir;
    const TStrArray names = listNames(dir.path());
    platform::SeedRandom(1);
    const qint64 heute = platform::Today();
    const QString file = dir.filePath(QStringLiteral("daten/lernstand.sqlite"));

    // The lists and the database are made in a child process, so that this
    // process stays small: a start run as a process of its own inherits its
    // parent's high-water mark of resident memory, which would hide its own.
    struct Fixture {
        double laenge, fillSeconds, bytes, historySeconds, historyBytes, setCards;
    };
    const std::optional<Fixture> fixture = bench::InChild<Fixture>([&]() -> std::optional<Fixture> {
        TStrArray written;
        if (WriteLists(dir.path(), kFiles, entriesPerFile, written) < 0 || written != names)
            return std::nullopt;
        TStrArray2D pool;
        if (!uFormat::BuildTrainingSet(names, kAllOn, pool))
            return std::nullopt;
        Fixture f{};
        const auto fillStart = Clock::now();
        f.laenge = fillDatabase(file, pool, heute);
        f.fillSeconds = secondsSince(fillStart);
        f.bytes = double(QFileInfo(file).size());
        const auto historyStart = Clock::now();
        if (!fillHistory(file, heute))
            return std::nullopt;
        f.historySeconds = secondsSince(historyStart);
        f.historyBytes = double(QFileInfo(file).size()) - f.bytes;
        f.setCards = double(pool.size());
        return f;
    });
    if (!fixture) {
        std::printf("cannot make the lists and the database\n");
        return 1;
    }
    const double laenge = fixture->laenge, fillSeconds = fixture->fillSeconds, bytes = fixture->bytes;
    const double historySeconds = fixture->historySeconds, historyBytes = fixture->historyBytes;
    const auto setCards = std::size_t(fixture->setCards);

    // each start a process of its own, both cores free or one, while this process is still small
    const std::string self = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    struct Runde {
        std::vector<bench::Process> vns, kk;
    };
    std::array<Runde, 2> runden;  // [0] both cores, [1] one core
    for (int r = 0; r < runs; ++r)
        for (std::size_t einKern = 0; einKern < runden.size(); ++einKern)
            for (const char* trainer : {"--start=vns", "--start=kk"}) {
                std::vector<std::string> a{trainer};
                if (einKern)
                    a.push_back("--one-core");
                a.push_back(root);
                const bench::Process p = bench::RunProcess(self, a, environment);
                if (p.exitCode != 0) {
                    std::printf("a start in a process of its own failed (%s)\n", trainer);
                    return 1;
                }
                (std::string_view(trainer) == "--start=vns" ? runden[einKern].vns : runden[einKern].kk).push_back(p);
            }
    // the card list whole (answer counts and search index in), as a process of its own
    std::vector<bench::Process> karten;
    for (int r = 0; r < runs; ++r) {
        const bench::Process p = bench::RunProcess(self, {"--start=karten", root}, environment);
        if (p.exitCode != 0) {
            std::printf("the card list in a process of its own failed\n");
            return 1;
        }
        karten.push_back(p);
    }
    // then each start in this process, for the parts of its time
    std::vector<Start> vns, kk, kkWahl, kartenErste;
    for (int r = 0; r < runs; ++r) {
        // alternating, so that a busy spell of the machine does not fall on one side only
        vns.push_back(viewAndShowStart(names));
        kk.push_back(karteikastenStart(names, file));
        kkWahl.push_back(karteikastenStart(names, file, true));
        kartenErste.push_back(kartenStart(names, file));
    }
    const auto medP = [](const std::vector<bench::Process>& runs, double bench::Process::*figure) {
        std::vector<double> v;
        for (const bench::Process& p : runs)
            v.push_back(p.*figure);
        return median(v);
    };

    const auto med = [](const std::vector<Start>& starts, double Start::*figure) {
        std::vector<double> v;
        for (const Start& s : starts)
            v.push_back(s.*figure);
        return median(v);
    };

    // answers as a sitting gives them: cards of the set, one commit each
    std::vector<double> commits;
    {
        TStrArray2D set;
        uFormat::BuildTrainingSet(names, kAllOn, set);
        Lernstand lernstand(file);
        std::mt19937 rng(7);
        std::uniform_int_distribution<std::size_t> karte(0, set.size() - 1);
        for (int a = 0; a < kAnswers; ++a) {
            const std::string& frage = set[karte(rng)][0];
            const bool gewusst = a % 4 != 0;
            const Stand vorher{2, heute, false};
            const Stand stand = StandardFsrs().Planen(vorher, gewusst, heute, false);
            const uLernstand::Antwort antwort{Tagesbeginn(heute) + 3600 + a, Richtung::Hin, NoteVon(gewusst),
                                              IntervallVon(vorher), int(stand.faellig - heute)};
            const auto t = Clock::now();
            if (!lernstand.Speichern(frage, stand, antwort)) {
                std::printf("an answer was not kept\n");
                return 1;
            }
            commits.push_back(secondsSince(t));
        }
    }

    std::printf("\n%s build. List: %d files of %zu entries, every option on: %zu cards; database: %zu cards "
                "(filled in %.1f s wall time) and their history\n",
                LUMERIX_BUILD_TYPE, kFiles, entriesPerFile, setCards, storeCards, fillSeconds);
    std::printf("\nStart of a training (median of %d alternating runs; wall time, this thread's processor time,\n"
                "and the processor time of every thread of the process)\n",
                runs);
    std::printf("  View & Show:   %.3f ms wall, %.3f ms processor, %.3f ms in all threads (training set built, "
                "first card drawn)\n",
                med(vns, &Start::wall) * 1e3, med(vns, &Start::cpu) * 1e3, med(vns, &Start::prozess) * 1e3);
    std::printf("  Karteikasten:  %.3f ms wall, %.3f ms processor, %.3f ms in all threads (%zu cards due)\n",
                med(kk, &Start::wall) * 1e3, med(kk, &Start::cpu) * 1e3, med(kk, &Start::prozess) * 1e3,
                kk.back().faellig);
    std::printf("    this thread's processor time beyond the training set: opening the database %.3f ms (its\n"
                "    progress is read and checked in the background meanwhile), the sitting on the built set\n"
                "    (its cards, their progress, the due cards and the first card) %.3f ms\n",
                med(kk, &Start::oeffnen) * 1e3, med(kk, &Start::sitzung) * 1e3);
    std::printf("  Karteikasten / View & Show: %.2f processor time in all threads (needs at most 1.2), %.2f this\n"
                "  thread's processor time, %.2f wall time\n",
                med(kk, &Start::prozess) / med(vns, &Start::prozess), med(kk, &Start::cpu) / med(vns, &Start::cpu),
                med(kk, &Start::wall) / med(vns, &Start::wall));
    std::printf("  Karteikasten asking by four answers to choose from (the first card's answers offered, the\n"
                "  index of the set's answers built for it): %.3f ms in all threads, %.3f ms wall\n",
                med(kkWahl, &Start::prozess) * 1e3, med(kkWahl, &Start::wall) * 1e3);
    std::printf("  Karteikasten choosing / View & Show: %.2f processor time in all threads (needs at most 1.3),\n"
                "  %.2f wall time\n",
                med(kkWahl, &Start::prozess) / med(vns, &Start::prozess),
                med(kkWahl, &Start::wall) / med(vns, &Start::wall));
    std::printf("\nEach start a process of its own (median of %d alternating runs; wait4: processor time of all\n"
                "threads, user and system, and peak resident memory; wall time beside them)\n",
                runs);
    constexpr double kMiB = 1024.0 * 1024.0;
    for (std::size_t einKern = 0; einKern < runden.size(); ++einKern) {
        const Runde& runde = runden[einKern];
        const double cpu = medP(runde.kk, &bench::Process::cpuSeconds) / medP(runde.vns, &bench::Process::cpuSeconds);
        const double peak = medP(runde.kk, &bench::Process::peakBytes) / medP(runde.vns, &bench::Process::peakBytes);
        std::printf("  %s:\n", einKern ? "second core busy (each start confined to one core)" : "both cores free");
        for (const auto& [name, v] : {std::pair{"View & Show: ", &runde.vns}, std::pair{"Karteikasten:", &runde.kk}})
            std::printf("    %s processor %.3f s, peak %.1f MiB (wall %.3f s)\n", name,
                        medP(*v, &bench::Process::cpuSeconds), medP(*v, &bench::Process::peakBytes) / kMiB,
                        medP(*v, &bench::Process::wallSeconds));
        std::printf("    Karteikasten / View & Show: processor time %.2f (needs at most 1.2: %s), peak memory %.2f\n"
                    "    (needs at most 1.2: %s), wall time %.2f\n",
                    cpu, cpu <= 1.2 ? "met" : "MISSED", peak, peak <= 1.2 ? "met" : "MISSED",
                    medP(runde.kk, &bench::Process::wallSeconds) / medP(runde.vns, &bench::Process::wallSeconds));
    }
    {
        const double erste = med(kartenErste, &Start::wall) / med(vns, &Start::wall);
        const double peak = medP(karten, &bench::Process::peakBytes) / medP(runden[0].kk, &bench::Process::peakBytes);
        std::printf("\nThe card list (%zu cards of both directions)\n", kartenErste.back().faellig);
        std::printf("  its first rows shown: %.3f ms wall, %.3f ms in all threads; / View & Show's start: %.2f wall\n"
                    "  time (needs at most 1.0: %s), %.2f processor time in all threads\n",
                    med(kartenErste, &Start::wall) * 1e3, med(kartenErste, &Start::prozess) * 1e3, erste,
                    erste <= 1.0 ? "met" : "MISSED", med(kartenErste, &Start::prozess) / med(vns, &Start::prozess));
        std::printf("  whole (answer counts and search index in), a process of its own: peak %.1f MiB, / the\n"
                    "  Karteikasten's start above (both cores free): %.2f (needs at most 1.3: %s)\n",
                    medP(karten, &bench::Process::peakBytes) / kMiB, peak, peak <= 1.3 ? "met" : "MISSED");
    }
    std::printf("\nOne answer kept with its history row (its own transaction, %d answers; wall time)\n", kAnswers);
    std::printf("  median %.3f ms (needs at most 5), 90th percentile %.3f ms, longest %.3f ms\n", median(commits) * 1e3,
                percentile(commits, 0.9) * 1e3, percentile(commits, 1.0) * 1e3);
    std::printf("\nDatabase of %zu cards: %.1f MiB, %.1f bytes per card, of which %.1f bytes the question's text:\n"
                "  %.1f bytes per card besides its text (needs at most 100)\n",
                storeCards, bytes / (1024.0 * 1024.0), bytes / double(storeCards), laenge,
                bytes / double(storeCards) - laenge);
    std::printf(
        "History of %zu rows (%zu per card, filled in %.1f s wall time): %.1f MiB, %.1f bytes per row (needs at "
        "most 40)\n",
        storeCards * kVerlauf, kVerlauf, historySeconds, historyBytes / (1024.0 * 1024.0),
        historyBytes / double(storeCards * kVerlauf));

    // the history's check at the start against the quick check it stands in for
    std::vector<double> walks, quickChecks;
    const QString uri = uLernstandLesen::NurLesenUri(file);
    for (int r = 0; r < runs; ++r) {
        for (const bool walk : {true, false}) {
            uLernstandLesen::Leser leser(uri);
            const Stopwatch t;
            const int rc = walk ? leser.SeitenPruefen("verlauf") : leser.Pruefen("verlauf");
            if (rc != SQLITE_OK) {
                std::printf("the history's check failed (%d)\n", rc);
                return 1;
            }
            (walk ? walks : quickChecks).push_back(t.Cpu());
        }
    }
    std::printf("\nThe start's check of the history (%zu rows): a walk over its pages %.1f ms of processor time,\n"
                "against %.1f ms for SQLite's quick check of the table: %.2f\n",
                storeCards * kVerlauf, median(walks) * 1e3, median(quickChecks) * 1e3,
                median(walks) / median(quickChecks));

    // the card browser's figures of the history, against the same checks
    std::vector<double> figures;
    std::size_t entries = 0;
    {
        const Lernstand lesen(file, uLernstand::Modus::NurLesen);
        const std::atomic<bool> weiter{false};
        for (int r = 0; r < runs; ++r) {
            const Stopwatch t;
            const auto kennzahlen = lesen.KennzahlenLesen(weiter);
            figures.push_back(t.Cpu());
            if (!kennzahlen) {
                std::printf("the history's figures cannot be read\n");
                return 1;
            }
            entries = kennzahlen->size();
        }
    }
    std::printf("\nThe history's figures per card (%zu rows, %zu cards): %.1f ms of processor time,\n"
                "  against the quick check of the table: %.2f, against the walk over its pages: %.2f\n",
                storeCards * kVerlauf, entries, median(figures) * 1e3, median(figures) / median(quickChecks),
                median(figures) / median(walks));
    std::printf("  peak memory (ru_maxrss): %.0f MiB\n", peakMiB());
    return 0;
}
