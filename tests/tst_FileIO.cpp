#include "platform/FileIO.h"

#include <QtTest>

using namespace platform;

class tst_FileIO : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetWriteFaultForTesting(-1); }
    void saveWritesExactBytesAndNothingElse();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void saveIntoMissingFolderCannotCreate();
    void read_data();
    void read();
};

static QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

static QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void tst_FileIO::saveWritesExactBytesAndNothingElse()
{
    QTemporaryDir dir;
    const std::string name = (dir.path() + "/a.lum").toStdString();
    const std::string bytes("x\0y\r\n\xff", 6);
    QCOMPARE(SaveFileAtomically(name, bytes), SaveResult::Ok);
    QCOMPARE(contentOf(QString::fromStdString(name)), QByteArray::fromStdString(bytes));
    QCOMPARE(SaveFileAtomically(name, "shorter"), SaveResult::Ok);  // replaces, not appends
    QCOMPARE(contentOf(QString::fromStdString(name)), QByteArray("shorter"));
    QCOMPARE(entries(dir.path()), QStringList{"a.lum"});
}

void tst_FileIO::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<qint64>("failAfter");
    QTest::addColumn<bool>("targetIsFolder");
    QTest::addColumn<int>("expected");
    QTest::newRow("disk full at once") << qint64(0) << false << int(SaveResult::WriteFailed);
    QTest::newRow("disk full midway") << qint64(5000) << false << int(SaveResult::WriteFailed);
    QTest::newRow("target is a folder") << qint64(-1) << true << int(SaveResult::CannotReplace);
}

void tst_FileIO::failedSaveKeepsOldFile()
{
    QFETCH(qint64, failAfter);
    QFETCH(bool, targetIsFolder);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.path() + "/list.ini";
    const QByteArray old("old content\r\n");
    if (targetIsFolder) {
        QVERIFY(QDir(dir.path()).mkdir("list.ini"));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.flush();
        QVERIFY(f.setFileTime(QDateTime(QDate(2006, 2, 12), QTime(12, 0), Qt::UTC),
                              QFileDevice::FileModificationTime));
    }
    const QDateTime before = QFileInfo(path).lastModified();

    SetWriteFaultForTesting(failAfter);
    QCOMPARE(int(SaveFileAtomically(path.toStdString(), std::string(20000, 'n'))), expected);

    QCOMPARE(entries(dir.path()), QStringList{"list.ini"});  // no temporary file left
    QCOMPARE(QFileInfo(path).isDir(), targetIsFolder);
    if (!targetIsFolder) {
        QCOMPARE(contentOf(path), old);
        QCOMPARE(QFileInfo(path).lastModified(), before);
    }
}

void tst_FileIO::saveIntoMissingFolderCannotCreate()
{
    QTemporaryDir dir;
    QCOMPARE(SaveFileAtomically((dir.path() + "/no/such/folder/a.lum").toStdString(), "x"),
             SaveResult::CannotCreate);
    QCOMPARE(SaveFileAtomically("", "x"), SaveResult::CannotCreate);
    QVERIFY(entries(dir.path()).isEmpty());
}

void tst_FileIO::read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("expected");
    QTest::newRow("file") << "file" << MaxVocabularyFileSize << int(ReadResult::Ok);
    QTest::newRow("empty file") << "empty" << MaxVocabularyFileSize << int(ReadResult::Ok);
    QTest::newRow("exactly the maximum") << "file" << qint64(6) << int(ReadResult::Ok);
    QTest::newRow("over the maximum") << "file" << qint64(5) << int(ReadResult::TooLarge);
    QTest::newRow("missing") << "missing" << MaxVocabularyFileSize << int(ReadResult::Missing);
    QTest::newRow("folder counts as missing") << "folder" << MaxVocabularyFileSize << int(ReadResult::Missing);
}

void tst_FileIO::read()
{
    QFETCH(QString, kind);
    QFETCH(qint64, maxBytes);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.path() + "/f";
    const QByteArray content("a\0b\r\n\x80", 6);
    if (kind == "file" || kind == "empty") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kind == "file" ? content : QByteArray());
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("f"));
    }
    std::string bytes = "untouched";
    QCOMPARE(int(ReadWholeFile(path.toStdString(), bytes, maxBytes)), expected);
    if (expected != int(ReadResult::Ok))
        QCOMPARE(bytes, std::string("untouched"));
    else
        QCOMPARE(QByteArray::fromStdString(bytes), kind == "file" ? content : QByteArray());
}

QTEST_GUILESS_MAIN(tst_FileIO)
#include "tst_FileIO.moc"
