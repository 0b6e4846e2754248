#pragma once
// The Karteikasten: learning over days with five compartments (Fächer).
// The trainer schedules by each card's memory (Fsrs, below), with the Fächer
// as the learner's picture of a card's interval; the Fächer's own fixed
// schedule (NachFaecherregel, Faecher()) stays as the other Planer:
// A new card starts in Fach 1. "gewusst" moves a card up one Fach and makes it
// due again after the interval of the Fach it now stands in (Fach 1 to 5:
// 1, 3, 7, 14, 30 days; a card in Fach 5 stays there and comes again after
// 30 days). "nicht gewusst" puts it back into Fach 1, due at once: it comes
// again in the same sitting until it is known, and a sitting that ends first
// leaves it due for the next one.
//
// A card is a number here: the card of a training set's Kartensatz
// (training/set/uKartensatz), which knows its question and its rows.
//
// Days are day numbers (QDate::toJulianDay); every function takes "today" as
// an argument, and the caller reads the run's clock. Windowless, without
// storage and without a clock: the progress comes in as a Stand per card
// (uLernstand loads them) and every answer hands back the card's new Stand
// for the caller to keep (uSitzung does both).
//
// How an answer moves a card through the days is a Planer: the Fächer above
// are one; Fsrs, the memory model of each card (training/scheduler/uFSRS),
// is the other and the one the trainer learns with. Under it a card's Fach is only
// the learner's picture of its current interval (FachFuerIntervall).

#include "training/scheduler/uFSRS.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace uKarteikasten {

constexpr int kFaecher = 5;

// "1 Karte", "2 Karten": a count of cards in words.
QString AnzahlKarten(std::size_t anzahl);

// The interval of a Fach (1 to 5) in days.
int Intervall(int fach);

// The first second of day tag in local time, in seconds since 1970 (UTC).
qint64 Tagesbeginn(qint64 tag);

// What the Karteikasten knows of a card.
struct Stand {
    int fach = 1;        // 1 to kFaecher
    qint64 faellig = 0;  // the day it is due again (day number)
    bool neu = true;     // never answered: not yet kept anywhere
    // The card's memory (uFSRS::Gedaechtnis) after its last answer;
    // stabilitaet 0 when only its Fach and due day are known (an answer of
    // the Fächer): then Gedaechtnis() derives it from them.
    double stabilitaet = 0;
    double schwierigkeit = 0;
    qint64 letzterTag = 0;  // the day of the last answer
    // Set aside by the learner: never asked and left out of every count
    // until brought back; the rest of its Stand waits as it was.
    bool zurueckgestellt = false;

    bool operator==(const Stand&) const = default;
};

// The Fach that pictures an interval of tage days: 1 for 0 days (not known
// last time), 2 up to 3 days, 3 up to 2 weeks, 4 up to 2 months, 5 beyond.
int FachFuerIntervall(qint64 tage);

// The difficulty a card starts with when only its Fach is known: that of a
// new card first answered "gewusst".
double AnfangsSchwierigkeit();

// The days between a card's last answer and its due day (0: due again the
// day it was answered); for a card known only by Fach and due day, its
// Fach's interval.
int IntervallVon(const Stand& stand);

// The memory of a card answered before (not neu): its own, or for a card
// known only by Fach and due day, stability from the Fach's interval, the
// starting difficulty and its last answer that interval before its due day;
// in Fach 1 (not known last time) the memory a lapse on its due day leaves.
uFSRS::Gedaechtnis Gedaechtnis(const Stand& stand);

// The Stand of a card never answered: Fach 1, due today.
Stand Neu(qint64 heute);

// The card's Stand after an answer given today.
Stand NachFaecherregel(const Stand& stand, bool gewusst, qint64 heute);

// Whether a card is due on day heute; a card set aside never is.
inline bool IstFaellig(const Stand& stand, qint64 heute)
{
    return !stand.zurueckgestellt && stand.faellig <= heute;
}

// The new cards sittings bring in from a day on: heute on that day (what the
// day's limit leaves after the new cards learnt that day already), then
// proTag on each day after. A new card held back by the limit is due on the
// day a sitting may bring it in, not before.
struct NeueKarten {
    static constexpr std::size_t kAlle = std::size_t(-1);
    std::size_t heute = kAlle;
    std::size_t proTag = kAlle;
};

// The earliest day, heute or later, on which a sitting asks a card: a card
// answered before on its due day (heute when it is overdue), a new card on
// the first day neue lets one in; empty when there is none (no cards, or new
// cards only and none a day). Cards set aside are not asked.
std::optional<qint64> NaechsterTag(std::span<const Stand> staende, qint64 heute, const NeueKarten& neue = {});

// Whether an answer of that grade counts as known: every grade but Again.
inline bool Gewusst(uFSRS::Note note)
{
    return note != uFSRS::Note::Again;
}

// The grade of a self-judged answer: "gewusst" is Good, "nicht gewusst" Again.
inline uFSRS::Note NoteVon(bool gewusst)
{
    return gewusst ? uFSRS::Note::Good : uFSRS::Note::Again;
}

// How answers schedule a card: the card's Stand after an answer of grade note
// given on day heute. nachFehler: the card was answered "nicht gewusst" (Again)
// earlier in the same sitting, or earlier that day in a sitting before (a
// scheduler may count such a late "gewusst" for less).
class Planer {
public:
    virtual ~Planer() = default;
    virtual Stand Planen(const Stand& stand, uFSRS::Note note, qint64 heute, bool nachFehler) const = 0;
    // The same for a self-judged answer (NoteVon).
    Stand Planen(const Stand& stand, bool gewusst, qint64 heute, bool nachFehler) const
    {
        return Planen(stand, NoteVon(gewusst), heute, nachFehler);
    }
};

