// The card browser's list of every card in both directions, at 1,000,000
// cards of the word list (--cards=N for another size) and the cards of the
// list turned around (about 0.9 times as many), with the progress of every
// card of both directions kept in a store.
// 1. Peak memory of a process that builds the list from the set and the
//    store's Stands (and then its search index), against a process that
//    starts a Karteikasten sitting on the same set and store (target at most
//    1.3x).
// 2. Building: the cards of both directions, the list over their Stands and
//    the search index, against the cards of the word list alone (the
//    Kartensatz a sitting builds), in processor time.
// 3. Each keystroke of a word typed letter by letter (the search narrows the
//    last result), against a full search of the same text, medians.
// 4. Sorting by each column, against std::stable_sort of the row indices by
//    card number, medians; the target is 1 s.

#include "BenchSupport.h"
#include "bench/support/Process.h"
#include "training/progress/uLernstand.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/uKartenliste.h"
#include "training/uSitzung.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using uKarteikasten::Stand;
using uKartenliste::Kartenliste;
using uLernstand::Lernstand;
using uLernstand::Richtung;

std::size_t cards = 1000000;
constexpr int kRuns = 5;
const uFormat::MergeOptions kAllOn{true, true, true};
const char* const kWort = "schule";  // typed letter by letter

// cards distinct words, each with one to three translations out of as many
// others (one in eight with an umlaut), so that the list turned around has
// about as many cards; the same in every run.
TStrArray2D setOf(std::size_t n)
{
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> anzahl(1, 3);
    std::uniform_int_distribution<std::size_t> uebersetzung(0, n - 1);
    TStrArray2D set;
    set.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        TStrArray zeile{wordOf(i * 2654435761u % 1000000007u, true)};
        for (int t = anzahl(rng); t > 0; --t) {
            const std::size_t j = uebersetzung(rng);
            std::string w = wordOf(j * 40503u % 1000000007u + 7, false);
            if (j % 8 == 0)
                w += "ä";
            zeile.push_back(std::move(w));
        }
        set.push_back(std::move(zeile));
    }
    return set;
}

// Random progress: most cards answered before (a quarter or so due), the
// rest new.
Stand standOf(std::mt19937& rng, qint64 heute)
{
    std::uniform_int_distribution<int> fach(1, uKarteikasten::kFaecher);
    std::uniform_int_distribution<int> tage(-10, 30);
    Stand stand{fach(rng), heute + tage(rng), false};
    const uFSRS::Gedaechtnis g = uKarteikasten::Gedaechtnis(stand);
    stand.stabilitaet = g.stabilitaet;
    stand.schwierigkeit = g.schwierigkeit;
    stand.letzterTag = g.letzterTag;
    return stand;
}

bool fillStore(const QString& file, qint64 heute)
{
    const uKartenliste::Bestand bestand(setOf(cards), kAllOn);
    Lernstand lernstand(file);
    std::mt19937 rng(99);
    for (const Richtung richtung : {Richtung::Hin, Richtung::Umgekehrt}) {
        const uKartensatz::Kartensatz& karten = bestand.Karten(richtung);
        std::vector<std::pair<std::string_view, Stand>> staende;
        for (std::size_t k = 0; k < karten.Anzahl(); ++k)
            if (k % 8 != 0)  // one card in eight new
                staende.emplace_back(karten.Frage(k), standOf(rng, heute));
        if (!lernstand.SpeichernAlle(richtung, staende))
            return false;
    }
    return true;
}

// The peaks of a process building the list, after each step.
struct Peaks {
    double bestand, staende, liste, index;
};

