#pragma once
// Vocabulary files in the checksummed INI format (".ini"): an [Info] section
// with signature, version tag, format id and checksum, and a [Data] section
// with the whole table packed into one value, the element list.

#include "storage/u_Include.h"

#include <string>

namespace u_Fa0_1 {

bool Save2File(const std::string& fileName, const TStrArray2D& table);
bool LoadFile(const std::string& fileName, TStrArray2D& table);
bool LoadElementListFromFile(const std::string& fileName, std::string& elementList);
bool ElementListToArray(std::string& elementList, TStrArray2D& table);
std::string CalcSum(const std::string& text);

}  // namespace u_Fa0_1
