// Reading delimited text: the encoding, the header lines, the separator and
// the rows.

#include "storage/uDelimitedText.h"

#include "platform/Ansi.h"
#include "storage/uPlatzhalter.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace uDelimited {
namespace {

using detail::CellBytesOf;
using detail::IsAscii;
using detail::Lowered;
using detail::StartsWith;

// The separators the reader chooses between when no header line names one,
// in the order that wins a tie.
constexpr std::array<char, 3> kGuessed = {'\t', ';', ','};
// Data lines the guess looks at.
constexpr int kGuessLines = 100;

std::string_view trimmedSpaces(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The line (counted from 1) on which the character at index stands; CR LF,
// a lone CR and a lone LF each end a line.
template <typename Char>
int lineAt(const Char* text, std::size_t size, std::size_t index)
{
    int line = 1;
    for (std::size_t i = 0; i < index && i < size; ++i) {
        if (text[i] == Char('\n') || (text[i] == Char('\r') && (i + 1 >= size || text[i + 1] != Char('\n'))))
            ++line;
    }
    return line;
}

// --- encoding ----------------------------------------------------------------

// The index of the first character of text that is a zero character or a
// surrogate without its partner (UTF-16 the decoder passes on as it stands,
// which would become "?" in UTF-8), or -1.
qsizetype firstNotText(const QString& text)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit == 0)
            return i;
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
                ++i;
            else
                return i;
        } else if (QChar::isLowSurrogate(unit)) {
            return i;
        }
    }
    return -1;
}

// The cells of decoded text, or a fault in report.
bool cellsOfText(const QString& text, std::string& cells, ReadReport& report)
{
    if (const qsizetype bad = firstNotText(text); bad >= 0) {
        report.fault = Fault::NotText;
        report.faultLine = lineAt(text.utf16(), std::size_t(text.size()), std::size_t(bad));
        return false;
    }
    cells = CellBytesOf(text);
    return true;
}

// Decodes bytes in the given encoding; bytes that are not that encoding are a
// file that is no text, reported at the first character that stands in for them.
bool decodeAs(QStringConverter::Encoding encoding, std::string_view bytes, std::string& cells, ReadReport& report)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError()) {
        report.fault = Fault::NotText;
        const qsizetype at = text.indexOf(QChar(QChar::ReplacementCharacter));
        report.faultLine = lineAt(text.utf16(), std::size_t(text.size()), at < 0 ? 0 : std::size_t(at));
        return false;
    }
    return cellsOfText(text, cells, report);
}

// UTF-16 of an odd number of bytes ends inside its last character: the file
// was cut short. Reported on the line where it ends.
bool decodeUtf16(QStringConverter::Encoding encoding, std::string_view bytes, std::string& cells, ReadReport& report)
{
    if (bytes.size() % 2 == 0)
        return decodeAs(encoding, bytes, cells, report);
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size() - 1)));
    report.fault = Fault::Incomplete;
    report.faultLine = lineAt(text.utf16(), std::size_t(text.size()), std::size_t(text.size()));
    return false;
}

// Text that already is the cells' UTF-8 as the cells; a zero character
// makes it a file that is no text.
bool cellsOfUtf8(std::string utf8, std::string& cells, ReadReport& report)
{
    if (const void* zero = std::memchr(utf8.data(), 0, utf8.size())) {
        report.fault = Fault::NotText;
        report.faultLine = lineAt(utf8.data(), utf8.size(), std::size_t(static_cast<const char*>(zero) - utf8.data()));
        return false;
    }
    cells = std::move(utf8);
    return true;
}

// UTF-8 as the cells, taken as it is: bytes that are no UTF-8 make it a file
// that is no text, reported on their line.
bool cellsOfWellFormed(std::string utf8, std::string& cells, ReadReport& report)
{
    if (const std::size_t bad = platform::FirstNonUtf8(utf8); bad != std::string::npos) {
        report.fault = Fault::NotText;
        report.faultLine = lineAt(utf8.data(), utf8.size(), bad);
        return false;
    }
    return cellsOfUtf8(std::move(utf8), cells, report);
}

