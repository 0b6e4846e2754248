#pragma once
// What the reader, the writer and the HTML cells of delimited text
// (uDelimited) share: the conversion between decoded text and the table's
// cells, one function each way, and a few byte helpers. Not for other units.

#include "storage/uDelimited.h"

#include <QString>

#include <string>
#include <string_view>

namespace uDelimited::detail {

// Parse for bytes that are given up: where they are UTF-8 already, they
// become the cells without a copy.
bool ParseOwned(std::string bytes, TStrArray2D& table, ReadReport& report);

// The cells' bytes (UTF-8) of decoded text.
std::string CellBytesOf(const QString& text);

// The decoded text of the cells' bytes.
QString TextOfCell(std::string_view bytes);

bool StartsWith(std::string_view s, std::string_view prefix);
bool IsAscii(std::string_view bytes);
char LowerAscii(char c);
std::string Lowered(std::string_view s);

// The text of an HTML cell: tags removed (block tags as a space), entities
// decoded, runs of white space made one space, trimmed.
void HtmlText(const std::string& cell, std::string& out);

// What marks a comment or blank line that stands inside an entry: "#@" and
// the line's offset from the entry's word line.
inline constexpr std::string_view InsideMarker = "@";

}  // namespace uDelimited::detail
