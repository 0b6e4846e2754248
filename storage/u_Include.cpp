/*
 * Removes strings, rows or cells through one shared template, which checks the index before it
 * changes anything.
 */
#include "storage/u_Include.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace u_Include {
namespace {

// A broken precondition is a programming error: stop at once, in every build.
void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "u_Include: precondition broken: %s\n", what);
        std::abort();
    }
}

template <typename Vec>
void removeByMovingLast(Vec& v, int index)
{
    require(index >= 0 && std::size_t(index) < v.size(), "index outside the array");
    const std::size_t last = v.size() - 1;
    // Skipped when the hole is the last element, which would otherwise be moved onto itself.
    // Removing index 1 of {a, b, c, d} leaves {a, d, c}.
    if (std::size_t(index) < last)
        v[std::size_t(index)] = std::move(v[last]);
    v.pop_back();
}

}  // namespace

void DeleteStrItem(TStrArray& array, int index)
{
    removeByMovingLast(array, index);
}

void DeleteRow(TStrArray2D& table, int row)
{
    removeByMovingLast(table, row);
}

void DeleteRowItem(TStrArray2D& table, int row, int cell)
{
    // Checked here because the row is looked up before the template can check the cell.
    require(row >= 0 && std::size_t(row) < table.size(), "row outside the table");
    removeByMovingLast(table[std::size_t(row)], cell);
}

}  // namespace u_Include
