#include "storage/u_Fa0_2.h"

#include "platform/Ansi.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "storage/MD5.h"
#include "storage/uKompression.h"

#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

// How the reader takes text forms that our writer never produces (a matching
// digest says the bytes are the ones written, not that a writer of this
// format wrote them):
// - a payload that does not decode whole is a damaged file, never a shorter
//   table;
// - a translation line before the first word line has no row to go to: the
//   file is damaged;
// - a last line without CR LF is read as a line like any other;
// - a zero byte is an ordinary byte: lines end only at CR LF.
//
// The writer leaves rows without any cell out of the text form, since they
// hold nothing; a table made only of such rows holds no entries and is
// refused like an empty table, so that it never replaces an existing file.

namespace u_Fa0_2 {
namespace {

const char* const kSaveCaption = "Fehler (@u_Fa0_2, Save2File) !";
const char* const kLoadCaption = "Fehler (@u_Fa0_2, LoadFromFile) !";
// The missing-file message has always named the function it came from.
const char* const kMissingCaption = "Fehler (@u_Fa0_2, LoadElementListFromFile) !";
const char* const kStreamFailed = "Das Erzeugen des Dateistreams ist fehlgeschlagen!";

// Every call of Save2File and LoadFromFile moves the progress display by this many steps.
constexpr int kStepsPerFile = 3;

void reportDamaged(const std::string& fileName)
{
    platform::Tell(kLoadCaption,
                   QString::fromUtf8("Die Datei ") + platform::DisplayName(fileName)
                       + QString::fromUtf8(" ist korrupt!"),
                   platform::MsgIcon::Error);
}

bool holdsAnyCell(const TStrArray2D& table)
{
    for (const TStrArray& row : table)
        if (!row.empty())
            return true;
    return false;
}

}  // namespace

std::string MD5Hex(std::string_view text)
{
    MD5_CTX context;
    MD5Init(context);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {  // the digest's interface takes 32-bit lengths
        const std::uint32_t piece = left > 0x40000000u ? 0x40000000u : std::uint32_t(left);
        MD5Update(context, data, piece);
        data += piece;
        left -= piece;
    }
    unsigned char digest[16];
    MD5Final(digest, context);

    static const char hexDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        hex[2 * i] = hexDigits[digest[i] >> 4];
        hex[2 * i + 1] = hexDigits[digest[i] & 0x0f];
    }
    return hex;
}

// --- writing -----------------------------------------------------------------

namespace {

// The bytes around cell i of a row in the text form: the line's CR LF, and the
// space in front of a translation.
constexpr std::size_t aroundCell(std::size_t i)
{
    return (i > 0 ? 1 : 0) + 2;
}

// Appends the text form of table to text, the cells converted to Windows-1252
// when ansi (every character then has its byte).
void appendTextForm(const TStrArray2D& table, bool ansi, std::string& text)
{
    for (const TStrArray& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += ' ';
            if (ansi)
                platform::AppendAnsiFromUtf8(row[i], text);
            else
                text += row[i];
            text += "\r\n";
        }
    }
}

// The text form of table in the bytes it is stored in, allocated once at its
// exact size: Windows-1252 when that holds every character (utf8 false),
// otherwise UTF-8.
std::string storedTextForm(const TStrArray2D& table, bool& utf8)
{
    utf8 = false;
    std::size_t ansiSize = 0;
    std::size_t utf8Size = 0;
    for (const TStrArray& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::size_t size = 0;
            if (!utf8 && platform::FirstNotAnsi(row[i], size) != std::string::npos)
                utf8 = true;
            ansiSize += size + aroundCell(i);
            utf8Size += row[i].size() + aroundCell(i);
        }
    }
    std::string text;
    text.reserve(utf8 ? utf8Size : ansiSize);
    appendTextForm(table, !utf8, text);
    return text;
}

// The payload of a table, and whether it is the UTF-8 version's. The text
// form is given back before the file's pieces are put together; with
// release (the table itself), so are the table's rows, before compressing.
std::string payloadOf(const TStrArray2D& table, bool& utf8, TStrArray2D* release = nullptr)
{
    const std::string text = storedTextForm(table, utf8);
    if (release)
        TStrArray2D().swap(*release);
    return uKompression::Compress(text);
}

// The line of the payload's digest, the first of the content.
std::string digestLineOf(std::string_view payload)
{
    return MD5Hex(payload) + "\r\n";
}

// The file's bytes for a payload: the UTF-8 version's line first when it is one.
std::string contentOf(const std::string& payload, bool utf8)
{
    return utf8 ? kUtf8VersionLine + ContentOf(payload) : ContentOf(payload);
}

}  // namespace

std::string TextForm(const TStrArray2D& table)
{
    std::size_t size = 0;
    for (const TStrArray& row : table)
        for (std::size_t i = 0; i < row.size(); ++i)
            size += row[i].size() + aroundCell(i);
    std::string text;
    text.reserve(size);
    appendTextForm(table, false, text);
    return text;
}

