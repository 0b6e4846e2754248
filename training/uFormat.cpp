#include "training/uFormat.h"

#include "platform/Ansi.h"
#include "platform/Collation.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "storage/uDialogs.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

// How the fast merging gives the plain scans' table.
//
// Equal words (and equal names): the scan at i takes the first later element
// with i's key, folds it into element i and moves the last element into its
// place, then looks again from i. Elements before i never share a key with
// anything after them (their own scans removed those), so "the first later
// element with i's key" is simply the smallest position that key holds now.
// Each key with more than one element keeps a min-heap of its positions; a
// removal changes the position of one element only (the last one, which moves
// into the hole), so it costs one heap insertion. The moved element's old
// position is left in its heap and recognised as stale because it lies past
// the end of the shortened table; the table only ever shrinks, so a stale
// position never becomes valid again. Elements move exactly as in the plain
// scans, so rows and cells end in the same order.
//
// Duplicate translations: the scan at a removes item a while a later item
// equals it, the last item taking its place. Items before a never equal an
// item after them, so "a later item equals item a" means "item a's text occurs
// more than once in the row": a count per text decides it in constant time.
//
// Sorting: a stable sort with the collation's comparison gives one result
// whatever the algorithm; the texts are converted once per row, not once per
// comparison.

namespace uFormat {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Numbers the keys of n elements (keyAt(p) is the key of element p): equal keys
// get equal numbers, counted from 0 in the order of their first appearance.
template <typename KeyAt>
std::vector<std::size_t> numberKeys(std::size_t n, KeyAt keyAt, std::size_t& keyCount)
{
    std::size_t capacity = 16;
    while (capacity < n + n / 2)
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    struct Slot {
        std::size_t element = kNone;
        std::size_t hash = 0;
    };
    std::vector<Slot> buckets(capacity);
    std::vector<std::size_t> numbers(n);
    keyCount = 0;
    const std::hash<std::string_view> hasher;
    for (std::size_t p = 0; p < n; ++p) {
        const std::string_view key = keyAt(p);
        const std::size_t hash = hasher(key);
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = buckets[s];
            if (slot.element == kNone) {
                slot = {p, hash};
                numbers[p] = keyCount++;
                break;
            }
            if (slot.hash == hash && keyAt(slot.element) == key) {
                numbers[p] = numbers[slot.element];
                break;
            }
        }
    }
    return numbers;
}

// For i ascending: while a later element has element i's key, fold the first
// such element into element i and remove it, the last element taking its place.
// keys holds each element's key number (from numberKeys).
template <typename T, typename Fold>
void foldLaterEquals(std::vector<T>& items, std::vector<std::size_t> keys, std::size_t keyCount, Fold fold)
{
    std::vector<std::vector<std::size_t>> heaps;
    std::vector<std::size_t> heapOf(keyCount, kNone);
    {
        std::vector<std::size_t> count(keyCount);
        for (const std::size_t key : keys)
            ++count[key];
        for (std::size_t p = 0; p < items.size(); ++p) {
            const std::size_t key = keys[p];
            if (count[key] < 2)
                continue;  // a key held once is never merged and never gains an element
            if (heapOf[key] == kNone) {
                heapOf[key] = heaps.size();
                heaps.emplace_back().reserve(count[key]);
            }
            heaps[heapOf[key]].push_back(p);  // ascending: already a min-heap
        }
    }
    const std::greater<std::size_t> minHeap;
    const auto popSmallest = [&](std::vector<std::size_t>& heap) {
        std::pop_heap(heap.begin(), heap.end(), minHeap);
        const std::size_t smallest = heap.back();
        heap.pop_back();
        return smallest;
    };

    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t h = heapOf[keys[i]];
        if (h == kNone)
            continue;
        std::vector<std::size_t>& heap = heaps[h];
        [[maybe_unused]] const std::size_t self = popSmallest(heap);
        assert(self == i);
        while (!heap.empty()) {
            const std::size_t j = popSmallest(heap);
            if (j >= items.size())
                continue;  // a place the element left when it moved
            fold(items[i], items[j]);
            const std::size_t last = items.size() - 1;
            if (j != last) {
                items[j] = std::move(items[last]);
                keys[j] = keys[last];
                const std::size_t movedHeap = heapOf[keys[j]];
                if (movedHeap != kNone) {
                    heaps[movedHeap].push_back(j);
                    std::push_heap(heaps[movedHeap].begin(), heaps[movedHeap].end(), minHeap);
                }
            }
            items.pop_back();
            keys.pop_back();
        }
        std::vector<std::size_t>().swap(heap);  // this key is done for good
    }
}

void dropPlaceholderRows(TStrArray2D& table)
{
    // linear already: every step removes a row or moves on
    std::size_t i = 0;
    while (i < table.size()) {
        if (IsPlaceholderRow(table[i])) {
            if (i + 1 < table.size())
                table[i] = std::move(table.back());
            table.pop_back();
        } else {
            ++i;
        }
    }
}

void mergeEqualWords(TStrArray2D& table)
{
    std::size_t keyCount = 0;
    std::vector<std::size_t> keys =
        numberKeys(table.size(), [&](std::size_t p) { return std::string_view(table[p][0]); }, keyCount);
    foldLaterEquals(table, std::move(keys), keyCount, [](TStrArray& target, TStrArray& merged) {
        target.insert(target.end(), std::make_move_iterator(merged.begin() + 1),
                      std::make_move_iterator(merged.end()));
    });
}

