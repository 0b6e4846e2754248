/*
 * Builds one two-cell row per non-empty translation in a local table and hands that to
 * uFormat::MergeRows.
 */
#include "training/set/uUmkehrung.h"

namespace uUmkehrung {

void Umkehren(const TStrArray2D& set, const uFormat::MergeOptions& options, TStrArray2D& reversed)
{
    TStrArray2D rows;
    std::size_t count = 0;
    for (const TStrArray& row : set)
        count += row.empty() ? 0 : row.size() - 1;
    rows.reserve(count);
    for (const TStrArray& row : set) {
        for (std::size_t t = 1; t < row.size(); ++t)
            if (!row[t].empty())
                rows.push_back({row[t], row[0]});
    }
    uFormat::MergeRows(rows, options);
    // Assigned last, so set may be the same table as reversed.
    reversed = std::move(rows);
}

}  // namespace uUmkehrung
