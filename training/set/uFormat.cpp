#include "training/set/uFormat.h"

#include "platform/Collation.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "storage/uPlatzhalter.h"
#include "storage/uVokabeldatei.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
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
// Every key keeps the list of the positions its elements hold, and every
// position knows its place in that list. A removal changes the position of
// one element only, the last one, which moves into the hole: its entry is
// overwritten in place. When the scan reaches a key, its list is sorted once
// and taken from the front; when the element that moves into the hole has the
// key in hand, it was the list's largest entry (the last element has the
// largest position of all) and it is the next one to fold, standing where the
// folded one stood.
//
// The scans are played on element numbers, not on the rows: they give the
// element that ends at each position and, for each, the elements folded into
// it in their order. The rows are then put together once, each in its final
// place, so no row is moved twice. The result is the table of the plain scans,
// rows and cells in the same order.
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

// A key's hash: 32 bits are plenty to tell keys apart before their bytes are
// compared, and keep the tables small.
using KeyHash = std::uint32_t;

KeyHash hashOf(std::string_view key)
{
    const std::size_t h = std::hash<std::string_view>()(key);
    return KeyHash(h ^ (h >> 32));
}

template <typename Index>
struct KeySlot {
    static constexpr Index kFree = std::numeric_limits<Index>::max();
    Index element = kFree;  // the first element with the key
    KeyHash hash = 0;       // the key's hash, to skip most comparisons
};

// How far ahead the passes over the rows ask for the memory they will need:
// rows and their texts lie scattered over the heap, and fetching them early
// overlaps the waits that fetching each in turn would add up.
constexpr std::size_t kAhead = 8;

inline void prefetch(const void* address)
{
    __builtin_prefetch(address);
}

// Numbers the keys of n elements: equal keys get equal numbers, counted from 0
// in the order of their first appearance. hashes[p] is hashOf the key of
// element p, and same(p, q) tells whether elements p and q have equal keys.
// fetch(p, near) may ask early for the memory that same() will read for
// element p: first with near false, then again, closer to its use, with near
// true. Index holds positions and numbers (n must be below its largest value).
template <typename Index, typename Same, typename Fetch>
std::vector<Index> numberKeys(const std::vector<KeyHash>& hashes, Same same, Fetch fetch, Index& keyCount)
{
    using Slot = KeySlot<Index>;
    const std::size_t n = hashes.size();
    std::size_t capacity = 16;
    while (capacity < n + n / 4)
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    std::vector<Slot> buckets(capacity);
    std::vector<Index> numbers(n);
    // the element of an earlier equal hash, if any, read from its bucket
    const auto candidate = [&](std::size_t p) {
        const Slot& slot = buckets[hashes[p] & mask];
        return slot.element != Slot::kFree && slot.hash == hashes[p] ? slot.element : Slot::kFree;
    };
    keyCount = 0;
    for (std::size_t p = 0; p < n; ++p) {
        // the bucket first; then the keys a comparison will read, in two steps
        if (p + 3 * kAhead < n)
            prefetch(&buckets[hashes[p + 3 * kAhead] & mask]);
        const auto fetchPair = [&](std::size_t q, bool near) {
            if (q < n) {
                if (const Index other = candidate(q); other != Slot::kFree) {
                    fetch(other, near);
                    fetch(q, near);
                }
            }
        };
        fetchPair(p + 2 * kAhead, false);
        fetchPair(p + kAhead, true);
        const KeyHash hash = hashes[p];
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = buckets[s];
            if (slot.element == Slot::kFree) {
                slot = {Index(p), hash};
                numbers[p] = keyCount++;
                break;
            }
            if (slot.hash == hash && same(slot.element, p)) {
                numbers[p] = numbers[slot.element];
                break;
            }
        }
    }
    return numbers;
}

// numberKeys for keys that are the strings of a vector.
template <typename Index>
std::vector<Index> numberStrings(const std::string* strings, std::size_t n, Index& keyCount)
{
    std::vector<KeyHash> hashes(n);
    for (std::size_t p = 0; p < n; ++p)
        hashes[p] = hashOf(strings[p]);
    return numberKeys(
        hashes, [strings](std::size_t p, std::size_t q) { return strings[p] == strings[q]; }, [](std::size_t, bool) {},
        keyCount);
}

