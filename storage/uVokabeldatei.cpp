#include "storage/uVokabeldatei.h"

#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"

namespace uVokabeldatei {
namespace {

bool isIniName(const std::string& name)
{
    return ExtractExtension(name) == ".ini";
}

}  // namespace

std::string ExtractExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find_first_of("\\:", dot) != std::string::npos)
        return {};
    return name.substr(dot);
}

bool LoadByExtension(const std::string& fileName, TStrArray2D& table)
{
    return isIniName(fileName) ? u_Fa0_1::LoadFile(fileName, table) : u_Fa0_2::LoadFromFile(fileName, table);
}

bool SaveByExtension(const std::string& fileName, const TStrArray2D& table)
{
    return isIniName(fileName) ? u_Fa0_1::Save2File(fileName, table) : u_Fa0_2::Save2File(fileName, table);
}

}  // namespace uVokabeldatei