// The file's text as the table's cells; the bytes become the cells where
// they are UTF-8 already.
bool decode(std::string bytes, std::string& cells, ReadReport& report)
{
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        report.encoding = Encoding::Utf8WithBom;
        bytes.erase(0, 3);
        return cellsOfWellFormed(std::move(bytes), cells, report);
    }
    if (StartsWith(bytes, "\xFF\xFE")) {
        report.encoding = Encoding::Utf16LE;
        return decodeUtf16(QStringConverter::Utf16LE, std::string_view(bytes).substr(2), cells, report);
    }
    if (StartsWith(bytes, "\xFE\xFF")) {
        report.encoding = Encoding::Utf16BE;
        return decodeUtf16(QStringConverter::Utf16BE, std::string_view(bytes).substr(2), cells, report);
    }
    // ASCII and well-formed UTF-8 are the cells' bytes as they are
    const std::size_t firstBad = platform::FirstNonUtf8(bytes);
    if (firstBad == std::string_view::npos) {
        report.encoding = Encoding::Utf8;
        return cellsOfUtf8(std::move(bytes), cells, report);
    }
    // UTF-8 characters beside bytes that are none: most likely UTF-8 with a
    // fault, which the user learns of
    if (!IsAscii(std::string_view(bytes).substr(0, firstBad)))
        report.notUtf8Line = lineAt(bytes.data(), bytes.size(), firstBad);
    report.encoding = Encoding::Windows1252;
    return cellsOfUtf8(platform::Utf8FromAnsi(std::move(bytes)), cells, report);
}

// --- header lines ------------------------------------------------------------

// The keys that list exports write in their header lines.
bool isHeaderKey(const std::string& key)
{
    static const char* const keys[] = {"separator",   "html",        "columns",     "tags",
                                       "deck",        "notetype",    "guid column", "notetype column",
                                       "deck column", "tags column", "if matches",  "match scope"};
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

// The key and value of a header line (the line without its "#"), or false.
bool headerOf(std::string_view line, std::string& key, std::string_view& value)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return false;
    key = Lowered(trimmedSpaces(line.substr(0, colon)));
    if (!isHeaderKey(key))
        return false;
    value = trimmedSpaces(line.substr(colon + 1));
    return true;
}

// The separator a "#separator:" value names, or 0.
char separatorNamed(std::string_view value)
{
    const std::string name = Lowered(value);
    if (name == "tab")
        return '\t';
    if (name == "semicolon")
        return ';';
    if (name == "comma")
        return ',';
    if (name == "pipe")
        return '|';
    if (name == "space")
        return ' ';
    if (name == "colon")
        return ':';
    if (value.size() == 1 && value[0] != '"' && value[0] != '\r' && value[0] != '\n')
        return value[0];
    return 0;
}

// The column a "#... column:" value names, counted from 1, or 0.
std::size_t columnNumber(std::string_view value)
{
    if (value.empty() || value.size() > 6)
        return 0;
    std::size_t n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + std::size_t(c - '0');
    }
    return n;
}

// --- lines and cells ---------------------------------------------------------

// Reads lines and cells from the text; line is the line of the next character.
struct Scanner {
    const char* p;
    const char* end;
    int line = 1;

    bool atEnd() const { return p >= end; }
    bool atLineEnd() const { return p >= end || *p == '\r' || *p == '\n'; }

    // Moves past the line end at p, if there is one.
    void skipLineEnd()
    {
        if (p < end && *p == '\r') {
            ++p;
            if (p < end && *p == '\n')
                ++p;
            ++line;
        } else if (p < end && *p == '\n') {
            ++p;
            ++line;
        }
    }

    // The rest of the line, without its line end, which is skipped.
    std::string_view restOfLine()
    {
        const char* const start = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        const std::string_view rest(start, std::size_t(p - start));
        skipLineEnd();
        return rest;
    }
};

// How one data line is split: the separator and the characters trimmed around
// an unquoted cell (spaces and tabs, unless one of them is the separator).
struct Splitter {
    char separator;

    bool trims(char c) const { return (c == ' ' || c == '\t') && c != separator; }
};

// The text from s up to the separator or the line end, without the blanks
// at its end; s stops at the separator or line end.
std::string_view unquotedText(Scanner& s, const Splitter& split)
{
    const char* const start = s.p;
    while (s.p < s.end && *s.p != split.separator && *s.p != '\r' && *s.p != '\n')
        ++s.p;
    const char* last = s.p;
    while (last > start && split.trims(last[-1]))
        --last;
    return std::string_view(start, std::size_t(last - start));
}

enum class RecordResult { Ok, UnclosedQuote };

// What reading data lines met besides their cells.
struct RecordCounts {
    int breaks = 0;           // line breaks inside quoted cells, each now a space
    int quoteLine = 0;        // the line where the last quoted cell opened
    bool strayQuote = false;  // a quote inside an unquoted cell, or text after a closing quote
};

