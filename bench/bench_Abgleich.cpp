// Progress shared with another installation through a synced folder, on a
// store of 1,000,000 cards with 3,000,000 history rows (three answers per
// card over the last year, interleaved as sittings give them, each card kept
// with the Stand its answers give), already connected to the folder: its
// journal holds the whole history. --cards=N makes it N cards.
// 1. Taking in another installation's journal of 100,000 records (two answers
//    each to 50,000 of the store's cards, given over the last two days) and
//    replaying the cards they touch: Abgleichen, each run on a fresh copy of
//    the store, against a sitting's start on the same store without a folder
//    (FuerSitzung and LadenGefragt over a set of every card kept). Medians,
//    processor time of all threads (target at most 2 s), wall time beside it.
// 2. A sitting's start that finds nothing new in the folder (this
//    installation's journal whole, the other's read before): FuerSitzung,
//    AbgleichSetzen and Abgleichen, then LadenGefragt, against the same start
//    without a folder, alternately. Medians of processor time of all threads
//    (at most 1.05x), wall time beside it.
// 3. One answer kept with its history row and its journal record, against
//    one kept without a folder: the median per answer in wall time (the
//    commit waits for the disk; target at most 5 ms) and this thread's
//    processor time, with their ratios.

#include "BenchSupport.h"
#include "bench/support/Rows.h"
#include "platform/Clock.h"
#include "training/progress/uJournal.h"
#include "training/progress/uLernstand.h"
#include "training/progress/uNachspielen.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/set/uKartensatz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace uKarteikasten;
using uLernstand::Lernstand;
using uLernstand::Richtung;

constexpr std::size_t kVerlauf = 3;                      // history rows per card
constexpr std::uint64_t kEigen = 0x1111aaaa2222bbbbull;  // this installation
constexpr std::uint64_t kFremd = 0x3333cccc4444ddddull;  // the other one
constexpr std::size_t kNeuHeute = 20;
std::size_t storeCards = 1000000;
int runs = 5;

struct Zeit {
    std::vector<double> wall, cpu, prozess;
    void Messen(const Stopwatch& s)
    {
        wall.push_back(s.Wall());
        cpu.push_back(s.Cpu());
        prozess.push_back(s.Prozess());
    }
};

std::string frageVon(std::size_t karte)
{
    return wordOf(karte * 2654435761ull % 1000000007ull, false);
}

// One answer of a card's history.
struct Zeile {
    qint64 zeit = 0;
    std::int64_t karte = 0;
    uFSRS::Note note = uFSRS::Note::Good;
    std::optional<int> vorher;
    int nachher = 0;
};

// The store's fixture: every card answered kVerlauf times over the year
// before heute, the answers of all cards interleaved (round j of them in an
// order of its own), each answer's intervals and the card's Stand as the
// scheduler gives them, so that a replay of a card's own answers changes
// nothing. Returns the rows in the order of their time; stande gets each
// card's Stand, platz[j][card] the row of its answer j.
std::vector<Zeile> verlaufMachen(const TStrArray& fragen, qint64 heute, const Planer& planer,
                                 std::vector<Stand>& staende, std::array<std::vector<std::uint32_t>, kVerlauf>& platz)
{
    const std::size_t n = fragen.size();
    const std::size_t zeilen = n * kVerlauf;
    const qint64 ende = Tagesbeginn(heute);
    std::mt19937 rng(11);
    for (std::size_t j = 0; j < kVerlauf; ++j) {
        std::vector<std::uint32_t> reihe(n);
        std::iota(reihe.begin(), reihe.end(), 0u);
        std::shuffle(reihe.begin(), reihe.end(), rng);
        platz[j].resize(n);
        for (std::size_t p = 0; p < n; ++p)
            platz[j][reihe[p]] = std::uint32_t(j * n + p);
    }
    std::vector<Zeile> verlauf(zeilen);
    staende.resize(n);
    std::vector<uNachspielen::Schritt> schritte(kVerlauf);
    std::vector<uNachspielen::Intervalle> intervalle;
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < kVerlauf; ++j) {
            const std::size_t g = platz[j][k];
            uNachspielen::Schritt& s = schritte[j];
            s.zeit = ende - qint64(zeilen - g) * 365 * 86400 / qint64(zeilen);
            s.geraet = kEigen;
            s.nummer = 0;
            s.tag = uJournal::TagVon(s.zeit);
            s.note = rng() % 5 == 0 ? uFSRS::Note::Again : uFSRS::Note::Good;
        }
        staende[k] = uNachspielen::Nachspielen(schritte, planer, heute, &intervalle);
        const std::int64_t schluessel = uLernstand::KartenSchluessel(fragen[k]);
        for (std::size_t j = 0; j < kVerlauf; ++j)
            verlauf[platz[j][k]] =
                Zeile{schritte[j].zeit, schluessel, *schritte[j].note, intervalle[j].vorher, intervalle[j].nachher};
    }
    return verlauf;
}

