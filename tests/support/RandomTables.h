#pragma once
// Generated vocabulary tables (UTF-8) for round trips: every table the compressed
// format holds (a word and at least one translation, no cell empty), with the
// characters that quoting, trimming, guessing a separator and the comment and
// header rules of delimited text have to get right drawn more often.

#include "platform/Ansi.h"
#include "storage/u_Include.h"

#include <random>
#include <string>

// Characters that quoting, trimming, the guess and the comment and header
// rules have to get right, drawn more often than the rest (Windows-1252
// bytes, the five it leaves unassigned among them).
inline const std::string kAwkward = "\"\t;,#  <>&|:\x80\x81\x84\x9d\xa0\xe4\xfc\xdf\xff\x01\x1b";

// Characters that Windows-1252 does not hold, in UTF-8: other scripts, a
// character beyond the BMP, a right-to-left one, Greek final sigma.
inline const char* const kForeign[] = {"ж", "Σ", "ς", "犬", "ש", "ع", "İ", "ł", "😀", "\xC2\x85"};

// A cell in UTF-8: Windows-1252 characters of every byte and now and then one
// that Windows-1252 does not hold.
inline std::string randomCell(std::mt19937& rng, bool word)
{
    std::uniform_int_distribution<int> length(1, 9), kind(0, 5), byte(1, 255), awkward(0, int(kAwkward.size()) - 1),
        foreign(0, int(std::size(kForeign)) - 1);
    for (;;) {
        std::string cell;
        for (int i = length(rng); i > 0; --i) {
            const int k = kind(rng);
            if (k == 0) {
                cell += kForeign[foreign(rng)];
                continue;
            }
            char c = k < 3 ? kAwkward[std::size_t(awkward(rng))] : char(byte(rng));
            if (c == '\r' || c == '\n')
                c = ' ';
            cell += platform::Utf8FromAnsi(std::string(1, c));
        }
        // the compressed format reads a word that begins with a space as a
        // translation, and the program takes words "1x..." and "2x..." for
        // the editor's placeholder rows
        if (word && (cell[0] == ' ' || cell.rfind("1x", 0) == 0 || cell.rfind("2x", 0) == 0))
            continue;
        return cell;
    }
}

inline TStrArray2D randomTable(std::mt19937& rng)
{
    std::uniform_int_distribution<int> rows(1, 12), translations(1, 4);
    TStrArray2D table;
    for (int r = rows(rng); r > 0; --r) {
        TStrArray row{randomCell(rng, true)};
        for (int t = translations(rng); t > 0; --t)
            row.push_back(randomCell(rng, false));
        table.push_back(std::move(row));
    }
    return table;
}

// The table with every cell of nothing but spaces and tabs given a letter:
// delimited lists read such a cell as an empty one, so they hold every
// generated table once it is without them.
inline TStrArray2D withoutBlankCells(TStrArray2D table)
{
    for (TStrArray& row : table)
        for (std::string& cell : row)
            if (cell.find_first_not_of(" \t") == std::string::npos)
                cell = "b" + cell;
    return table;
}
