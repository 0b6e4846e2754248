#pragma once
// "lumerix --due DATEI...": the cards due today, per vocabulary file and in
// all, from the Karteikasten's progress database, without a window or a
// display, for a learner's script or a desktop reminder.

#include <QStringList>

#include <cstdio>

namespace uFaellig {

// Prints one line per file ("vokabeln.lum: 12 fällig, 40 Karten") and a line
// for all files together ("Gesamt: ..."; a word in two files counts once), in
// the direction from word to translation, to out. That a file cannot be read
// goes to err, after the reader's own message (through the message boxes the
// caller installed). Needs a QCoreApplication. Returns the exit code: 0, or 1
// when a file could not be read.
int RunDue(const QStringList& files, std::FILE* out, std::FILE* err);

}  // namespace uFaellig
