#pragma once
// The editor's text layout and its two conversions to and from the vocabulary
// table. A word stands on a line of its own, each of its translations on a
// following line that begins with a space; lines that begin with "//" are
// comments. Comment and blank lines are not vocabulary: they travel through
// the files as placeholder rows after the vocabulary rows ("1x<line>" with the
// comment, "2x<line>" with the filler "X"), so that they come back at their
// places when the file is opened again.
//
// Texts are UTF-8 with CR LF line breaks; positions in a text are counted in
// bytes from 1, both characters of every CR LF included. Nothing here shows
// anything: the window asks the question and tells the user each outcome.

#include "storage/uPlatzhalter.h"
#include "storage/u_Include.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace u_Edit_a0_1 {

struct TextToArrayResult {
    enum class Outcome {
        Table,              // table holds the vocabulary rows, then the placeholder rows
        ReservedCharacter,  // position: the reserved character to show (":", "#" or ";")
        Abandoned,          // the user answered No to the question
        NoVocabulary,       // no word line with translations is left
        TranslationFirst    // position: the first character of a translation line
                            // that stands before every word line
    } outcome = Outcome::NoVocabulary;
    TStrArray2D table;
    int position = 0;
    int droppedWords = 0;  // Table: the words without translations that the user let go
};

// The table of an editor text. ask is put to the user whenever a word has no
// translations (a word line follows it, or the text ends after it): Yes drops
// that word, No abandons the whole conversion. Placeholder rows are numbered
// by the lines as they stand in the text that is saved, so that every comment
// and blank line comes back at its place also after a word was dropped.
TextToArrayResult TextToArray(const std::string& text, const std::function<bool()>& ask);

// The editor text of a table: each vocabulary row as its word line and one
// line " translation" per translation, with the comment and blank lines of the
// placeholder rows put back at their line numbers. A placeholder row whose
// number is not a decimal integer counts as a vocabulary row, so its text is
// never lost. The table is taken apart on the way.
std::string ArrayToText(TStrArray2D& table);

// The placeholder rows as the editor reads them back (storage/uPlatzhalter):
// TakePlaceholders takes them out of a table in the order ArrayToText puts
// their lines back.
using uPlatzhalter::PlaceholderLine;
using uPlatzhalter::TakePlaceholders;

// The first vocabulary row whose word the editor text cannot show as a word
// (a list from elsewhere may hold one): a word that begins with "//" stands
// there as a comment line, one that begins with a space as a translation
// line, and saving the text would lose or move the entry. -1 when there is
// none; placeholder rows do not count.
int FirstWordShownOtherwise(const TStrArray2D& table);

// A line of an editor text that holds a character the text cannot be saved
// with (":", "#" or ";"; see TextToArray): a list from elsewhere may bring
// one, a header row or a comment above all.
struct ReservedLine {
    int number = 0;    // counted from 1; 0: no line holds one
    std::string text;  // the line, without its line break
    char character = 0;
};

// The lines of one entry in an editor text: its word line and the
// translation lines below it, counted from 0; erste is -1 when none is found.
struct EintragZeilen {
    int erste = -1;
    int letzte = -1;
};

// The entry of word wort (a UTF-8 text) in a text of anzahl lines, zeile(i)
// giving line i without its break: the first word line that reads wort and,
// when uebersetzung is not empty, has a translation line that reads
// uebersetzung (after its leading space); with an empty wort, the entry of
// the first translation line that reads uebersetzung.
EintragZeilen EintragFinden(int anzahl, const std::function<std::string(int)>& zeile, std::string_view wort,
                            std::string_view uebersetzung);

// The first line of text that holds a reserved character.
ReservedLine FirstReservedLine(std::string_view text);

// The 0-based index, in UTF-16 units of the text with every CR LF counted as
// one, of the character at the 1-based byte position (both characters of
// every CR LF counted), as a text widget counts its positions.
int CharacterIndex(std::string_view text, int position);

}  // namespace u_Edit_a0_1
