// Any bytes as the content of a ".ini" vocabulary file: the INI lookup, the
// tests of the values and the reading of the element list must neither crash
// nor hang, and what the writer writes must read back unchanged.

#include "storage/u_Fa0_1.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    u_Fa0_1::IniValues values = u_Fa0_1::ParseIni(content);

    const u_Fa0_1::ValueCheck asked = u_Fa0_1::CheckValues(values, false);
    const u_Fa0_1::ValueCheck agreed = u_Fa0_1::CheckValues(values, true);
    require(agreed != u_Fa0_1::ValueCheck::SumMissing);
    require(asked == u_Fa0_1::ValueCheck::SumMissing || asked == agreed);

    // the element list as the reader would take it
    std::string list = values.lum;
    TStrArray2D table;
    const bool read = u_Fa0_1::ElementListToArray(list, table);
    require(read == !table.empty());
    for (const TStrArray& row : table)
        require(row.size() >= 2);

    // a value without a line break comes back from the written file exactly
    const std::string& lum = values.lum;
    if (lum.find('\n') == std::string::npos) {
        const u_Fa0_1::IniValues back = u_Fa0_1::ParseIni(u_Fa0_1::BuildFileContent(lum));
        require(back.lum == lum);
        require(back.sum == u_Fa0_1::CalcSum(lum));
        require(u_Fa0_1::CheckValues(back, false)
                == (lum.empty() ? u_Fa0_1::ValueCheck::SumMissing : u_Fa0_1::ValueCheck::Ok));
    }

    // The rows read, written again, read back as the same rows when no cell
    // holds a reserved character, no last translation is empty, the list does
    // not begin with a blank or control character and its last entry has the
    // five characters that an entry needs at the end of a list.
    bool plain = read;
    std::size_t lastEntry = 0;
    for (const TStrArray& row : table) {
        lastEntry = 1;
        for (const std::string& cell : row) {
            plain = plain && cell.find_first_of(":#;") == std::string::npos;
            lastEntry += cell.size() + 1;
        }
        plain = plain && !row.back().empty();
    }
    if (plain && lastEntry >= 5 && static_cast<unsigned char>(table[0][0].empty() ? ':' : table[0][0][0]) > 32) {
        std::string again = u_Fa0_1::BuildElementList(table);
        TStrArray2D tableAgain;
        require(u_Fa0_1::ElementListToArray(again, tableAgain));
        require(tableAgain == table);
    }
    return 0;
}