// The outcome of the scans "for i ascending: while a later element has element
// i's key, fold the first such element into element i and remove it, the last
// element taking its place", played on element numbers.
template <typename Index>
struct FoldPlan {
    std::vector<Index> order;     // the element that ends at each position
    std::vector<Index> folded;    // the elements folded away, in the order of the folds
    std::vector<Index> foldedAt;  // those folded into position p: folded[foldedAt[p]] up to folded[foldedAt[p + 1]]
};

// keys holds each element's key number (from numberKeys).
template <typename Index>
FoldPlan<Index> planFolds(std::vector<Index> keys, Index keyCount)
{
    const std::size_t n = keys.size();
    FoldPlan<Index> plan;
    std::vector<Index>& order = plan.order;
    order.resize(n);
    std::iota(order.begin(), order.end(), Index(0));

    // The positions of key k are list[begin[k]] up to list[begin[k + 1]];
    // place[p] is the entry that holds position p.
    std::vector<Index> begin(std::size_t(keyCount) + 1);
    for (const Index key : keys)
        ++begin[key];
    for (std::size_t k = 1; k < begin.size(); ++k)
        begin[k] += begin[k - 1];  // now the end of each key's list
    std::vector<Index> list(n), place(n);
    for (std::size_t p = n; p-- > 0;) {  // filled from the back: each list ascending
        const Index entry = --begin[keys[p]];
        list[entry] = Index(p);
        place[p] = entry;
    }

    plan.folded.reserve(n - std::size_t(keyCount));
    plan.foldedAt.reserve(std::size_t(keyCount) + 1);
    for (std::size_t i = 0; i < order.size(); ++i) {
        plan.foldedAt.push_back(Index(plan.folded.size()));
        const Index key = keys[i];
        Index front = begin[key];
        Index back = begin[std::size_t(key) + 1];
        if (back - front < 2)
            continue;
        std::sort(list.begin() + front, list.begin() + back);
        assert(list[front] == i);  // the key's first position, all others lie later
        ++front;
        while (front < back) {
            const Index j = list[front];
            plan.folded.push_back(order[j]);
            const Index last = Index(order.size() - 1);
            if (j != last) {
                const Index moved = keys[last];
                order[j] = order[last];
                keys[j] = moved;
                if (moved == key) {
                    // the key's largest position came to j: fold it next
                    assert(list[back - 1] == last);
                    --back;
                    order.pop_back();
                    keys.pop_back();
                    continue;
                }
                list[place[last]] = j;
                place[j] = place[last];
            }
            order.pop_back();
            keys.pop_back();
            ++front;
        }
    }
    plan.foldedAt.push_back(Index(plan.folded.size()));
    return plan;
}

// Whether 32-bit positions and key numbers serve n elements.
bool fitsNarrowIndex(std::size_t n)
{
    return n < std::numeric_limits<std::uint32_t>::max();
}

// Asks early for a row's cells.
void fetchRow(const TStrArray& row)
{
    const char* cells = reinterpret_cast<const char*>(row.data());
    prefetch(cells);
    if (row.size() > 2)
        prefetch(cells + 64);
}

// Asks early for the text of a row's word, when it lies outside the cell (the
// row's cells should be at hand already).
void fetchWord(const TStrArray& row)
{
    if (!row.empty())
        prefetch(row[0].data());
}

// A row that is no entry at all: it has no cell.
bool isEmptyRow(const TStrArray& row)
{
    return row.empty();
}

