#pragma once
// Reading and writing a vocabulary file by its name: the extension picks the
// format, the INI format for exactly ".ini", delimited text for exactly
// ".csv", ".tsv" and ".txt" (uDelimited), and the compressed format for every
// other name. The formats show their own messages and take their own
// progress steps; nothing here opens a dialog or tells the outcome.

#include "storage/u_Include.h"

#include <string>

namespace uVokabeldatei {

// The extension of a name: from its last "." to the end, when no "\" or ":"
// follows that "."; otherwise empty.
std::string ExtractExtension(const std::string& name);

enum class Format { Ini, Delimited, Compressed };

// The format a file of this name is read and written in.
Format FormatOf(const std::string& fileName);

// Reads fileName with the reader its extension selects (its messages shown,
// its three progress steps taken).
bool LoadByExtension(const std::string& fileName, TStrArray2D& table);

// Writes table to fileName with the writer its extension selects (its
// messages shown, its progress steps taken).
bool SaveByExtension(const std::string& fileName, const TStrArray2D& table);

}  // namespace uVokabeldatei
