/*
 * Pins the byte layout of the .lum format, a digest line followed by a packed payload, against
 * files written out by hand, and then checks round trips, the reader's line rules, damaged input
 * and failed saves. fileOf joins a fixed digest to a payload, while withDigest computes a matching
 * one, so that faults behind the digest check can be reached. Tests that expect a refusal compare
 * the table with kOldRows or the folder with an earlier snapshot to prove that nothing changed. As
 * with the other format, a load or save advances the progress by three steps, whatever its
 * outcome.
 */
#include "platform/FileIO.h"
#include "storage/uKompression.h"
#include "storage/u_Fa0_2.h"
#include "support/CountingProgress.h"
#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TableText.h"

#include <QtTest>

using namespace u_Fa0_2;

// QtTest stores column values through Qt's meta-type system, so the table type has to be declared
// before addColumn and QFETCH can use it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(TStrArray2D)

class tst_u_Fa0_2 : public QObject {
    Q_OBJECT
private slots:
    void handWrittenFiles_data();
    void handWrittenFiles();
    void utf8VersionIsDamagedToFirstVersionReader();
    void roundTrip_data();
    void roundTrip();
    void readerRules_data();
    void readerRules();
    void emptyTextFormReadsAsEmptyTable();
    void damagedOrMissingFile_data();
    void damagedOrMissingFile();
    void failedSaveKeepsFolderAsItWas_data();
    void failedSaveKeepsFolderAsItWas();
};

namespace {

QByteArray fromHex(const char* hex)
{
    // The bars and blanks only group the digits for the reader of the test; both are removed
    // before the conversion.
    return QByteArray::fromHex(QByteArray(hex).replace('|', ' ').replace(' ', ""));
}

// digest line as text, then the payload given in hexadecimal
QByteArray fileOf(const char* digest, const char* payloadHex)
{
    return QByteArray(digest) + "\r\n" + fromHex(payloadHex);
}

// a payload with the digest line that belongs to it
QByteArray withDigest(const QByteArray& payload)
{
    // The digest covers the payload alone, not the line break and not the mark of the UTF-8
    // version. This lets a test put the mark in front of a finished file without changing the
    // digest.
    return QByteArray::fromStdString(MD5Hex(payload.toStdString())) + "\r\n" + payload;
}

// every entry of a folder with its bytes (folders marked as such)
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> result;
    // Hidden and system entries are included so that a leftover temporary file cannot escape
    // notice. The map is ordered by name, which makes two snapshots comparable regardless of the
    // order in which the directory lists its entries. Contents of subfolders are not looked at.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries)
        result.insert(info.fileName(), info.isDir() ? QByteArray("<folder>") : contentOf(info.filePath()));
    return result;
}

std::string nameIn(const QTemporaryDir& dir, const char* file)
{
    // The functions under test take the path as a byte string, so the name is encoded the way Qt
    // encodes file names for the local system.
    return QFile::encodeName(dir.filePath(QString::fromUtf8(file))).toStdString();
}

// Rows of different length that are in the table before a load. After a success none may remain,
// and after a refusal both must be there unchanged.
const TStrArray2D kOldRows{{"alt", "old", "ancient"}, {"zwei"}};

QString damagedMessage(const std::string& name)
{
    return describe(QString::fromUtf8("Fehler (@u_Fa0_2, LoadFromFile) !"),
                    QString::fromUtf8("Die Datei ") + QString::fromStdString(name) + QString::fromUtf8(" ist korrupt!"),
                    platform::MsgIcon::Error);
}

}  // namespace

