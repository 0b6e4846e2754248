#include "storage/uVokabeldatei.h"

#include "storage/uDelimited.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    {Format::Ini, {".ini"}, false, {".ini"}, nullptr, u_Fa0_1::LoadFile, u_Fa0_1::Save2File},
    {Format::Delimited,
     {".csv", ".tsv", ".txt"},
     true,
     {".csv", ".tsv"},
     "Tabellen",
     uDelimited::LoadFromFile,
     saveDelimited},
    {Format::Compressed, {}, false, {".lum", ".backup"}, nullptr, u_Fa0_2::LoadFromFile, u_Fa0_2::Save2File},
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

std::uint64_t MemoryToConvert(const std::string& fileName)
{
    // The peak of a conversion is the table and the text beside it: measured
    // on generated lists, some six bytes for each byte of text, more for
    // shorter cells.
    constexpr std::uint64_t kBytesPerTextByte = 7;

    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat status { };
    std::uint64_t text = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        text = std::uint64_t(status.st_size);
        if (FormatOf(fileName) == Format::Compressed) {
            char head[64];
            const ssize_t n = ::read(fd, head, sizeof head);
            const std::int64_t announced =
                n > 0 ? u_Fa0_2::AnnouncedTextLength(std::string_view(head, std::size_t(n))) : -1;
            if (announced >= 0)
                text = std::min(std::uint64_t(announced), 5 * text);
        }
    }
    ::close(fd);
    return text * kBytesPerTextByte;
}

bool LoadByExtension(const std::string& fileName, TStrArray2D& table)
{
    return FormatRowOf(fileName).load(fileName, table);
}

bool SaveByExtension(const std::string& fileName, const TStrArray2D& table)
{
    return FormatRowOf(fileName).save(fileName, table);
}

}  // namespace uVokabeldatei
