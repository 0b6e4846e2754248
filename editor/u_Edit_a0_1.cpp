#include "editor/u_Edit_a0_1.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace u_Edit_a0_1 {
namespace {

using Outcome = TextToArrayResult::Outcome;

constexpr std::string_view kLineBreak = "\r\n";

int clampToInt(std::size_t value)
{
    return value > std::size_t(INT_MAX) ? INT_MAX : int(value);
}

bool isTrimmed(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::string trimmed(std::string_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isTrimmed(s[begin]))
        ++begin;
    while (end > begin && isTrimmed(s[end - 1]))
        --end;
    return std::string(s.substr(begin, end - begin));
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Hands out the lines of the vocabulary rows in order: the word, then one
// line per translation, a space in front.
class VocabularyLines {
public:
    explicit VocabularyLines(const TStrArray2D& table) : table_(table)
    {
        for (const TStrArray& row : table)
            count_ += row.size();
        skipEmptyRows();
    }

    std::size_t count() const { return count_; }
    bool atEnd() const { return row_ >= table_.size(); }

    void appendNext(std::string& out)
    {
        if (cell_ > 0)
            out += ' ';
        out += table_[row_][cell_];
        if (++cell_ == table_[row_].size()) {
            cell_ = 0;
            ++row_;
            skipEmptyRows();
        }
    }

private:
    void skipEmptyRows()
    {
        while (row_ < table_.size() && table_[row_].empty())
            ++row_;
    }

    const TStrArray2D& table_;
    std::size_t count_ = 0;
    std::size_t row_ = 0;
    std::size_t cell_ = 0;
};

// Appends lines, joined with CR LF.
class LineWriter {
public:
    explicit LineWriter(std::string& out) : out_(out) { }
    std::string& next()
    {
        if (started_)
            out_ += kLineBreak;
        started_ = true;
        return out_;
    }

private:
    std::string& out_;
    bool started_ = false;
};

}  // namespace

TextToArrayResult TextToArray(const std::string& text, const std::function<bool()>& ask)
{
    TextToArrayResult result;

    // reserved characters: the first occurrence of the one whose first
    // occurrence lies furthest into the text
    std::size_t furthest = 0;
    for (char reserved : {':', '#', ';'}) {
        const std::size_t at = text.find(reserved);
        if (at != std::string::npos)
            furthest = std::max(furthest, at + 1);
    }
    if (furthest > 0) {
        result.outcome = Outcome::ReservedCharacter;
        result.position = clampToInt(furthest);
        return result;
    }

    struct Placeholder {
        std::size_t line;
        std::string_view comment;  // empty for a blank line
    };
    std::vector<Placeholder> placeholders;
    std::vector<std::size_t> droppedLines;  // word lines dropped on Yes, ascending
    TStrArray2D rows;
    std::size_t translations = 0;
    std::size_t lastWordLine = 0;

    const std::string_view all(text);
    std::size_t start = 0;
    for (std::size_t line = 0; start < all.size(); ++line) {
        std::size_t end = all.find(kLineBreak, start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + kLineBreak.size();
        if (end == std::string_view::npos)
            end = all.size();
        const std::string_view current = all.substr(start, end - start);

        if (current.empty()) {
            placeholders.push_back({line, {}});
        } else if (current.front() == ' ') {
            if (rows.empty()) {
                // a translation without a word to belong to: refused, so that
                // no line of the learner's goes missing without a word
                result.outcome = Outcome::TranslationFirst;
                result.position = clampToInt(start + 1);
                return result;
            }
            rows.back().push_back(trimmed(current));
            ++translations;
        } else if (startsWith(current, "//")) {
            placeholders.push_back({line, current});
        } else {
            if (translations == 0 && !rows.empty()) {
                if (!ask()) {
                    result.outcome = Outcome::Abandoned;
                    return result;
                }
                // the word without translations gives way to the new one
                droppedLines.push_back(lastWordLine);
                rows.back().front() = trimmed(current);
            } else {
                rows.push_back({trimmed(current)});
            }
            lastWordLine = line;
            translations = 0;
        }
        start = next;
    }

    // the last word without translations is asked about as any other
    if (!rows.empty() && translations == 0) {
        if (!ask()) {
            result.outcome = Outcome::Abandoned;
            return result;
        }
        droppedLines.push_back(lastWordLine);
        rows.pop_back();
    }
    if (rows.empty()) {
        result.outcome = Outcome::NoVocabulary;
        return result;
    }

    // placeholder rows numbered as the lines stand once the dropped words are
    // gone: every dropped line before a placeholder moves it up by one
    rows.reserve(rows.size() + placeholders.size());
    std::size_t droppedBefore = 0;
    for (const Placeholder& p : placeholders) {
        while (droppedBefore < droppedLines.size() && droppedLines[droppedBefore] < p.line)
            ++droppedBefore;
        const std::string number = std::to_string(p.line - droppedBefore);
        if (p.comment.empty())
            rows.push_back({"2x" + number, "X"});
        else
            rows.push_back({"1x" + number, std::string(p.comment)});
    }

    result.outcome = Outcome::Table;
    result.table = std::move(rows);
    result.droppedWords = clampToInt(droppedLines.size());
    return result;
}

std::string ArrayToText(TStrArray2D& table)
{
    std::vector<PlaceholderLine> noted = TakePlaceholders(table);
    VocabularyLines vocabulary(table);

    std::size_t size = 0;
    for (const TStrArray& row : table)
        for (const std::string& cell : row)
            size += cell.size() + 3;
    for (const PlaceholderLine& line : noted)
        size += line.text.size() + 2;
    std::string out;
    out.reserve(size);
    LineWriter lines(out);

    // The placeholder lines go in by ascending number, each at its number.
    // Everything in front of that number is final from then on, so the lines
    // are written in one pass: behind the written ones wait the placeholder
    // lines put in so far (the latest in front) and then the vocabulary lines
    // not yet written.
    std::size_t written = 0;
    std::size_t total = vocabulary.count();
    std::vector<const std::string*> waiting;
    auto writeOne = [&] {
        if (!waiting.empty()) {
            lines.next() += *waiting.back();
            waiting.pop_back();
        } else {
            vocabulary.appendNext(lines.next());
        }
        ++written;
    };
    for (const PlaceholderLine& line : noted) {
        if (line.number < 0 || std::uint64_t(line.number) > total)
            continue;  // outside the lines so far: left out
        while (written < std::size_t(line.number))
            writeOne();
        waiting.push_back(&line.text);
        ++total;
    }
    while (!waiting.empty() || !vocabulary.atEnd())
        writeOne();
    return out;
}

int FirstWordShownOtherwise(const TStrArray2D& table)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        const TStrArray& cells = table[row];
        if (cells.empty() || uPlatzhalter::IsNumberedPlaceholder(cells))
            continue;
        if (startsWith(cells[0], "//") || startsWith(cells[0], " "))
            return int(row);
    }
    return -1;
}

