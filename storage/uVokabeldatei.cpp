#include "storage/uVokabeldatei.h"

#include "platform/FileIO.h"
#include "storage/uDelimited.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string_view>

namespace uVokabeldatei {
namespace {

bool saveDelimited(const std::string& fileName, const TStrArray2D& table)
{
    return uDelimited::Save2File(fileName, table, SeparatorFor(fileName));
}

bool sameInAnyCase(const std::string& a, const std::string& b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

const FormatRow kFormats[] = {
    {Format::Ini, {".ini"}, false, {".ini"}, nullptr, u_Fa0_1::LoadFile, u_Fa0_1::Save2File, nullptr},
    {Format::Delimited,
     {".csv", ".tsv", ".txt"},
     true,
     {".csv", ".tsv"},
     "Tabellen",
     uDelimited::LoadFromFile,
     saveDelimited,
     nullptr},
    {Format::Compressed,
     {},
     false,
     {".lum", ".backup"},
     nullptr,
     u_Fa0_2::LoadFromFile,
     u_Fa0_2::Save2File,
     u_Fa0_2::Save2FileReleasing},
};

}  // namespace

std::string ExtractExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find_first_of("\\:", dot) != std::string::npos)
        return {};
    return name.substr(dot);
}

std::span<const FormatRow> Formats()
{
    return kFormats;
}

bool HasExtension(const std::string& fileName, const std::vector<std::string>& extensions, bool anyCase)
{
    const std::string extension = ExtractExtension(fileName);
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const std::string& e) { return anyCase ? sameInAnyCase(extension, e) : extension == e; });
}

const FormatRow& FormatRowOf(const std::string& fileName)
{
    for (const FormatRow& row : kFormats)
        if (HasExtension(fileName, row.extensions, row.anyCase))
            return row;
    return kFormats[std::size(kFormats) - 1];
}

Format FormatOf(const std::string& fileName)
{
    return FormatRowOf(fileName).format;
}

char SeparatorFor(const std::string& fileName)
{
    return HasExtension(fileName, {".tsv", ".txt"}, true) ? '\t' : ';';
}

std::uint64_t MemoryForList(std::uint64_t textBytes, std::uint64_t rows)
{
    // The peak of a conversion is the table and the text beside it. Measured
    // on generated lists, some six bytes for each byte of text; but every row
    // costs its vector and its cells whatever its length, so a list of short
    // rows takes far more (5,000,000 rows of 5 bytes: 23 bytes for each).
    constexpr std::uint64_t kBytesPerTextByte = 7;
    constexpr std::uint64_t kBytesBesideRows = 3;  // the text read, written, and its cells beyond their rows
    constexpr std::uint64_t kBytesPerRow = 128;    // a row's vector, its cells, the allocator's share of both
    return std::max(textBytes * kBytesPerTextByte, textBytes * kBytesBesideRows + rows * kBytesPerRow);
}

namespace {

// The lines of the file behind fd, read from where it stands: an upper
// bound on its rows, since every row takes at least one.
std::uint64_t linesOf(int fd)
{
    std::uint64_t lines = 1;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return lines;
        lines += std::uint64_t(std::count(buffer, buffer + n, '\n'));
    }
}

// The entries of a compressed file's text form (its lines that begin with
// no space), or -1 when it cannot be decoded here.
std::int64_t entriesOf(const std::string& fileName)
{
    try {
        std::string content;
        if (platform::ReadWholeFile(fileName, content) != platform::ReadResult::Ok)
            return -1;
        std::string text;
        if (u_Fa0_2::DecodeContent(std::move(content), text) != u_Fa0_2::ContentResult::Ok)
            return -1;
        std::int64_t entries = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            entries += text[at] != ' ';
            const std::size_t end = text.find('\n', at);
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
        return entries;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

}  // namespace

std::uint64_t MemoryToConvert(const std::string& fileName)
{
    // the shortest entry of a text form: a word, a space and a translation,
    // each line with its CR LF
    constexpr std::uint64_t kShortestEntry = 7;

    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat status { };
    std::uint64_t text = 0;
    std::uint64_t rows = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        text = std::uint64_t(status.st_size);
        if (FormatOf(fileName) == Format::Compressed) {
            char head[64];
            const ssize_t n = ::read(fd, head, sizeof head);
            const std::int64_t announced =
                n > 0 ? u_Fa0_2::AnnouncedTextLength(std::string_view(head, std::size_t(n))) : -1;
            if (announced >= 0)
                text = std::min(std::uint64_t(announced), 5 * text);
            // the text is known only once decoded: as many rows as it can hold
            // unless it fits beside its decoding and tells its own
            const std::int64_t entries = entriesOf(fileName);
            rows = entries >= 0 ? std::uint64_t(entries) : text / kShortestEntry;
        } else {
            rows = linesOf(fd);
        }
    }
    ::close(fd);
    return MemoryForList(text, rows);
}

bool LoadByExtension(const std::string& fileName, TStrArray2D& table)
{
    return FormatRowOf(fileName).load(fileName, table);
}

bool SaveByExtension(const std::string& fileName, const TStrArray2D& table)
{
    return FormatRowOf(fileName).save(fileName, table);
}

bool SaveByExtensionReleasing(const std::string& fileName, TStrArray2D& table)
{
    const FormatRow& row = FormatRowOf(fileName);
    if (row.saveReleasing)
        return row.saveReleasing(fileName, table);
    const bool saved = row.save(fileName, table);
    TStrArray2D().swap(table);
    return saved;
}

}  // namespace uVokabeldatei
