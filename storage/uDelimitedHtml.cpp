// The text of the cells of a list marked "#html:true".

#include "storage/uDelimitedText.h"

#include <algorithm>
#include <iterator>

namespace uDelimited::detail {
namespace {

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

// An entity whose character lies outside the run from 0xA0 to 0xFF, so its value has to stand
// beside the name rather than follow from an index. Names keep their case: "dagger" and "Dagger"
// are two characters.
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
        // Eight digits at most keep value within 32 bits even in hex (FFFFFFFF), so it cannot wrap
        // round into a valid character before the range check below.
        if (digits.empty() || digits.size() > 8)
            return 0;
        char32_t value = 0;
        for (const char c : digits) {
            // Stays -1 for a character that is no digit of the base, which rejects the whole
            // entity: "&#12a;" remains text.
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f')
                d = LowerAscii(c) - 'a' + 10;
            if (d < 0)
                return 0;
            // "&#xE4;" gives 14, then 14 * 16 + 4 = 228; "&#228;" gives 2, 22, 228, the same
            // character.
            value = value * (hex ? 16 : 10) + char32_t(d);
        }
        // the zero character, surrogates and values past Unicode are no characters
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return 0;
        return value;
    }
    // Has to come before the table, whose first entry would give 0xA0, which isWhite does not
    // count as white space.
    if (name == "nbsp")
        return ' ';  // a list means a space by it, one that trimming and collapsing treat as such
    // The index gives the value, so the table's order must not change: "Agrave" at index 32 is
    // 0xC0.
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
    // The whole name is compared, in any case: "BR" matches, while "span" does not match "p".
    const std::string lower = Lowered(name);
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

}  // namespace

// Works in two passes: the first drops tags and decodes entities into text, the second collapses
// white space into out, so that spaces from tags, entities and the cell itself merge. What out
// held before is replaced. A cell of nothing but tags comes out empty, and parseText then drops
// it.
void HtmlText(const std::string& cell, std::string& out)
{
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size();) {
        const char c = cell[i];
        if (c == '<') {
            const std::size_t close = cell.find('>', i + 1);
            const std::size_t nameStart = i + 1 < cell.size() && cell[i + 1] == '/' ? i + 2 : i + 1;
            // A "<" without a later ">", or not followed by a letter, "!" or "/" and one of these,
            // is ordinary text: "a < b" and "<3" stay as they are.
            const bool tag = close != std::string::npos && nameStart < cell.size()
                             && (isLetter(cell[nameStart]) || cell[nameStart] == '!');
            if (tag) {
                std::size_t nameEnd = nameStart;
                // Digits belong to the name for the sake of "h1". In "<br/>" the name ends at the
                // slash; in "<!--" it is empty, so that tag leaves no space.
                while (nameEnd < close && (isLetter(cell[nameEnd]) || (cell[nameEnd] >= '0' && cell[nameEnd] <= '9')))
                    ++nameEnd;
                if (isBlockTag(std::string_view(cell).substr(nameStart, nameEnd - nameStart)))
                    text += ' ';
                i = close + 1;
                continue;
            }
        } else if (c == '&') {
            const std::size_t semicolon = cell.find(';', i + 1);
            // Room for the longest number accepted, "#x" and eight digits; a semicolon further off
            // does not belong to this "&".
            if (semicolon != std::string::npos && semicolon - i <= 12) {
                const char32_t character = entityCharacter(std::string_view(cell).substr(i + 1, semicolon - i - 1));
                if (character != 0) {
                    text += CellBytesOf(QString::fromUcs4(&character, 1));
                    // Goes on behind the entity, so decoded characters are not read again:
                    // "&amp;lt;" becomes "&lt;", and "&lt;b&gt;" becomes a visible "<b>" rather
                    // than a tag.
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        // Also reached by a "<" that opens no tag and an "&" that begins no known entity: only
        // that one character is copied, and what follows is examined as usual.
        text += c;
        ++i;
    }

    out.clear();
    for (const char c : text) {
        if (isWhite(c)) {
            // Nothing is added at the start or after a space, so " a \n b " becomes "a b " here,
            // with at most one space left at the end to remove.
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
}

}  // namespace uDelimited::detail