ReservedLine FirstReservedLine(std::string_view text)
{
    ReservedLine found;
    const std::size_t at = text.find_first_of(":#;");
    if (at == std::string_view::npos)
        return found;
    const std::size_t before = text.rfind(kLineBreak, at);
    const std::size_t begin = before == std::string_view::npos ? 0 : before + kLineBreak.size();
    const std::size_t end = std::min(text.find(kLineBreak, at), text.size());
    std::size_t breaks = 0;
    for (std::size_t b = text.find(kLineBreak); b != std::string_view::npos && b < begin;
         b = text.find(kLineBreak, b + kLineBreak.size()))
        ++breaks;
    found.number = clampToInt(breaks + 1);
    found.text = std::string(text.substr(begin, end - begin));
    found.character = text[at];
    return found;
}

int CharacterIndex(std::string_view text, int position)
{
    if (position <= 1)
        return 0;
    const std::size_t end = std::min(std::size_t(position - 1), text.size());
    std::size_t breaks = 0;
    for (std::size_t at = text.find(kLineBreak); at != std::string_view::npos && at + 1 < end;
         at = text.find(kLineBreak, at + 2))
        ++breaks;
    // a character of UTF-8 is one unit (two from four bytes on), whatever its
    // length in bytes
    std::size_t units = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return clampToInt(units - breaks);
}

EintragZeilen EintragFinden(int anzahl, const std::function<std::string(int)>& zeile, std::string_view wort,
                            std::string_view uebersetzung)
{
    // an entry is a word line and the translation lines (" ...") right below it
    EintragZeilen eintrag;
    bool wortPasst = false;  // the entry's word line reads wort (or wort is empty)
    bool passt = false;      // the entry is the one asked for
    for (int i = 0; i < anzahl; ++i) {
        const std::string z = zeile(i);
        if (!z.empty() && z[0] == ' ') {
            if (eintrag.erste < 0)
                continue;  // a translation line under no word
            eintrag.letzte = i;
            passt = passt || (wortPasst && std::string_view(z).substr(1) == uebersetzung);
            continue;
        }
        if (passt)
            return eintrag;  // the entry ended
        const bool istWort = !z.empty() && std::string_view(z).substr(0, 2) != "//";
        eintrag = istWort ? EintragZeilen{i, i} : EintragZeilen{};
        wortPasst = istWort && (wort.empty() || z == wort);
        passt = wortPasst && !wort.empty() && uebersetzung.empty();
    }
    return passt ? eintrag : EintragZeilen{};
}

}  // namespace u_Edit_a0_1
