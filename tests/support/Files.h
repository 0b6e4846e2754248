#pragma once
// The file helpers the tests share: a path as the byte name the program's
// units take, a file's bytes, a file written whole.

#include <QByteArray>
#include <QString>

#include <string>

// The name of path as the units take it (the system's encoding of the path).
std::string nameOf(const QString& path);

// The bytes of the file at path; "<unreadable>" when it cannot be opened, so
// that a missing file never passes for an empty one.
QByteArray contentOf(const QString& path);

// Writes bytes to path, replacing what was there; a failed open or a short
// write fails the running test.
void writeFile(const QString& path, const QByteArray& bytes);
