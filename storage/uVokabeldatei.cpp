#include "storage/uVokabeldatei.h"

#include "storage/uDelimited.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"

namespace uVokabeldatei {

std::string ExtractExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find_first_of("\\:", dot) != std::string::npos)
        return {};
    return name.substr(dot);
}

Format FormatOf(const std::string& fileName)
{
    if (ExtractExtension(fileName) == ".ini")
        return Format::Ini;
    if (uDelimited::IsDelimitedName(fileName))
        return Format::Delimited;
    return Format::Compressed;
}

bool LoadByExtension(const std::string& fileName, TStrArray2D& table)
{
    switch (FormatOf(fileName)) {
    case Format::Ini:
        return u_Fa0_1::LoadFile(fileName, table);
    case Format::Delimited:
        return uDelimited::LoadFromFile(fileName, table);
    case Format::Compressed:
        break;
    }
    return u_Fa0_2::LoadFromFile(fileName, table);
}

bool SaveByExtension(const std::string& fileName, const TStrArray2D& table)
{
    switch (FormatOf(fileName)) {
    case Format::Ini:
        return u_Fa0_1::Save2File(fileName, table);
    case Format::Delimited:
        return uDelimited::Save2File(fileName, table);
    case Format::Compressed:
        break;
    }
    return u_Fa0_2::Save2File(fileName, table);
}

}  // namespace uVokabeldatei
