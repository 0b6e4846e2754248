#pragma once
// The vocabulary table: cell 0 of a row is the word, cells 1 and up are its
// translations. Strings hold Windows-1252 bytes exactly as files do.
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
