#pragma once
// The placeholder rows the editor leaves in vocabulary files for its comment
// and blank lines: ordinary two-cell rows after the vocabulary rows, "1x<line>"
// with the comment and "2x<line>" with the filler "X", where <line> is the
// line's number in the editor text. Both file formats store them like any
// other row; the editor puts them back at their lines, the delimited-text
// format writes them as comment and empty lines, and the training set drops
// them.

#include "storage/u_Include.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace uPlatzhalter {

// Whether a word begins, exactly, with "1x" or "2x": the rows the training set
// drops, and the words no other format may hold. A real word that begins so is
// taken for a placeholder.
inline bool BeginsLikePlaceholder(const std::string& word)
{
    return word.size() >= 2 && (word[0] == '1' || word[0] == '2') && word[1] == 'x';
}

// A comment or blank line that a placeholder row keeps: its line number and
// its line (empty for a blank line, and for a comment row without its text).
struct PlaceholderLine {
    std::int64_t number;
    std::string text;
};

// Whether the row is a placeholder row the editor puts back: its word is "1x"
// or "2x" followed by a decimal integer (an optional "-" and at least one
// digit).
bool IsNumberedPlaceholder(const TStrArray& row);

// Takes the placeholder rows out of table: looks at the rows from the first on
// and removes each one with DeleteRow (the last row fills the hole). A row
// counts when IsNumberedPlaceholder says so. Gives their lines ordered by
// number, equal numbers in the order they were taken; the vocabulary rows stay
// in the table. Numbers too large for any text are capped.
std::vector<PlaceholderLine> TakePlaceholders(TStrArray2D& table);

// --- the same without changing the table (for the writers, which hold no copy
// of it) -------------------------------------------------------------------

// A placeholder row by its index in the table, and its line number.
struct PlaceholderRow {
    std::int64_t number;
    std::size_t row;
};

// The placeholder rows of table in the order TakePlaceholders gives their
// lines.
std::vector<PlaceholderRow> PlaceholderRows(const TStrArray2D& table);

// The line a placeholder row keeps (see PlaceholderLine::text).
std::string_view PlaceholderText(const TStrArray& row);

// The rows TakePlaceholders leaves in table, by their index in the table as it
// is, in the order it leaves them: for (RemainingRows r(table); !r.atEnd(); r.next()) ... r.index().
class RemainingRows {
public:
    explicit RemainingRows(const TStrArray2D& table) : table_(table), end_(table.size()) { settle(); }
    bool atEnd() const { return place_ >= end_; }
    std::size_t index() const { return row_; }
    void next()
    {
        row_ = ++place_;
        settle();
    }

private:
    // A placeholder row at this place is removed and the last row still in
    // place moved here, as DeleteRow does; the rows behind the place have
    // never been moved, so the last one is the table's row of that index.
    void settle()
    {
        while (place_ < end_ && IsNumberedPlaceholder(table_[row_]))
            row_ = --end_;
    }

    const TStrArray2D& table_;
    std::size_t end_;
    std::size_t place_ = 0;
    std::size_t row_ = 0;
};

}  // namespace uPlatzhalter
