#pragma once
// The editor text of a table made the plain way: the reference that
// u_Edit_a0_1::ArrayToText is checked against.

#include "storage/u_Include.h"

#include <string>

namespace u_Edit_a0_1 {

// The same text as ArrayToText, made by one insertion into a list of lines
// after the other (quadratic). The table is taken apart on the way.
std::string PlainArrayToText(TStrArray2D& table);

}  // namespace u_Edit_a0_1
