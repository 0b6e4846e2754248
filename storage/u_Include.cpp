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
    require(row >= 0 && std::size_t(row) < table.size(), "row outside the table");
    removeByMovingLast(table[std::size_t(row)], cell);
}

namespace {

bool comesBack(const TStrArray2D& table, const std::function<bool(const TStrArray&)>& kept, const TStrArray2D& back)
{
    std::size_t next = 0;
    for (const TStrArray& row : table) {
        if (!kept(row))
            continue;
        if (next == back.size() || back[next] != row)
            return false;
        ++next;
    }
    return next == back.size();
}

}  // namespace

int FirstRowNotReadBack(const TStrArray2D& table, const std::function<bool(const TStrArray&)>& kept,
                        const std::function<TStrArray2D(const TStrArray2D&)>& roundTrip)
{
    if (comesBack(table, kept, roundTrip(table)))
        return -1;
    TStrArray2D single(1);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!kept(table[i]))
            continue;
        single[0] = table[i];
        if (!comesBack(single, kept, roundTrip(single)))
            return int(i);
    }
    // every row comes back alone, so the rows disturb each other: name the first
    for (std::size_t i = 0; i < table.size(); ++i)
        if (kept(table[i]))
            return int(i);
    return -1;
}

}  // namespace u_Include
