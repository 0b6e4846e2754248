#pragma once
// A Karteikasten sitting without a window: the cards of a training set, the
// store that keeps their progress, and the sitting itself, which says what is
// asked next and what an answer does. The trainer's window only shows it.
//
// Every answer is scheduled from the day the run's clock shows when it is
// given (platform/Clock; a sitting may go on past midnight) and is kept in the
// store, with its history row, in one transaction before the next card comes
// up, so a sitting that ends in any way, a killed program included, has lost
// nothing answered. A store that cannot
// keep (uLernstand::Lernstand::Bewahrt) loads every card as new and keeps
// nothing; the sitting goes on all the same.

#include "storage/u_Include.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/scheduler/uRichtung.h"
#include "training/set/uFormat.h"
#include "training/set/uKartensatz.h"
#include "training/uEinstellungen.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uAuswahl {
class Auswahl;
}

namespace uLernstand {
class Lernstand;
struct Rueckblick;
}  // namespace uLernstand

namespace uSitzung {

// A sitting in figures, at its end or so far.
struct Bilanz {
    std::size_t beantwortet = 0;         // cards answered, each once however often it came
    std::size_t aufAnhieb = 0;           // of those, the ones known the first time they came
    std::optional<qint64> naechsterTag;  // the day the next card is due, today or later; none without cards
    // The answers written or chosen (each time a card came): right (Good or
    // Easy), almost right (Hard) and wrong (Again).
    std::size_t richtig = 0;
    std::size_t fast = 0;
    std::size_t falsch = 0;

    bool operator==(const Bilanz&) const = default;
};

// The store of a sitting in the direction richtung, opened before its set is
// built: what the sitting asks of that direction today by the clock (its due
// cards and what tells the new ones) is read, and the file checked, in the
// background while the caller builds the set, on the machine's other core;
// the answers of other installations are taken in first (uAbgleich) when an
// Abgleichsordner is chosen.
std::unique_ptr<uLernstand::Lernstand> LernstandOeffnen(const QString& datei, uLernstand::Richtung richtung);

class Sitzung {
public:
    // A sitting on the cards of set (a training set as uFormat builds it under
    // optionen, in the direction richtung), with their progress kept in the
    // store datei, which is opened here. It asks the cards due today by the
    // clock, in an order drawn from random: every card answered before that is
    // due, and new cards up to neuProTag a day in the direction (those the
    // history shows were answered for the first time today count against it);
    // planer schedules the answers and must outlive the sitting.
    Sitzung(TStrArray2D set, uLernstand::Richtung richtung, const uFormat::MergeOptions& optionen, const QString& datei,
            std::mt19937& random, const uKarteikasten::Planer& planer = uKarteikasten::StandardFsrs(),
            std::size_t neuProTag = uEinstellungen::kNeuProTagStandard);
    // The same with the store already open: lernstand comes from LernstandOeffnen,
    // called before the set was built, so that the store was read meanwhile.
    // Asked by Auswaehlen, the index of the answers to choose from is built
    // on the other core while the sitting reads its cards.
    Sitzung(TStrArray2D set, uLernstand::Richtung richtung, const uFormat::MergeOptions& optionen,
            std::unique_ptr<uLernstand::Lernstand> lernstand, std::mt19937& random,
            const uKarteikasten::Planer& planer = uKarteikasten::StandardFsrs(),
            std::size_t neuProTag = uEinstellungen::kNeuProTagStandard,
            uLernstand::Abfrage abfrage = uLernstand::Abfrage::Aufdecken);
    ~Sitzung();
    Sitzung(const Sitzung&) = delete;
    Sitzung& operator=(const Sitzung&) = delete;

    // Nothing (more) to ask.
    bool Fertig() const { return reihe_->Fertig(); }
    // The card on show as one entry: its question, then all its answers
    // (uKartensatz::Eintrag under the options). Not when Fertig().
    TStrArray Eintrag() const;
    // The Fach of the card on show. Not when Fertig().
    int Fach() const { return reihe_->Fach(); }
    // The cards still to be known today, the one on show included.
    std::size_t Verbleibend() const { return reihe_->Verbleibend(); }
    // Of those, the ones never answered before.
    std::size_t NeuVerbleibend() const { return reihe_->NeuVerbleibend(); }
    // The cards that were due when the sitting started.
    std::size_t Faellig() const { return reihe_->Faellig(); }

