#include "storage/u_Fa0_1.h"

#include "platform/Ansi.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <utility>

namespace u_Fa0_1 {
namespace {

constexpr std::string_view kAppName = "Lum**:-)";
constexpr std::string_view kAppVersion = "a0.1";
constexpr std::string_view kType = "Fa0.1";

// Every call of Save2File and LoadFile moves the progress display by this many steps.
constexpr int kStepsPerFile = 3;

// The running checksum starts again from 0 once it has grown past this value.
constexpr std::int32_t kResetAbove = 2131163647;  // 0x7F06F9FF

const char* const kCaptionSave = "Fehler (@u_Fa0_1, Save2File) !";
const char* const kCaptionLoadList = "Fehler (@u_Fa0_1, LoadElementListFromFile) !";
const char* const kCaptionLoad = "Fehler (@u_Fa0_1, LoadFile) !";

void showDamaged(const std::string& fileName)
{
    platform::Tell(kCaptionLoadList,
                   QString::fromUtf8("Die Datei (") + platform::DisplayName(fileName)
                       + QString::fromUtf8(") konnte nicht geladen werden, da ihr Format beschädigt scheint."),
                   platform::MsgIcon::Error);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// name is given in lower case
bool isName(std::string_view text, std::string_view name)
{
    if (text.size() != name.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (asciiLower(text[i]) != name[i])
            return false;
    }
    return true;
}

bool isControlOrBlank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

// --- pure pieces -------------------------------------------------------------

IniValues ParseIni(std::string_view content)
{
    IniValues values;
    enum class Section { Other, Info, Data } section = Section::Other;
    struct Slot {
        Section section;
        std::string_view key;  // lower case
        std::string* value;
        bool found;
    } wanted[] = {
        {Section::Info, "appname", &values.appName, false}, {Section::Info, "appversion", &values.appVersion, false},
        {Section::Info, "type", &values.type, false},       {Section::Info, "sum", &values.sum, false},
        {Section::Data, "lum", &values.lum, false},
    };
    int missing = int(std::size(wanted));

    std::size_t pos = 0;
    while (pos < content.size() && missing > 0) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        const std::string_view lead = trimBlanks(line);
        if (!lead.empty() && lead.front() == '[') {
            const std::size_t close = lead.find(']');
            const std::string_view name =
                trimBlanks(lead.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            section = isName(name, "info") ? Section::Info : isName(name, "data") ? Section::Data : Section::Other;
            continue;
        }
        if (section == Section::Other)
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = trimBlanks(line.substr(0, eq));
        for (Slot& slot : wanted) {
            if (!slot.found && slot.section == section && isName(key, slot.key)) {
                slot.value->assign(line.substr(eq + 1));
                slot.found = true;
                --missing;
                break;
            }
        }
    }
    return values;
}

namespace {

// A row with a translation: a word alone would run into the next entry when read.
bool kept(const TStrArray& row)
{
    return row.size() >= 2;
}

// Appends the element list of table to out, "word:translation#translation#;"
// per kept row, each cell through out.AddCell: that gives the offset in the
// cell of the first character out cannot hold (npos when it holds them all),
// and the list then stops, foreign naming that cell.
template <typename Out>
std::size_t appendElementList(const TStrArray2D& table, Out& out, const std::string*& foreign)
{
    for (const TStrArray& row : table) {
        if (!kept(row))
            continue;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (const std::size_t at = out.AddCell(row[i]); at != std::string::npos) {
                foreign = &row[i];
                return at;
            }
            out.Add(i == 0 ? ":" : "#");
        }
        out.Add(";");
    }
    return std::string::npos;
}

// The element list in UTF-8, the cells as they are.
struct Bytes {
    std::string& out;
    std::size_t AddCell(std::string_view cell)
    {
        out += cell;
        return std::string::npos;
    }
    void Add(std::string_view bytes) { out += bytes; }
};

// The element list in Windows-1252, each cell converted where it goes.
struct AnsiBytes {
    std::string& out;
    std::size_t AddCell(const std::string& utf8) { return platform::AppendAnsiFromUtf8(utf8, out); }
    void Add(std::string_view bytes) { out += bytes; }
};

// The element list in Windows-1252 counted and summed, not kept.
struct SizeAndSum {
    std::size_t size = 0;
    Checksum sum;
    std::string cell;
    std::size_t AddCell(const std::string& utf8)
    {
        cell.clear();
        const std::size_t at = platform::AppendAnsiFromUtf8(utf8, cell);
        Add(cell);
        return at;
    }
    void Add(std::string_view bytes)
    {
        size += bytes.size();
        sum.Add(bytes);
    }
};

// The number of bytes of the element list in UTF-8.
struct Size {
    std::size_t size = 0;
    std::size_t AddCell(std::string_view cell)
    {
        size += cell.size();
        return std::string::npos;
    }
    void Add(std::string_view bytes) { size += bytes.size(); }
};

}  // namespace

std::string BuildElementList(const TStrArray2D& table)
{
    const std::string* none = nullptr;
    Size size;
    appendElementList(table, size, none);
    std::string list;
    list.reserve(size.size);
    Bytes bytes{list};
    appendElementList(table, bytes, none);
    return list;
}

namespace {

// The lines of a file before its element list, up to "Lum=".
std::string headOf(const std::string& sum)
{
    std::string head = "[Info]\r\nAppName=";
    head += kAppName;
    head += "\r\nAppVersion=";
    head += kAppVersion;
    head += "\r\nType=";
    head += kType;
    head += "\r\nSum=";
    head += sum;
    head += "\r\n[Data]\r\nLum=";
    return head;
}

constexpr std::string_view kEnd = "\r\n";

}  // namespace

std::string BuildFileContent(const std::string& elementList)
{
    const std::string head = headOf(CalcSum(elementList));
    std::string content;
    content.reserve(head.size() + elementList.size() + kEnd.size());
    content += head;
    content += elementList;
    content += kEnd;
    return content;
}

ValueCheck CheckValues(const IniValues& values, bool acceptMissingSum)
{
    const bool sumMissing = values.sum.empty() || values.sum == "unknown";
    if (sumMissing && !acceptMissingSum)
        return ValueCheck::SumMissing;
    if (values.appName != kAppName || values.appVersion != kAppVersion || values.type != kType)
        return ValueCheck::Damaged;
    if (!sumMissing && values.sum != CalcSum(values.lum))
        return ValueCheck::Damaged;
    if (values.lum.empty())
        return ValueCheck::Damaged;
    return ValueCheck::Ok;
}

void Checksum::Add(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::uint32_t value = value_;
    std::uint32_t weight = weight_;  // 4 × position; wraps like every other figure here
    std::size_t k = 0;
    while (k < n) {
        // The usual case: the value stays out of the reset range and each byte
        // costs one addition. The test is a branch that is almost never taken,
        // so it stays out of the chain of additions.
        while (k < n && static_cast<std::int32_t>(value) <= kResetAbove) {
            weight += 4;
            value += p[k++] * weight;
        }
        if (k < n) {  // reset to 0 before this byte's addition
            weight += 4;
            value = p[k++] * weight;
        }
    }
    value_ = value;
    weight_ = weight;
}

std::string CalcSum(const std::string& text)
{
    if (text.empty())
        return {};
    Checksum sum;
    sum.Add(text);
    return std::to_string(static_cast<std::int32_t>(sum.Value()));
}

bool ElementListToArray(std::string& elementList, TStrArray2D& table)
{
    table.clear();

    std::string_view rest = elementList;
    while (!rest.empty() && isControlOrBlank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && isControlOrBlank(rest.back()))
        rest.remove_suffix(1);

    // One row per "#;" at most: room for all of them saves moving the table
    // around as it grows.
    {
        std::size_t marks = 0;
        for (std::size_t at = rest.find("#;"); at != std::string_view::npos; at = rest.find("#;", at + 2))
            ++marks;
        table.reserve(marks);
    }

    // The list is walked by views; nothing is copied but the cells themselves.
    while (rest.size() >= 5) {
        const std::size_t endMark = rest.find("#;");
        if (endMark == std::string_view::npos)
            break;
        const std::string_view entry = rest.substr(0, endMark + 2);
        rest.remove_prefix(endMark + 2);

        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view cells = entry.substr(colon + 1);  // ends with "#;"
        TStrArray& row = table.emplace_back();
        row.reserve(1 + std::size_t(std::count(cells.begin(), cells.end(), '#')));
        row.emplace_back(entry.substr(0, colon));
        while (cells.size() >= 3) {
            const std::size_t hash = cells.find('#');  // there is one: the final "#;"
            row.emplace_back(cells.substr(0, hash));
            cells.remove_prefix(hash + 1);
        }
    }

    // What was not read stays behind in the list.
    const std::size_t restStart = std::size_t(rest.data() - elementList.data());
    const std::size_t restSize = rest.size();
    elementList.erase(0, restStart);
    elementList.resize(restSize);

    for (std::size_t i = 0; i < table.size();) {
        if (table[i].size() < 2)
            u_Include::DeleteRow(table, int(i));  // the last row moves here: look again
        else
            ++i;
    }
    return !table.empty();
}

namespace {

// Whether a row of two cells or more comes back from the element list where
// it stands, its cells taking cellBytes in UTF-8 (the list is read once it is
// UTF-8 again): a ":" in the word, "#;"
// in it, a "#" in a translation or a ";" at the start of a later one, and a
// line break anywhere would split the list elsewhere; an empty last
// translation is not read. The list's leading blanks and control characters
// are dropped (first: the first such row), and an entry of fewer than five
// characters at the list's end is not read (last: the last such row).
bool rowComesBack(const TStrArray& row, std::size_t cellBytes, bool first, bool last)
{
    const std::string& word = row[0];
    if (word.find_first_of(":\n") != std::string::npos || word.find("#;") != std::string::npos)
        return false;
    if (first && !word.empty() && isControlOrBlank(word[0]))
        return false;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i].find_first_of("#\n") != std::string::npos || (i > 1 && row[i].starts_with(';')))
            return false;
    }
    return !row.back().empty() && !(last && cellBytes + row.size() + 1 < 5);
}

}  // namespace

