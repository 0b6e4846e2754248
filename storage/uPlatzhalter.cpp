#include "storage/uPlatzhalter.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace uPlatzhalter {
namespace {

// Placeholder numbers beyond this many lines are all "too far": no text has
// that many lines, and the parse can never overflow.
constexpr std::int64_t kNumberCap = std::int64_t(1) << 60;

// The line number of a placeholder row, when the text after its two-character
// prefix is a decimal integer: an optional "-" and at least one digit. Numbers
// too large for any text are capped.
std::optional<std::int64_t> placeholderNumber(std::string_view digits)
{
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value <= (kNumberCap - 9) / 10 ? value * 10 + (c - '0') : kNumberCap;
    }
    return negative ? -value : value;
}

// The number of a placeholder row, or nothing for any other row.
std::optional<std::int64_t> numberOf(const TStrArray& row)
{
    if (row.empty() || !BeginsLikePlaceholder(row[0]))
        return std::nullopt;
    return placeholderNumber(std::string_view(row[0]).substr(2));
}

}  // namespace

bool IsNumberedPlaceholder(const TStrArray& row)
{
    return numberOf(row).has_value();
}

std::vector<PlaceholderLine> TakePlaceholders(TStrArray2D& table)
{
    std::vector<PlaceholderLine> noted;
    std::size_t row = 0;
    while (row < table.size()) {
        const std::optional<std::int64_t> number = numberOf(table[row]);
        if (!number) {
            ++row;
            continue;
        }
        std::string text;
        if (table[row][0][0] == '1' && table[row].size() > 1)
            text = std::move(table[row][1]);
        noted.push_back({*number, std::move(text)});
        u_Include::DeleteRow(table, int(row));
    }
    std::stable_sort(noted.begin(), noted.end(),
                     [](const PlaceholderLine& a, const PlaceholderLine& b) { return a.number < b.number; });
    return noted;
}

std::string_view PlaceholderText(const TStrArray& row)
{
    return row[0][0] == '1' && row.size() > 1 ? std::string_view(row[1]) : std::string_view();
}

std::vector<PlaceholderRow> PlaceholderRows(const TStrArray2D& table)
{
    // taken in the order TakePlaceholders takes them: at each place, as long as
    // the row there is one, then the last row still in place moves there
    std::vector<PlaceholderRow> taken;
    std::size_t end = table.size();
    for (std::size_t place = 0; place < end; ++place) {
        std::size_t row = place;
        while (place < end) {
            const std::optional<std::int64_t> number = numberOf(table[row]);
            if (!number)
                break;
            taken.push_back({*number, row});
            row = --end;
        }
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const PlaceholderRow& a, const PlaceholderRow& b) { return a.number < b.number; });
    return taken;
}

}  // namespace uPlatzhalter