// Files written byte by byte from the layout: the writer must produce exactly
// these, and the reader must take them, whatever our own writer does.
void tst_u_Fa0_2::handWrittenFiles_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<QByteArray>("file");

    // The 46 bytes are 32 hexadecimal digits, CR LF and a payload of 4 + 1 + 7 bytes. Since the
    // digest is a fixed text here, a change in either the packing or the digest makes the
    // comparison fail.
    QTest::newRow("a, b (46 bytes)") << TStrArray2D{
        {"a", "b"}} << fileOf("1b601ea74ed494ce8a4054ec7f3f7193", "07 00 00 00 | 00 | 61 0D 0A 20 62 0D 0A");
    QTest::newRow("Haus, Baum with matches (75 bytes)")
        << TStrArray2D{{"Haus", "house", "home"}, {"Baum", "tree"}}
        << fileOf("d9ef0544b2bf46eb3060f57cddc1d8f9",
                  "22 00 00 00 | 00 00 00 82 00 | 48 61 75 73 0D 0A 20 68 6F 75 73 65 0D 0A 20 68 6F 6D 65"
                  " 0D 0A 42 61 75 6D | 28 00 | 74 72 65 | 60 00");
    QTest::newRow("Haus alone (45 bytes)")
        << TStrArray2D{{"Haus"}} << fileOf("0ee0fb353ccf8b6b6c0f972b022056c9", "06 00 00 00 | 00 | 48 61 75 73 0D 0A");
    // every character Windows-1252 holds, the five unassigned bytes among
    // them, goes into the first version as the very bytes it always did
    QTest::newRow("Windows-1252: umlaut, euro sign, the five unassigned bytes")
        << TStrArray2D{{"Bär", "€ \u0081\u008D\u008F\u0090\u009D"}}
        << fileOf("bb7b61c92fe0fdcc75859658a6d77b15",
                  "0F 00 00 00 | 00 00 | 42 E4 72 0D 0A 20 80 20 81 8D 8F 90 9D 0D 0A");
    // a character beyond it: the UTF-8 version, its mark ahead of the digest
    QTest::newRow("UTF-8 version: Cyrillic")
        << TStrArray2D{{"дом", "house"}}
        << QByteArray("Fa0.2-UTF-8\r\n")
               + fileOf("f5a1cf14944673a525fca42e5a3b7835",
                        "10 00 00 00 | 00 00 00 | D0 B4 D0 BE D0 BC 0D 0A 20 68 6F 75 73 65 0D 0A");
}

// A reader of the first version alone (the digest line first) takes a file of
// the UTF-8 version for damaged, so it never shows its bytes as other letters.
void tst_u_Fa0_2::utf8VersionIsDamagedToFirstVersionReader()
{
    // Japanese and Greek lie outside Windows-1252, so BuildContent has to choose the UTF-8
    // version. A table that fits the code page would be written in the first version and miss the
    // point of the test.
    const TStrArray2D table{{"猫", "Katze"}, {"θάλασσα", "Meer"}};
    const std::string content = BuildContent(table);
    QVERIFY(content.starts_with("Fa0.2-UTF-8\r\n"));
    std::string payload;
    // SplitContent expects the digest on the first line and finds the mark there, so the
    // comparison fails. ParseContent accepts the same bytes because it knows both versions.
    QCOMPARE(SplitContent(content, payload), ContentResult::DigestMismatch);
    TStrArray2D read;
    QCOMPARE(ParseContent(content, read), ContentResult::Ok);
    QVERIFY(read == table);
}

void tst_u_Fa0_2::handWrittenFiles()
{
    QFETCH(TStrArray2D, table);
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;

    // writing replaces an older file of that name and leaves nothing else
    const std::string written = nameIn(dir, "written.lum");
    // These 51 bytes are longer than the 46-byte file of the first row, so a save that wrote over
    // the old file without shortening it would leave a tail behind.
    writeFile(dir.filePath("written.lum"), "old content that is longer than the new file ......");
    {
        CountingProgress progress;
        QVERIFY(Save2File(written, table));
        QCOMPARE(progress.advances, 3);
    }
    // Both sides are compared as spaced hexadecimal text, which makes a failure readable byte by
    // byte.
    QCOMPARE(contentOf(dir.filePath("written.lum")).toHex(' '), file.toHex(' '));
    QCOMPARE(snapshot(dir.path()).keys(), QStringList{"written.lum"});

    // reading the hand-written file replaces whatever rows the table held
    const std::string handWritten = nameIn(dir, "hand.lum");
    writeFile(dir.filePath("hand.lum"), file);
    // The reader is tested on the hand-written bytes, not on the file just saved. A mistake shared
    // by writer and reader would cancel out in a round trip, but not here.
    TStrArray2D read = kOldRows;
    {
        CountingProgress progress;
        QVERIFY(LoadFromFile(handWritten, read));
        QCOMPARE(progress.advances, 3);
    }
    QCOMPARE(dump(read), dump(table));
    QCOMPARE(boxes.shown.size(), 0);
}

