#pragma once
// Every card of the listed files in both directions, one row each, as a table
// model for the card browser ("Karten"): the question, its answers, the
// direction, the card's Stand in the Karteikasten and what its history says.
// Built for a million cards each way: a row is a small fixed-size record
// (Fach, flags, days, counts, memory as float), never one item per cell, and
// the texts come from the sets when a cell is shown.
//
// Searching folds question and answers as the written answers' comparison
// does (uAntwortPruefung::Falten), so a search ignores case and the marks on
// letters in every script. The folded cells of the set are one index for
// both directions (their texts are the same cells), which may be built on a
// worker thread (SuchindexBauen) and handed over on the GUI thread
// (SuchindexSetzen) after the first rows show; a search or sort that needs it
// first builds it itself.
//
// Rows of the model are the rows shown: the cards matching the last search,
// in the last sort order. Windowless: Qt Core only.

#include "storage/u_Include.h"
#include "training/progress/uLernstandVerlauf.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/scheduler/uRichtung.h"
#include "training/set/uFormat.h"
#include "training/set/uKartensatz.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace uLernstand {
class Lernstand;
}

namespace uKartenliste {

using uLernstand::Richtung;

// The columns, in the order shown.
enum Spalte {
    SpalteFrage = 0,
    SpalteAntworten,
    SpalteRichtung,
    SpalteFach,
    SpalteFaellig,
    SpalteLetzteAntwort,
    SpalteAntwortenGegeben,
    SpalteNichtGewusst,
    SpalteStabilitaet,
    SpalteSchwierigkeit,
    SpalteZurueckgestellt,
    Spalten  // their number
};

// The cards of both directions: the training set hin (word to translation)
// and the cards of each way. The cards turned around are views into hin (its
// translations, each with the rows it stands in), so nothing is copied; the
// Bestand stays where it is built (Bauen gives it on the heap) and is never
// changed after.
class Bestand {
public:
    Bestand(TStrArray2D hin, const uFormat::MergeOptions& optionen);
    Bestand(const Bestand&) = delete;
    Bestand& operator=(const Bestand&) = delete;

    static std::unique_ptr<Bestand> Bauen(TStrArray2D hin, const uFormat::MergeOptions& optionen);

    // The set both directions' cards come from.
    const TStrArray2D& Hin() const { return hin_; }
    const uKartensatz::Kartensatz& Karten(Richtung richtung) const
    {
        return richtung == Richtung::Hin ? kartenHin_ : kartenUmgekehrt_;
    }
    const uFormat::MergeOptions& Optionen() const { return optionen_; }
    // The card's answers as its entry gives them, cleaned as the options say
    // (GUI thread: sorting them uses the collation).
    TStrArray AntwortenVon(Richtung richtung, std::size_t karte) const;

private:
    uFormat::MergeOptions optionen_;
    TStrArray2D hin_;
    // the cards turned around, built on the other core while the word list's are
    std::future<uKartensatz::Kartensatz> umgekehrtBau_;
    uKartensatz::Kartensatz kartenHin_;
    uKartensatz::Kartensatz kartenUmgekehrt_;
};

// The folded text of every cell of hin, which holds both directions' texts
// (a card turned around asks a translation, and its answers are words): row
// by row, each cell folded and ended by a zero byte, so that a folded search
// text (which holds none) never matches across two cells.
struct Suchindex {
    std::string text;                       // UTF-8
    std::vector<std::uint64_t> anfang;      // row r: text[anfang[r], anfang[r + 1])
    std::vector<std::uint32_t> ersteZelle;  // row r's cells are numbered ersteZelle[r] up to ersteZelle[r + 1]
    bool Leer() const { return anfang.empty(); }
};

// What a search asks for: text found in the question or in one answer (folded
// both), and of the boxes ticked every one:
// heuteFaellig: a sitting today would ask the card as due (answered before,
//   due today or earlier, not set aside);
// ueberfaellig: answered before, due before today, not set aside;
// neu: never answered; zurueckgestellt: set aside by the learner;
// fach: 1 to 5 the card stands in that Fach (answered before), 0 any.
struct Filter {
    QString text;
    bool heuteFaellig = false;
    bool ueberfaellig = false;
    bool neu = false;
    bool zurueckgestellt = false;
    int fach = 0;
};

// A card of the list: its direction, its number in that direction's
// Kartensatz, its question.
struct KarteDerZeile {
    Richtung richtung = Richtung::Hin;
    std::size_t karte = 0;
    std::string frage;
};

// The folding of a search (uAntwortPruefung::Falten) as UTF-8, without the
// detour through QString for plain ASCII.
std::string Falten(std::string_view text);

class Kartenliste : public QAbstractTableModel {
    Q_OBJECT
public:
    // staendeHin[k] and staendeUmgekehrt[k] are the Stand of card k of each
    // direction (as the store loads them); they are compacted here and not
    // kept. heute decides what the filters count as due.
    Kartenliste(std::unique_ptr<Bestand> bestand, const std::vector<uKarteikasten::Stand>& staendeHin,
                const std::vector<uKarteikasten::Stand>& staendeUmgekehrt, qint64 heute, QObject* parent = nullptr);
    // The same, letting go of each direction's Stands once they are taken
    // in, so that the list and all the Stands are never held at once.
    Kartenliste(std::unique_ptr<Bestand> bestand, std::vector<uKarteikasten::Stand>&& staendeHin,
                std::vector<uKarteikasten::Stand>&& staendeUmgekehrt, qint64 heute, QObject* parent = nullptr);
    ~Kartenliste() override;