std::string ContentOf(const std::string& payload)
{
    std::string content = digestLineOf(payload);
    content.reserve(content.size() + payload.size());
    content += payload;
    return content;
}

std::string ContentOfText(const std::string& text)
{
    std::string bytes;
    const bool utf8 = platform::AnsiFromUtf8(text, bytes) != std::string::npos;
    return contentOf(uKompression::Compress(utf8 ? text : bytes), utf8);
}

std::string BuildContent(const TStrArray2D& table)
{
    bool utf8 = false;
    const std::string payload = payloadOf(table, utf8);
    return contentOf(payload, utf8);
}

namespace {

// Save2File; with release (the table itself), the table is let go once its
// text is built.
bool save(const std::string& fileName, const TStrArray2D& table, TStrArray2D* release)
{
    platform::ProgressSteps steps(kStepsPerFile);
    if (!holdsAnyCell(table)) {
        platform::Tell(kSaveCaption, "Das übergebene Array ist leer.", platform::MsgIcon::Error);
        return false;
    }

    // a file that would read back as other entries is never written
    if (const int row = FirstRowNotReadBack(table); row >= 0) {
        platform::Tell(kSaveCaption,
                       QString::fromUtf8("Der Eintrag „%1“ käme aus der Datei nicht unverändert zurück: Ein Wort "
                                         "darf nicht mit einem Leerzeichen beginnen, und kein Eintrag darf einen "
                                         "Zeilenumbruch enthalten.")
                           .arg(QString::fromUtf8(table[std::size_t(row)][0])),
                       platform::MsgIcon::Error);
        return false;
    }
    bool utf8 = false;
    std::string payload;
    std::string digestLine;
    try {
        payload = payloadOf(table, utf8, release);
        steps.Advance();
        digestLine = digestLineOf(payload);
        steps.Advance();
    } catch (const std::exception&) {  // no memory for the file, or a text past the length field
        platform::Tell(kSaveCaption, kStreamFailed, platform::MsgIcon::Error);
        return false;
    }

    // The old file is replaced only by a complete new one: whatever fails, it
    // stays as it was and no half-written file is left behind. The pieces go
    // out as they are, never joined into one more copy.
    const std::string_view versionLine = utf8 ? std::string_view(kUtf8VersionLine) : std::string_view();
    const platform::SaveResult result = platform::SaveFileAtomically(fileName, {versionLine, digestLine, payload});
    switch (result) {
    case platform::SaveResult::Ok:
        break;
    case platform::SaveResult::CannotReplace:
        platform::Tell(kSaveCaption, "Die Zieldatei existiert bereits und kann NICHT gelöscht werden.",
                       platform::MsgIcon::Error);
        break;
    case platform::SaveResult::CannotCreate:
        platform::Tell(kSaveCaption, kStreamFailed, platform::MsgIcon::Error);
        break;
    case platform::SaveResult::WriteFailed:
        break;  // the calling dialog reports it
    }
    return result == platform::SaveResult::Ok;
}

}  // namespace

bool Save2File(const std::string& fileName, const TStrArray2D& table)
{
    return save(fileName, table, nullptr);
}

bool Save2FileReleasing(const std::string& fileName, TStrArray2D& table)
{
    const bool saved = save(fileName, table, &table);
    TStrArray2D().swap(table);
    return saved;
}

int FirstRowNotReadBack(const TStrArray2D& table)
{
    // Each row is decided on its own: a word that begins with a space would be
    // read as a translation, and CR LF inside a cell would end its line.
    for (std::size_t r = 0; r < table.size(); ++r) {
        const TStrArray& row = table[r];
        if (row.empty())
            continue;
        if (row[0].starts_with(' '))
            return int(r);
        for (const std::string& cell : row)
            if (cell.find("\r\n") != std::string::npos)
                return int(r);
    }
    return -1;
}

// --- reading -----------------------------------------------------------------

namespace {

// The payload of content, after its digest line, when the digest matches.
ContentResult checkedPayload(std::string_view content, std::string_view& payload)
{
    const std::size_t lineEnd = content.find("\r\n");
    if (lineEnd == std::string_view::npos)
        return ContentResult::NoDigestLine;
    // A digest line of any other length cannot match: no need to hash.
    if (lineEnd != 32)
        return ContentResult::DigestMismatch;
    const std::string_view rest = content.substr(lineEnd + 2);
    if (content.compare(0, 32, MD5Hex(rest)) != 0)
        return ContentResult::DigestMismatch;
    payload = rest;
    return ContentResult::Ok;
}

}  // namespace

ContentResult SplitContent(const std::string& content, std::string& payload)
{
    std::string_view rest;
    const ContentResult result = checkedPayload(content, rest);
    if (result == ContentResult::Ok)
        payload.assign(rest);
    return result;
}