void tst_u_Fa0_2::roundTrip_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<TStrArray2D>("readBack");

    const TStrArray2D emptyCells{{"", "x"}, {"a", ""}};
    QTest::newRow("empty word, empty translation") << emptyCells << emptyCells;
    // Only the pair CR LF ends a line, so a CR or LF alone is an ordinary character and survives.
    // The strings are UTF-8 in memory; \xC2\x81 is U+0081, one of the characters that the first
    // version stores as a single unassigned byte.
    const TStrArray2D oddBytes{{std::string("a\0b", 3), std::string("\0", 1)},
                               {"line\rbreak\nalone", "äöüß € ÿ \xC2\x81"}};
    QTest::newRow("zero bytes, lone CR and LF, Windows-1252 beyond ASCII") << oddBytes << oddBytes;
    // Rows without cells have no word that could be written, so they are skipped. A row with a
    // word and no translation is kept, unlike in the .ini format.
    QTest::newRow("rows without cells are left out")
        << TStrArray2D{{}, {"Haus", "house"}, {}, {"Baum"}, {}} << TStrArray2D{{"Haus", "house"}, {"Baum"}};

    // long enough that the coder's window is trimmed many times
    TStrArray2D list;
    for (int i = 0; i < 3000; ++i)
        list.push_back({"Wort" + std::to_string(i), "word " + std::to_string(i * 7 % 1000), "x"});
    QTest::newRow("3000 rows") << list << list;
}

void tst_u_Fa0_2::roundTrip()
{
    QFETCH(TStrArray2D, table);
    QFETCH(TStrArray2D, readBack);
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    const std::string name = nameIn(dir, "list.lum");
    QVERIFY(Save2File(name, table));
    TStrArray2D read;
    QVERIFY(LoadFromFile(name, read));
    QCOMPARE(dump(read), dump(readBack));
    // a save that lets go of the table as it writes (a conversion's) writes the same bytes
    TStrArray2D released = table;
    const std::string releasedName = nameIn(dir, "released.lum");
    // The releasing variant empties the table it is given, so it works on a copy. Its file must
    // match the one from Save2File exactly.
    QVERIFY(Save2FileReleasing(releasedName, released));
    QVERIFY(released.empty());
    QCOMPARE(contentOf(QString::fromStdString(releasedName)), contentOf(QString::fromStdString(name)));
    QCOMPARE(boxes.shown.size(), 0);
}

void tst_u_Fa0_2::readerRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<TStrArray2D>("rows");
    const int ok = int(ContentResult::Ok);

    QTest::newRow("words and translations") << QByteArray("Haus\r\n house\r\n home\r\nBaum\r\n tree\r\n") << ok
                                            << TStrArray2D{{"Haus", "house", "home"}, {"Baum", "tree"}};
    // The first line is empty and gives the word "", the line " x" its translation, and the third
    // line, empty again, a second word "". The CR LF that closes the text does not open another
    // line.
    QTest::newRow("empty line is an empty word") << QByteArray("\r\n x\r\n\r\n") << ok << TStrArray2D{{"", "x"}, {""}};
    QTest::newRow("a lone space is an empty translation") << QByteArray("a\r\n \r\n") << ok << TStrArray2D{{"a", ""}};
    // The leading space marks a translation and is removed once. From "  b " the cell " b "
    // remains, so blanks belonging to the entry are preserved at both ends.
    QTest::newRow("only the first space is dropped") << QByteArray("a\r\n  b \r\n") << ok << TStrArray2D{{"a", " b "}};
    QTest::newRow("last translation without CR LF") << QByteArray("a\r\n b") << ok << TStrArray2D{{"a", "b"}};
    QTest::newRow("last word without CR LF") << QByteArray("a\r\nb") << ok << TStrArray2D{{"a"}, {"b"}};
    QTest::newRow("trailing lone CR stays in the line") << QByteArray("a\r") << ok << TStrArray2D{{"a\r"}};
    // In the second line the bytes after the space are LF, CR, CR, LF. The line ends at the last
    // two, so the translation is LF followed by CR.
    QTest::newRow("lone CR and LF are part of a line")
        << QByteArray("a\rb\nc\r\n \n\r\r\n") << ok << TStrArray2D{{"a\rb\nc", "\n\r"}};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\r\n") << ok << TStrArray2D{{"a\r"}, {"b"}};
    QTest::newRow("zero bytes are ordinary bytes")
        << QByteArray("a\0b\r\n \0\r\n\0\r\n", 12) << ok
        << TStrArray2D{{std::string("a\0b", 3), std::string("\0", 1)}, {std::string("\0", 1)}};
    // An empty text is valid and replaces the old rows by none. The row after it is refused, since
    // a translation without a word has nowhere to go, and there the old rows must stay.
    QTest::newRow("empty text") << QByteArray() << ok << TStrArray2D{};
    QTest::newRow("translation before the first word")
        << QByteArray(" x\r\nHaus\r\n") << int(ContentResult::TranslationFirst) << kOldRows;
}

