/*
 * Thin wrappers over QFile for tests that work on real files.
 */
#include "support/Files.h"

#include <QFile>
#include <QtTest>

std::string nameOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed check returns from this helper only; the calling test function runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