int FirstRowNotReadBack(const TStrArray2D& table)
{
    std::size_t firstKept = table.size();
    std::size_t lastKept = table.size();
    for (std::size_t r = table.size(); r-- > 0;) {
        if (kept(table[r])) {
            lastKept = lastKept == table.size() ? r : lastKept;
            firstKept = r;
        }
    }
    // a row is named when it would not come back even alone; a table fails
    // when any row fails where it stands, and such a row fails alone too
    int named = -1;
    bool whole = true;
    for (std::size_t r = firstKept; r < table.size(); ++r) {
        const TStrArray& row = table[r];
        if (!kept(row))
            continue;
        std::size_t cellBytes = 0;
        for (const std::string& cell : row)
            cellBytes += cell.size();
        if (named < 0 && !rowComesBack(row, cellBytes, true, true))
            named = int(r);
        whole = whole && rowComesBack(row, cellBytes, r == firstKept, r == lastKept);
    }
    return whole ? -1 : named;
}

// --- with files and messages ---------------------------------------------------

bool Save2File(const std::string& fileName, const TStrArray2D& table)
{
    platform::ProgressSteps steps(kStepsPerFile);
    try {
        if (std::none_of(table.begin(), table.end(), kept)) {
            // no rows, or only rows without a translation: a file with an empty
            // list could not be read back, so the old file stays as it is
            platform::Tell(kCaptionSave, QString::fromUtf8("Das übergebene Array ist leer."), platform::MsgIcon::Error);
            steps.Finish();
            return false;
        }
        // the format holds Windows-1252 only: a character beyond it is never
        // replaced, the whole file is refused
        SizeAndSum list;
        const std::string* foreignCell = nullptr;
        if (const std::size_t foreign = appendElementList(table, list, foreignCell); foreign != std::string::npos) {
            platform::Tell(kCaptionSave,
                           QString::fromUtf8("Das Zeichen %1 kann in einer .ini-Datei nicht gespeichert werden, da "
                                             "diese nur den Zeichensatz Windows-1252 kennt. Eine .lum-Datei kann "
                                             "es aufnehmen: Bitte speichern Sie die Vokabeln als .lum-Datei.")
                               .arg(platform::CharacterName(platform::CharacterAt(*foreignCell, foreign))),
                           platform::MsgIcon::Error);
            steps.Finish();
            return false;
        }
        // a file that would read back as other entries is never written
        if (const int row = FirstRowNotReadBack(table); row >= 0) {
            platform::Tell(kCaptionSave,
                           QString::fromUtf8("Der Eintrag „%1“ käme aus einer .ini-Datei nicht unverändert zurück "
                                             "(etwa wegen der Zeichen „:“, „#“ oder „;“, eines Zeilenumbruchs oder "
                                             "einer leeren Übersetzung). Eine .lum-Datei kann ihn aufnehmen: Bitte "
                                             "speichern Sie die Vokabeln als .lum-Datei.")
                               .arg(QString::fromUtf8(table[std::size_t(row)][0])),
                           platform::MsgIcon::Error);
            steps.Finish();
            return false;
        }
        steps.Advance();
        // the file at its exact size, each cell converted straight into it
        const std::string head = headOf(std::to_string(list.sum.Value()));
        std::string content;
        content.reserve(head.size() + list.size + kEnd.size());
        content += head;
        AnsiBytes bytes{content};
        appendElementList(table, bytes, foreignCell);
        content += kEnd;
        steps.Advance();

        const platform::SaveResult result = platform::SaveFileAtomically(fileName, content);
        switch (result) {
        case platform::SaveResult::Ok:
            break;
        case platform::SaveResult::CannotReplace:
            platform::Tell(kCaptionSave,
                           QString::fromUtf8("Die Zieldatei existiert bereits und kann NICHT gelöscht werden."),
                           platform::MsgIcon::Error);
            break;
        case platform::SaveResult::CannotCreate:
        case platform::SaveResult::WriteFailed:
            platform::Tell(kCaptionSave, QString::fromUtf8("Das Speichern ist aus unbekanntem Grund fehlgeschlagen."),
                           platform::MsgIcon::Error);
            break;
        }
        steps.Finish();
        return result == platform::SaveResult::Ok;
    } catch (const std::exception&) {
        platform::Tell(kCaptionSave, QString::fromUtf8("Das Speichern ist aus unbekanntem Grund fehlgeschlagen."),
                       platform::MsgIcon::Error);
        steps.Finish();
        return false;
    }
}