void tst_u_Fa0_2::readerRules()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(TStrArray2D, rows);
    TStrArray2D table = kOldRows;
    // Results are compared as integers because the data column holds an int, which spares
    // registering the enumeration with Qt.
    QCOMPARE(int(ParseTextForm(text.toStdString(), table)), result);
    QCOMPARE(dump(table), dump(rows));

    // the same text behind a sound payload and digest: the whole reader agrees
    TStrArray2D viaContent = kOldRows;
    const std::string content =
        withDigest(QByteArray::fromStdString(uKompression::Compress(text.toStdString()))).toStdString();
    QCOMPARE(int(ParseContent(content, viaContent)), result);
    QCOMPARE(dump(viaContent), dump(rows));
}

void tst_u_Fa0_2::emptyTextFormReadsAsEmptyTable()
{
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    CountingProgress progress;
    const std::string name = nameIn(dir, "empty.lum");
    // This file has to be built by hand, as Save2File refuses a table without rows. The reader
    // still accepts it and reports success without a message.
    writeFile(dir.filePath("empty.lum"), withDigest(fromHex("00 00 00 00 | 00")));
    TStrArray2D table = kOldRows;
    QVERIFY(LoadFromFile(name, table));
    QVERIFY(table.empty());
    QCOMPARE(progress.advances, 3);
    QCOMPARE(boxes.shown.size(), 0);
}

