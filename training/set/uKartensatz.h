#pragma once
// The cards of a training set: its distinct questions, each with the rows of
// the set that ask it, found by their text through a hash table; and a card
// shown as one entry. A Karteikasten card is known by its question text, so
// rows with equal words are one card. Windowless, without storage or clock.

#include "storage/u_Include.h"
#include "training/set/uFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace uKartensatz {

// The cards of a training set: its distinct questions (cell 0 of the rows),
// numbered in the order of their first row, each with the rows that ask it.
// Keeps views into set: set must outlive it and stay unchanged. A set whose
// questions are all distinct (a merged one) is its own card list: card k is
// row k, and nothing but the lookup table is kept beside it.
class Kartensatz {
public:
    static constexpr std::size_t npos = std::size_t(-1);

    explicit Kartensatz(const TStrArray2D& set);
    // The cards of a list of questions alone, row z asking fragen[z]: for a
    // caller that needs no translations, such as a count of the cards.
    explicit Kartensatz(const TStrArray& fragen);

    // A place in a set: its row and cell.
    struct Ort {
        std::uint32_t zeile = 0;
        std::uint32_t spalte = 0;
    };
    // The cards of set turned around, with no text copied: every translation
    // (cells 1.. of each row; an empty one asks nothing) is a question. The
    // rows of such a card are the places its text stands in (Ort): in the
    // order of the rows and cells, or with optionen.mergeWords in the order
    // merging the turned rows joins them (uFormat::MergeOrder), so that its
    // entry lists the words as the trainers' set turned around does. Its
    // answers are the words (cell 0) of those rows. A few bytes per
    // translation beside set, which must outlive it unchanged.
    static Kartensatz Umgekehrt(const TStrArray2D& set, const uFormat::MergeOptions& optionen);
    // Whether the cards are those of a set turned around, and the place of
    // such a card's row z.
    bool IstUmgekehrt() const { return umgekehrt_; }
    Ort OrtVon(std::size_t z) const { return orte_[z]; }

    std::size_t Anzahl() const { return streuwerte_.size(); }
    std::string_view Frage(std::size_t karte) const;
    // The rows of the set that ask the card, ascending (but see Umgekehrt).
    std::span<const std::uint32_t> Zeilen(std::size_t karte) const;
    // The card of a question, or npos.
    std::size_t Finde(std::string_view frage) const;
    // karten[i] := Finde(fragen[i]) for a batch of questions, with the
    // lookups overlapped (much faster than one at a time for a large set).
    void FindeViele(std::span<const std::string_view> fragen, std::span<std::size_t> karten) const;
    // The hash of a question, and that of a card's question (kept, so that a
    // caller matching the cards against other questions need not read them).
    // The same on every machine and in every run: the progress store keeps it
    // beside each question.
    static std::size_t Streuwert(std::string_view frage);
    std::size_t StreuwertVon(std::size_t karte) const { return streuwerte_[karte]; }

private:
    // An open-addressing table of the cards by question: each slot holds a
    // card + 1 (0: free) and the upper half of its question's hash, so that
    // a probe reads the text only when the hashes agree.
    struct Platz {
        std::uint32_t karte = 0;
        std::uint32_t marke = 0;
    };
    static std::uint32_t Marke(std::size_t h) { return std::uint32_t(std::uint64_t(h) >> 32); }
    // wieVereint: each card's rows in the order merging joins them.
    void Aufbauen(std::size_t zeilenzahl, bool wieVereint = false);
    // The question of row z, and a request for the memory it lies in.
    std::string_view FrageDerZeile(std::size_t z) const;
    void Vorausholen(std::size_t z) const;
    std::size_t Suchen(std::string_view frage, std::size_t h) const;
    // The card of frage (h its hash); when it has none, the new card neu.
    std::uint32_t Eintragen(std::string_view frage, std::size_t h, std::uint32_t neu);
    // Card k's first row: k itself while every question is distinct.
    std::uint32_t ErsteZeile(std::size_t karte) const
    {
        return ersteZeile_.empty() ? std::uint32_t(karte) : ersteZeile_[karte];
    }

    Kartensatz() = default;

    const TStrArray2D* set_ = nullptr;   // the rows, or
    const TStrArray* fragen_ = nullptr;  // the questions alone
    bool umgekehrt_ = false;             // set_ turned around: row z asks the cell at orte_[z]
    std::vector<Ort> orte_;
    std::vector<std::size_t> streuwerte_;    // by card
    std::vector<std::uint32_t> ersteZeile_;  // by card; empty while every question is distinct
    std::vector<std::uint32_t> beginn_;      // card k's rows: zeilen_[beginn_[k]] up to zeilen_[beginn_[k + 1]];
                                             // empty while every question is distinct (then card k: zeilen_[k])
    std::vector<std::uint32_t> zeilen_;
    std::vector<Platz> plaetze_;  // a power of two, at most half full
};

// The card as one entry: its question, then the translations of all its rows
// in the order of the rows (one row's cells when the words were merged); for
// the cards of a set turned around, the words of its rows in their order. The
// rows of a card of several rows (equal words left unmerged) are cleaned as
// one: optionen's duplicate translations removed and translations sorted,
// exactly as merging their words would have cleaned them (mergeWords itself
// is not looked at).
TStrArray Eintrag(const TStrArray2D& set, const Kartensatz& karten, std::size_t karte,
                  const uFormat::MergeOptions& optionen);

}  // namespace uKartensatz