Peaks listPeaks(const QString& file, qint64 heute)
{
    Peaks p{};
    auto bestand = uKartenliste::Bestand::Bauen(setOf(cards), kAllOn);
    p.bestand = peakMiB();
    Lernstand lernstand(file);
    auto [hin, umgekehrt] =
        lernstand.LadenBeide(bestand->Karten(Richtung::Hin), bestand->Karten(Richtung::Umgekehrt), heute);
    p.staende = peakMiB();
    // the Stands handed over, as the window hands them
    Kartenliste liste(std::move(bestand), std::move(hin), std::move(umgekehrt), heute);
    p.liste = peakMiB();
    liste.SuchindexSetzen(liste.SuchindexBauen());
    p.index = peakMiB();
    benchmark::DoNotOptimize(liste.Gesamt());
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with("--cards="))
            cards = std::max<std::size_t>(100, std::stoul(std::string(argument.substr(8))));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("daten/lernstand.sqlite"));
    const qint64 heute = QDate::currentDate().toJulianDay();

    // the store, and the peaks, each in a child, while this process is small
    // (a forked child starts from its parent's resident memory)
    if (!bench::InChild<int>(
            [&]() -> std::optional<int> { return fillStore(file, heute) ? std::optional<int>(0) : std::nullopt; })) {
        std::printf("cannot fill the store\n");
        return 1;
    }
    const std::optional<Peaks> listPeak =
        bench::InChild<Peaks>([&]() -> std::optional<Peaks> { return listPeaks(file, heute); });
    const std::optional<double> sittingPeak = bench::InChild<double>([&]() -> std::optional<double> {
        std::mt19937 rng(1);
        uSitzung::Sitzung sitzung(setOf(cards), Richtung::Hin, kAllOn, file, rng, uKarteikasten::StandardFsrs(), 20);
        benchmark::DoNotOptimize(sitzung.Fertig());
        return peakMiB();
    });
    if (!listPeak || !sittingPeak) {
        std::printf("a child failed\n");
        return 1;
    }

    // building, in this thread's processor time
    TStrArray2D set = setOf(cards);
    double t = threadSeconds();
    auto wall = Clock::now();
    const uKartensatz::Kartensatz nurHin(set);
    const double baseline = threadSeconds() - t;
    const double baselineWall = secondsSince(wall);
    t = threadSeconds();
    wall = Clock::now();
    auto bestand = uKartenliste::Bestand::Bauen(std::move(set), kAllOn);
    const double bestandZeit = threadSeconds() - t;
    const double bestandWall = secondsSince(wall);
    std::vector<Stand> hin, umgekehrt;
    {
        Lernstand lernstand(file);
        std::tie(hin, umgekehrt) =
            lernstand.LadenBeide(bestand->Karten(Richtung::Hin), bestand->Karten(Richtung::Umgekehrt), heute);
    }
    const std::size_t anzahlHin = hin.size(), anzahlUmgekehrt = umgekehrt.size();
    t = threadSeconds();
    wall = Clock::now();
    Kartenliste liste(std::move(bestand), std::move(hin), std::move(umgekehrt), heute);
    const double listeZeit = threadSeconds() - t;
    const double listeWall = secondsSince(wall);
    t = threadSeconds();
    wall = Clock::now();
    uKartenliste::Suchindex index = liste.SuchindexBauen();
    const double indexZeit = threadSeconds() - t;
    const double indexWall = secondsSince(wall);
    const double indexMiB = double(index.text.size() + index.anfang.size() * sizeof(std::uint64_t)) / (1024.0 * 1024.0);
    liste.SuchindexSetzen(std::move(index));

    // typing, each keystroke narrowing the last result, against a full search
    const std::size_t buchstaben = std::string_view(kWort).size();
    std::vector<std::vector<double>> getippt(buchstaben), voll(buchstaben);
    std::vector<std::size_t> treffer(buchstaben);
    for (int r = 0; r < kRuns; ++r) {
        liste.HeuteSetzen(heute);  // the next search starts afresh
        liste.Suchen({});
        for (std::size_t b = 0; b < buchstaben; ++b) {
            uKartenliste::Filter filter;
            filter.text = QString::fromLatin1(kWort, qsizetype(b + 1));
            t = threadSeconds();
            liste.Suchen(filter);
            getippt[b].push_back(threadSeconds() - t);
            treffer[b] = liste.Treffer();
        }
        for (std::size_t b = 0; b < buchstaben; ++b) {
            uKartenliste::Filter filter;
            filter.text = QString::fromLatin1(kWort, qsizetype(b + 1));
            liste.HeuteSetzen(heute);
            t = threadSeconds();
            liste.Suchen(filter);
            voll[b].push_back(threadSeconds() - t);
            if (liste.Treffer() != treffer[b]) {
                std::printf("typing and a full search found different cards\n");
                return 1;
            }
        }
    }
    liste.Suchen({});

    // sorting by each column, against a plain stable sort of the row indices
    std::vector<double> plain;
    std::vector<std::uint32_t> zeilen(liste.Gesamt());
    std::iota(zeilen.begin(), zeilen.end(), 0u);
    std::mt19937 rng(5);
    for (int r = 0; r < 3; ++r) {
        std::shuffle(zeilen.begin(), zeilen.end(), rng);
        t = threadSeconds();
        std::stable_sort(zeilen.begin(), zeilen.end(), [&](std::uint32_t a, std::uint32_t b) {
            return (a < anzahlHin ? a : a - anzahlHin) < (b < anzahlHin ? b : b - anzahlHin);
        });
        plain.push_back(threadSeconds() - t);
    }
    std::vector<std::vector<double>> sortiert(uKartenliste::Spalten), sortiertWall(uKartenliste::Spalten);
    for (int r = 0; r < 3; ++r)
        for (int spalte = 0; spalte < uKartenliste::Spalten; ++spalte) {
            t = processSeconds();
            wall = Clock::now();
            liste.sort(spalte, r == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
            sortiert[std::size_t(spalte)].push_back(processSeconds() - t);
            sortiertWall[std::size_t(spalte)].push_back(secondsSince(wall));
        }

    std::printf("\n%s build. %zu cards word to translation, %zu turned around (%zu rows); processor time of\n"
                "this thread, wall time beside it\n",
                LUMERIX_BUILD_TYPE, anzahlHin, anzahlUmgekehrt, anzahlHin + anzahlUmgekehrt);
    std::printf("\nPeak memory, each a process of its own (ru_maxrss)\n");
    std::printf("  the list (set, both directions' cards, their Stands from the store, the list): %.1f MiB\n"
                "    (after the set and both directions' cards %.1f MiB, after their Stands %.1f MiB)\n",
                listPeak->liste, listPeak->bestand, listPeak->staende);
    std::printf("  a Karteikasten sitting on the same set and store: %.1f MiB\n", *sittingPeak);
    const double peakRatio = listPeak->liste / *sittingPeak;
    std::printf("  the list / the sitting: %.2f (needs at most 1.3: %s)\n", peakRatio,
                peakRatio <= 1.3 ? "met" : "MISSED");
    std::printf("  with the search index built too: %.1f MiB, %.2f the sitting's\n", listPeak->index,
                listPeak->index / *sittingPeak);
    std::printf("\nBuilding, against the cards of the word list alone (%.3f s, %.3f s wall)\n", baseline, baselineWall);
    std::printf("  both directions' cards (the list turned around): %.3f s (%.3f s wall), %.2f\n", bestandZeit,
                bestandWall, bestandZeit / baseline);
    std::printf("  the list over their Stands: %.3f s (%.3f s wall), %.2f\n", listeZeit, listeWall,
                listeZeit / baseline);
    std::printf("  the search index (%.1f MiB): %.3f s (%.3f s wall), %.2f\n", indexMiB, indexZeit, indexWall,
                indexZeit / baseline);
    std::printf("\nTyping \"%s\" (median of %d runs): each keystroke against a full search of the same text\n", kWort,
                kRuns);
    for (std::size_t b = 0; b < buchstaben; ++b)
        std::printf("  \"%.*s\": %zu cards, %.2f ms, full search %.2f ms: %.2f\n", int(b + 1), kWort, treffer[b],
                    median(getippt[b]) * 1e3, median(voll[b]) * 1e3, median(getippt[b]) / median(voll[b]));
    std::printf("\nSorting every card (median of 3: ascending, descending, ascending; processor time of both\n"
                "threads) against std::stable_sort of the row indices by card number (%.3f s)\n",
                median(plain));
    for (int spalte = 0; spalte < uKartenliste::Spalten; ++spalte) {
        const double s = median(sortiert[std::size_t(spalte)]);
        const double w = median(sortiertWall[std::size_t(spalte)]);
        std::printf("  %-18s %.3f s (%.3f s wall; needs at most 1 s: %s): %.2f\n",
                    liste.headerData(spalte, Qt::Horizontal).toString().toUtf8().constData(), s, w,
                    w <= 1.0 ? "met" : "MISSED", s / median(plain));
    }
    std::printf("  peak memory of this process (ru_maxrss): %.0f MiB\n", peakMiB());
    return 0;
}