// The history rows, straight through SQLite (the store adds them one answer
// at a time), as answers given before a folder was chosen leave them.
bool verlaufSchreiben(const QString& datei, const std::vector<Zeile>& verlauf)
{
    return bench::WriteRows(datei,
                            "INSERT INTO verlauf (zeit, richtung, karte, gewusst, vorher, nachher, note, abfrage)"
                            " VALUES (?, 0, ?, ?, ?, ?, ?, 0)",
                            verlauf.size(), [&](sqlite3_stmt* q, std::size_t i) {
                                const Zeile& z = verlauf[i];
                                sqlite3_bind_int64(q, 1, z.zeit);
                                sqlite3_bind_int64(q, 2, z.karte);
                                sqlite3_bind_int(q, 3, int(Gewusst(z.note)));
                                if (z.vorher)
                                    sqlite3_bind_int(q, 4, *z.vorher);
                                else
                                    sqlite3_bind_null(q, 4);
                                sqlite3_bind_int(q, 5, z.nachher);
                                sqlite3_bind_int(q, 6, int(z.note));
                            });
}

// The other installation's journal: two answers to each of a twentieth of
// the cards, over the two days before heute (the first answers of all of
// them, then the second), with the intervals the whole history of the card
// gives them there.
std::size_t fremdesJournal(const QString& pfad, const TStrArray& fragen, const std::vector<Zeile>& verlauf,
                           const std::array<std::vector<std::uint32_t>, kVerlauf>& platz, qint64 heute,
                           const Planer& planer)
{
    std::vector<std::uint32_t> karten(fragen.size());
    std::iota(karten.begin(), karten.end(), 0u);
    std::mt19937 rng(23);
    std::shuffle(karten.begin(), karten.end(), rng);
    karten.resize(std::max<std::size_t>(1, fragen.size() / 20));
    const std::size_t saetze = karten.size() * 2;
    const qint64 anfang = Tagesbeginn(heute) - 2 * 86400;
    std::vector<uJournal::Satz> journal(saetze);
    std::vector<uNachspielen::Schritt> schritte(kVerlauf + 2);
    std::vector<uNachspielen::Intervalle> intervalle;
    for (std::size_t i = 0; i < karten.size(); ++i) {
        const std::uint32_t k = karten[i];
        for (std::size_t j = 0; j < kVerlauf; ++j) {
            const Zeile& z = verlauf[platz[j][k]];
            schritte[j] = uNachspielen::Schritt{z.zeit, kEigen, 0, uJournal::TagVon(z.zeit), z.note, std::nullopt};
        }
        std::array<std::size_t, 2> nummern{i, karten.size() + i};
        for (std::size_t a = 0; a < 2; ++a) {
            const qint64 zeit = anfang + qint64(nummern[a]) * 2 * 86400 / qint64(saetze);
            schritte[kVerlauf + a] = uNachspielen::Schritt{zeit,
                                                           kFremd,
                                                           qint64(nummern[a] + 1),
                                                           uJournal::TagVon(zeit),
                                                           rng() % 5 == 0 ? uFSRS::Note::Again : uFSRS::Note::Good,
                                                           std::nullopt};
        }
        std::vector<uNachspielen::Schritt> sortiert = schritte;
        std::vector<std::size_t> ordnung(sortiert.size());
        std::iota(ordnung.begin(), ordnung.end(), std::size_t(0));
        std::sort(ordnung.begin(), ordnung.end(),
                  [&](std::size_t a, std::size_t b) { return uNachspielen::Vor(schritte[a], schritte[b]); });
        for (std::size_t s = 0; s < ordnung.size(); ++s)
            sortiert[s] = schritte[ordnung[s]];
        uNachspielen::Nachspielen(sortiert, planer, heute, &intervalle);
        for (std::size_t s = 0; s < ordnung.size(); ++s) {
            if (ordnung[s] < kVerlauf)
                continue;
            const uNachspielen::Schritt& schritt = schritte[ordnung[s]];
            const uLernstand::Antwort antwort{schritt.zeit,
                                              Richtung::Hin,
                                              *schritt.note,
                                              intervalle[s].vorher,
                                              intervalle[s].nachher,
                                              0,
                                              uLernstand::Abfrage::Aufdecken};
            journal[std::size_t(schritt.nummer - 1)] = uJournal::AusAntwort(schritt.nummer, fragen[k], antwort);
        }
    }
    return uJournal::Anhaengen(pfad, kFremd, journal) ? saetze : 0;
}