bool LoadElementListFromFile(const std::string& fileName, std::string& elementList)
{
    elementList.clear();
    try {
        IniValues values;
        {
            std::string content;
            switch (platform::ReadWholeFile(fileName, content)) {
            case platform::ReadResult::Ok:
                break;
            case platform::ReadResult::Missing:
                platform::Tell(kCaptionLoadList,
                               QString::fromUtf8("Die zu ladene Datei (") + platform::DisplayName(fileName)
                                   + QString::fromUtf8(") existiert nich."),
                               platform::MsgIcon::Error);
                return false;
            case platform::ReadResult::CannotOpen:
            case platform::ReadResult::TooLarge:
            case platform::ReadResult::ShortRead:
                showDamaged(fileName);
                return false;
            }
            values = ParseIni(content);
        }

        ValueCheck check = CheckValues(values, false);
        if (check == ValueCheck::SumMissing) {
            const QString question =
                QString::fromUtf8("Die von Ihnen gewählte Datei \"") + platform::DisplayName(fileName)
                + QString::fromUtf8("\" enthält keine Signatur."
                                    " Achtung: Es ist nicht sichergestellt, dass das Format der Daten korrekt ist."
                                    " Trotzdem fortfahren?");
            if (!platform::Ask("Fehlende Signatur!", question, platform::MsgIcon::Warning, platform::MsgAnswer::No))
                return false;
            check = CheckValues(values, true);
        }
        if (check != ValueCheck::Ok) {
            showDamaged(fileName);
            return false;
        }
        elementList = std::move(values.lum);
        return true;
    } catch (const std::exception&) {
        elementList.clear();
        showDamaged(fileName);
        return false;
    }
}

bool LoadFile(const std::string& fileName, TStrArray2D& table)
{
    platform::ProgressSteps steps(kStepsPerFile);
    std::string elementList;
    if (!LoadElementListFromFile(fileName, elementList)) {
        steps.Finish();
        return false;
    }
    steps.Advance();
    steps.Advance();

    bool read = false;
    TStrArray2D rows;  // the caller's table changes only on success
    try {
        // the file's Windows-1252 bytes as the table's UTF-8; the marks that
        // split the list are ASCII and stay where they are
        elementList = platform::Utf8FromAnsi(std::move(elementList));
        read = ElementListToArray(elementList, rows);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        platform::Tell(kCaptionLoad,
                       QString::fromUtf8("Die ElementListe konnte nicht in ein Array umgewandelt werden."),
                       platform::MsgIcon::Error);
        steps.Finish();
        return false;
    }
    table.swap(rows);
    steps.Finish();
    return true;
}

}  // namespace u_Fa0_1
