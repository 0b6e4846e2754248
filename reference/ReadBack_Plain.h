#pragma once
// Whether a table comes back from a file format, in the plainest form: the
// whole table is written in the format's form and read back, and then each
// row alone. The writers decide it row by row, without a copy of the table;
// these are the reference they are held against. Each gives what the writer's
// FirstRowNotReadBack gives: -1 when every kept row comes back unchanged and
// in order, otherwise the first kept row that does not come back alone (the
// first kept row when each does, but not all together).

#include "storage/u_Include.h"

namespace u_Fa0_1 {
// Through the very bytes of the file (Windows-1252), for a table that
// Windows-1252 holds.
int FirstRowNotReadBackPlain(const TStrArray2D& table);
}  // namespace u_Fa0_1

namespace u_Fa0_2 {
int FirstRowNotReadBackPlain(const TStrArray2D& table);
}  // namespace u_Fa0_2

namespace uDelimited {
int FirstRowNotReadBackPlain(const TStrArray2D& table, char separator);
}  // namespace uDelimited