// Drops the rows that drop() picks as the scan does: the last row moves into
// the place of each one dropped and is looked at next. With wordHashes, it
// receives the hash of each kept row's word, by the row's final place.
void dropRows(TStrArray2D& table, std::vector<KeyHash>* wordHashes, bool (*drop)(const TStrArray&))
{
    if (wordHashes)
        wordHashes->resize(table.size());
    std::size_t i = 0;
    while (i < table.size()) {
        if (i + 2 * kAhead < table.size())
            fetchRow(table[i + 2 * kAhead]);
        if (i + kAhead < table.size())
            fetchWord(table[i + kAhead]);
        if (drop(table[i])) {
            if (i + 1 < table.size())
                table[i] = std::move(table.back());
            table.pop_back();
        } else {
            if (wordHashes)
                (*wordHashes)[i] = hashOf(table[i][0]);
            ++i;
        }
    }
    if (wordHashes)
        wordHashes->resize(table.size());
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

    std::uint32_t keyCount = 0;  // 2^32 cells would take 128 GiB: a row never holds that many
    std::vector<std::uint32_t> keys = numberStrings(row.data() + 1, row.size() - 1, keyCount);
    std::vector<std::uint32_t> count(keyCount);
    for (const std::uint32_t key : keys)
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

// Rows with this many translations or fewer are sorted by insertion.
constexpr std::size_t kFewToSort = 16;

// Sorts the translations of rows; keeps its buffers from row to row.
class TranslationSorter {
public:
    void Sort(TStrArray& row)
    {
        if (row.size() < 3)
            return;
        Convert(row);
        const QStringView text = text_;
        const auto before = [text](const Part& a, const Part& b) {
            return platform::CompareIgnoringCase(text.sliced(a.offset, a.length), text.sliced(b.offset, b.length)) < 0;
        };

        if (parts_.size() <= kFewToSort) {
            // insertion: stable, no buffer, and the translations move along
            for (std::size_t k = 1; k < parts_.size(); ++k) {
                const Part part = parts_[k];
                if (!before(part, parts_[k - 1]))
                    continue;
                std::string translation = std::move(row[k + 1]);
                std::size_t m = k;
                do {
                    parts_[m] = parts_[m - 1];
                    row[m + 1] = std::move(row[m]);
                    --m;
                } while (m > 0 && before(part, parts_[m - 1]));
                parts_[m] = part;
                row[m + 1] = std::move(translation);
            }
            return;
        }
        std::stable_sort(parts_.begin(), parts_.end(), before);
        sorted_.clear();
        for (const Part& part : parts_)
            sorted_.push_back(std::move(row[part.item]));
        std::move(sorted_.begin(), sorted_.end(), row.begin() + 1);
    }

private:
    struct Part {
        qsizetype offset;  // of the translation's text in text_
        qsizetype length;
        std::size_t item;  // its place in the row before sorting
    };

    // The Unicode text of the row's translations, one after the other, in
    // text_; one part for each.
    void Convert(const TStrArray& row)
    {
        parts_.clear();
        qsizetype offset = 0;
        for (std::size_t p = 1; p < row.size(); ++p) {
            parts_.push_back({offset, qsizetype(row[p].size()), p});
            offset += qsizetype(row[p].size());
        }
        // ASCII widens byte by byte: every byte is one character, so the offsets hold
        units_.resize(std::size_t(offset));
        char16_t* out = units_.data();
        unsigned char high = 0;
        for (std::size_t p = 1; p < row.size(); ++p) {
            for (const char c : row[p]) {
                const auto byte = static_cast<unsigned char>(c);
                high |= byte;
                *out++ = byte;
            }
        }
        text_ = QStringView(units_.data(), offset);
        if (high & 0x80) {
            // UTF-8 beyond ASCII: each translation decoded, the offsets counted anew
            converted_.clear();
            for (Part& part : parts_) {
                const std::string& translation = row[part.item];
                part.offset = converted_.size();
                converted_ += QString::fromUtf8(translation);
                part.length = converted_.size() - part.offset;
            }
            text_ = converted_;
        }
    }
    std::vector<Part> parts_;
    QStringView text_;
    std::u16string units_;
    QString converted_;
    std::vector<std::string> sorted_;
};

// Cleans the translations of one row at a time: first the duplicates go,
// then the rest is sorted, as the options ask.
class TranslationCleaner {
public:
    explicit TranslationCleaner(const MergeOptions& options)
        : removeDuplicates_(options.removeDuplicateTranslations), sort_(options.sortTranslations)
    {
    }
    bool Active() const { return removeDuplicates_ || sort_; }
    void Clean(TStrArray& row)
    {
        if (removeDuplicates_)
            removeDuplicateTranslations(row);
        if (sort_)
            sorter_.Sort(row);
    }

private:
    bool removeDuplicates_;
    bool sort_;
    TranslationSorter sorter_;
};

// Merges equal words and cleans each row as it is put together. wordHashes
// holds the hash of each row's word.
template <typename Index>
void mergeEqualWords(TStrArray2D& table, std::vector<KeyHash> wordHashes, TranslationCleaner& cleaner)
{
    Index keyCount = 0;
    std::vector<Index> keys = numberKeys(
        wordHashes, [&table](std::size_t p, std::size_t q) { return table[p][0] == table[q][0]; },
        [&table](std::size_t p, bool near) { near ? fetchWord(table[p]) : fetchRow(table[p]); }, keyCount);
    std::vector<KeyHash>().swap(wordHashes);
    const FoldPlan<Index> plan = planFolds(std::move(keys), keyCount);

    // Put together in place: the row that ends at p stood at p or later, and
    // so did every row folded into it; rows before p are all used by then.
    std::size_t fetched = 0;  // folded rows asked for so far
    for (std::size_t p = 0; p < plan.order.size(); ++p) {
        if (p + kAhead < plan.order.size())
            fetchRow(table[plan.order[p + kAhead]]);
        for (; fetched < plan.foldedAt[p + 1] + kAhead && fetched < plan.folded.size(); ++fetched)
            fetchRow(table[plan.folded[fetched]]);
        TStrArray& row = table[p];
        if (plan.order[p] != p)
            row = std::move(table[plan.order[p]]);
        const auto from = plan.folded.begin() + std::ptrdiff_t(plan.foldedAt[p]);
        const auto to = plan.folded.begin() + std::ptrdiff_t(plan.foldedAt[p + 1]);
        if (from != to) {
            std::size_t size = row.size();
            for (auto f = from; f != to; ++f)
                size += table[*f].size() - 1;
            row.reserve(size);
            for (auto f = from; f != to; ++f) {
                TStrArray& other = table[*f];
                row.insert(row.end(), std::make_move_iterator(other.begin() + 1), std::make_move_iterator(other.end()));
                TStrArray().swap(other);
            }
        }
        if (cleaner.Active())
            cleaner.Clean(row);
    }
    table.resize(plan.order.size());
}

template <typename Index>
void removeDuplicateNames(TStrArray& names)
{
    Index keyCount = 0;
    std::vector<Index> keys = numberStrings(names.data(), names.size(), keyCount);
    if (keyCount == names.size())
        return;  // every name once already
    const FoldPlan<Index> plan = planFolds(std::move(keys), keyCount);
    TStrArray left;
    left.reserve(plan.order.size());
    for (const Index element : plan.order)
        left.push_back(std::move(names[element]));
    names = std::move(left);
}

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
    return uPlatzhalter::BeginsLikePlaceholder(row[0]);
}