void tst_u_Fa0_2::damagedOrMissingFile_data()
{
    QTest::addColumn<QString>("kind");  // "file", "none" or "folder"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("missing");  // the missing-file message instead of the damaged one

    const QByteArray good = fileOf("1b601ea74ed494ce8a4054ec7f3f7193", "07 00 00 00 | 00 | 61 0D 0A 20 62 0D 0A");
    QTest::newRow("no such file") << "none" << QByteArray() << true;
    QTest::newRow("a folder") << "folder" << QByteArray() << true;
    QTest::newRow("empty file") << "file" << QByteArray() << false;
    QTest::newRow("no CR LF") << "file" << QByteArray("1b601ea74ed494ce8a4054ec7f3f7193") << false;
    // The line end after the digest must be the full CR LF. Here the digest and payload are those
    // of the good file, so the missing CR is the sole reason for the refusal.
    QTest::newRow("only LF after the digest")
        << "file"
        << QByteArray("1b601ea74ed494ce8a4054ec7f3f7193\n") + fromHex("07 00 00 00 | 00 | 61 0D 0A 20 62 0D 0A")
        << false;
    QTest::newRow("upper-case digest") << "file"
                                       << fileOf("1B601EA74ED494CE8A4054EC7F3F7193",
                                                 "07 00 00 00 | 00 | 61 0D 0A 20 62 0D 0A")
                                       << false;
    QTest::newRow("digest with a blank behind it")
        << "file" << fileOf("1b601ea74ed494ce8a4054ec7f3f7193 ", "07 00 00 00 | 00 | 61 0D 0A 20 62 0D 0A") << false;
    QByteArray changed = good;
    // The third byte from the end is the translation, followed by CR LF. The digest line stays as
    // it was and no longer fits the payload.
    changed[changed.size() - 3] = 'c';  // the translation b becomes c
    QTest::newRow("one payload byte changed") << "file" << changed << false;
    // From here on several rows carry a digest that fits the bad payload. The digest check passes,
    // so unpacking or parsing has to notice the damage itself.
    QTest::newRow("payload cut short behind a valid digest")
        << "file" << withDigest(fromHex("07 00 00 00 | 00 | 61 0D 0A")) << false;
    QTest::newRow("payload of three bytes behind a valid digest") << "file" << withDigest(fromHex("07 00 00")) << false;
    QTest::newRow("token copying nothing behind a valid digest")
        << "file" << withDigest(fromHex("05 00 00 00 | 01 | F8 FF")) << false;
    // The text unpacks without trouble but starts with a translation. The parser reports this
    // separately, yet the user gets the same message as for any other damaged file.
    QTest::newRow("translation before the first word")
        << "file" << withDigest(fromHex("0A 00 00 00 | 00 00 | 20 78 0D 0A 48 61 75 73 0D 0A")) << false;
    const QByteArray mark("Fa0.2-UTF-8\r\n");
    // The payload differs from the good one in a single byte, 63 in place of 62, under the old
    // digest. The check must therefore apply behind the mark as well.
    QTest::newRow("UTF-8 version, digest of other bytes")
        << "file" << mark + fileOf("1b601ea74ed494ce8a4054ec7f3f7193", "07 00 00 00 | 00 | 61 0D 0A 20 63 0D 0A")
        << false;
    // C3 opens a two-byte UTF-8 sequence and needs a byte from 80 to BF next, which E4 is not. The
    // digest is right, so the text has to be checked for valid UTF-8 after unpacking.
    QTest::newRow("UTF-8 version holding Windows-1252 bytes")
        << "file" << mark + withDigest(fromHex("04 00 00 00 | 00 | C3 E4 0D 0A")) << false;
    QTest::newRow("UTF-8 version mark in lower case")
        << "file"
        << QByteArray("fa0.2-utf-8\r\n") + fileOf("4ef9e194f003b958700957d8b37f460b", "04 00 00 00 | 00 | C3 A4 0D 0A")
        << false;
    // Just one mark is removed. The second then stands where the digest is expected.
    QTest::newRow("UTF-8 version mark twice")
        << "file" << mark + mark + withDigest(fromHex("04 00 00 00 | 00 | C3 A4 0D 0A")) << false;
}

void tst_u_Fa0_2::damagedOrMissingFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(bool, missing);
    QTemporaryDir dir;
    const std::string name = nameIn(dir, "list.lum");
    // For the kind "none" nothing is created. A folder of the same name counts as a missing file,
    // not as a damaged one.
    if (kind == "file")
        writeFile(dir.filePath("list.lum"), content);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("list.lum"));

    ScriptedMessageBoxes boxes;
    CountingProgress progress;
    TStrArray2D table = kOldRows;
    QVERIFY(!LoadFromFile(name, table));

    const QString expected = missing
                                 ? describe(QString::fromUtf8("Fehler (@u_Fa0_2, LoadElementListFromFile) !"),
                                            QString::fromUtf8("Die zu ladene Datei (") + QString::fromStdString(name)
                                                + QString::fromUtf8(") existiert nich."),
                                            platform::MsgIcon::Error)
                                 : damagedMessage(name);
    // Exactly one message is allowed, so an error must not be reported again by an outer function
    // on its way back.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(describe(boxes.shown[0]), expected);
    QCOMPARE(progress.advances, 3);
    QCOMPARE(dump(table), dump(kOldRows));
}

