#pragma once
// Reading and writing a vocabulary file by its name. One table holds the
// formats, a row each: the extensions a format is read by, the extensions a
// save keeps, the label it is offered under in the file dialogs, its reader
// and its writer. The extension rule, the dialogs' filters and the save-name
// rule (uDialogs) all come from it:
// - the INI format for exactly ".ini" (compared byte for byte, as ever);
// - delimited text (uDelimited) for ".csv", ".tsv" and ".txt" in any case,
//   offered as "Tabellen"; a save keeps ".csv" and ".tsv" and writes ";"
//   for ".csv", tab for the others;
// - the compressed format for every other name; a save keeps exactly ".lum"
//   and ".backup".
// The formats show their own messages and take their own progress steps;
// nothing here opens a dialog or tells the outcome.

#include "storage/u_Include.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace uVokabeldatei {

// The extension of a name: from its last "." to the end, when no "\" or ":"
// follows that "."; otherwise empty.
std::string ExtractExtension(const std::string& name);

enum class Format { Ini, Delimited, Compressed };

struct FormatRow {
    Format format;
    std::vector<std::string> extensions;  // the names read and written in this format; none: every other name
    bool anyCase;                         // extensions match in any case (else byte for byte)
    std::vector<std::string> kept;        // the extensions a save leaves as they are (compared as extensions)
    const char* filterLabel;              // the dialogs' label for the format, or nullptr: offered by their own
    bool (*load)(const std::string& fileName, TStrArray2D& table);
    bool (*save)(const std::string& fileName, const TStrArray2D& table);
    // save for a caller that needs the table no more: it lets go of the rows
    // as soon as the file's bytes do not need them, and leaves the table
    // empty (nullptr: save, the table let go after it)
    bool (*saveReleasing)(const std::string& fileName, TStrArray2D& table);
};

// The formats, the one for every other name last.
std::span<const FormatRow> Formats();

// Whether the extension of fileName is one of extensions (in any case when
// anyCase).
bool HasExtension(const std::string& fileName, const std::vector<std::string>& extensions, bool anyCase);

// The row of the format a file of this name is read and written in.
const FormatRow& FormatRowOf(const std::string& fileName);

// The format a file of this name is read and written in.
Format FormatOf(const std::string& fileName);

// The separator a delimited file of this name is written with: tab for
// ".tsv" and ".txt" (in any case), ";" for every other name.
char SeparatorFor(const std::string& fileName);

// About the memory that reading a list of textBytes bytes of text in rows
// rows and writing it again takes at its peak: the table and the text beside
// it, from the bytes and from the rows (a row costs the same whatever its
// length, so a list of many short rows takes many times its text).
std::uint64_t MemoryForList(std::uint64_t textBytes, std::uint64_t rows);

// MemoryForList of the file fileName: its size and its lines, or, for a
// compressed file, the length of the text it announces and the entries of
// that text (as many as the text can hold when it cannot be decoded). 0 when
// there is no such file.
std::uint64_t MemoryToConvert(const std::string& fileName);

// Reads fileName with the reader its extension selects (its messages shown,
// its three progress steps taken).
bool LoadByExtension(const std::string& fileName, TStrArray2D& table);

// Writes table to fileName with the writer its extension selects (its
// messages shown, its progress steps taken).
bool SaveByExtension(const std::string& fileName, const TStrArray2D& table);

// SaveByExtension for a caller that needs the table no more (a conversion):
// the writer may let go of the rows while it writes, so that the table and
// the file's bytes are not held whole side by side. The table is empty
// afterwards, whether the file was written or not.
bool SaveByExtensionReleasing(const std::string& fileName, TStrArray2D& table);

}  // namespace uVokabeldatei
