// Any bytes as an editor text and as a table: TextToArray must neither crash
// nor hang, whatever the answers to its question; its outcome must fit the
// text; when every question is answered Yes, the table's text gives back
// every line at its place (words trimmed, translations as a space and the
// trimmed translation, the dropped words gone); and ArrayToText must give
// exactly what the plain line-by-line insertion gives, for any table.
//
// The first byte picks the answers: odd, every answer is Yes; even, its
// other bits are the answers in turn (1 is Yes). The rest is the text; the
// same bytes split at "\n" into rows and at "\t" into cells make the table.

#include "editor/u_Edit_a0_1.h"
#include "reference/u_Edit_a0_1_Plain.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Outcome = u_Edit_a0_1::TextToArrayResult::Outcome;

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool isTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string trim(std::string_view s)
{
    while (!s.empty() && isTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isTrimmed(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// Whether ArrayToText would take a word for a placeholder row.
bool looksLikePlaceholder(const std::string& word)
{
    if (word.size() < 3 || (word.compare(0, 2, "1x") != 0 && word.compare(0, 2, "2x") != 0))
        return false;
    std::size_t i = 2;
    if (word[i] == '-')
        ++i;
    if (i == word.size())
        return false;
    for (; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9')
            return false;
    }
    return true;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Every answer Yes: checks the outcome and the text the table gives back
// against the lines of the text, taken one by one.
void checkAllYes(const std::string& text, u_Edit_a0_1::TextToArrayResult& result, int asked)
{
    if (result.outcome == Outcome::ReservedCharacter)
        return;
    enum Kind { Blank, Translation, Comment, Word };
    const std::vector<std::string_view> lines = linesOf(text);
    std::vector<Kind> kinds;
    for (std::string_view l : lines)
        kinds.push_back(l.empty() ? Blank : l[0] == ' ' ? Translation : l.substr(0, 2) == "//" ? Comment : Word);

    std::size_t firstWord = 0;
    while (firstWord < lines.size() && kinds[firstWord] != Word) {
        if (kinds[firstWord] == Translation) {
            require(result.outcome == Outcome::TranslationFirst && asked == 0);
            return;
        }
        ++firstWord;
    }
    std::vector<std::string> kept;
    int dropped = 0;
    int words = 0;
    bool placeholderLike = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kinds[i] == Word) {
            std::size_t j = i + 1;
            while (j < lines.size() && kinds[j] != Word && kinds[j] != Translation)
                ++j;
            if (j == lines.size() || kinds[j] == Word) {
                ++dropped;
                continue;
            }
            kept.push_back(trim(lines[i]));
            ++words;
            placeholderLike = placeholderLike || looksLikePlaceholder(kept.back());
        } else if (kinds[i] == Translation) {
            kept.push_back(" " + trim(lines[i]));
        } else {
            kept.push_back(std::string(lines[i]));
        }
    }
    require(asked == dropped);
    if (words == 0) {
        require(result.outcome == Outcome::NoVocabulary);
        return;
    }
    require(result.outcome == Outcome::Table);
    if (placeholderLike)
        return;
    std::string expected;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            expected += "\r\n";
        expected += kept[i];
    }
    TStrArray2D table = result.table;
    require(u_Edit_a0_1::ArrayToText(table) == expected);
}

void checkFastMatchesPlain(TStrArray2D table)
{
    TStrArray2D copy = table;
    require(u_Edit_a0_1::ArrayToText(table) == u_Edit_a0_1::PlainArrayToText(copy));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    int asked = 0;
    auto result = u_Edit_a0_1::TextToArray(text, [&] {
        const bool yes = (pick & 1) || ((pick >> (1 + asked % 7)) & 1);
        ++asked;
        return yes;
    });

    const std::size_t reserved = text.find_first_of(":#;");
    require((result.outcome == Outcome::ReservedCharacter) == (reserved != std::string::npos));
    switch (result.outcome) {
    case Outcome::ReservedCharacter: {
        require(asked == 0);
        require(result.position >= 1 && std::size_t(result.position) <= text.size());
        const char c = text[std::size_t(result.position - 1)];
        require(c == ':' || c == '#' || c == ';');
        require(text.find(c) == std::size_t(result.position - 1));
        break;
    }
    case Outcome::TranslationFirst: {
        require(result.position >= 1 && std::size_t(result.position) <= text.size());
        const std::size_t at = std::size_t(result.position - 1);
        require(text[at] == ' ' && (at == 0 || (at >= 2 && text.compare(at - 2, 2, "\r\n") == 0)));
        break;
    }
    case Outcome::Table:
        require(!result.table.empty());
        for (const TStrArray& row : result.table)
            require(!row.empty());
        checkFastMatchesPlain(result.table);
        break;
    case Outcome::Abandoned:
        require(asked > 0 && !(pick & 1));
        break;
    case Outcome::NoVocabulary:
        break;
    }
    if (result.outcome != Outcome::Table)
        require(result.table.empty());
    if (pick & 1)
        checkAllYes(text, result, asked);

    // the bytes as a table of any shape
    TStrArray2D table;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        TStrArray row;
        std::size_t cell = start;
        while (true) {
            const std::size_t tab = text.find('\t', cell);
            if (tab == std::string::npos || tab >= end) {
                row.push_back(text.substr(cell, end - cell));
                break;
            }
            row.push_back(text.substr(cell, tab - cell));
            cell = tab + 1;
        }
        if (row.size() == 1 && row[0].empty())
            row.clear();  // rows without cells too
        table.push_back(std::move(row));
        start = end + 1;
    }
    checkFastMatchesPlain(std::move(table));
    return 0;
}
