#pragma once
// Vocabulary lists as delimited text (".csv", ".tsv", ".txt"), the lists that
// spreadsheets and other programs write: one row per line, cells separated by
// a separator, quoted as RFC 4180 says.
//
// Reading:
// - Encoding: a byte order mark decides (UTF-8, UTF-16 LE or BE); without one,
//   text that is valid UTF-8 is UTF-8 and anything else is Windows-1252. Text
//   that holds UTF-8 characters but also bytes that are no UTF-8 is read as
//   Windows-1252 too, and the user is told so, with the first line that is not
//   UTF-8. UTF-16 of an odd number of bytes is an incomplete file. The table
//   receives UTF-8, like from every other file.
// - Header lines: at the top of the file, lines "#key:value" whose key is one
//   that list exports write (separator, html, columns, tags, deck, notetype,
//   guid/notetype/deck/tags column). "#separator:" names the separator (tab,
//   semicolon, comma, pipe, space, colon, or the character itself; names in
//   any case) and "#html:true" makes the cells HTML: tags are removed (block
//   tags such as <br> and <div> become a space), entities decoded, runs of
//   white space made one space and the cell trimmed. "#guid column:",
//   "#notetype column:", "#deck column:" and "#tags column:" name columns
//   (counted from 1) that hold no vocabulary: they are left out. Other keys
//   are ignored.
// - Separator, without a header naming it: of tab, ";" and ",", the one that
//   splits the first data lines into the same number of at least two cells.
//   When several do, or none does, the one that splits every one of those
//   lines into at least two cells; ties go to tab, then ";", then "," (a comma
//   is the most common inside a translation, a tab the least). Each candidate
//   splits the lines exactly as the rows are read (below), so a separator or
//   quote inside a quoted cell does not count, and a quote inside a cell
//   ("5\" inch") opens nothing. A candidate under which a quote stands inside
//   a cell, or text follows a closing quote, is taken only when no candidate
//   reads every quote as a quote. Without any data line, ";".
// - Cells: spaces and tabs around an unquoted cell are trimmed; a quote opens
//   a quoted cell only at the start of a cell, and a quoted cell is taken as
//   it stands. A line break inside a quoted cell becomes a space.
// - Rows: the first non-empty cell is the word, every further non-empty cell
//   one translation; a cell of nothing but spaces and tabs, quoted or not,
//   counts as empty. Rows without a translation are left out, and so are rows
//   whose word begins with "1x" or "2x", which the program keeps for the
//   editor's comment and blank lines; both are counted for the user.
// - Lines that begin with "#" (below the header lines) are comments, empty
//   lines and lines of empty cells are blank lines: they become the editor's
//   placeholder rows after the vocabulary rows ("1x<line>" with the comment,
//   given a leading "//" when it has none, so the editor shows it as a
//   comment; "2x<line>" with "X"), numbered by the lines of the editor text,
//   so that the editor shows them where they stood between the entries. A
//   comment line "#@<n>//..." (or a blank one, "#@<n>") right after an
//   entry's row, or after another such line, is the comment or blank line
//   that the editor shows n lines below the entry's word, inside the entry;
//   the numbers rise, and a line whose number does not fit there is an
//   ordinary comment.
// - Faults, each reported once, naming the line: a quote that is never
//   closed, a file that is no text (a zero character, or bytes that are not
//   the encoding its byte order mark names, a UTF-16 surrogate without its
//   partner among them) and a UTF-16 file that ends inside a character. The file is then not read at all.
//
// Writing: UTF-8 with a byte order mark, lines ending in CR LF (what
// spreadsheets write and read on every system), with the separator given (the
// one the file's name asks for: uVokabeldatei). One line per entry: the word,
// then each translation in a cell of its own. A cell is quoted when it holds a
// quote, a line break, one of the three separators the reader guesses between
// (so that the guess can only find the one used), a space or tab at its start
// or end, or a "#" at its start. The editor's placeholder rows become comment
// lines and empty lines, at the places where the editor shows them: a comment
// "//x" is the line "#x" it is read from (a header row "#Deutsch;Englisch"
// comes back unchanged), unless x begins with "//" or "@" or holds a ":",
// which the reader would take otherwise: then, like a comment without "//",
// it is "#" and the comment with "//" in front; a
// comment or blank line that the editor shows between a word and its
// translations becomes a "#@<n>" line right after the entry's line (see above).

#include "storage/u_Include.h"

#include <string>
#include <string_view>

namespace uDelimited {

// Writes the table to fileName, its cells separated by separator (the old
// file is replaced only once the new one is complete). A table that would not read
// back as it is (an empty word or translation, a word without translation, a
// line break or zero byte in a cell, a word that begins with "1x" or "2x") is
// refused. Reports its own failures and advances the progress display
// exactly three times.
bool Save2File(const std::string& fileName, const TStrArray2D& table, char separator);

// Writes a table that is no vocabulary list (a card list's columns, say) to
// fileName as delimited text: the same encoding, line ends and quoting as
// Save2File, one line per row, every cell as it is (empty ones too), and no
// comment lines. Reports its own failures.
bool SaveTable(const std::string& fileName, const TStrArray2D& table, char separator);

// Replaces table with the file's rows once the whole file has been read
// without fault; on any failure the table stays as it was. Reports its own
// failures, tells the user how many rows were left out and line breaks
// replaced and when the file was read as Windows-1252 though it holds UTF-8,
// and advances the progress display exactly three times.
bool LoadFromFile(const std::string& fileName, TStrArray2D& table);

// --- the file's bytes without any file: used by the two operations above, by
// tests, the fuzzer and the benchmark --------------------------------------

enum class Fault {
    None,
    NotText,        // a zero character, or bytes that are not their encoding
    UnclosedQuote,  // a quoted cell that runs to the end of the file
    Incomplete,     // UTF-16 of an odd number of bytes: the file ends inside a character
};

enum class Encoding { Utf8WithBom, Utf16LE, Utf16BE, Utf8, Windows1252 };

// What the reader found in a file besides its rows.
struct ReadReport {
    Fault fault = Fault::None;
    int faultLine = 0;  // the line of the fault, counted from 1
    Encoding encoding = Encoding::Windows1252;
    char separator = ';';
    bool html = false;
    int rowsWithoutTranslation = 0;  // left out
    int placeholderWords = 0;        // rows left out whose word begins with "1x" or "2x"
    int lineBreaksReplaced = 0;      // line breaks inside cells that became a space
    int notUtf8Line = 0;  // Windows-1252 though the text holds UTF-8: the first line that is not UTF-8, else 0
};

// Reads a file's bytes into rows. On success (true) table holds exactly the
// rows read; on a fault it is left alone. report is filled in either way.
bool Parse(std::string_view bytes, TStrArray2D& table, ReadReport& report);

// The file for a table, separated by separator (tab, ";" or ","). Rows without
// any cell are left out.
std::string Format(const TStrArray2D& table, char separator);

// The file SaveTable writes for a table: every row a line, every cell as it is.
std::string FormatTable(const TStrArray2D& table, char separator);

// The first vocabulary row that a file written from table with separator
// would not give back unchanged, or -1 when it gives back every one. The
// editor's placeholder rows do not count.
int FirstRowNotReadBack(const TStrArray2D& table, char separator);

}  // namespace uDelimited