// The Fächer: NachFaecherregel above, whatever came before in the sitting;
// every grade but Again counts as "gewusst".
const Planer& Faecher();

// The memory model, by the grade of each answer. A card not known (Again)
// comes again in the sitting (due today, Fach 1); known after it was not
// known that day (nachFehler) it is due the next day; else it is due when its
// chance of recall falls to the desired retention (0 < retention < 1).
class Fsrs final : public Planer {
public:
    explicit Fsrs(double retention = uFSRS::StandardRetention) : retention_(retention) { }
    using Planer::Planen;
    Stand Planen(const Stand& stand, uFSRS::Note note, qint64 heute, bool nachFehler) const override;
    double Retention() const { return retention_; }

private:
    double retention_;
};

// The memory model at the standard retention.
const Planer& StandardFsrs();

// The queue of one sitting: the cards due today in random order: every card
// answered before that is due, and of the new cards the first neueKarten (in
// the order of the cards); a card set aside is never asked. The card on show is the queue's front; "nicht
// gewusst" puts it at the back, so it comes again after the others until it
// is known. The day of each answer is the caller's: a sitting that goes on
// past midnight schedules by the day of the answer.
class Reihe {
public:
    // staende[k] is the Stand of card k of a Kartensatz (staende.size() cards);
    // the cards due on day heute are asked. planer must outlive the sitting.
    Reihe(std::vector<Stand> staende, qint64 heute, std::mt19937& random, const Planer& planer = Faecher(),
          std::size_t neueKarten = kAlle);

    static constexpr std::size_t kAlle = std::size_t(-1);

    // Nothing (more) to ask.
    bool Fertig() const { return schlange_.empty(); }
    // The card on show (not Fertig()).
    std::size_t Karte() const { return schlange_.front(); }
    // Its Fach, for the status line.
    int Fach() const { return staende_[Karte()].fach; }
    // The cards still to be known, the one on show included, and of those
    // the ones never answered yet.
    std::size_t Verbleibend() const { return schlange_.size(); }
    std::size_t NeuVerbleibend() const { return neuVerbleibend_; }
    // The cards that were due when the sitting started.
    std::size_t Faellig() const { return faelligAnfangs_; }
    // The cards answered so far (each once, however often it came), and of
    // those the ones known the first time they came.
    std::size_t Beantwortet() const { return beantwortet_; }
    std::size_t AufAnhieb() const { return aufAnhieb_; }

    // Answers the card on show with grade note on day heute and brings up the
    // next; returns the card's new Stand for the caller to keep. Again puts
    // the card at the back, every other grade counts as known.
    // zuvorNichtGewusst: it was answered "nicht gewusst" on day heute before
    // this sitting (the caller's history knows); the planer hears it as a
    // miss in this sitting.
    Stand Antworten(uFSRS::Note note, qint64 heute, bool zuvorNichtGewusst = false);
    // The same for a self-judged answer (NoteVon).
    Stand Antworten(bool gewusst, qint64 heute, bool zuvorNichtGewusst = false)
    {
        return Antworten(NoteVon(gewusst), heute, zuvorNichtGewusst);
    }
    // Takes the last answer back (while there is one): the card gets the
    // Stand it had before, the counts are as they were, and it is the card
    // on show again. Every answer since the sitting began may be taken back,
    // the latest first. Returns the card.
    std::size_t Zuruecknehmen();
    // Whether an answer can be taken back.
    bool KannZuruecknehmen() const { return !schritte_.empty(); }

    // The card's Stand now.
    const Stand& StandVon(std::size_t karte) const { return staende_[karte]; }
    // All cards' Stand now, by card.
    std::span<const Stand> Staende() const { return staende_; }

    // The earliest day, today (heute) or later, on which a card is due, the
    // new ones as neue lets them in (uKarteikasten::NaechsterTag).
    std::optional<qint64> NaechsterTag(qint64 heute, const NeueKarten& neue = {}) const
    {
        return uKarteikasten::NaechsterTag(staende_, heute, neue);
    }

private:
    // What the sitting has seen of a card.
    enum Gesehen : std::uint8_t { Nie, Gewusst, NichtGewusst };

    // An answer as the sitting took it, to be taken back.
    struct Schritt {
        std::uint32_t karte;
        Gesehen gesehen;  // what the sitting had seen of the card before
        bool hinten;      // the answer put the card at the back
        Stand stand;      // its Stand before
    };

    std::vector<Stand> staende_;
    std::vector<Gesehen> gesehen_;
    std::deque<std::uint32_t> schlange_;
    std::vector<Schritt> schritte_;
    const Planer* planer_;
    std::size_t faelligAnfangs_ = 0;
    std::size_t neuVerbleibend_ = 0;
    std::size_t beantwortet_ = 0;
    std::size_t aufAnhieb_ = 0;
};

// The figures of the statistics window and of the due count.
struct Statistik {
    static constexpr int kTage = 30;
    std::size_t karten = 0;                       // cards in all
    std::size_t neu = 0;                          // never answered (counted in Fach 1 as well)
    std::array<std::size_t, kFaecher> proFach{};  // [0] is Fach 1
    // cards due on today + d: [0] counts today and every card overdue; the
    // new cards count on the days sittings may bring them in
    std::array<std::size_t, kTage> faelligAm{};
    // The cards a sitting today asks: the due ones answered before and the
    // new ones the day's limit leaves.
    std::size_t FaelligHeute() const { return faelligAm[0]; }
};

// The figures of staende counted from day heute, the new cards by neue; the
// cards set aside are left out of every figure.
Statistik Auswerten(std::span<const Stand> staende, qint64 heute, const NeueKarten& neue = {});

}  // namespace uKarteikasten
