#include "storage/uDelimited.h"

#include "platform/Ansi.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "storage/uPlatzhalter.h"
#include "storage/uVokabeldatei.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace uDelimited {
namespace {

const char* const kSaveCaption = "Fehler (@uDelimited, Save2File) !";
const char* const kLoadCaption = "Fehler (@uDelimited, LoadFromFile) !";
const char* const kCountCaption = "Hinweis (@uDelimited, LoadFromFile)";

// Every call of Save2File and LoadFromFile moves the progress display by this many steps.
constexpr int kStepsPerFile = 3;

// The separators the reader chooses between when no header line names one,
// in the order that wins a tie.
constexpr std::array<char, 3> kGuessed = {'\t', ';', ','};
// Data lines the guess looks at.
constexpr int kGuessLines = 100;

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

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

bool isAscii(std::string_view bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// The UTF-8 cells' text of decoded text, or a fault in report.
bool ansiOfText(const QString& text, std::string& ansi, ReadReport& report)
{
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0) {
        report.fault = Fault::NotText;
        report.faultLine = lineAt(text.utf16(), std::size_t(text.size()), std::size_t(zero));
        return false;
    }
    ansi = text.toStdString();
    return true;
}

// Decodes bytes in the given encoding; bytes that are not that encoding are a
// file that is no text, reported at the first character that stands in for them.
bool decodeAs(QStringConverter::Encoding encoding, std::string_view bytes, std::string& ansi, ReadReport& report)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError()) {
        report.fault = Fault::NotText;
        const qsizetype at = text.indexOf(QChar(QChar::ReplacementCharacter));
        report.faultLine = lineAt(text.utf16(), std::size_t(text.size()), at < 0 ? 0 : std::size_t(at));
        return false;
    }
    return ansiOfText(text, ansi, report);
}

// The file's text as Windows-1252 bytes.
bool decode(std::string_view bytes, std::string& ansi, ReadReport& report)
{
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        report.encoding = Encoding::Utf8WithBom;
        return decodeAs(QStringConverter::Utf8, bytes.substr(3), ansi, report);
    }
    if (startsWith(bytes, "\xFF\xFE")) {
        report.encoding = Encoding::Utf16LE;
        return decodeAs(QStringConverter::Utf16LE, bytes.substr(2), ansi, report);
    }
    if (startsWith(bytes, "\xFE\xFF")) {
        report.encoding = Encoding::Utf16BE;
        return decodeAs(QStringConverter::Utf16BE, bytes.substr(2), ansi, report);
    }
    if (isAscii(bytes)) {
        report.encoding = Encoding::Utf8;
        ansi.assign(bytes);
    } else {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        if (!decoder.hasError()) {
            report.encoding = Encoding::Utf8;
            return ansiOfText(text, ansi, report);
        }
        report.encoding = Encoding::Windows1252;
        ansi = platform::Utf8FromAnsi(std::string(bytes));
    }
    if (const void* zero = std::memchr(ansi.data(), 0, ansi.size())) {
        report.fault = Fault::NotText;
        report.faultLine = lineAt(ansi.data(), ansi.size(), std::size_t(static_cast<const char*>(zero) - ansi.data()));
        return false;
    }
    return true;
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
    key = lowered(trimmedSpaces(line.substr(0, colon)));
    if (!isHeaderKey(key))
        return false;
    value = trimmedSpaces(line.substr(colon + 1));
    return true;
}

// The separator a "#separator:" value names, or 0.
char separatorNamed(std::string_view value)
{
    const std::string name = lowered(value);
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

// Reads the cells of the data line at s (a quoted cell may run over several
// lines) into cells, past its line end. Line breaks inside quoted cells
// become a space and are counted in breaks. On UnclosedQuote, quoteLine is
// the line where the quote opened.
RecordResult readRecord(Scanner& s, const Splitter& split, TStrArray& cells, int& breaks, int& quoteLine)
{
    cells.clear();
    for (;;) {
        while (s.p < s.end && split.trims(*s.p))
            ++s.p;
        std::string& cell = cells.emplace_back();
        if (s.p < s.end && *s.p == '"') {
            quoteLine = s.line;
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
                ++breaks;
            }
            // whatever stands between the closing quote and the separator
            // belongs to the cell, blanks around it aside
            while (s.p < s.end && split.trims(*s.p))
                ++s.p;
            cell += unquotedText(s, split);
        } else {
            cell.assign(unquotedText(s, split));
        }
        if (s.p < s.end && *s.p == split.separator) {
            ++s.p;
            continue;
        }
        s.skipLineEnd();
        return RecordResult::Ok;
    }
}

