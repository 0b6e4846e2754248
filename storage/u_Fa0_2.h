#pragma once
// Vocabulary files in the compressed format (".lum", ".lum.backup"): one line
// with the MD5 digest of the payload, then the payload, the compressed text
// form of the table.

#include "storage/u_Include.h"

#include <string>

namespace u_Fa0_2 {

bool Save2File(const std::string& fileName, const TStrArray2D& table);
bool LoadFromFile(const std::string& fileName, TStrArray2D& table);

// The digest of all bytes of text as 32 lower-case hexadecimal digits.
std::string MD5Hex(const std::string& text);

}  // namespace u_Fa0_2
