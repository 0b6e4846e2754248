// Writing delimited text.

#include "storage/uDelimitedText.h"

#include "storage/uPlatzhalter.h"

#include <cstdint>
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

void appendCell(std::string& out, const std::string& cell, char separator)
{
    if (!needsQuotes(cell, separator)) {
        out += cell;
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
void appendPlaceholder(std::string& out, const std::string& text, std::int64_t offset = 0)
{
    if (offset > 0) {
        out += '#';
        out += detail::InsideMarker;
        out += std::to_string(offset);
    } else if (!text.empty()) {
        out += '#';
    }
    if (!text.empty()) {
        // the reader makes every comment an editor comment; one that begins
        // with "//" can never be taken for a header line either
        if (!StartsWith(text, "//"))
            out += "//";
        for (const char c : text)
            out += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
    }
    out += "\r\n";
}

}  // namespace

std::string Format(const TStrArray2D& table, char separator)
{
    // the rows as the editor shows them: vocabulary first, placeholder lines by number
    TStrArray2D rows = table;
    const std::vector<uPlatzhalter::PlaceholderLine> placeholders = uPlatzhalter::TakePlaceholders(rows);

    std::size_t size = 0;
    for (const TStrArray& row : rows)
        for (const std::string& cell : row)
            size += cell.size() + 1;
    for (const uPlatzhalter::PlaceholderLine& p : placeholders)
        size += p.text.size() + 5;
    std::string out;
    out.reserve(size + 2 * rows.size());

    // each placeholder line goes in front of the first entry that the editor
    // shows at or after its number, or inside the entry it stands in
    std::int64_t line = 0;
    std::size_t next = 0;
    for (const TStrArray& row : rows) {
        if (row.empty())
            continue;
        while (next < placeholders.size() && placeholders[next].number <= line) {
            appendPlaceholder(out, placeholders[next++].text);
            ++line;
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += separator;
            appendCell(out, row[i], separator);
        }
        out += "\r\n";
        // the lines the editor shows between the word and its last translation
        // (each below the last translation and past the one before; a second
        // line of the same number follows the entry)
        std::int64_t end = line + std::int64_t(row.size());
        for (std::int64_t last = line;
             next < placeholders.size() && placeholders[next].number < end && placeholders[next].number > last;
             ++next, ++end) {
            last = placeholders[next].number;
            appendPlaceholder(out, placeholders[next].text, last - line);
        }
        line = end;
    }
    for (; next < placeholders.size(); ++next)
        appendPlaceholder(out, placeholders[next].text);

    std::string file = "\xEF\xBB\xBF";
    file += out;  // the cells are UTF-8 already
    return file;
}

int FirstRowNotReadBack(const TStrArray2D& table, char separator)
{
    const auto isVocabulary = [](const TStrArray& row) {
        return !row.empty() && !uPlatzhalter::IsNumberedPlaceholder(row);
    };
    return u_Include::FirstRowNotReadBack(table, isVocabulary, [separator](const TStrArray2D& rows) {
        TStrArray2D back;
        ReadReport report;
        Parse(Format(rows, separator), back, report);
        uPlatzhalter::TakePlaceholders(back);
        return back;
    });
}

}  // namespace uDelimited
