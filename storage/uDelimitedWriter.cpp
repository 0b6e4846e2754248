// Writing delimited text.

#include "storage/uDelimitedText.h"

#include "platform/Ansi.h"
#include "storage/uPlatzhalter.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace uDelimited {
namespace {

using detail::StartsWith;

bool needsQuotes(const std::string& cell, char separator)
{
    if (cell.empty())
        return false;
    if (cell.front() == '#' || cell.front() == ' ' || cell.front() == '\t' || cell.back() == ' ' || cell.back() == '\t')
        return true;
    for (const char c : cell) {
        if (c == '"' || c == '\r' || c == '\n' || c == '\t' || c == ';' || c == ',' || c == separator)
            return true;
    }
    return false;
}

// Where the file goes: a string, or a count of its bytes, so that the one
// writing below first sizes the file and then fills it.
struct ByteCount {
    std::size_t size = 0;
    void operator+=(char) { ++size; }
    void operator+=(std::string_view s) { size += s.size(); }
};

template <typename Out>
void appendCell(Out& out, const std::string& cell, char separator)
{
    if (!needsQuotes(cell, separator)) {
        out += std::string_view(cell);
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// A comment line or an empty line for a placeholder line of the editor; one
// inside an entry is a comment line that says where ("#@<offset>").
template <typename Out>
void appendPlaceholder(Out& out, std::string_view text, std::int64_t offset = 0)
{
    if (offset > 0) {
        out += '#';
        out += detail::InsideMarker;
        out += std::string_view(std::to_string(offset));
    } else if (!text.empty()) {
        out += '#';
    }
    if (!text.empty()) {
        // the reader makes "#x" the editor comment "//x", so such a comment
        // goes back without its "//" (a header row "#Deutsch;Englisch" comes
        // back as it was read); one whose rest the reader would take for
        // something else (a "//" of its own, a line inside an entry, a header
        // line "key:value") and one without "//" keep a "//" in front
        const std::string_view rest = StartsWith(text, "//") ? text.substr(2) : std::string_view();
        if (offset == 0 && StartsWith(text, "//") && !StartsWith(rest, "//") && !StartsWith(rest, detail::InsideMarker)
            && rest.find(':') == std::string_view::npos)
            text = rest;
        else if (!StartsWith(text, "//"))
            out += std::string_view("//");
        for (const char c : text)
            out += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
    }
    out += std::string_view("\r\n");
}

// The file: the rows as the editor shows them, vocabulary first (in the order
// that taking the placeholder rows out leaves them), placeholder lines by
// number.
template <typename Out>
void write(const TStrArray2D& table, char separator, const std::vector<uPlatzhalter::PlaceholderRow>& placeholders,
           Out& out)
{
    out += std::string_view("\xEF\xBB\xBF");  // the cells are UTF-8 already
    const auto text = [&](std::size_t p) { return uPlatzhalter::PlaceholderText(table[placeholders[p].row]); };
    // each placeholder line goes in front of the first entry that the editor
    // shows at or after its number, or inside the entry it stands in
    std::int64_t line = 0;
    std::size_t next = 0;
    for (uPlatzhalter::RemainingRows r(table); !r.atEnd(); r.next()) {
        const TStrArray& row = table[r.index()];
        if (row.empty())
            continue;
        while (next < placeholders.size() && placeholders[next].number <= line) {
            appendPlaceholder(out, text(next++));
            ++line;
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += separator;
            appendCell(out, row[i], separator);
        }
        out += std::string_view("\r\n");
        // the lines the editor shows between the word and its last translation
        // (each below the last translation and past the one before; a second
        // line of the same number follows the entry)
        std::int64_t end = line + std::int64_t(row.size());
        for (std::int64_t last = line;
             next < placeholders.size() && placeholders[next].number < end && placeholders[next].number > last;
             ++next, ++end) {
            last = placeholders[next].number;
            appendPlaceholder(out, text(next), last - line);
        }
        line = end;
    }
    for (; next < placeholders.size(); ++next)
        appendPlaceholder(out, text(next));
}

// Whether a vocabulary row comes back from the file as it is: it needs a
// translation, its word must not look like a placeholder, and no cell may be
// empty or blank (the reader leaves such cells out), hold a line break (which
// becomes a space) or a zero character, or be no UTF-8 (the file says it is).
bool rowComesBack(const TStrArray& row)
{
    if (row.size() < 2 || uPlatzhalter::BeginsLikePlaceholder(row[0]))
        return false;
    for (const std::string& cell : row) {
        if (cell.find_first_not_of(" \t") == std::string::npos
            || cell.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos || !platform::IsUtf8(cell))
            return false;
    }
    return true;
}

}  // namespace

std::string Format(const TStrArray2D& table, char separator)
{
    const std::vector<uPlatzhalter::PlaceholderRow> placeholders = uPlatzhalter::PlaceholderRows(table);
    ByteCount count;
    write(table, separator, placeholders, count);
    std::string file;
    file.reserve(count.size);
    write(table, separator, placeholders, file);
    return file;
}

std::string FormatTable(const TStrArray2D& table, char separator)
{
    std::string file("\xEF\xBB\xBF");  // the cells are UTF-8 already
    for (const TStrArray& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                file += separator;
            appendCell(file, row[i], separator);
        }
        file += std::string_view("\r\n");
    }
    return file;
}

int FirstRowNotReadBack(const TStrArray2D& table, char)
{
    // Each row is decided on its own, with the file as a whole: a placeholder
    // line that is no UTF-8 makes the file unreadable, and a row that taking
    // the placeholder rows out moves comes back elsewhere. Either names the
    // first vocabulary row, as nothing is wrong with any row itself.
    int first = -1;
    bool whole = true;
    for (std::size_t r = 0; r < table.size(); ++r) {
        const TStrArray& row = table[r];
        if (row.empty())
            continue;
        if (uPlatzhalter::IsNumberedPlaceholder(row)) {
            whole = whole && platform::IsUtf8(uPlatzhalter::PlaceholderText(row));
            continue;
        }
        if (!rowComesBack(row))
            return int(r);
        if (first < 0)
            first = int(r);
    }
    // the rows are written in the order they remain in, and read back in it
    std::size_t expected = 0;
    for (uPlatzhalter::RemainingRows r(table); whole && !r.atEnd(); r.next()) {
        if (table[r.index()].empty())
            continue;
        while (table[expected].empty() || uPlatzhalter::IsNumberedPlaceholder(table[expected]))
            ++expected;
        whole = r.index() == expected || table[r.index()] == table[expected];
        ++expected;
    }
    return whole ? -1 : first;
}

}  // namespace uDelimited
