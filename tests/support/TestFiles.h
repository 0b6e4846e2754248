#pragma once
// Files in tests: a path as the program's bytes, a file's whole content, and
// a file written with given bytes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <string>

inline std::string nameOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The whole file; empty when it cannot be read.
inline QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes bytes to path (created or replaced); a failure fails the test.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