// Reads the cells of the data line at s (a quoted cell may run over several
// lines) into cells, past its line end, and adds to counts. On UnclosedQuote,
// counts.quoteLine is the line where the quote opened.
RecordResult readRecord(Scanner& s, const Splitter& split, TStrArray& cells, RecordCounts& counts)
{
    cells.clear();
    for (;;) {
        while (s.p < s.end && split.trims(*s.p))
            ++s.p;
        std::string& cell = cells.emplace_back();
        if (s.p < s.end && *s.p == '"') {
            counts.quoteLine = s.line;
            ++s.p;
            for (;;) {
                const char* const start = s.p;
                while (s.p < s.end && *s.p != '"' && *s.p != '\r' && *s.p != '\n')
                    ++s.p;
                cell.append(start, std::size_t(s.p - start));
                if (s.p >= s.end)
                    return RecordResult::UnclosedQuote;
                if (*s.p == '"') {
                    if (s.p + 1 < s.end && s.p[1] == '"') {
                        cell += '"';
                        s.p += 2;
                        continue;
                    }
                    ++s.p;
                    break;
                }
                s.skipLineEnd();
                cell += ' ';
                ++counts.breaks;
            }
            // whatever stands between the closing quote and the separator
            // belongs to the cell, blanks around it aside
            while (s.p < s.end && split.trims(*s.p))
                ++s.p;
            const std::string_view after = unquotedText(s, split);
            counts.strayQuote = counts.strayQuote || !after.empty();
            cell += after;
        } else {
            cell.assign(unquotedText(s, split));
            counts.strayQuote = counts.strayQuote || cell.find('"') != std::string::npos;
        }
        if (s.p < s.end && *s.p == split.separator) {
            ++s.p;
            continue;
        }
        s.skipLineEnd();
        return RecordResult::Ok;
    }
}

// Whether a cell holds nothing but spaces and tabs (or nothing at all).
bool isBlank(const std::string& cell)
{
    return cell.find_first_not_of(" \t") == std::string::npos;
}

// Skips comment and empty lines; false at the end of the text.
bool toDataLine(Scanner& s)
{
    while (!s.atEnd() && (*s.p == '#' || s.atLineEnd()))
        s.restOfLine();
    return !s.atEnd();
}

// The separator of the data lines from s on: of the three guessed, the one
// that splits the first data lines into the same number of at least two
// cells, else the one that splits each of them into at least two cells; ties
// in the order of kGuessed. Each candidate reads the lines as the rows are
// read, so quotes count only where the reader takes them for quotes; a quote
// left open ends that candidate's lines. A candidate that meets a quote it
// does not take for one (inside a cell, or text behind a closing quote, as a
// tab does in a ";" line that quotes a tab) reads the quotes against their
// sense: it is taken only when no candidate reads every quote as a quote.
// Without any data line, ";".
char guessSeparator(const Scanner& from)
{
    Scanner first = from;
    if (!toDataLine(first))
        return ';';
    for (const bool clean : {true, false}) {
        for (const bool sameCount : {true, false}) {
            for (const char separator : kGuessed) {
                const Splitter split{separator};
                Scanner s = first;
                TStrArray cells;
                RecordCounts counts;
                std::size_t firstCount = 0;
                bool fits = true;
                for (int data = 0; fits && data < kGuessLines && toDataLine(s); ++data) {
                    if (readRecord(s, split, cells, counts) != RecordResult::Ok)
                        break;  // a quote open to the end: those lines tell nothing
                    if (data == 0)
                        firstCount = cells.size();
                    fits = cells.size() >= 2 && (!sameCount || cells.size() == firstCount)
                           && !(clean && counts.strayQuote);
                }
                if (fits && firstCount >= 2)
                    return separator;
            }
        }
    }
    return ';';
}

// The offset that a comment line "#@<n>..." gives (its text without the "#"
// in comment; rest: what follows the number), or 0 when it is no such line.
std::size_t insideOffset(std::string_view comment, std::string_view& rest)
{
    if (!StartsWith(comment, detail::InsideMarker))
        return 0;
    comment.remove_prefix(detail::InsideMarker.size());
    std::size_t offset = 0, digits = 0;
    while (digits < comment.size() && digits < 9 && comment[digits] >= '0' && comment[digits] <= '9')
        offset = offset * 10 + std::size_t(comment[digits++] - '0');
    rest = comment.substr(digits);
    return digits > 0 && (rest.empty() || StartsWith(rest, "//")) ? offset : 0;
}

