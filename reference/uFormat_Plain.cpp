/*
 * Merges rows that share a word, drops repeated translations or names and sorts translations, all
 * in place and with a new scan after each removal. MergeEntries clears placeholder rows first,
 * merges next and only then tidies each row, so that translations brought together by the merge
 * are compared and sorted too.
 */
#include "reference/uFormat_Plain.h"

#include "platform/Collation.h"

#include <algorithm>
#include <functional>

namespace uFormat::Plain {
namespace {

int lastIndex(const auto& array)
{
    // Signed, so that an empty array gives -1 and the loops up to it do not run.
    return int(array.size()) - 1;
}

// The first j after i whose element equals element i under same, or -1.
template <typename Vec, typename Same>
int firstEqualAfter(const Vec& v, int i, Same same)
{
    for (int j = i + 1; j <= lastIndex(v); ++j)
        if (same(v[std::size_t(i)], v[std::size_t(j)]))
            return j;
    return -1;
}

void dropPlaceholderRows(TStrArray2D& table)
{
    int i = 0;
    while (i <= lastIndex(table)) {
        if (IsPlaceholderRow(table[std::size_t(i)]))
            u_Include::DeleteRow(table, i);  // the row moved in is looked at next
        else
            ++i;
    }
}

void mergeEqualWords(TStrArray2D& table)
{
    const auto sameWord = [](const TStrArray& a, const TStrArray& b) { return a[0] == b[0]; };
    for (int i = 0; i <= lastIndex(table); ++i) {
        for (int j = firstEqualAfter(table, i, sameWord); j >= 0; j = firstEqualAfter(table, i, sameWord)) {
            TStrArray& target = table[std::size_t(i)];
            const TStrArray& merged = table[std::size_t(j)];
            // The translations join the first row with the word: {a, 1}, {b, 2}, {a, 3} becomes
            // {a, 1, 3}, {b, 2}. They must be copied before DeleteRow takes their source away.
            target.insert(target.end(), merged.begin() + 1, merged.end());
            u_Include::DeleteRow(table, j);
        }
    }
}

void removeDuplicateTranslations(TStrArray2D& table, int row)
{
    TStrArray& cells = table[std::size_t(row)];
    for (int a = 1; a <= lastIndex(cells); ++a) {
        // of an equal pair the earlier one goes; the last translation takes its place
        while (firstEqualAfter(cells, a, std::equal_to<>()) >= 0)
            u_Include::DeleteRowItem(table, row, a);
    }
}

void sortTranslations(TStrArray& row)
{
    // With at most one translation there is nothing to sort, and an empty row has no begin() + 1.
    if (row.size() < 3)
        return;
    std::stable_sort(row.begin() + 1, row.end(), [](const std::string& a, const std::string& b) {
        return platform::LessIgnoringCase(QString::fromUtf8(a), QString::fromUtf8(b));
    });
}

}  // namespace

void MergeEntries(TStrArray2D& table, const MergeOptions& options)
{
    dropPlaceholderRows(table);
    if (options.mergeWords)
        mergeEqualWords(table);
    if (!options.removeDuplicateTranslations && !options.sortTranslations)
        return;
    for (int row = 0; row <= lastIndex(table); ++row) {
        if (options.removeDuplicateTranslations)
            removeDuplicateTranslations(table, row);
        // Sorting comes after the removal, which moves the last translation into the gap and would
        // break the order.
        if (options.sortTranslations)
            sortTranslations(table[std::size_t(row)]);
    }
}

void RemoveDuplicateNames(TStrArray& names)
{
    // Here the later of two equal names goes, unlike with translations, so the first one stays.
    for (int i = 0; i <= lastIndex(names); ++i)
        for (int j = firstEqualAfter(names, i, std::equal_to<>()); j >= 0;
             j = firstEqualAfter(names, i, std::equal_to<>()))
            u_Include::DeleteStrItem(names, j);
}

}  // namespace uFormat::Plain
