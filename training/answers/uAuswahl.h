#pragma once
// The other answers a card offers beside its own when the learner chooses
// among four: answers of other cards of the same set, in the same direction.
//
// An index over the set is built once (Auswahl); a choice for one card then
// looks only at the answers most like the card's first answer, in its script
// and of similar length, never scanning the set. It never offers an answer
// that is also right for the card (compared as uAntwortPruefung compares for
// Richtig, both ways round, so "gehen" is not offered beside "gehen (ging)"),
// nor two that are the same so compared. A choice examines at most
// MaxPruefungen answers: in a set holding fewer, every possible one is
// found; in a larger set whose answers are nearly all the card's own, fewer
// may come.

#include "storage/u_Include.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace uAuswahl {

// How many answers of other cards one choice examines at most.
constexpr std::size_t MaxPruefungen = 512;

class Auswahl {
public:
    // The index of karten, each row a card's answers (UTF-8) in the direction
    // asked from its cell erste on (1 for a training set's rows, whose cell 0
    // is the question); karten must outlive it and stay unchanged.
    explicit Auswahl(const TStrArray2D& karten, std::size_t erste = 0);

    // Up to anzahl answers of cards other than karte (an index into karten),
    // in an order drawn from random; fewer when the set has fewer.
    TStrArray Waehlen(std::size_t karte, std::mt19937& random, std::size_t anzahl = 3) const;
    // The same for a card whose answers are eigene (all of them, when the
    // card has several rows), karte being one of its rows: never one of
    // eigene, nor one of the rows' own.
    TStrArray Waehlen(std::size_t karte, const TStrArray& eigene, std::mt19937& random, std::size_t anzahl = 3) const;

    // The memory the index holds, in bytes.
    std::size_t Bytes() const;

private:
    bool pruefen(std::size_t karte, const TStrArray& eigene, std::uint32_t stelle, TStrArray& gewaehlt) const;

    const TStrArray2D& karten_;
    std::size_t erste_;
    // every answer, sorted by its script and length class: its card and its
    // place among the card's answers from erste_ on (cards' first 256 answers)
    std::vector<std::uint32_t> karte_;
    std::vector<std::uint8_t> nummer_;
    // where each script's and length class's answers begin in karte_
    std::vector<std::uint32_t> anfang_;
    // the scripts the set's answers are written in
    std::vector<std::uint8_t> schriften_;
};

}  // namespace uAuswahl
