#pragma once
// Judging a typed answer against the answers of a card.
//
// Both sides are compared as text: Unicode NFC, spaces (every kind Qt counts
// as a space) trimmed and runs of them made one. A part of a card's answer in
// round brackets may be left out ("gehen (ging, gegangen)" is right as
// "gehen"); each of the first MaxKlammern top-level bracketed parts of an
// answer may be kept or left out on its own, later ones must be typed.
//
// - Richtig: the typed text equals one of the answers so compared, or one of
//   its forms without bracketed parts. An empty typed text is never right.
// - Fast: it differs from one answer (form) only in letter case, in marks on
//   letters (é/e, ё/е, ά/α, Hebrew points, Japanese sound marks), in letters
//   without a decomposition (ł/l, ø/o, đ/d, ı/i), full-width forms, or in the
//   German spellings ä/ae, ö/oe, ü/ue, ß/ss (also æ/ae, œ/oe), and besides
//   that in at most Schwelle(letters of the answer) edits: one letter wrong,
//   missing, extra, or two neighbours swapped, each one edit.
// - Falsch: otherwise.
//
// The unit works on code points of the NFC text, never on bytes, so every
// script counts letter by letter. Invalid UTF-8 reads as U+FFFD.

#include "storage/u_Include.h"

#include <QString>
#include <QStringView>

#include <string>
#include <vector>

namespace uAntwortPruefung {

enum class Urteil { Richtig, Fast, Falsch };

// How many bracketed parts of one answer may be left out, each on its own (the
// forms to compare grow as 2 to this power).
constexpr int MaxKlammern = 6;

// A stretch of a compared text, in UTF-16 units of that QString.
struct Stelle {
    qsizetype anfang = 0;
    qsizetype laenge = 0;

    bool operator==(const Stelle&) const = default;
};

struct Ergebnis {
    Urteil urteil = Urteil::Falsch;
    // The answer (index into the answers given) that matched; with several
    // equally close, the first. -1 when Falsch.
    int antwort = -1;
    // The typed text as compared (NFC, spaces made one), for the window to show.
    QString eingabe;
    // The matched answer as compared, its bracketed parts kept; empty when Falsch.
    QString loesung;
    // For Fast: the letters that differ, each with its marks: in eingabe a
    // wrong, extra or swapped letter or one differing in case or marks; in
    // loesung likewise, and a missing one. Empty for Richtig and Falsch.
    std::vector<Stelle> eingabeStellen;
    std::vector<Stelle> loesungStellen;
};

// The verdict on the typed text eingabe against the card's answers (UTF-8).
Ergebnis Pruefen(const std::string& eingabe, const TStrArray& antworten);

// Whether eingabe is right against antworten (the Richtig of Pruefen, without
// the rest of its work).
bool IstRichtig(const std::string& eingabe, const TStrArray& antworten);

// The edits an answer of so many letters (spaces and marks not counted) may
// differ by and still be Fast: 0 below 5 letters, 1 from 5, 2 from 10.
int Schwelle(int buchstaben);

// Text as the comparison reads it: NFC, spaces trimmed, runs made one space.
QString Normalisieren(QStringView text);

// The folding the comparison uses, for searching alike: NFC text with letter
// case and marks on letters removed in every script, letters without a
// decomposition turned into their base letter, full-width forms into their
// ASCII letters, ß into "ss", æ into "ae" and œ into "oe", spaces as in
// Normalisieren. (ä folds to "a": "Baer" does not fold like "Bär", which the
// comparison allows beside it.)
QString Falten(QStringView text);

// The folding of one code point of NFC text: its base letter in lower case,
// or 0 for a mark that the folding drops.
char32_t Faltschluessel(char32_t c);

// For a letter that German or French spelling may write as two (ä as "ae",
// ß as "ss", æ as "ae"): the two folded letters; false for any other.
bool Zweier(char32_t c, char32_t& erster, char32_t& zweiter);

}  // namespace uAntwortPruefung