// Rows with this many translations or fewer are compared pairwise: cheaper
// than counting for the few translations an entry usually has.
constexpr std::size_t kFewTranslations = 8;

void removeDuplicateTranslations(TStrArray& row)
{
    if (row.size() < 3)
        return;
    const auto removeAt = [&row](std::size_t a) {
        row[a] = std::move(row.back());
        row.pop_back();
    };
    if (row.size() <= kFewTranslations + 1) {
        for (std::size_t a = 1; a < row.size(); ++a)
            while (std::find(row.begin() + std::ptrdiff_t(a) + 1, row.end(), row[a]) != row.end())
                removeAt(a);
        return;
    }

    std::size_t keyCount = 0;
    std::vector<std::size_t> keys = numberKeys(
        row.size() - 1, [&](std::size_t p) { return std::string_view(row[p + 1]); }, keyCount);
    std::vector<std::size_t> count(keyCount);
    for (const std::size_t key : keys)
        ++count[key];
    // keys[a - 1] belongs to item a
    for (std::size_t a = 1; a < row.size(); ++a) {
        while (count[keys[a - 1]] > 1) {  // another copy stands later: this one goes
            --count[keys[a - 1]];
            keys[a - 1] = keys.back();
            keys.pop_back();
            removeAt(a);
        }
    }
}

// Sorts the translations of rows; keeps its buffers from row to row.
class TranslationSorter {
public:
    void Sort(TStrArray& row)
    {
        if (row.size() < 3)
            return;
        // every byte is one character, so the translations keep their offsets
        bytes_.clear();
        for (std::size_t p = 1; p < row.size(); ++p)
            bytes_ += row[p];
        const QString text = platform::FromAnsi(bytes_);
        parts_.clear();
        qsizetype start = 0;
        for (std::size_t p = 1; p < row.size(); ++p) {
            const qsizetype length = qsizetype(row[p].size());
            parts_.push_back({QStringView(text).mid(start, length), p});
            start += length;
        }
        std::stable_sort(parts_.begin(), parts_.end(), [](const Part& a, const Part& b) {
            return platform::CompareIgnoringCase(a.text, b.text) < 0;
        });
        sorted_.clear();
        for (const Part& part : parts_)
            sorted_.push_back(std::move(row[part.item]));
        std::move(sorted_.begin(), sorted_.end(), row.begin() + 1);
    }

private:
    struct Part {
        QStringView text;
        std::size_t item;
    };
    std::string bytes_;
    std::vector<Part> parts_;
    std::vector<std::string> sorted_;
};

void appendRows(TStrArray2D& table, TStrArray2D&& rows)
{
    if (table.empty())
        table = std::move(rows);
    else
        table.insert(table.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

int progressSteps(std::size_t names)
{
    constexpr std::size_t most = std::size_t(std::numeric_limits<int>::max()) / 3;
    return int(std::min(names, most) * 3);
}

}  // namespace

bool IsPlaceholderRow(const TStrArray& row)
{
    if (row.empty())
        return true;
    const std::string& word = row[0];
    return word.size() >= 2 && (word[0] == '1' || word[0] == '2') && word[1] == 'x';
}

void MergeEntries(TStrArray2D& table, const MergeOptions& options)
{
    dropPlaceholderRows(table);
    if (options.mergeWords)
        mergeEqualWords(table);
    if (!options.removeDuplicateTranslations && !options.sortTranslations)
        return;
    TranslationSorter sorter;
    for (TStrArray& row : table) {
        if (options.removeDuplicateTranslations)
            removeDuplicateTranslations(row);
        if (options.sortTranslations)
            sorter.Sort(row);
    }
}

void RemoveDuplicateNames(TStrArray& names)
{
    std::size_t keyCount = 0;
    std::vector<std::size_t> keys =
        numberKeys(names.size(), [&](std::size_t p) { return std::string_view(names[p]); }, keyCount);
    if (keyCount == names.size())
        return;  // every name once already
    foldLaterEquals(names, std::move(keys), keyCount, [](std::string&, std::string&) {});
}

bool BuildTrainingSet(const TStrArray& listEntries, const MergeOptions& options, TStrArray2D& result)
{
    if (listEntries.empty()) {
        platform::ShowError(QString::fromUtf8("Fehler!#"),
                            QString::fromUtf8("Es befinden sich keine Dateien in der Liste, die geladen werden könnten."));
        return false;
    }
    TStrArray names = listEntries;
    RemoveDuplicateNames(names);

    // The entries gather in a table of their own: the caller's table stays
    // empty until they are complete and merged.
    result.clear();
    TStrArray2D entries;

    platform::Progress& progress = platform::progress();
    progress.Restart();
    progress.SetMaximum(progressSteps(names.size()));
    progress.SetTitle(QString::fromUtf8("Vokabeln werden eingelesen..."));
    progress.SetShown(true);

    for (const std::string& name : names) {
        TStrArray2D rows;
        if (uDialogs::LoadByExtension(name, rows))
            appendRows(entries, std::move(rows));
    }
    MergeEntries(entries, options);

    progress.SetShown(false);

    if (entries.empty()) {
        platform::ShowError(QString::fromUtf8("Fehler!"), QString::fromUtf8("Es konnten keine Vokabeln geladen werden."));
        return false;
    }
    result = std::move(entries);
    return true;
}

}  // namespace uFormat