    // Answers the card on show with grade note, asked as abfrage: its new
    // Stand, scheduled from the clock's day now, is kept in the store with
    // its history row, and only then the next card comes up. A card the
    // history shows was not known earlier that day, in a sitting before,
    // counts as one not known in this sitting. False when the store did not
    // keep it. Not when Fertig().
    bool Antworten(uFSRS::Note note, uLernstand::Abfrage abfrage);
    // Judges the last answer anew with grade note (a written answer the
    // learner knew after all): in one transaction its history row is
    // replaced and the card's Stand is the one the new grade gives. False
    // when there is none or the store did not keep it.
    bool Umwerten(uFSRS::Note note);
    // A self-judged answer, "gewusst" or not (Good or Again, revealed).
    bool Antworten(bool gewusst) { return Antworten(uKarteikasten::NoteVon(gewusst), uLernstand::Abfrage::Aufdecken); }

    // Takes the last answer not yet taken back: the card's Stand before it
    // comes back and its history row goes, in one transaction, and the card
    // is on show again. False when there is none, or the store failed (then
    // the sitting has taken it back all the same).
    bool Zuruecknehmen();
    bool KannZuruecknehmen() const { return !gegeben_.empty(); }

    // The answers of the card on show (cell 1 and up of Eintrag()), for
    // judging a written one. Not when Fertig().
    TStrArray Antworten() const;
    // Four answers to choose from for the card on show, in an order drawn
    // from the sitting's random numbers: one of its own and up to three of
    // other cards of the set (uAuswahl); richtig is the index of its own
    // (antworten.size() for a card without answers).
    // Not when Fertig().
    struct Angebot {
        TStrArray antworten;
        std::size_t richtig = 0;
    };
    Angebot Anbieten();

    // The cards answered, known at once, and the next day a card is due (by
    // the clock's day now; new cards on the day the limit lets them in).
    Bilanz Ergebnis() const;
    // The figures of the statistics window: every card of the set as it
    // stands now, counted from the clock's day now (new cards on the days the
    // limit lets them in).
    uKarteikasten::Statistik Auswerten() const;
    // Takes in what other installations answered since the sitting began
    // (through the Abgleichsordner, when one is chosen), for the figures;
    // the cards the sitting asks keep the Stand it gave them.
    void Abgleichen();
    // The answers of the last days to the set's cards, from the history.
    uLernstand::Rueckblick Rueckblick() const;

    // The store the sitting keeps its answers in.
    const uLernstand::Lernstand& Lernstand() const { return *lernstand_; }

private:
    // The new cards sittings bring in from day heute on.
    uKarteikasten::NeueKarten NeueAb(qint64 heute) const;
    // Whether the history shows the card of frage answered "nicht gewusst"
    // in the sitting's direction on day heute.
    bool HeuteNichtGewusst(std::string_view frage, qint64 heute);

    // The Stand of every card now: the store's, with the asked cards' from
    // the queue (a store that stopped keeping has not got them), read from
    // the store when first asked.
    const std::vector<uKarteikasten::Stand>& AlleStaende(qint64 heute) const;

    const TStrArray2D set_;  // the cards' text: karten_ keeps views into it
    // the index of the answers to choose from, being built (declared after
    // set_, which it reads, and before karten_, which is built meanwhile)
    std::future<std::unique_ptr<uAuswahl::Auswahl>> auswahlBau_;
    const uLernstand::Richtung richtung_;
    const uFormat::MergeOptions optionen_;
    const uKartensatz::Kartensatz karten_;
    std::unique_ptr<uLernstand::Lernstand> lernstand_;
    const std::size_t neuProTag_;
    // The cards asked (card numbers of karten_, ascending): the queue's cards
    // are their places in it, the queue knows only their Stand.
    std::vector<std::uint32_t> gefragt_;
    std::unique_ptr<uKarteikasten::Reihe> reihe_;                    // the order of the asked cards and their Stand
    mutable std::optional<std::vector<uKarteikasten::Stand>> alle_;  // the store's Stand of every card, once read
    // An answer given in the sitting, until it is taken back.
    struct Gegeben {
        std::size_t karte;  // its card number
        uKarteikasten::Stand vorher;
        std::optional<qint64> nummer;  // its history row, when kept
        uFSRS::Note note;
        uLernstand::Abfrage abfrage;
    };
    // Answers the card on show; statt: the history row it replaces.
    bool Geben(uFSRS::Note note, uLernstand::Abfrage abfrage, std::optional<qint64> statt);
    // Takes the last answer back from the sitting (not from the store).
    Gegeben Zurueck();

    std::mt19937& random_;
    std::unique_ptr<uAuswahl::Auswahl> auswahl_;  // built when a choice is first asked for
    std::vector<Gegeben> gegeben_;                // every answer of the sitting not taken back, oldest first
    // The cards not known on day nichtGewusstAm_ (KartenSchluessel), read
    // from the history when first asked that day.
    std::optional<qint64> nichtGewusstAm_;
    std::unordered_set<std::int64_t> nichtGewusst_;
};

}  // namespace uSitzung
