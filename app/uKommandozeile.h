#pragma once
// The program's command line. Without options the program starts with its
// windows, the files named on the command line already on the list. The other
// modes run without any window and need no display:
//
//   lumerix [DATEI...]                  the program, DATEI... on the list
//   lumerix --convert EINGABE AUSGABE   reads EINGABE and writes AUSGABE, each in
//                                       the format its name's extension selects
//   lumerix --due DATEI...              the Karteikasten's cards due today, per file
//                                       and in all, in both directions
//   lumerix --help | --version          German help text, the version
//
// Exit codes of the modes without a window: 0 done (AUSGABE written
// completely, every file counted), 1 the conversion failed (an existing
// AUSGABE stays as it was) or a file or the progress could not be counted, 2
// the command line itself is wrong (an unknown option, a missing or extra
// file name, AUSGABE the same file as EINGABE).
//
// The modes are the rows of one table in uKommandozeile.cpp (option, help
// text, how many file names, run): a further mode is one more Mode and one
// more row, and Parse and HelpText follow.
//
// File names are taken byte for byte: an argument's bytes that are no UTF-8
// travel through the QString as the code points U+DC80 to U+DCFF (one per
// byte), and NameBytes gives back exactly the bytes given.

#include <QByteArray>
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
    QStringList files;  // as ArgumentsOf made them: NameBytes gives each one's bytes
    QString error;
};

// The call the arguments (program name first) ask for.
Call Parse(const QStringList& arguments);

// The program's arguments without an application object, each argument's
// bytes kept (see above).
QStringList ArgumentsOf(int argc, char* argv[]);

// An argument's text: UTF-8, every byte that is no UTF-8 as U+DC80 + byte.
QString ArgumentText(const QByteArray& bytes);
// The bytes an argument's text stands for (the inverse of ArgumentText).
QByteArray NameBytes(const QString& argument);

// The German help text and the version line.
QString HelpText();
QString VersionText();

// Runs a mode other than Window under a QCoreApplication of its own (which
// must not exist yet); returns the exit code. Messages go to err in UTF-8,
// help and version to out.
int RunWithoutWindow(const Call& call, std::FILE* out = stdout, std::FILE* err = stderr);

// Reads input and writes output (each as ArgumentsOf made it), each in the
// format its extension selects; every message box the formats would show is
// written to err instead. An existing output is replaced only once the new
// file is complete; an output that is the input's file under any name is
// refused before anything is read. Returns ExitDone, ExitFailed, or
// ExitWrongCall for an output that is the input.
int Convert(const QString& input, const QString& output, std::FILE* err);

}  // namespace uKommandozeile
