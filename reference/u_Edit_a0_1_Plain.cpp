/*
 * Writes a table as editor lines, the word first and each further cell behind a space, then puts
 * the noted lines back in.
 */
#include "reference/u_Edit_a0_1_Plain.h"

#include "editor/u_Edit_a0_1.h"

#include <cstddef>
#include <vector>

namespace u_Edit_a0_1 {

std::string PlainArrayToText(TStrArray2D& table)
{
    std::vector<PlaceholderLine> noted = TakePlaceholders(table);
    std::vector<std::string> lines;
    for (const TStrArray& row : table) {
        for (std::size_t cell = 0; cell < row.size(); ++cell)
            lines.push_back(cell == 0 ? row[0] : " " + row[cell]);
    }
    // Each number counts the lines already put back, so the order of noted matters; a number
    // outside 0 to lines.size() is skipped.
    for (const PlaceholderLine& line : noted) {
        if (line.number >= 0 && std::uint64_t(line.number) <= lines.size())
            lines.insert(lines.begin() + std::ptrdiff_t(line.number), line.text);
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

}  // namespace u_Edit_a0_1
