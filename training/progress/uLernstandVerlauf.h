#pragma once
// The history of answers: every answer given in a sitting is one row (when,
// direction, the card as a 47-bit hash of its question's bytes, gewusst or
// not, the card's interval before and after, the answer's grade and how the
// card was asked; rows kept before the grade was read back as Good or Again
// by gewusst, asked by Aufdecken). Rows are added in the
// order of time, and readers go back from the newest row until they reach an
// older time than they ask for (a clock set back hides the rows before it
// from them). This unit writes a row, reads rows back, and builds the counts
// and the look back on the answers read; the store (uLernstand) runs them on
// its connection, checks the table and keeps a row in the same transaction as
// the card's new Stand.

#include "training/scheduler/uKarteikasten.h"
#include "training/scheduler/uRichtung.h"
#include "training/set/uKartensatz.h"

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class QSqlQuery;
class QVariant;

// The history's answer and look back are the store's types, named as its
// callers know them (uLernstand.h offers them).
namespace uLernstand {

// One answer as the history keeps it.
struct Antwort {
    qint64 zeit = 0;  // seconds since 1970-01-01 UTC
    Richtung richtung = Richtung::Hin;
    uFSRS::Note note = uFSRS::Note::Again;  // the grade
    std::optional<int> vorher;              // the card's interval before, in days; none for a new card
    int nachher = 0;                        // its interval after (0: again the same day)
    std::int64_t karte = 0;                // read back: KartenSchluessel of its question (Speichern takes the question)
    Abfrage abfrage = Abfrage::Aufdecken;  // how the card was asked

    // Known: every grade but Again.
    bool Gewusst() const { return uKarteikasten::Gewusst(note); }

    bool operator==(const Antwort&) const = default;
};

// The learner's hand on a card, kept in the history beside the answers (the
// numbers are the ones the history keeps): set aside (never asked until
// brought back), brought back, back to new (its answers stay in the
// history), due today.
enum class Eingriff { Zurueckstellen = 1, Zurueckholen = 2, NeuLernen = 3, HeuteFaellig = 4 };

// One entry of a card's history: an answer, or (eingriff set) the learner's
// hand on it, of which antwort holds only the time and the direction; geraet
// names the installation it came from through a synced folder (0: this one).
struct Ereignis {
    Antwort antwort;
    std::optional<Eingriff> eingriff;
    std::uint64_t geraet = 0;

    bool operator==(const Ereignis&) const = default;
};

// What the history knows of one card: its answers, of those the ones not
// known (Again), and the time of the last.
struct Kennzahlen {
    Richtung richtung = Richtung::Hin;
    std::int64_t karte = 0;  // KartenSchluessel of its question
    std::uint32_t antworten = 0;
    std::uint32_t nichtGewusst = 0;
    qint64 letzte = 0;  // seconds since 1970 (UTC)

    bool operator==(const Kennzahlen&) const = default;
};

// The answers of the last days, from the history: per day (index 0 is
// kTage - 1 days ago, the last one today) the answers "gewusst" and "nicht
// gewusst".
struct Rueckblick {
    static constexpr int kTage = 30;
    std::array<std::size_t, kTage> gewusst{};
    std::array<std::size_t, kTage> nichtGewusst{};
};

}  // namespace uLernstand

namespace uLernstandVerlauf {

// Where a history row came from, for the journals of a synced folder
// (uJournal): the installation that wrote it (none: this one), its record's
// number there, and the day it counted for (none: the day of its time, as
// for every row given here).
struct Herkunft {
    std::optional<std::uint64_t> geraet;
    qint64 nummer = 0;
    std::optional<qint64> tag;
};

using uLernstand::Antwort;
using uLernstand::Richtung;
using uLernstand::Rueckblick;

// The 64-bit hash of a card's question (uKartensatz::Kartensatz::Streuwert,
// the same on every machine and in every run) that the card table keeps
// beside it, so that a sitting can tell which of its cards are kept without
// reading their texts: the hash its set already has of each card.
std::int64_t Kennung(std::string_view frage);
// The 47-bit hash of a card's question that its history rows name it by
// (FNV-1a over its bytes).
std::int64_t KartenSchluessel(std::string_view frage);

// The grade of a row: its own (wert), or for a row kept before grades were
// (or one out of range) the self-judged grade its gewusst says.
uFSRS::Note NoteVon(const QVariant& wert, bool gewusst);
// How a card was asked, from its number in a row (Aufdecken for one unknown).
uLernstand::Abfrage AbfrageVon(int wert);

// Runs q, prepared with uLernstandSchema::VerlaufSchreiben, for the answer
// to the card of question frage; a row that goes to a journal has its
// herkunft and keeps its question.
bool Schreiben(QSqlQuery& q, std::string_view frage, const Antwort& antwort, const Herkunft* herkunft = nullptr);

// Runs q, prepared with uLernstandSchema::EingriffSchreiben, for the action
// eingriff on the card of question frage at zeit (seconds since 1970).
bool Schreiben(QSqlQuery& q, std::string_view frage, Richtung richtung, uLernstand::Eingriff eingriff, qint64 zeit,
               const Herkunft* herkunft = nullptr);

// Runs q, prepared with uLernstandSchema::KartenVerlaufLesen, for the card
// of question frage in the direction and puts its answers and actions into
// ereignisse, oldest first: by time, at the same second the answers before
// the actions, each in the order they came. An action of a number this
// program does not know is left out. False when a row cannot be read (q's
// error says why).
bool KarteLesen(QSqlQuery& q, Richtung richtung, std::string_view frage, std::vector<uLernstand::Ereignis>& ereignisse);

// Runs q, prepared with uLernstandSchema::VerlaufLesen, and puts the answers
// given at seit or later into antworten, oldest first (in the order they
// were kept; rows taken in from another installation's journal come where
// they were taken in, so that the walk back stops at the first row given
// here before seit). False when a row
// cannot be read (q's error says why; antworten then holds what was read).
bool Lesen(QSqlQuery& q, qint64 seit, std::vector<Antwort>& antworten);

// The cards of the direction answered for the first time among antworten.
std::size_t NeuSeit(std::span<const Antwort> antworten, Richtung richtung);

// The day from whose start the look back on day heute reads the history.
qint64 RueckblickAb(qint64 heute);

// The look back on day heute over antworten (read from RueckblickAb(heute)
// on) in the direction to the cards of karten.
Rueckblick Zurueckblicken(std::span<const Antwort> antworten, Richtung richtung, const uKartensatz::Kartensatz& karten,
                          qint64 heute);

// The new cards sittings bring in from day heute on at neuProTag a day, when
// schonNeu cards were answered for the first time that day.
uKarteikasten::NeueKarten NeueKartenAb(std::size_t schonNeu, std::size_t neuProTag);

}  // namespace uLernstandVerlauf
