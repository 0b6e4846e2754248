#pragma once
// The vocabulary table: cell 0 of a row is the word, cells 1 and up are its
// translations. Strings hold UTF-8 text, whatever file it came from: the
// readers and writers of the INI and compressed formats convert from and to
// the Windows-1252 bytes those files hold (u_Fa0_1, u_Fa0_2), the delimited
// lists decode and encode their own text (uDelimited).
//
// The removal operations move the last element into the hole and shorten by
// one: constant time, but the order is not kept. A caller that removes while
// scanning forward looks at the same index again.

#include <string>
#include <vector>

using TStrArray = std::vector<std::string>;
using TStrArray2D = std::vector<TStrArray>;

namespace u_Include {

void DeleteStrItem(TStrArray& array, int index);
void DeleteRow(TStrArray2D& table, int row);
void DeleteRowItem(TStrArray2D& table, int row, int cell);

}  // namespace u_Include
