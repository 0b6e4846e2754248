#pragma once
// The one place where the user picks vocabulary files: several files for the
// file list, one file to open into a table, a name to save a table under.
// Opening and saving choose the format by the name's extension (uVokabeldatei),
// drive the progress window around the read or write and tell the user the
// outcome, so the windows only hand names and tables in and look at the result.
//
// The name parameter serves both ways: on entry it holds the folder the dialog
// starts in (empty: the platform's default); it is emptied once the dialog has
// it and receives the chosen name only on success.

#include "storage/u_Include.h"

#include <QString>

#include <string>

namespace uDialogs {

// The filter list of the trainer's session backups.
inline constexpr char SessionBackupFilter[] = "Lum-Backup-Dateien (*.lum.backup)|*.lum.backup|Alle Dateien (*.*)|*.*";

// The name a save writes to: the chosen one, with defaultExtension appended
// unless its extension is one that a format keeps (uVokabeldatei): exactly
// ".ini", ".lum" or ".backup", or ".csv" or ".tsv" in any case.
std::string SaveName(const std::string& chosen, const std::string& defaultExtension);

// Multi-select open dialog. On true, name holds every chosen full path, each
// followed by ";", and files holds the same paths whole, in the dialog's order
// (a path may itself hold a ";": use files). A chosen name that cannot be
// read back from its text is left out and told about; false when none is left.
bool SelectFiles(std::string& name, TStrArray& files);

// Open dialog, then the file read into table. On true, name holds its path.
bool OpenVocabulary(std::string& name, TStrArray2D& table);

// SaveVocabularyAs with the filter list of the editor's saves; no result.
void SaveVocabulary(std::string& name, TStrArray2D& table, const std::string& defaultExtension);

// Save dialog, then table written to the chosen name (extended as SaveName
// says). filter is the platform's form: label "|" patterns "|" label ...
// On true, name holds the saved file's path.
bool SaveVocabularyAs(std::string& name, TStrArray2D& table, const std::string& defaultExtension,
                      const QString& filter);

// Save dialog for a table that is no vocabulary list (a list of cards with
// their columns), then the table written as delimited text (";") to the
// chosen name, ".csv" appended unless it ends so in any case. On true, name
// holds the file's path.
bool ExportTable(std::string& name, const TStrArray2D& table);

}  // namespace uDialogs
