/*
 * Finds out whether a table survives being written as text and parsed again, for three text forms.
 * Each public method hands firstRowNotReadBack a rule for the rows that count and a round trip
 * through its own writer and parser. The result is -1 when all such rows come back unchanged and
 * in order, otherwise a row index in the caller's table.
 */
#include "reference/ReadBack_Plain.h"

#include "platform/Ansi.h"
#include "storage/uDelimited.h"
#include "storage/uPlatzhalter.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"

#include <functional>

namespace {

// Walks both tables in step, but a row that is not kept does not advance next: of three rows with
// the middle one not kept, back must hold exactly the first and the third.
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
    // Rows left over in back count as a failure too, as when one row was read back as two.
    return next == back.size();
}

// The whole table is tried first, so a good table costs one round trip; only after a failure is
// each kept row tried alone to find the culprit.
int firstRowNotReadBack(const TStrArray2D& table, const std::function<bool(const TStrArray&)>& kept,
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
    // Each row survives alone but not together with the others, so the first kept row stands for
    // the failure.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (kept(table[i]))
            return int(i);
    return -1;
}

}  // namespace

int u_Fa0_1::FirstRowNotReadBackPlain(const TStrArray2D& table)
{
    return firstRowNotReadBack(
        table, [](const TStrArray& row) { return row.size() >= 2; },
        [](const TStrArray2D& rows) {
            // The trip includes the ANSI conversion both ways, so a character changed by it makes
            // its row differ.
            std::string bytes;
            platform::AnsiFromUtf8(BuildElementList(rows), bytes);
            std::string list = platform::Utf8FromAnsi(ParseIni(BuildFileContent(bytes)).lum);
            TStrArray2D back;
            ElementListToArray(list, back);
            return back;
        });
}

int u_Fa0_2::FirstRowNotReadBackPlain(const TStrArray2D& table)
{
    return firstRowNotReadBack(
        table, [](const TStrArray& row) { return !row.empty(); },
        [](const TStrArray2D& rows) {
            TStrArray2D back;
            ParseTextForm(TextForm(rows), back);
            return back;
        });
}

int uDelimited::FirstRowNotReadBackPlain(const TStrArray2D& table, char separator)
{
    const auto isVocabulary = [](const TStrArray& row) {
        return !row.empty() && !uPlatzhalter::IsNumberedPlaceholder(row);
    };
    return firstRowNotReadBack(table, isVocabulary, [separator](const TStrArray2D& rows) {
        TStrArray2D back;
        ReadReport report;
        Parse(Format(rows, separator), back, report);
        // Done before the comparison, since isVocabulary leaves numbered placeholders out of the
        // rows expected back.
        uPlatzhalter::TakePlaceholders(back);
        return back;
    });
}
