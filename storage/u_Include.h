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

#include <functional>
#include <string>
#include <vector>

using TStrArray = std::vector<std::string>;
using TStrArray2D = std::vector<TStrArray>;

namespace u_Include {

void DeleteStrItem(TStrArray& array, int index);
void DeleteRow(TStrArray2D& table, int row);
void DeleteRowItem(TStrArray2D& table, int row, int cell);

// Whether a file format gives a table back as it was written. kept tells the
// rows the format leaves out on purpose (false) from those it stores;
// roundTrip writes rows into the format's form and reads them back. The
// result is -1 when every kept row comes back unchanged and in order, and
// otherwise the index of the first kept row that does not come back when
// written alone (the whole table is tried first, so a sound table costs one
// round trip).
int FirstRowNotReadBack(const TStrArray2D& table, const std::function<bool(const TStrArray&)>& kept,
                        const std::function<TStrArray2D(const TStrArray2D&)>& roundTrip);

}  // namespace u_Include