// A copy of the store (its WAL too, when it has one).
bool kopieren(const QString& von, const QString& nach)
{
    for (const QString& endung : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(nach + endung);
        if (QFile::exists(von + endung) && !QFile::copy(von + endung, nach + endung))
            return false;
    }
    return true;
}

// A sitting's start on the store: opened, and (ordner not empty) connected to
// the folder and brought together with it, then the cards asked read.
std::optional<std::size_t> sitzungsStart(const QString& datei, const uKartensatz::Kartensatz& karten, qint64 heute,
                                         const QString& ordner, const std::shared_ptr<const Planer>& planer)
{
    const std::unique_ptr<Lernstand> lernstand = Lernstand::FuerSitzung(datei, Richtung::Hin, heute);
    if (!ordner.isEmpty()) {
        lernstand->AbgleichSetzen(uLernstand::Abgleich{ordner, kEigen, planer});
        const uLernstand::Abgleichsbericht bericht = lernstand->Abgleichen(heute);
        if (!bericht.erreichbar || bericht.aufgenommen != 0)
            return std::nullopt;
    }
    return lernstand->LadenGefragt(Richtung::Hin, karten, heute, kNeuHeute).karten.size();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with("--cards=")) {
            storeCards = std::max<std::size_t>(40, std::stoul(std::string(argument.substr(8))));
            runs = storeCards >= 1000000 ? 5 : storeCards >= 10000 ? 11 : 51;
        }
    }
    QTemporaryDir dir;
    const qint64 heute = platform::Today();
    const QString vorlage = dir.filePath(QStringLiteral("vorlage/lernstand.sqlite"));
    const QString datei = dir.filePath(QStringLiteral("daten/lernstand.sqlite"));
    const QString ordner = dir.filePath(QStringLiteral("abgleich"));
    const auto planer = std::make_shared<Fsrs>(0.9);
    if (!QDir().mkpath(dir.filePath(QStringLiteral("daten"))) || !QDir().mkpath(uJournal::Ordner(ordner))) {
        std::printf("cannot make the folders\n");
        return 1;
    }

    TStrArray fragen(storeCards);
    for (std::size_t k = 0; k < storeCards; ++k)
        fragen[k] = frageVon(k);
    std::size_t fremdeSaetze = 0;
    double verbindenSekunden = 0;
    {
        const Stopwatch fixture;
        std::vector<Stand> staende;
        std::array<std::vector<std::uint32_t>, kVerlauf> platz;
        const std::vector<Zeile> verlauf = verlaufMachen(fragen, heute, *planer, staende, platz);
        {
            std::vector<std::pair<std::string_view, Stand>> karten;
            karten.reserve(storeCards);
            for (std::size_t k = 0; k < storeCards; ++k)
                karten.emplace_back(fragen[k], staende[k]);
            Lernstand lernstand(vorlage);
            if (!lernstand.SpeichernAlle(Richtung::Hin, karten)) {
                std::printf("cannot fill the database\n");
                return 1;
            }
        }
        if (!verlaufSchreiben(vorlage, verlauf)) {
            std::printf("cannot fill the history\n");
            return 1;
        }
        // the folder chosen the first time: every row numbered and the journal written whole
        {
            Lernstand lernstand(vorlage);
            lernstand.AbgleichSetzen(uLernstand::Abgleich{ordner, kEigen, planer});
            const Stopwatch t;
            const uLernstand::Abgleichsbericht bericht = lernstand.Abgleichen(heute);
            verbindenSekunden = t.Wall();
            if (!bericht.erreichbar || bericht.ohneFrage != 0 || !lernstand.JournalErreichbar()) {
                std::printf("cannot connect the store to the folder\n");
                return 1;
            }
        }
        fremdeSaetze = fremdesJournal(QDir(uJournal::Ordner(ordner)).filePath(uJournal::Dateiname(kFremd)), fragen,
                                      verlauf, platz, heute, *planer);
        if (fremdeSaetze == 0) {
            std::printf("cannot write the other installation's journal\n");
            return 1;
        }
        std::printf("\n%s build. Store: %zu cards, %zu history rows; made in %.1f s wall time, of which the first\n"
                    "connection to the folder (every row numbered, the journal written whole) %.1f s\n",
                    LUMERIX_BUILD_TYPE, storeCards, storeCards * kVerlauf, fixture.Wall(), verbindenSekunden);
    }

    // the set of a sitting: every card kept
    const uKartensatz::Kartensatz karten(fragen);

    // 1. the other journal taken in, each time into a fresh copy of the store,
    // beside a sitting's start on it without a folder
    Zeit aufnehmen, startOhne;
    uLernstand::Abgleichsbericht bericht;
    std::size_t gefragt = 0;
    for (int r = 0; r < runs; ++r) {
        if (!kopieren(vorlage, datei)) {
            std::printf("cannot copy the store\n");
            return 1;
        }
        {
            const Stopwatch t;
            gefragt = sitzungsStart(datei, karten, heute, QString(), planer).value_or(0);
            startOhne.Messen(t);
        }
        Lernstand lernstand(datei);
        lernstand.AbgleichSetzen(uLernstand::Abgleich{ordner, kEigen, planer});
        const Stopwatch t;
        bericht = lernstand.Abgleichen(heute);
        aufnehmen.Messen(t);
        if (bericht.aufgenommen != fremdeSaetze || bericht.karten != fremdeSaetze / 2) {
            std::printf("the journal was not taken in whole (%zu records, %zu cards replayed%s)\n", bericht.aufgenommen,
                        bericht.karten,
                        lernstand.Bewahrt() ? "" : "; a step failed and the store keeps nothing any more");
            return 1;
        }
    }
    const double aufnehmenCpu = median(aufnehmen.prozess);
    std::printf("\n1. Another installation's journal taken in (%zu records, %zu cards replayed; median of %d runs,\n"
                "   each on a fresh copy of the store)\n",
                bericht.aufgenommen, bericht.karten, runs);
    std::printf("   Abgleichen: %.3f s processor time of all threads (target at most 2 s: %s), %.3f s wall time\n",
                aufnehmenCpu, aufnehmenCpu <= 2 ? "met" : "MISSED", median(aufnehmen.wall));
    std::printf("   a sitting's start on the same store without a folder (%zu cards asked): %.3f s processor time\n"
                "   of all threads, %.3f s wall time\n",
                gefragt, median(startOhne.prozess), median(startOhne.wall));
    std::printf("   Abgleichen / that start: %.2f processor time of all threads, %.2f wall time\n",
                aufnehmenCpu / median(startOhne.prozess), median(aufnehmen.wall) / median(startOhne.wall));

    // 2. a sitting's start with the folder, nothing new in it, against one without
    Zeit mit, ohne;
    for (int r = 0; r < runs + 2; ++r) {
        for (const bool abgleich : {true, false}) {
            const Stopwatch t;
            if (!sitzungsStart(datei, karten, heute, abgleich ? ordner : QString(), planer)) {
                std::printf("a sitting's start failed\n");
                return 1;
            }
            (abgleich ? mit : ohne).Messen(t);
        }
    }
    const double start = median(mit.prozess) / median(ohne.prozess);
    std::printf("\n2. A sitting's start, the folder bringing nothing new (median of %d alternating runs)\n", runs + 2);
    std::printf("   with the folder: %.3f s processor time of all threads, %.3f s wall time\n", median(mit.prozess),
                median(mit.wall));
    std::printf("   without:         %.3f s processor time of all threads, %.3f s wall time\n", median(ohne.prozess),
                median(ohne.wall));
    std::printf("   with / without: %.3f processor time of all threads (target at most 1.05: %s), %.3f this\n"
                "   thread's processor time, %.3f wall time\n",
                start, start <= 1.05 ? "met" : "MISSED", median(mit.cpu) / median(ohne.cpu),
                median(mit.wall) / median(ohne.wall));

    // 3. one answer kept, with its journal record and without, in blocks taking turns
    constexpr int kBloecke = 4, kJeBlock = 250;
    Zeit antwortMit, antwortOhne;
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> karte(0, storeCards - 1);
    qint64 zeit = Tagesbeginn(heute) + 3600;
    for (int b = 0; b < kBloecke; ++b) {
        for (const bool abgleich : {true, false}) {
            Lernstand lernstand(datei);
            if (abgleich) {
                lernstand.AbgleichSetzen(uLernstand::Abgleich{ordner, kEigen, planer});
                if (!lernstand.Abgleichen(heute).erreichbar) {
                    std::printf("the folder cannot be reached\n");
                    return 1;
                }
            }
            for (int a = 0; a < kJeBlock; ++a) {
                const std::string& frage = fragen[karte(rng)];
                const bool gewusst = a % 4 != 0;
                const Stand vorher{2, heute, false};
                const Stand stand = planer->Planen(vorher, gewusst, heute, false);
                const uLernstand::Antwort antwort{++zeit, Richtung::Hin, NoteVon(gewusst), IntervallVon(vorher),
                                                  int(stand.faellig - heute)};
                qint64 nummer = 0;
                const Stopwatch t;
                if (!lernstand.Speichern(frage, stand, antwort, &nummer)) {
                    std::printf("an answer was not kept\n");
                    return 1;
                }
                (abgleich ? antwortMit : antwortOhne).Messen(t);
            }
            if (abgleich && !lernstand.JournalErreichbar()) {
                std::printf("the journal was not written\n");
                return 1;
            }
        }
    }
    const double mitWall = median(antwortMit.wall);
    std::printf("\n3. One answer kept (median of %d answers each, in blocks of %d taking turns)\n", kBloecke * kJeBlock,
                kJeBlock);
    std::printf("   with its journal record: %.3f ms wall time (target at most 5 ms: %s), %.3f ms processor time\n",
                mitWall * 1e3, mitWall <= 0.005 ? "met" : "MISSED", median(antwortMit.cpu) * 1e3);
    std::printf("   without a folder:        %.3f ms wall time, %.3f ms processor time\n",
                median(antwortOhne.wall) * 1e3, median(antwortOhne.cpu) * 1e3);
    std::printf("   with / without: %.2f processor time, %.2f wall time\n",
                median(antwortMit.cpu) / median(antwortOhne.cpu), mitWall / median(antwortOhne.wall));
    std::printf("   peak memory (ru_maxrss): %.0f MiB\n", peakMiB());
    return 0;
}