    // The list of the training set hin (under optionen, as the list's files
    // gave it) with every card's Stand in both directions as the store keeps
    // it on day heute: what the card list's window shows first.
    static std::unique_ptr<Kartenliste> Aufbauen(TStrArray2D hin, const uFormat::MergeOptions& optionen,
                                                 uLernstand::Lernstand& lernstand, qint64 heute);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts every card by the column, stably (equal cards keep their order);
    // texts by their folding, numbers and days by value; cards without a
    // value (new, never answered, not set aside) come last in either order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The counts of each card from the history; a card not among them has
    // none (0 answers, no last answer). The rows stay where they are.
    void KennzahlenSetzen(const std::vector<uLernstand::Kennzahlen>& kennzahlen);
    // The card of row has the Stand stand now (after the learner's action);
    // it keeps its place in the list until the next search or sort.
    void StandSetzen(int row, const uKarteikasten::Stand& stand);
    // The Stand of the card of row, from its compact record (stability and
    // difficulty kept as float).
    uKarteikasten::Stand StandVon(int row) const;
    KarteDerZeile Karte(int row) const;
    // The day the filters count from (the next search looks at every card).
    void HeuteSetzen(qint64 heute)
    {
        heute_ = heute;
        gesucht_ = false;
    }

    // Builds the search index. Reads only the Bestand, which never changes,
    // so it may run on another thread while the model is shown.
    Suchindex SuchindexBauen() const;
    // Takes the index SuchindexBauen built (GUI thread).
    void SuchindexSetzen(Suchindex index);

    // Shows the cards that match filter, in the current order. When only the
    // text grew (the old folded text is part of the new), only the cards of
    // the last result are searched (when they are a quarter of all or fewer;
    // one pass over the whole index is quicker for more).
    void Suchen(const Filter& filter);
    // The cards shown.
    std::size_t Treffer() const { return sichtbar_.size(); }
    // Every card of both directions.
    std::size_t Gesamt() const { return zeilen_.size(); }

    // The rows shown with the headings first, as their cells show them.
    TStrArray2D Tabelle() const;

private:
    // What the list keeps of a card.
    struct Zeile {
        // the last answer, seconds since 1970 (UTC), which 32 bits hold
        // until 2106; 0: none
        std::uint32_t letzte = 0;
        std::int32_t faellig = 0;
        std::int32_t letzterTag = 0;
        float stabilitaet = 0;
        float schwierigkeit = 0;
        std::uint32_t antworten = 0;
        std::uint32_t nichtGewusst = 0;
        std::uint8_t fach = 1;
        std::uint8_t flags = 0;
    };
    static constexpr std::uint8_t kNeu = 1;
    static constexpr std::uint8_t kZurueckgestellt = 2;
    static Zeile Verdichten(const uKarteikasten::Stand& stand);
    // Appends the rows of a direction's n cards from their Stands (a card
    // without one is new).
    void Aufnehmen(const std::vector<uKarteikasten::Stand>& staende, std::size_t n);
    void Ordnen();

    Richtung RichtungVon(std::uint32_t id) const { return id < anzahlHin_ ? Richtung::Hin : Richtung::Umgekehrt; }
    std::size_t KarteVon(std::uint32_t id) const { return id < anzahlHin_ ? id : id - anzahlHin_; }
    QString Text(std::uint32_t id, int spalte) const;
    const Suchindex& Index();
    // The folded cell spalte of row zeile of hin (index built).
    std::string_view Gefaltet(std::size_t zeile, std::size_t spalte) const;
    // The folded question of card id, and its folded answers in the order
    // shown as far as the folding tells (translations to be sorted are in
    // the order of their folded texts).
    std::string_view GefalteteFrage(std::uint32_t id) const;
    void GefalteteAntworten(std::uint32_t id, std::vector<std::string_view>& antworten) const;
    // Whether cards a and b are both turned around and stand in the same
    // rows, in the same order: then their answers are the same words (as a
    // row's translations turned around are, most often).
    bool GleicheWoerter(std::uint32_t a, std::uint32_t b) const;
    bool PasstZuKaesten(const Zeile& z, const Filter& filter) const;
    // Whether card id's folded cells hold needle.
    bool EnthaeltText(std::uint32_t id, std::string_view nadel) const;
    void Zeigen(std::vector<std::uint32_t> sichtbar);

    std::unique_ptr<Bestand> bestand_;
    std::uint32_t anzahlHin_ = 0;
    std::vector<Zeile> zeilen_;            // by card (id): the cards of hin, then of umgekehrt
    std::vector<std::uint32_t> ordnung_;   // every id in the sort order
    std::vector<std::uint32_t> sichtbar_;  // the ids shown, in the sort order
    Suchindex index_;
    qint64 heute_ = 0;
    Filter filter_;         // the last search
    std::string gefaltet_;  // its folded text
    bool gesucht_ = false;  // whether a search narrowed the list
};

}  // namespace uKartenliste