void tst_u_Fa0_2::failedSaveKeepsFolderAsItWas_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<QString>("target");    // "file": an older file; "none"; "folder"; "no folder"
    QTest::addColumn<qint64>("failAfter");  // bytes until the disk is full; -1: no fault
    QTest::addColumn<QString>("message");   // "" for no message at all

    const TStrArray2D rows{{"Haus", "house"}};
    const QString empty = QString::fromUtf8("Das übergebene Array ist leer.");
    QTest::newRow("empty table") << TStrArray2D{} << "file" << qint64(-1) << empty;
    QTest::newRow("only rows without cells") << TStrArray2D{{}, {}} << "file" << qint64(-1) << empty;
    QTest::newRow("folder as target") << rows << "folder" << qint64(-1)
                                      << QString::fromUtf8(
                                             "Die Zieldatei existiert bereits und kann NICHT gelöscht werden.");
    // A missing folder is noticed when the output is opened and has its own message. The write
    // faults in the rows below return false without any message, which is why their expected text
    // is empty.
    QTest::newRow("folder of the target missing")
        << rows << "no folder" << qint64(-1) << QString::fromUtf8("Das Erzeugen des Dateistreams ist fehlgeschlagen!");
    // The digest line takes 34 bytes. A limit of 20 stops the output inside it, a limit of 40
    // further down stops it within the payload, and 0 lets nothing through.
    QTest::newRow("write fails over an older file") << rows << "file" << qint64(20) << QString();
    QTest::newRow("write fails at once") << rows << "file" << qint64(0) << QString();
    QTest::newRow("write fails, no file before") << rows << "none" << qint64(40) << QString();

    // entries that would read back as other entries, or make the file unreadable
    const QString notReadBack = QString::fromUtf8("Der Eintrag „%1“ käme aus der Datei nicht unverändert zurück: Ein "
                                                  "Wort darf nicht mit einem Leerzeichen beginnen, und kein Eintrag "
                                                  "darf einen Zeilenumbruch enthalten.");
    // A first word with a leading space would be read as a translation before any word, and the
    // whole file would be refused.
    QTest::newRow("first word begins with a space")
        << TStrArray2D{{" a", "b"}, {"c", "d"}} << "file" << qint64(-1) << notReadBack.arg(" a");
    // Here the file would stay readable but change its meaning: " c" would come back as a second
    // translation of a, and d as a third.
    QTest::newRow("later word begins with a space")
        << TStrArray2D{{"a", "b"}, {" c", "d"}} << "file" << qint64(-1) << notReadBack.arg(" c");
    // The cell would be written as the lines " d" and " e", so c would return with two
    // translations instead of one. In the next row a and b would become two separate words, and c
    // would belong to b alone.
    QTest::newRow("line break in a translation")
        << TStrArray2D{{"a", "b"}, {"c", "d\r\n e"}} << "file" << qint64(-1) << notReadBack.arg("c");
    QTest::newRow("line break in a word")
        << TStrArray2D{{"a\r\nb", "c"}} << "none" << qint64(-1) << notReadBack.arg("a\r\nb");
}

void tst_u_Fa0_2::failedSaveKeepsFolderAsItWas()
{
    QFETCH(TStrArray2D, table);
    QFETCH(QString, target);
    QFETCH(qint64, failAfter);
    QFETCH(QString, message);
    QTemporaryDir dir;
    std::string name = nameIn(dir, "list.lum");
    if (target == "file")
        writeFile(dir.filePath("list.lum"),
                  fileOf("1b601ea74ed494ce8a4054ec7f3f7193", "07 00 00 00 | 00 | 61 0D 0A 20 62 0D 0A"));
    else if (target == "folder")
        QVERIFY(QDir(dir.path()).mkdir("list.lum"));
    else if (target == "no folder")
        name = nameIn(dir, "missing/list.lum");
    // Taken after the target has been prepared, so the old file or the folder is part of what must
    // stay the same.
    const auto before = snapshot(dir.path());

    ScriptedMessageBoxes boxes;
    CountingProgress progress;
    {
        // The limit applies to the save only and ends with the block, before the snapshot reads
        // the folder again.
        const FullDisk disk(failAfter);
        QVERIFY(!Save2File(name, table));
    }

    if (message.isEmpty()) {
        QCOMPARE(boxes.shown.size(), 0);
    } else {
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(describe(boxes.shown[0]),
                 describe(QString::fromUtf8("Fehler (@u_Fa0_2, Save2File) !"), message, platform::MsgIcon::Error));
    }
    QCOMPARE(progress.advances, 3);
    QCOMPARE(snapshot(dir.path()), before);  // same names, same bytes, no temporary file
}

// No window is opened, so a main function without GUI support is enough. The moc include after it
// supplies the meta-object code of the test class defined above.
QTEST_GUILESS_MAIN(tst_u_Fa0_2)
#include "tst_u_Fa0_2.moc"