// The separator of the data lines from s on: of the three guessed, the one
// that splits the first data lines into the same number of at least two
// cells, else the one that splits each of them into at least two cells; ties
// in the order of kGuessed. Without any data line, ";". Whatever the
// separator, a quote opens and closes quoted text (a doubled quote closes and
// opens again), so the separators are counted outside quotes alike for all three.
char guessSeparator(Scanner s)
{
    struct Tally {
        bool same = true;  // every line had the same number of cells
        bool twoOrMore = true;
        std::size_t first = 0;
    };
    std::array<Tally, kGuessed.size()> tallies;
    int data = 0;
    while (!s.atEnd() && data < kGuessLines) {
        if (*s.p == '#' || s.atLineEnd()) {
            s.restOfLine();
            continue;
        }
        std::array<std::size_t, kGuessed.size()> cells;
        cells.fill(1);
        bool quoted = false;
        for (; s.p < s.end && (quoted || (*s.p != '\r' && *s.p != '\n')); ++s.p) {
            const char c = *s.p;
            if (c == '"')
                quoted = !quoted;
            else if (!quoted)
                for (std::size_t i = 0; i < kGuessed.size(); ++i)
                    cells[i] += c == kGuessed[i] ? 1 : 0;
        }
        if (quoted)
            break;  // a quote open to the end: that line tells nothing
        s.skipLineEnd();
        for (std::size_t i = 0; i < kGuessed.size(); ++i) {
            Tally& t = tallies[i];
            if (data == 0)
                t.first = cells[i];
            t.same = t.same && cells[i] == t.first;
            t.twoOrMore = t.twoOrMore && cells[i] >= 2;
        }
        ++data;
    }
    if (data == 0)
        return ';';
    for (std::size_t i = 0; i < kGuessed.size(); ++i)
        if (tallies[i].same && tallies[i].twoOrMore)
            return kGuessed[i];
    for (std::size_t i = 0; i < kGuessed.size(); ++i)
        if (tallies[i].twoOrMore)
            return kGuessed[i];
    return ';';
}

// --- HTML cells --------------------------------------------------------------

// The characters of the entities 0xA0 to 0xFF, in the order of their values.
const char* const kLatin1Entities[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedEntity {
    const char* name;
    char32_t character;
};

// The others whose characters Windows-1252 holds, and the ones of ASCII.
const NamedEntity kOtherEntities[] = {
    {"amp", '&'},       {"lt", '<'},        {"gt", '>'},        {"quot", '"'},      {"apos", '\''},
    {"euro", 0x20AC},   {"sbquo", 0x201A},  {"fnof", 0x0192},   {"bdquo", 0x201E},  {"hellip", 0x2026},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"circ", 0x02C6},   {"permil", 0x2030}, {"Scaron", 0x0160},
    {"lsaquo", 0x2039}, {"OElig", 0x0152},  {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"ldquo", 0x201C},
    {"rdquo", 0x201D},  {"bull", 0x2022},   {"ndash", 0x2013},  {"mdash", 0x2014},  {"tilde", 0x02DC},
    {"trade", 0x2122},  {"scaron", 0x0161}, {"rsaquo", 0x203A}, {"oelig", 0x0153},  {"Yuml", 0x0178},
};

// The character of an entity's name (between "&" and ";"), or 0 when the
// name is none that we know.
char32_t entityCharacter(std::string_view name)
{
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8)
            return 0;
        char32_t value = 0;
        for (const char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && lowerAscii(c) >= 'a' && lowerAscii(c) <= 'f')
                d = lowerAscii(c) - 'a' + 10;
            if (d < 0)
                return 0;
            value = value * (hex ? 16 : 10) + char32_t(d);
        }
        // the zero character, surrogates and values past Unicode are no characters
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        return value;
    }
    if (name == "nbsp")
        return ' ';  // a list means a space by it, one that trimming and collapsing treat as such
    for (std::size_t i = 0; i < std::size(kLatin1Entities); ++i)
        if (name == kLatin1Entities[i])
            return char32_t(0xA0 + i);
    for (const NamedEntity& e : kOtherEntities)
        if (name == e.name)
            return e.character;
    return 0;
}