// --- reading -----------------------------------------------------------------

bool parseText(const std::string& text, TStrArray2D& table, ReadReport& report)
{
    Scanner s{text.data(), text.data() + text.size()};

    // header lines, only at the very top
    char named = 0;
    std::vector<std::size_t> metadata;  // columns that hold no vocabulary, descending
    while (!s.atEnd() && *s.p == '#') {
        Scanner next = s;
        ++next.p;
        const std::string_view line = next.restOfLine();
        std::string key;
        std::string_view value;
        if (!headerOf(line, key, value))
            break;
        if (key == "separator")
            named = separatorNamed(value);
        else if (key == "html")
            report.html = Lowered(value) == "true";
        else if (const std::size_t column = columnNumber(value);
                 column > 0 && key.size() > 7 && key.compare(key.size() - 7, 7, " column") == 0)
            metadata.push_back(column - 1);
        s = next;
    }
    std::sort(metadata.rbegin(), metadata.rend());
    metadata.erase(std::unique(metadata.begin(), metadata.end()), metadata.end());
    report.separator = named != 0 ? named : guessSeparator(s);
    const Splitter split{report.separator};

    TStrArray2D rows;
    TStrArray2D placeholders;
    rows.reserve(text.size() / 24);
    std::size_t editorLine = 0;  // lines of the editor text so far
    bool entry = false;          // the line before was an entry's row, or a line inside it
    std::size_t entryStart = 0;  // that entry's word line
    std::size_t lastInside = 0;  // the line of the last line inside it, or its word line
    TStrArray cells;
    std::string html;
    while (!s.atEnd()) {
        if (*s.p == '#') {
            ++s.p;
            const std::string_view comment = s.restOfLine();
            // a line inside the entry just read, at its offset from the word line
            std::string_view rest;
            const std::size_t offset = entry ? insideOffset(comment, rest) : 0;
            const bool inside = entryStart + offset > lastInside && offset <= editorLine - entryStart;
            const std::size_t number = inside ? entryStart + offset : editorLine;
            const std::string_view said = inside ? rest : comment;
            if (inside && said.empty()) {
                placeholders.push_back({"2x" + std::to_string(number), "X"});
            } else {
                std::string line = StartsWith(said, "//") ? std::string() : std::string("//");
                line += said;
                placeholders.push_back({"1x" + std::to_string(number), std::move(line)});
            }
            entry = entry && inside;
            lastInside = number;
            ++editorLine;
            continue;
        }
        entry = false;
        RecordCounts counts;
        const RecordResult result = readRecord(s, split, cells, counts);
        report.lineBreaksReplaced += counts.breaks;
        if (result != RecordResult::Ok) {
            report.fault = Fault::UnclosedQuote;
            report.faultLine = counts.quoteLine;
            return false;
        }
        for (const std::size_t column : metadata)
            if (column < cells.size())
                cells.erase(cells.begin() + std::ptrdiff_t(column));
        if (report.html) {
            for (std::string& cell : cells) {
                detail::HtmlText(cell, html);
                cell.swap(html);
            }
        }
        cells.erase(std::remove_if(cells.begin(), cells.end(), isBlank), cells.end());
        if (cells.empty()) {
            placeholders.push_back({"2x" + std::to_string(editorLine), "X"});
            ++editorLine;
        } else if (cells.size() < 2) {
            ++report.rowsWithoutTranslation;
        } else if (uPlatzhalter::BeginsLikePlaceholder(cells[0])) {
            ++report.placeholderWords;
        } else {
            entry = true;
            entryStart = editorLine;
            lastInside = editorLine;
            editorLine += cells.size();
            rows.emplace_back(cells.begin(), cells.end());
        }
    }
    rows.reserve(rows.size() + placeholders.size());
    for (TStrArray& p : placeholders)
        rows.push_back(std::move(p));
    table.swap(rows);
    return true;
}

}  // namespace

bool Parse(std::string_view bytes, TStrArray2D& table, ReadReport& report)
{
    return detail::ParseOwned(std::string(bytes), table, report);
}

bool detail::ParseOwned(std::string bytes, TStrArray2D& table, ReadReport& report)
{
    report = ReadReport();
    std::string text;
    if (!decode(std::move(bytes), text, report))
        return false;
    return parseText(text, table, report);
}

}  // namespace uDelimited