namespace {

// The line that starts at p, without its CR LF; p moves past the CR LF. A lone
// CR or LF is part of the line; a last line without CR LF runs to the end.
std::string_view nextLine(const char*& p, const char* const end)
{
    const char* const start = p;
    for (const char* q = p; q < end;) {
        const char* cr = static_cast<const char*>(std::memchr(q, '\r', std::size_t(end - q)));
        if (cr == nullptr)
            break;
        if (cr + 1 < end && cr[1] == '\n') {
            p = cr + 2;
            return std::string_view(start, std::size_t(cr - start));
        }
        q = cr + 1;
    }
    p = end;
    return std::string_view(start, std::size_t(end - start));
}

}  // namespace

ContentResult ParseTextForm(const std::string& text, TStrArray2D& table)
{
    TStrArray2D rows;
    std::vector<std::string_view> translations;  // of the row being read, reused
    const char* p = text.data();
    const char* const end = p + text.size();
    // a row for each line that does not begin with a space: counted first, so
    // the table is allocated once
    std::size_t words = 0;
    for (const char* q = p; q < end; nextLine(q, end))
        words += *q != ' ';
    rows.reserve(words);
    while (p < end) {
        // translations are taken with their row below, so a line that begins
        // with a space can only get here as the very first line
        if (*p == ' ')
            return ContentResult::TranslationFirst;
        const std::string_view word = nextLine(p, end);
        translations.clear();
        while (p < end && *p == ' ')
            translations.push_back(nextLine(p, end).substr(1));

        // each row is allocated once, at its final size
        TStrArray& row = rows.emplace_back();
        row.reserve(1 + translations.size());
        row.emplace_back(word);
        for (const std::string_view t : translations)
            row.emplace_back(t);
    }
    table.swap(rows);
    return ContentResult::Ok;
}

ContentResult DecodeContent(std::string content, std::string& text)
{
    constexpr std::string_view versionLine = kUtf8VersionLine;
    std::string_view rest = content;
    const bool utf8 = rest.starts_with(versionLine);
    if (utf8)
        rest.remove_prefix(versionLine.size());
    // the payload is decoded where it stands, without a copy of its own
    std::string_view payload;
    const ContentResult result = checkedPayload(rest, payload);
    if (result != ContentResult::Ok)
        return result;
    std::string decoded;
    const bool whole = uKompression::TryDecompress(payload, decoded);
    std::string().swap(content);
    if (!whole)
        return ContentResult::Undecodable;
    if (!utf8)
        decoded = platform::Utf8FromAnsi(std::move(decoded));
    else if (!platform::IsUtf8(decoded))
        return ContentResult::NotUtf8;
    text.swap(decoded);
    return ContentResult::Ok;
}

std::int64_t AnnouncedTextLength(std::string_view head)
{
    if (head.starts_with(kUtf8VersionLine))
        head.remove_prefix(std::string_view(kUtf8VersionLine).size());
    if (head.size() < 38 || head.substr(32, 2) != "\r\n")
        return -1;
    const std::int32_t length = uKompression::BytesToInt(head.substr(34, 4));
    return length >= 0 ? length : -1;
}

ContentResult ParseContent(std::string content, TStrArray2D& table)
{
    std::string text;
    const ContentResult result = DecodeContent(std::move(content), text);
    return result == ContentResult::Ok ? ParseTextForm(text, table) : result;
}

bool LoadFromFile(const std::string& fileName, TStrArray2D& table)
{
    platform::ProgressSteps steps(kStepsPerFile);
    try {
        std::string content;
        switch (platform::ReadWholeFile(fileName, content)) {
        case platform::ReadResult::Ok:
            break;
        case platform::ReadResult::Missing:
            platform::Tell(kMissingCaption,
                           QString::fromUtf8("Die zu ladene Datei (") + platform::DisplayName(fileName)
                               + QString::fromUtf8(") existiert nich."),
                           platform::MsgIcon::Error);
            return false;
        case platform::ReadResult::CannotOpen:
        case platform::ReadResult::TooLarge:
            platform::Tell(kLoadCaption, kStreamFailed, platform::MsgIcon::Error);
            return false;
        case platform::ReadResult::ShortRead:
            steps.Advance();
            reportDamaged(fileName);
            return false;
        }
        steps.Advance();

        std::string text;
        if (DecodeContent(std::move(content), text) != ContentResult::Ok) {
            reportDamaged(fileName);
            return false;
        }
        steps.Advance();

        // parsed into rows of its own: the caller's table changes only on success
        TStrArray2D rows;
        if (ParseTextForm(text, rows) != ContentResult::Ok) {
            reportDamaged(fileName);
            return false;
        }
        table.swap(rows);
        return true;
    } catch (const std::bad_alloc&) {  // the content, its text or its table cannot be held
        platform::Tell(kLoadCaption,
                       QString::fromUtf8("Der Arbeitsspeicher reicht nicht aus, um die Datei „%1“ einzulesen. Sie "
                                         "wurde nicht eingelesen; schließen Sie andere Programme oder teilen Sie die "
                                         "Liste auf.")
                           .arg(platform::DisplayName(fileName)),
                       platform::MsgIcon::Error);
        return false;
    }
}

}  // namespace u_Fa0_2