// Tags that end a block of text: they stand for a space.
bool isBlockTag(std::string_view name)
{
    static const char* const blocks[] = {"br", "div", "p",  "li", "ul", "ol", "tr",         "td",  "th", "table", "h1",
                                         "h2", "h3",  "h4", "h5", "h6", "hr", "blockquote", "pre", "dd", "dt",    "dl"};
    const std::string lower = lowered(name);
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return lower == b; });
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The text of an HTML cell: tags removed (block tags as a space), entities
// decoded, runs of white space made one space, trimmed.
void htmlText(const std::string& cell, std::string& out)
{
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size();) {
        const char c = cell[i];
        if (c == '<') {
            const std::size_t close = cell.find('>', i + 1);
            const std::size_t nameStart = i + 1 < cell.size() && cell[i + 1] == '/' ? i + 2 : i + 1;
            const bool tag = close != std::string::npos && nameStart < cell.size()
                             && (isLetter(cell[nameStart]) || cell[nameStart] == '!');
            if (tag) {
                std::size_t nameEnd = nameStart;
                while (nameEnd < close && (isLetter(cell[nameEnd]) || (cell[nameEnd] >= '0' && cell[nameEnd] <= '9')))
                    ++nameEnd;
                if (isBlockTag(std::string_view(cell).substr(nameStart, nameEnd - nameStart)))
                    text += ' ';
                i = close + 1;
                continue;
            }
        } else if (c == '&') {
            const std::size_t semicolon = cell.find(';', i + 1);
            if (semicolon != std::string::npos && semicolon - i <= 12) {
                const char32_t character = entityCharacter(std::string_view(cell).substr(i + 1, semicolon - i - 1));
                if (character != 0) {
                    text += QString::fromUcs4(&character, 1).toStdString();
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        text += c;
        ++i;
    }

    out.clear();
    for (const char c : text) {
        if (isWhite(c)) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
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
            report.html = lowered(value) == "true";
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
    TStrArray cells;
    std::string html;
    while (!s.atEnd()) {
        if (*s.p == '#') {
            ++s.p;
            const std::string_view comment = s.restOfLine();
            std::string line = startsWith(comment, "//") ? std::string() : std::string("//");
            line += comment;
            placeholders.push_back({"1x" + std::to_string(editorLine), std::move(line)});
            ++editorLine;
            continue;
        }
        int quoteLine = 0;
        if (readRecord(s, split, cells, report.lineBreaksReplaced, quoteLine) != RecordResult::Ok) {
            report.fault = Fault::UnclosedQuote;
            report.faultLine = quoteLine;
            return false;
        }
        for (const std::size_t column : metadata)
            if (column < cells.size())
                cells.erase(cells.begin() + std::ptrdiff_t(column));
        if (report.html) {
            for (std::string& cell : cells) {
                htmlText(cell, html);
                cell.swap(html);
            }
        }
        cells.erase(std::remove_if(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); }),
                    cells.end());
        if (cells.empty()) {
            placeholders.push_back({"2x" + std::to_string(editorLine), "X"});
            ++editorLine;
        } else if (cells.size() < 2) {
            ++report.rowsWithoutTranslation;
        } else if (uPlatzhalter::BeginsLikePlaceholder(cells[0])) {
            ++report.placeholderWords;
        } else {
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

// --- writing -----------------------------------------------------------------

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

// A comment line or an empty line for a placeholder line of the editor.
void appendPlaceholder(std::string& out, const std::string& text)
{
    if (!text.empty()) {
        out += '#';
        // the reader makes every comment an editor comment; one that begins
        // with "//" can never be taken for a header line either
        if (!startsWith(text, "//"))
            out += "//";
        for (const char c : text)
            out += c == '\r' || c == '\n' || c == '\0' ? ' ' : c;
    }
    out += "\r\n";
}

}  // namespace

bool IsDelimitedName(const std::string& fileName)
{
    const std::string extension = uVokabeldatei::ExtractExtension(fileName);
    return extension == ".csv" || extension == ".tsv" || extension == ".txt";
}

char SeparatorFor(const std::string& fileName)
{
    const std::string extension = uVokabeldatei::ExtractExtension(fileName);
    return extension == ".tsv" || extension == ".txt" ? '\t' : ';';
}

bool Parse(std::string_view bytes, TStrArray2D& table, ReadReport& report)
{
    report = ReadReport();
    std::string text;
    if (!decode(bytes, text, report))
        return false;
    return parseText(text, table, report);
}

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
    // shows at or after its number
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
        line += std::int64_t(row.size());
    }
    for (; next < placeholders.size(); ++next)
        appendPlaceholder(out, placeholders[next].text);

    std::string file = "\xEF\xBB\xBF";
    file += out;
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

// --- with files and messages -------------------------------------------------

namespace {

void showError(const char* caption, const QString& text)
{
    platform::Tell(QString::fromUtf8(caption), text, platform::MsgIcon::Error);
}

QString quoted(const std::string& fileName)
{
    return QString::fromUtf8("„") + platform::DisplayName(fileName) + QString::fromUtf8("“");
}

QString faultText(const std::string& fileName, const ReadReport& r)
{
    const QString line = QString::number(r.faultLine);
    switch (r.fault) {
    case Fault::NotText:
        return QString::fromUtf8("Die Datei %1 ist keine Textdatei (Zeile %2). Sie wurde nicht eingelesen.")
            .arg(quoted(fileName), line);
    case Fault::UnclosedQuote:
        return QString::fromUtf8("In Zeile %1 der Datei %2 beginnt eine Zelle mit einem Anführungszeichen, "
                                 "das nie geschlossen wird. Die Datei wurde nicht eingelesen.")
            .arg(line, quoted(fileName));
    case Fault::None:
        break;
    }
    return {};
}

// The rows left out and the line breaks replaced, or empty when there were none.
QString countText(const ReadReport& r)
{
    QStringList lines;
    if (r.rowsWithoutTranslation > 0)
        lines << QString::fromUtf8("%1 Zeilen ohne Übersetzung wurden übergangen.").arg(r.rowsWithoutTranslation);
    if (r.placeholderWords > 0)
        lines << QString::fromUtf8("%1 Zeilen, deren Wort mit „1x“ oder „2x“ beginnt, wurden übergangen "
                                   "(solche Zeilen hält das Programm für Kommentar- und Leerzeilen des Editors).")
                     .arg(r.placeholderWords);
    if (r.lineBreaksReplaced > 0)
        lines << QString::fromUtf8("%1 Zeilenumbrüche in Zellen wurden durch Leerzeichen ersetzt.")
                     .arg(r.lineBreaksReplaced);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

bool LoadFromFile(const std::string& fileName, TStrArray2D& table)
{
    platform::ProgressSteps steps(kStepsPerFile);
    try {
        std::string content;
        switch (platform::ReadWholeFile(fileName, content)) {
        case platform::ReadResult::Ok:
            break;
        case platform::ReadResult::Missing:
            showError(kLoadCaption,
                      QString::fromUtf8("Die zu ladende Datei %1 existiert nicht.").arg(quoted(fileName)));
            return false;
        case platform::ReadResult::TooLarge:
            showError(kLoadCaption,
                      QString::fromUtf8("Die Datei %1 ist zu groß, um eingelesen zu werden.").arg(quoted(fileName)));
            return false;
        case platform::ReadResult::CannotOpen:
        case platform::ReadResult::ShortRead:
            showError(kLoadCaption,
                      QString::fromUtf8("Die Datei %1 konnte nicht gelesen werden.").arg(quoted(fileName)));
            return false;
        }
        steps.Advance();

        // parsed into rows of its own: the caller's table changes only on success
        TStrArray2D rows;
        ReadReport report;
        const bool read = Parse(content, rows, report);
        std::string().swap(content);
        steps.Advance();
        if (!read) {
            showError(kLoadCaption, faultText(fileName, report));
            return false;
        }
        table.swap(rows);
        const QString counts = countText(report);
        if (!counts.isEmpty())
            platform::Tell(QString::fromUtf8(kCountCaption), counts, platform::MsgIcon::Information);
        return true;
    } catch (const std::bad_alloc&) {  // the content cannot be held
        showError(kLoadCaption,
                  QString::fromUtf8("Die Datei %1 ist zu groß, um eingelesen zu werden.").arg(quoted(fileName)));
        return false;
    }
}

bool Save2File(const std::string& fileName, const TStrArray2D& table)
{
    platform::ProgressSteps steps(kStepsPerFile);
    const char separator = SeparatorFor(fileName);
    if (std::none_of(table.begin(), table.end(), [](const TStrArray& row) { return !row.empty(); })) {
        showError(kSaveCaption, QString::fromUtf8("Das übergebene Array ist leer."));
        return false;
    }

    std::string content;
    try {
        // a file that would read back as other entries is never written
        if (const int row = FirstRowNotReadBack(table, separator); row >= 0) {
            showError(kSaveCaption,
                      QString::fromUtf8("Der Eintrag „%1“ käme aus einer Tabellendatei nicht unverändert zurück: "
                                        "Jedes Wort braucht eine Übersetzung, keine Zelle darf leer sein, einen "
                                        "Zeilenumbruch oder ein Nullzeichen enthalten, und kein Wort darf mit "
                                        "„1x“ oder „2x“ beginnen.")
                          .arg(QString::fromUtf8(table[std::size_t(row)][0])));
            return false;
        }
        steps.Advance();
        content = Format(table, separator);
        steps.Advance();
    } catch (const std::exception&) {
        showError(kSaveCaption, QString::fromUtf8("Das Speichern ist aus unbekanntem Grund fehlgeschlagen."));
        return false;
    }

    const platform::SaveResult result = platform::SaveFileAtomically(fileName, content);
    switch (result) {
    case platform::SaveResult::Ok:
        break;
    case platform::SaveResult::CannotReplace:
        showError(kSaveCaption, QString::fromUtf8("Die Zieldatei existiert bereits und kann NICHT gelöscht werden."));
        break;
    case platform::SaveResult::CannotCreate:
    case platform::SaveResult::WriteFailed:
        showError(kSaveCaption,
                  QString::fromUtf8("Die Datei %1 konnte nicht geschrieben werden.").arg(quoted(fileName)));
        break;
    }
    return result == platform::SaveResult::Ok;
}

}  // namespace uDelimited
