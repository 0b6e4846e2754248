// Fuzzes the merging of the training set against the plain pairwise scans.
//
// The first byte chooses the options (its three low bits: merge equal words,
// remove duplicate translations, sort translations); the rest is the table,
// one row per line ("\n"), cells split by "\t"; an empty line is a row
// without cells. Both ways must give the same table, rows and cells in the
// same order, and likewise for the list of the rows' first cells taken as
// file names.

#include "reference/uFormat_Plain.h"
#include "training/set/uFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

TStrArray2D tableOf(std::string_view text)
{
    TStrArray2D table;
    if (text.empty())
        return table;
    for (;;) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        TStrArray row;
        if (!line.empty()) {
            std::size_t start = 0;
            for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
                row.emplace_back(line.substr(start, tab - start));
                start = tab + 1;
            }
            row.emplace_back(line.substr(start));
        }
        table.push_back(std::move(row));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned bits = data[0];
    const uFormat::MergeOptions options{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    const TStrArray2D table = tableOf(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

    TStrArray2D fast = table;
    uFormat::MergeEntries(fast, options);
    TStrArray2D plain = table;
    uFormat::Plain::MergeEntries(plain, options);
    check(fast == plain);

    TStrArray names;
    for (const TStrArray& row : table)
        if (!row.empty())
            names.push_back(row[0]);
    TStrArray fastNames = names;
    uFormat::RemoveDuplicateNames(fastNames);
    TStrArray plainNames = names;
    uFormat::Plain::RemoveDuplicateNames(plainNames);
    check(fastNames == plainNames);
    return 0;
}
