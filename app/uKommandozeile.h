#pragma once
// The program's command line. Without options the program starts with its
// windows, the files named on the command line already on the list. The other
// modes run without any window and need no display:
//
//   lumerix [DATEI...]                  the program, DATEI... on the list
//   lumerix --convert EINGABE AUSGABE   reads EINGABE and writes AUSGABE, each in
//                                       the format its name's extension selects
//   lumerix --due DATEI...              the Karteikasten's cards due today, per file
//                                       and in all
//   lumerix --help | --version          German help text, the version
//
// Exit codes of the modes without a window: 0 done (AUSGABE written
// completely, every file counted), 1 the conversion failed (an existing
// AUSGABE stays as it was) or a file could not be counted, 2 the command line
// itself is wrong (an unknown option, a missing or extra file name).
//
// A further mode is one more Mode, one more option in Parse, and one more case
// in RunWithoutWindow.

#include <QString>
#include <QStringList>

#include <cstdio>

namespace uKommandozeile {

enum class Mode {
    Window,   // the program with its windows; files: the names to put on the list
    Convert,  // files: EINGABE and AUSGABE
    Due,      // files: the vocabulary files whose due cards are counted
    Help,
    Version,
    Wrong,  // error: what is wrong, in German
};

inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitWrongCall = 2;

struct Call {
    Mode mode = Mode::Window;
    QStringList files;
    QString error;
};

// The call the arguments (program name first) ask for.
Call Parse(const QStringList& arguments);

// The program's arguments as Qt reads them, without an application object.
QStringList ArgumentsOf(int argc, char* argv[]);

// The German help text and the version line.
QString HelpText();
QString VersionText();

// Runs a mode other than Window under a QCoreApplication of its own (which
// must not exist yet); returns the exit code. Messages go to err in UTF-8,
// help and version to out.
int RunWithoutWindow(const Call& call, std::FILE* out = stdout, std::FILE* err = stderr);

// Reads input and writes output, each in the format its extension selects;
// every message box the formats would show is written to err instead. An
// existing output is replaced only once the new file is complete. Returns
// ExitDone or ExitFailed.
int Convert(const QString& input, const QString& output, std::FILE* err);

}  // namespace uKommandozeile
