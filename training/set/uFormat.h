#pragma once
// The training set: every file on the list read once with the reader its
// extension selects, the tables joined, the editor's placeholder rows dropped,
// and, as the list's options say, entries with equal words merged, duplicate
// translations removed and the translations sorted.
//
// Removals move the last element into the hole (u_Include), so the order of
// what is left depends on the order of the removals. The functions here give
// exactly the table of the plain pairwise scans that start again after every
// removal (kept in reference/uFormat_Plain.h), rows and cells in the
// same order, but in n log n time instead of the square of the rows.
//
// Windowless: the list window's entries and options come in as arguments; the
// progress display and the message boxes go through their seams.

#include "storage/u_Include.h"

#include <cstdint>
#include <vector>

namespace uFormat {

struct MergeOptions {
    bool mergeWords = false;                   // entries with equal words become one
    bool removeDuplicateTranslations = false;  // each translation once per entry
    bool sortTranslations = false;             // translations in the user's order, ignoring case
};

// True for a row the editor keeps for a comment or blank line: its word begins
// with exactly "1x" or "2x". A row without any cell is no entry either.
bool IsPlaceholderRow(const TStrArray& row);

// Drops placeholder rows (and rows without cells), then merges equal words,
// removes duplicate translations and sorts translations as options say.
// Words and translations are equal only when their bytes are (the same UTF-8
// text); sorting follows platform::CompareIgnoringCase in every script.
void MergeEntries(TStrArray2D& table, const MergeOptions& options);

// MergeEntries for a table that does not come from files: only rows without
// any cell are dropped, a word that begins with "1x" or "2x" is an entry like
// any other.
void MergeRows(TStrArray2D& table, const MergeOptions& options);

// The order merging equal words (mergeWords) puts elements together in:
// keys[e] is element e's key (each below keyCount; equal keys merge). Gives
// every element once, entry by entry in the order merging leaves the entries,
// each entry's elements in the order their cells are joined.
std::vector<std::uint32_t> MergeOrder(std::vector<std::uint32_t> keys, std::uint32_t keyCount);

// Leaves every name once; of two equal names the later one goes.
void RemoveDuplicateNames(TStrArray& names);

// Reads every name of listEntries once into result and merges the entries as
// options say, with the progress display shown while the files are read (three
// steps per file). A file that cannot be read reports itself and contributes
// nothing. False, after a message box, when the list is empty (result then
// untouched) or nothing is left to train on (result then empty).
bool BuildTrainingSet(const TStrArray& listEntries, const MergeOptions& options, TStrArray2D& result);

}  // namespace uFormat
