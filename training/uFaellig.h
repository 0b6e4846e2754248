#pragma once
// "lumerix --due DATEI...": the Karteikasten's cards a sitting asks today, per
// vocabulary file and in all, in both directions, from the progress database,
// without a window or a display, for a learner's script or a desktop
// reminder. The database is only read: counting creates, renames and changes
// no file.

#include "training/progress/uLernstand.h"
#include "training/scheduler/uKarteikasten.h"

#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace uFaellig {

// One line of the count: the name, the word-to-translation figures first,
// then the reversed direction's, e.g.
//   "vokabeln.lum: 12 fällig, 40 Karten; umgekehrt: 1 fällig, 38 Karten"
// "fällig" counts what a sitting asks today (Statistik::FaelligHeute): the
// due cards answered before and the new ones the day's limit leaves.
QString Zeile(const QString& name, const uKarteikasten::Statistik& hin, const uKarteikasten::Statistik& umgekehrt);

// A file's name (its bytes) as a line of --due names it, so that a script can
// tell the file: the name as it stands, except that a backslash is written
// "\\", a line break "\n", a carriage return "\r", a tab "\t", and every other
// control character and every byte that begins no UTF-8 character "\xhh" (two
// lower-case hexadecimal digits). Every line of the output is thus one line.
QString Name(const std::string& pfad);

// What the Gesamt line adds when files could not be counted: nothing, or
// " (ohne 1 nicht gezählte Datei)", " (ohne 2 nicht gezählte Dateien)".
QString Ohne(std::size_t nichtGezaehlt);

// The command line's words for a store that cannot be counted from (empty
// when it can: ready, or no database yet, which counts every card as new).
QString Hindernis(const uLernstand::Lernstand& lernstand);

// Prints one Zeile per file (dateien: the names' bytes) and one for all files
// together (Gesamt; a word in two files counts once) to out, from one pass
// over the database datei opened read-only. A file that cannot be read goes
// to err, after the reader's own message (through the message boxes the
// caller installed), and is left out of the Gesamt line, which says so at
// its end; a folder, a pipe or a device is not read at all. A database that
// cannot be counted from goes to err with its reason, and nothing is printed
// to out. Needs a QCoreApplication.
// Returns the exit code: 0, or 1 when a file or the database could not be read.
int RunDue(const std::vector<std::string>& dateien, std::FILE* out, std::FILE* err,
           const QString& datei = uLernstand::StandardDatei());

}  // namespace uFaellig