namespace {

void mergeRows(TStrArray2D& table, const MergeOptions& options, bool (*drop)(const TStrArray&))
{
    TranslationCleaner cleaner(options);
    if (!options.mergeWords) {
        dropRows(table, nullptr, drop);
        if (cleaner.Active())
            for (TStrArray& row : table)
                cleaner.Clean(row);
        return;
    }
    std::vector<KeyHash> wordHashes;
    dropRows(table, &wordHashes, drop);
    if (fitsNarrowIndex(table.size()))
        mergeEqualWords<std::uint32_t>(table, std::move(wordHashes), cleaner);
    else
        mergeEqualWords<std::size_t>(table, std::move(wordHashes), cleaner);
}

}  // namespace

void MergeEntries(TStrArray2D& table, const MergeOptions& options)
{
    mergeRows(table, options, IsPlaceholderRow);
}

void MergeRows(TStrArray2D& table, const MergeOptions& options)
{
    mergeRows(table, options, isEmptyRow);
}

std::vector<std::uint32_t> MergeOrder(std::vector<std::uint32_t> keys, std::uint32_t keyCount)
{
    const std::size_t n = keys.size();
    const FoldPlan<std::uint32_t> plan = planFolds(std::move(keys), keyCount);
    std::vector<std::uint32_t> order;
    order.reserve(n);
    for (std::size_t p = 0; p < plan.order.size(); ++p) {
        order.push_back(plan.order[p]);
        order.insert(order.end(), plan.folded.begin() + std::ptrdiff_t(plan.foldedAt[p]),
                     plan.folded.begin() + std::ptrdiff_t(plan.foldedAt[p + 1]));
    }
    return order;
}

void RemoveDuplicateNames(TStrArray& names)
{
    if (fitsNarrowIndex(names.size()))
        removeDuplicateNames<std::uint32_t>(names);
    else
        removeDuplicateNames<std::size_t>(names);
}

bool BuildTrainingSet(const TStrArray& listEntries, const MergeOptions& options, TStrArray2D& result)
{
    if (listEntries.empty()) {
        platform::Tell("Fehler!#", "Es befinden sich keine Dateien in der Liste, die geladen werden könnten.",
                       platform::MsgIcon::Error);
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
        if (uVokabeldatei::LoadByExtension(name, rows))
            appendRows(entries, std::move(rows));
    }
    MergeEntries(entries, options);

    progress.SetShown(false);

    if (entries.empty()) {
        platform::Tell("Fehler!", "Es konnten keine Vokabeln geladen werden.", platform::MsgIcon::Error);
        return false;
    }
    result = std::move(entries);
    return true;
}

}  // namespace uFormat
