/*
 * Exercises reading and writing of vocabulary tables as delimited text, first in memory through
 * Parse, Format and FormatTable, then through real files with LoadFromFile and Save2File. Each
 * test function takes its rows from the function of the same name ending in _data, and checks the
 * table together with the separator, the fault, the count of progress advances and the message
 * boxes shown. Entries stand in a table as word plus translations; comment and blank lines stand
 * behind them as placeholder rows such as {"1x0", "// Tiere"} or {"2x4", "X"}, whose number is the
 * line in the editor, where an entry takes one line per cell. The later tests send tables through
 * the compressed format and the editor's text as well. Tests that expect or rule out messages set
 * up ScriptedMessageBoxes before the call, and the files live in temporary directories.
 */
#include "editor/u_Edit_a0_1.h"
#include "platform/FileIO.h"
#include "storage/uDelimited.h"
#include "storage/uVokabeldatei.h"
#include "storage/u_Fa0_2.h"
#include "support/CountingProgress.h"
#include "support/Files.h"
#include "support/RandomTables.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TableText.h"

#include <QtTest>

#include <random>

using namespace uDelimited;

// Lets a whole table travel in a QVariant, which addColumn and QFETCH need for their TStrArray2D
// columns. It has to stand at global scope and ahead of its first use.
Q_DECLARE_METATYPE(TStrArray2D)

class tst_uDelimited : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the _data slot first and then runs its partner once per row, matching the two
    // by name alone. QFETCH finds its column by the variable's name, so columns and variables must
    // be renamed together.
    void handWrittenFiles_data();
    void handWrittenFiles();
    void faults_data();
    void faults();
    void writer_data();
    void writer();
    void tableWriter_data();
    void tableWriter();
    void commentsComeBackThroughLum_data();
    void commentsComeBackThroughLum();
    void generatedTablesComeBack_data();
    void generatedTablesComeBack();
    void editorTextComesBack_data();
    void editorTextComesBack();
    void saveRefusesWhatWouldNotComeBack_data();
    void saveRefusesWhatWouldNotComeBack();
};

namespace {

// The captions are compared in full along with text and icon: refusals to load or save come as
// errors, the notice about rows left out as information.
const QString kLoadCaption = QString::fromUtf8("Fehler (@uDelimited, LoadFromFile) !");
const QString kCountCaption = QString::fromUtf8("Hinweis (@uDelimited, LoadFromFile)");
const QString kSaveCaption = QString::fromUtf8("Fehler (@uDelimited, Save2File) !");
// Stands in the target table before a read. A successful read must replace it entirely, a refused
// one must leave it as it is.
const TStrArray2D kOldRows{{"alt", "old"}};
const QByteArray kBom("\xEF\xBB\xBF");

// Gives the path in the 8-bit file name encoding that LoadFromFile and Save2File are called with.
// Going back to a QString therefore takes QFile::decodeName, as the callers do.
std::string nameIn(const QTemporaryDir& dir, const char* file)
{
    return QFile::encodeName(dir.filePath(QString::fromUtf8(file))).toStdString();
}

// What LoadFromFile makes of a file with these bytes, read over kOldRows.
struct Loaded {
    bool read = false;
    TStrArray2D table;
    int advances = 0;
    std::string name;
};

// The directory vanishes on return, so the name in the result serves only to build the expected
// message text. Callers create their ScriptedMessageBoxes beforehand, since a message may come up
// during the load.
Loaded loadAsFile(const QByteArray& bytes)
{
    QTemporaryDir dir;
    CountingProgress progress;
    Loaded loaded;
    loaded.name = nameIn(dir, "list.csv");
    writeFile(QFile::decodeName(loaded.name.c_str()), bytes);
    // Filled before the read, so that a loader which appends its rows or forgets to clear the
    // table is noticed.
    loaded.table = kOldRows;
    loaded.read = LoadFromFile(loaded.name, loaded.table);
    loaded.advances = progress.advances;
    return loaded;
}

// Writes the byte order mark and then each 16-bit unit by hand. No converter is involved, so a
// lone surrogate passes through unchanged, which the fault rows rely on. "ä" (U+00E4) becomes E4
// 00 in little endian and 00 E4 in big endian.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

}  // namespace

// Files as other programs write them, read through LoadFromFile: the rows, the
// separator found, and the one message that counts what was left out.
void tst_uDelimited::handWrittenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TStrArray2D>("rows");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("counts");  // text of the count message, empty: none shown

    // E4 followed by "d" is no UTF-8, so the bytes count as Windows-1252 and E4 comes out as C3
    // A4. The entries take 3 + 2 + 2 editor lines, 0 to 6, which puts the blank line ";;" at 7:
    // "2x7". "Grüße;;" has no translation and is only counted. The literals are split after an
    // escape because a following "d" or "e" would be read as another hex digit.
    QTest::newRow("German spreadsheet: ; and Windows-1252") << QByteArray("Haus;house;home\r\nM\xE4"
                                                                          "dchen;girl\r\nStra\xDF"
                                                                          "e;street;\r\n;;\r\nGr\xFC\xDF"
                                                                          "e;;\r\n")
                                                            << TStrArray2D{{"Haus", "house", "home"},
                                                                           {"M\xC3\xA4"
                                                                            "dchen",
                                                                            "girl"},
                                                                           {"Stra\xC3\x9F"
                                                                            "e",
                                                                            "street"},
                                                                           {"2x7", "X"}}
                                                            << ";"
                                                            << "1 Zeile ohne Übersetzung wurde übergangen.";
    // The mark at the start must not end up in the first word. The comma inside "Haus, das" is
    // part of the cell, and doubled quotes inside a quoted cell stand for one each.
    QTest::newRow("UTF-8 export with BOM and ,")
        << kBom
               + QByteArray("M\xC3\xA4"
                            "dchen,girl\r\n\"Haus, das\",house\r\n\"Euro \xE2\x82\xAC\",\"\"\"quoted\"\"\"\r\n")
        << TStrArray2D{{"M\xC3\xA4"
                        "dchen",
                        "girl"},
                       {"Haus, das", "house"},
                       {"Euro \xE2\x82\xAC", "\"quoted\""}}
        << ","
        << "";
    QTest::newRow("UTF-8 without BOM is UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                                              "e;greeting\n")
                                                << TStrArray2D{{"Gr\xC3\xBC\xC3\x9F"
                                                                "e",
                                                                "greeting"}}
                                                << ";"
                                                << "";
    QTest::newRow("UTF-8 but for one byte: Windows-1252, told")
        << QByteArray("Haus;house\nM\xC3\xA4"
                      "dchen;girl\nB\xE4r;bear\n")
        << TStrArray2D{{"Haus", "house"},
                       {"M\xC3\x83\xC2\xA4"
                        "dchen",
                        "girl"},
                       {"B\xC3\xA4r", "bear"}}
        << ";"
        << "!Die Datei %1 enthält UTF-8-Text, doch Zeile 3 ist kein UTF-8. Die Datei wurde daher als "
           "Windows-1252 eingelesen; Umlaute und andere Sonderzeichen können falsch erscheinen.";
    QTest::newRow("tab separated, LF line ends") << QByteArray("Haus\thouse, home\nBaum\ttree\n")
                                                 << TStrArray2D{{"Haus", "house, home"}, {"Baum", "tree"}} << "\t"
                                                 << "";
    // A lone CR ends a line just as LF and CRLF do, and the end of the file closes the last row.
    QTest::newRow("CR line ends, last line without one")
        << QByteArray("a;b\rc;d") << TStrArray2D{{"a", "b"}, {"c", "d"}} << ";"
        << "";
    QTest::newRow("UTF-16 LE") << utf16(QString::fromUtf8("Bär\tbear\r\n"), true) << TStrArray2D{{"B\xC3\xA4r", "bear"}}
                               << "\t"
                               << "";
    QTest::newRow("UTF-16 BE") << utf16(QString::fromUtf8("Bär;bear\r\n"), false) << TStrArray2D{{"B\xC3\xA4r", "bear"}}
                               << ";"
                               << "";
    QTest::newRow("other scripts (UTF-8)") << QByteArray("a;b\r\n\xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0;"
                                                         "\xE7\x8A\xAC;\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\r\n")
                                           << TStrArray2D{{"a", "b"}, {"собака", "犬", "שלום"}} << ";"
                                           << "";
    // U+1F600 is two surrogates in UTF-16. They have to be joined into one four-byte UTF-8
    // character, not converted one by one.
    QTest::newRow("beyond the BMP (UTF-16)")
        << utf16(QString::fromUtf8("a;b\n\U0001F600;x\n"), true) << TStrArray2D{{"a", "b"}, {"\U0001F600", "x"}} << ";"
        << "";
    // Entities may be hexadecimal or decimal. Their closing semicolons do no harm here because the
    // header line fixes the tab and no guess is made.
    QTest::newRow("entity of a character beyond Windows-1252")
        << QByteArray("#html:true\n#separator:tab\nc\t&#x4E2D; &#937;\n") << TStrArray2D{{"c", "中 Ω"}} << "\t"
        << "";
    // Header lines leave no placeholder rows, and the column named as tags is dropped, so "tag1"
    // is missing from the entry. A br or div tag leaves a space, a b tag leaves nothing.
    // "&lt;f&gt;" must survive as "<f>", so decoded entities may not be taken for tags afterwards;
    // "a < b" and the unknown entity stay as written.
    QTest::newRow("export with header lines, HTML cells, a tags column")
        << QByteArray("#separator:Tab\n#html:true\n#notetype:Basic\n#tags column:3\n"
                      "Haus<br>das\thouse&nbsp;&amp; home<div>building</div>\ttag1\n"
                      "<b>M&auml;dchen</b>\t&#8222;girl&#x201C; &lt;f&gt; &euro; a < b &unknown;\t\n")
        << TStrArray2D{{"Haus das", "house & home building"},
                       {"M\xC3\xA4"
                        "dchen",
                        "\xE2\x80\x9Egirl\xE2\x80\x9C <f> \xE2\x82\xAC a < b &unknown;"}}
        << "\t"
        << "";
    // HTML is decoded only on request. The quotes around the second cell are still removed,
    // because they belong to the delimited format.
    QTest::newRow("without #html:true tags stay text")
        << QByteArray("#separator:semicolon\n<b>a</b>;\"&amp;\"\n") << TStrArray2D{{"<b>a</b>", "&amp;"}} << ";"
        << "";
    QTest::newRow("separator named by its character, header keys in any case")
        << QByteArray("#SEPARATOR:|\nHaus|house;home\n") << TStrArray2D{{"Haus", "house;home"}} << "|"
        << "";
    // CRLF counts as one break, so the three breaks here are CRLF, LF and CR, each replaced by a
    // single space.
    QTest::newRow("quoted cells over several lines")
        << QByteArray("\"Haus\r\nalt\";\"house\nold\rone\"\r\nBaum;tree\r\n")
        << TStrArray2D{{"Haus alt", "house old one"}, {"Baum", "tree"}} << ";"
        << "3 Zeilenumbrüche in Zellen wurden durch Leerzeichen ersetzt.";
    // Blanks outside the quotes are dropped, those inside are kept. In the third cell the quotes
    // do not stand at the start, so they are ordinary characters.
    QTest::newRow("unquoted cells trimmed, quoted ones as they stand")
        << QByteArray("#separator:semicolon\r\n  Haus \t;\t \" house \"\t ;x\"y\"\r\n")
        << TStrArray2D{{"Haus", " house ", "x\"y\""}} << ";"
        << "";
    QTest::newRow("empty cells skipped: the first non-empty cell is the word")
        << QByteArray(";Haus;;house;\r\n") << TStrArray2D{{"Haus", "house"}} << ";"
        << "";
    QTest::newRow("comment and blank lines become the editor's placeholder rows")
        << QByteArray("#// Tiere\r\nHund;dog;hound\r\n\r\n# Pflanzen\r\nBaum;tree\r\n#separator:tab\r\n")
        << TStrArray2D{{"Hund", "dog", "hound"}, {"Baum", "tree"},          {"1x0", "// Tiere"}, {"2x4", "X"},
                       {"1x5", "// Pflanzen"},   {"1x8", "//separator:tab"}}
        << ";"
        << "";
    QTest::newRow("a spreadsheet's header row kept out by a #")
        << QByteArray("#Deutsch;Englisch\r\nHaus;house;home\r\n")
        << TStrArray2D{{"Haus", "house", "home"}, {"1x0", "//Deutsch;Englisch"}} << ";"
        << "";
    // Both "Haus" and "x;" lack a translation, which gives the 2. A word starting like a
    // placeholder would be mistaken for one inside the table, so that row is dropped under a count
    // of its own. Singular and plural wording are both covered.
    QTest::newRow("rows left out are counted in one message")
        << QByteArray("Haus\r\n1x2;comment\r\nBaum;tree\r\nx;\r\n\"a\r\nb\";c\r\n")
        << TStrArray2D{{"Baum", "tree"}, {"a b", "c"}} << ";"
        << "2 Zeilen ohne Übersetzung wurden übergangen.\n"
           "1 Zeile, deren Wort mit „1x“ oder „2x“ beginnt, wurde übergangen (solche Zeilen hält das "
           "Programm für Kommentar- und Leerzeilen des Editors).\n"
           "1 Zeilenumbruch in einer Zelle wurde durch ein Leerzeichen ersetzt.";
    // A line of nothing but blank cells is a blank line, here number 2 after Haus and house. A
    // word whose translations are all blank is instead a row without translation and is counted.
    QTest::newRow("blank cells, quoted or not, are empty cells")
        << QByteArray("Haus;\"   \";house\r\nBaum;\" \t \"\r\n\"  \";  \r\nHund;dog\r\n")
        << TStrArray2D{{"Haus", "house"}, {"Hund", "dog"}, {"2x2", "X"}} << ";"
        << "1 Zeile ohne Übersetzung wurde übergangen.";
    // The number after "#@" counts editor lines from the entry's first one, inserted lines
    // included: Haus 0, Plural 1, house 2, blank 3, home 4. Baum and tree follow at 5 and 6. A 9
    // lies beyond that short entry, so the line becomes an ordinary comment at 7 and keeps its
    // marker as text.
    QTest::newRow("a comment and a blank line inside an entry")
        << QByteArray("Haus;house;home\r\n#@1// Plural\r\n#@3\r\nBaum;tree\r\n#@9// too far\r\n")
        << TStrArray2D{{"Haus", "house", "home"},
                       {"Baum", "tree"},
                       {"1x1", "// Plural"},
                       {"2x3", "X"},
                       {"1x7", "//@9// too far"}}
        << ";"
        << "";
    // After offset 2 the 1 would go backwards, so that line becomes an ordinary comment. This also
    // closes the entry: the following "#@3" would fit by its number, yet it is now a comment as
    // well.
    QTest::newRow("lines inside an entry only in order")
        << QByteArray("Haus;house;home\r\n#@2// Plural\r\n#@1// back\r\n#@3\r\nBaum;tree\r\n")
        << TStrArray2D{{"Haus", "house", "home"},
                       {"Baum", "tree"},
                       {"1x2", "// Plural"},
                       {"1x4", "//@1// back"},
                       {"1x5", "//@3"}}
        << ";"
        << "";
    QTest::newRow("an inside marker not after an entry is a comment")
        << QByteArray("#@1// a\r\nHaus;house\r\n\r\n#@1\r\n")
        << TStrArray2D{{"Haus", "house"}, {"1x0", "//@1// a"}, {"2x3", "X"}, {"1x4", "//@1"}} << ";"
        << "";
    // the guess: the same number of at least two cells, ties to tab, ";", ","
    QTest::newRow("guess: ; and , both split alike, ; wins")
        << QByteArray("a,b;c\r\nd,e;f\r\n") << TStrArray2D{{"a,b", "c"}, {"d,e", "f"}} << ";"
        << "";
    // Semicolon gives 2 cells and then 1, comma gives 2 and 2, so comma wins although semicolon
    // has precedence in a tie.
    QTest::newRow("guess: only , splits alike")
        << QByteArray("a,b;c\r\nd,e\r\n") << TStrArray2D{{"a", "b;c"}, {"d", "e"}} << ","
        << "";
    // No candidate gives equal counts: semicolon yields 3 and 2, comma 1 and 2. Semicolon is taken
    // because it splits every row.
    QTest::newRow("guess: ragged rows, the one that always splits")
        << QByteArray("Haus;house;home\r\nBaum;tree, wood\r\n")
        << TStrArray2D{{"Haus", "house", "home"}, {"Baum", "tree, wood"}} << ";"
        << "";
    QTest::newRow("guess: separators inside quotes do not count")
        << QByteArray("\"a;b\",c\r\n\"d;e;f\",g\r\n") << TStrArray2D{{"a;b", "c"}, {"d;e;f", "g"}} << ","
        << "";
    // a quote opens a quoted cell only at the start of a cell, in the guess as in the rows
    QTest::newRow("guess: a stray quote in a comma file")
        << QByteArray("Zoll,5\" inch\r\nFu\xDF,12\" foot\r\nMeile,mile\r\n")
        << TStrArray2D{{"Zoll", "5\" inch"}, {"Fu\xC3\x9F", "12\" foot"}, {"Meile", "mile"}} << ","
        << "";
    QTest::newRow("guess: a stray quote in a tab file")
        << QByteArray("Zoll\t5\" inch\nElle\tell\n") << TStrArray2D{{"Zoll", "5\" inch"}, {"Elle", "ell"}} << "\t"
        << "";
    // The guess has to count by rows, not by physical lines. Taken as a row, the first two lines
    // hold two cells at the comma, as does the last line, while the semicolon lies inside quotes.
    QTest::newRow("guess: a quoted cell over two lines holds a separator")
        << QByteArray("\"a\nb;c\",d\r\ne,f\r\n") << TStrArray2D{{"a b;c", "d"}, {"e", "f"}} << ","
        << "1 Zeilenumbruch in einer Zelle wurde durch ein Leerzeichen ersetzt.";
    // An empty file is no fault: it reads as a table without rows, replaces the old one and
    // reports the semicolon.
    QTest::newRow("empty file") << QByteArray() << TStrArray2D{} << ";"
                                << "";
}

// Runs the same bytes through Parse alone and then through a real file. A failure in the first
// half points to the parser, one only in the second half to file access, progress or messages.
void tst_uDelimited::handWrittenFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(TStrArray2D, rows);
    QFETCH(QString, separator);
    QFETCH(QString, counts);

    ReadReport report;
    TStrArray2D parsed;
    QVERIFY(Parse(file.toStdString(), parsed, report));
    QCOMPARE(QString(QChar(report.separator)), separator);
    QCOMPARE(dump(parsed), dump(rows));

    ScriptedMessageBoxes boxes;
    const Loaded loaded = loadAsFile(file);
    QVERIFY(loaded.read);
    // The same three advances are expected of a refused file, so a caller can plan its progress
    // without knowing the outcome.
    QCOMPARE(loaded.advances, 3);
    QCOMPARE(dump(loaded.table), dump(rows));
    QStringList shown;
    for (const platform::MessageRequest& box : boxes.shown)
        shown << describe(box);
    // the notice names the file; a text marked "!" is given whole, the others are counts
    const QString quotedName = QString::fromUtf8("„") + QString::fromStdString(loaded.name) + QString::fromUtf8("“");
    // The name is put in before the counts are appended, so a percent sign in the counts could not
    // be taken for a place marker.
    const QString notice = counts.startsWith(QLatin1Char('!'))
                               ? counts.mid(1).arg(quotedName)
                               : QString::fromUtf8("Beim Einlesen der Datei %1:\n").arg(quotedName) + counts;
    // At most one box is accepted, however many kinds of rows were left out, and none at all when
    // there is nothing to tell.
    QCOMPARE(shown, counts.isEmpty() ? QStringList()
                                     : QStringList{describe(kCountCaption, notice, platform::MsgIcon::Information)});
}

// Each fault is told once, naming the line, and the file is not read at all.
void tst_uDelimited::faults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");  // %1: the file name in quotes

    // The fault is kept as int in the data rows, so the enum needs no metatype declaration of its
    // own.
    const int notText = int(Fault::NotText), unclosed = int(Fault::UnclosedQuote);
    // The open cell swallows the rest of the file, but the line reported is the one where its
    // quote stands, 2, not the last one.
    QTest::newRow("unclosed quote")
        << QByteArray("a;b\r\nc;\"d\r\ne;f\r\n") << unclosed << 2
        << QString::fromUtf8("In Zeile 2 der Datei %1 beginnt eine Zelle mit einem Anführungszeichen, das nie "
                             "geschlossen wird. Die Datei wurde nicht eingelesen.");
    // Both markers have to be filled in one call of arg, with "%1" replaced by itself so that the
    // test can insert the file name later. Two chained calls would go wrong: the second would put
    // the line number into the %1 just restored.
    const QString notTextText =
        QString::fromUtf8("Die Datei %1 ist keine Textdatei (Zeile %2). Sie wurde nicht eingelesen.");
    // The length must be given, because QByteArray would otherwise end the text at the zero byte.
    QTest::newRow("zero byte") << QByteArray("a;b\nc;d\0e\n", 10) << notText << 2
                               << notTextText.arg(QStringLiteral("%1"), QStringLiteral("2"));
    QTest::newRow("UTF-16 without BOM has zero bytes") << utf16(QStringLiteral("a;b\n"), true).mid(2) << notText << 1
                                                       << notTextText.arg(QStringLiteral("%1"), QStringLiteral("1"));
    // With the mark present the file has declared itself UTF-8, and there is no falling back to
    // Windows-1252 as there is for the same kind of byte in an unmarked file.
    QTest::newRow("UTF-8 BOM over bytes that are no UTF-8")
        << kBom + QByteArray("a;b\nc;\xE4\n") << notText << 2
        << notTextText.arg(QStringLiteral("%1"), QStringLiteral("2"));
    // The single byte at the end is half a UTF-16 unit. This has a fault of its own, apart from
    // bytes that are no text at all.
    QTest::newRow("UTF-16 of an odd number of bytes")
        << utf16(QStringLiteral("a;b\nc;d"), true) + QByteArray("\n") << int(Fault::Incomplete) << 2
        << QString::fromUtf8("Die Datei %1 ist unvollständig: Sie endet in Zeile 2 mitten in einem Zeichen. Sie "
                             "wurde nicht eingelesen.");
    // a surrogate without its partner stands for no character, in either byte order
    const QString lone = QStringLiteral("a;b\nHa") + QChar(0xD800) + QStringLiteral("us;house\n");
    QTest::newRow("UTF-16 LE, a lone high surrogate")
        << utf16(lone, true) << notText << 2 << notTextText.arg(QStringLiteral("%1"), QStringLiteral("2"));
    QTest::newRow("UTF-16 BE, a lone high surrogate")
        << utf16(lone, false) << notText << 2 << notTextText.arg(QStringLiteral("%1"), QStringLiteral("2"));
    QTest::newRow("UTF-16 LE, a lone low surrogate at the end")
        << utf16(QStringLiteral("a;b\nc;d\ne;f") + QChar(0xDC00), true) << notText << 3
        << notTextText.arg(QStringLiteral("%1"), QStringLiteral("3"));
    // A valid table in the compressed format, handed to the wrong reader. It must be refused as a
    // whole instead of yielding rows of garbage.
    const TStrArray2D lum{{"Haus", "house"}};
    QTest::newRow("a compressed vocabulary file") << QByteArray::fromStdString(u_Fa0_2::BuildContent(lum)) << notText
                                                  << 2 << notTextText.arg(QStringLiteral("%1"), QStringLiteral("2"));
}

void tst_uDelimited::faults()
{
    QFETCH(QByteArray, file);
    QFETCH(int, fault);
    QFETCH(int, line);
    QFETCH(QString, text);

    ReadReport report;
    // Parse may touch its output only on success; the old rows have to be there afterwards.
    TStrArray2D parsed = kOldRows;
    QVERIFY(!Parse(file.toStdString(), parsed, report));
    QCOMPARE(int(report.fault), fault);
    QCOMPARE(report.faultLine, line);
    QCOMPARE(dump(parsed), dump(kOldRows));

    ScriptedMessageBoxes boxes;
    const Loaded loaded = loadAsFile(file);
    QVERIFY(!loaded.read);
    QCOMPARE(loaded.advances, 3);
    QCOMPARE(dump(loaded.table), dump(kOldRows));
    QCOMPARE(boxes.shown.size(), 1);
    const QString quotedName = QString::fromUtf8("„") + QString::fromStdString(loaded.name) + QString::fromUtf8("“");
    QCOMPARE(describe(boxes.shown[0]), describe(kLoadCaption, text.arg(quotedName), platform::MsgIcon::Error));
}

// The bytes the writer gives, written out by hand.
void tst_uDelimited::writer_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QByteArray>("file");

    // The file starts with the UTF-8 mark, and every row ends in CRLF, the last one included.
    QTest::newRow("entries, ;") << TStrArray2D{{"Haus", "house", "home"}, {"Baum", "tree"}} << ";"
                                << kBom + "Haus;house;home\r\nBaum;tree\r\n";
    // The semicolon is quoted although the tab separates. A reader has to guess the separator, and
    // it ignores what stands inside quotes.
    QTest::newRow("entries, tab") << TStrArray2D{{"Haus", "house; home"}} << "\t" << kBom + "Haus\t\"house; home\"\r\n";
    // Quotes are set for a "#" at the start, outer blanks, any of the three guessed separators and
    // quotes themselves, which are doubled. "a#b" needs none, since "#" means something only at
    // the start.
    QTest::newRow("quoted where needed") << TStrArray2D{
        {"#tag", " a", "b ", "x;y", "x,y", "x\ty", "say \"hi\"",
         "a#b"}} << ";" << kBom + "\"#tag\";\" a\";\"b \";\"x;y\";\"x,y\";\"x\ty\";\"say \"\"hi\"\"\";a#b\r\n";
    QTest::newRow("cells written as they stand, the C1 control too")
        << TStrArray2D{{"M\xC3\xA4"
                        "dchen",
                        "girl \xE2\x82\xAC \xE2\x80\x9E", "\xC2\x81"}}
        << ";"
        << kBom
               + "M\xC3\xA4"
                 "dchen;girl \xE2\x82\xAC \xE2\x80\x9E;\xC2\x81\r\n";
    // The editor line numbers decide where the placeholder rows go: comment 0, Haus 1 and 2, blank
    // 3, Baum 4 to 6, last comment 7.
    QTest::newRow("comment and blank lines where the editor shows them")
        << TStrArray2D{{"Haus", "house"},
                       {"Baum", "tree", "wood"},
                       {"1x0", "// Tiere"},
                       {"2x3", "X"},
                       {"1x7", "// Ende"}}
        << ";" << kBom + "# Tiere\r\nHaus;house\r\n\r\nBaum;tree;wood\r\n# Ende\r\n";
    QTest::newRow("comment and blank line inside an entry")
        << TStrArray2D{{"Haus", "house", "home"}, {"Baum", "tree"}, {"1x1", "// Plural"}, {"2x3", "X"}, {"1x5", "Ende"}}
        << ";" << kBom + "Haus;house;home\r\n#@1// Plural\r\n#@3\r\n#//Ende\r\nBaum;tree\r\n";
    QTest::newRow("two lines of one number inside an entry: the second follows it")
        << TStrArray2D{{"Haus", "house", "home"}, {"1x1", "// a"}, {"1x1", "// b"}} << ";"
        << kBom + "Haus;house;home\r\n#@1// a\r\n# b\r\n";
    // Written without the slashes, this comment would be taken for a header line on reading and
    // would switch the separator to tab.
    QTest::newRow("a comment that looks like a header line")
        << TStrArray2D{{"1x0", "separator:tab"}, {"a", "b"}} << ";" << kBom + "#//separator:tab\r\na;b\r\n";
    // a comment goes back as the "#" line it was read from; one whose rest
    // would read back as something else keeps its "//"
    QTest::newRow("a header row") << TStrArray2D{{"1x0", "//Russisch;Deutsch"}, {"a", "b"}} << ";"
                                  << kBom + "#Russisch;Deutsch\r\na;b\r\n";
    // Dropping the slashes would turn these into a header line, into "//x" and into an inside
    // marker. The bare "//" can lose them, because a lone "#" reads back as "//".
    QTest::newRow("comments that keep their //")
        << TStrArray2D{{"1x0", "//html:true"}, {"1x1", "////x"}, {"1x2", "//@1"}, {"1x3", "//"}, {"a", "b"}} << ";"
        << kBom + "#//html:true\r\n#////x\r\n#//@1\r\n#\r\na;b\r\n";
}

void tst_uDelimited::writer()
{
    QFETCH(TStrArray2D, table);
    QFETCH(QString, separator);
    QFETCH(QByteArray, file);
    const std::string written = Format(table, separator.toLatin1().at(0));
    QCOMPARE(QByteArray::fromStdString(written), file);

    // Only the separator is compared after reading back. The rows may differ: a comment text
    // "Ende" is written as "#//Ende" and returns with its slashes.
    TStrArray2D back;
    ReadReport report;
    QVERIFY(Parse(written, back, report));
    QCOMPARE(report.separator, separator.toLatin1().at(0));
}

// a table that is no vocabulary list: every cell as it is, empty ones and
// what looks like a placeholder row too
void tst_uDelimited::tableWriter_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty cells keep their columns")
        << TStrArray2D{{"Frage", "Fach", "Fällig"}, {"Haus", "", "17.12.2026"}, {"", "2", ""}}
        << kBom + "Frage;Fach;Fällig\r\nHaus;;17.12.2026\r\n;2;\r\n";
    QTest::newRow("placeholder-like words and # cells stay cells")
        << TStrArray2D{{"1x0", "#a"}, {"2x", "b, c"}} << kBom + "1x0;\"#a\"\r\n2x;\"b, c\"\r\n";
}

void tst_uDelimited::tableWriter()
{
    QFETCH(TStrArray2D, table);
    QFETCH(QByteArray, file);
    // There is no reading back here. Parse skips empty cells, so ";2;" would return as a word
    // without translation and be dropped.
    QCOMPARE(QByteArray::fromStdString(FormatTable(table, ';')), file);
}

void tst_uDelimited::commentsComeBackThroughLum_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("a header row") << kBom + "#Russisch;Deutsch\r\n\xD0\x94\xD0\xBE\xD0\xBC;Haus\r\n";
    QTest::newRow("every kind of comment")
        << kBom + "#Deutsch;Englisch\r\n# Tiere\r\nHaus;house;home\r\n#@1// Plural\r\n#\r\n\r\nBaum;tree\r\n";
}

// A list written by this program, read as .csv, kept as .lum and written as
// .csv again, is the same file byte for byte: its comment lines included.
void tst_uDelimited::commentsComeBackThroughLum()
{
    QFETCH(QByteArray, file);
    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("liste.csv"));
    const QString lum = dir.filePath(QStringLiteral("liste.lum"));
    const QString back = dir.filePath(QStringLiteral("zurueck.csv"));
    writeFile(csv, file);
    TStrArray2D table;
    // The extension picks the format on each of the four steps. The second load goes into a fresh
    // table, so nothing reaches the last file except what the .lum file held.
    QVERIFY(uVokabeldatei::LoadByExtension(nameOf(csv), table));
    QVERIFY(uVokabeldatei::SaveByExtension(nameOf(lum), table));
    TStrArray2D fromLum;
    QVERIFY(uVokabeldatei::LoadByExtension(nameOf(lum), fromLum));
    QVERIFY(uVokabeldatei::SaveByExtension(nameOf(back), fromLum));
    QCOMPARE(contentOf(back), file);
    // Even a mere notice fails the test, since it would mean that something was left out or
    // changed.
    QCOMPARE(boxes.shown.size(), 0);
}

// Every table of entries that the compressed format holds comes back row for
// row and cell for cell, with each separator, and through real files, blank
// cells aside.
void tst_uDelimited::generatedTablesComeBack_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("file");
    QTest::newRow(";") << ";"
                       << "list.csv";
    QTest::newRow("tab") << "\t"
                         << "list.tsv";
    // Without a file name the test stops after the rounds in memory.
    QTest::newRow(",") << ","
                       << "";
}

void tst_uDelimited::generatedTablesComeBack()
{
    QFETCH(QString, separator);
    QFETCH(QString, file);
    const char sep = separator.toLatin1().at(0);
    // A fixed seed makes a failure repeatable, and adding the separator gives each data row tables
    // of its own: 4711 + 59 = 4770 for the semicolon.
    std::mt19937 rng(4711 + std::uint32_t(sep));
    for (int i = 0; i < 2000; ++i) {
        // Blank cells are removed beforehand because the reader skips them, so such a table could
        // not come back cell for cell.
        const TStrArray2D table = withoutBlankCells(randomTable(rng));
        // Makes sure of the premise: -1 means that the compressed format, too, has no row it would
        // fail to return.
        QCOMPARE(u_Fa0_2::FirstRowNotReadBack(table), -1);
        TStrArray2D back;
        ReadReport report;
        const std::string bytes = Format(table, sep);
        QVERIFY2(Parse(bytes, back, report), bytes.c_str());
        QCOMPARE(dump(back), dump(table));
        QCOMPARE(report.separator, sep);
        // The check has to agree with the round trip just made and may not name a row in a table
        // that came back whole.
        QCOMPARE(FirstRowNotReadBack(table, sep), -1);
    }
    if (file.isEmpty())
        return;

    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    const std::string name = nameIn(dir, file.toUtf8().constData());
    TStrArray2D table;
    // Joins fifty tables into one larger list, so a single save and load covers many kinds of
    // rows.
    for (int i = 0; i < 50; ++i) {
        const TStrArray2D part = withoutBlankCells(randomTable(rng));
        table.insert(table.end(), part.begin(), part.end());
    }
    {
        // The counter has a scope of its own, so it is gone before the load and its three advances
        // are those of the save alone.
        CountingProgress progress;
        QVERIFY(Save2File(name, table, sep));
        QCOMPARE(progress.advances, 3);
    }
    TStrArray2D back;
    QVERIFY(LoadFromFile(name, back));
    QCOMPARE(dump(back), dump(table));
    QCOMPARE(boxes.shown.size(), 0);
}

// A list written in the editor and saved as delimited text opens in the
// editor as the same text.
void tst_uDelimited::editorTextComesBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("opened");  // empty: as the editor opens the list saved as .lum

    QTest::newRow("comments and blank lines between entries")
        << QByteArray("// Tiere\r\nHund\r\n dog\r\n hound\r\n\r\n// Pflanzen\r\nBaum\r\n tree\r\n\r\n\r\nEnde\r\n end")
        << QByteArray();
    QTest::newRow("blank last line, umlauts and quotes") << QByteArray("M\xC3\xA4"
                                                                       "dchen\r\n girl\r\n \"miss\"\r\n\r\n")
                                                         << QByteArray();
    QTest::newRow("only vocabulary") << QByteArray("a\r\n b\r\nc\r\n d") << QByteArray();
    QTest::newRow("comment and blank lines between a word and its translations")
        << QByteArray("Haus\r\n// Plural\r\n house\r\n\r\n// alt\r\n home\r\n// nach\r\nBaum\r\n\r\n tree")
        << QByteArray();
}

void tst_uDelimited::editorTextComesBack()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, opened);
    u_Edit_a0_1::TextToArrayResult saved = u_Edit_a0_1::TextToArray(text.toStdString(), [] { return true; });
    // The table may be used only with this outcome, so it is checked first.
    QCOMPARE(int(saved.outcome), int(u_Edit_a0_1::TextToArrayResult::Outcome::Table));
    // ArrayToText gets a copy, so nothing it does to its argument can reach the table that Format
    // writes below.
    TStrArray2D asSaved = saved.table;
    // The yardstick is the text rebuilt from the table, not the text as typed: what the conversion
    // to a table changes by itself is no fault of the delimited format.
    const QByteArray inEditor = QByteArray::fromStdString(u_Edit_a0_1::ArrayToText(asSaved));
    for (const char sep : {';', '\t'}) {
        TStrArray2D back;
        ReadReport report;
        QVERIFY(Parse(Format(saved.table, sep), back, report));
        QCOMPARE(QByteArray::fromStdString(u_Edit_a0_1::ArrayToText(back)), opened.isEmpty() ? inEditor : opened);
    }
}

// A table that would come back as other entries is refused, and an existing
// file keeps its bytes.
void tst_uDelimited::saveRefusesWhatWouldNotComeBack_data()
{
    QTest::addColumn<TStrArray2D>("table");
    QTest::addColumn<QString>("text");

    // One text serves every kind of unfit row, and %1 is the word of the first such row. It lists
    // all conditions, whichever of them was broken.
    const QString notBack = QString::fromUtf8(
        "Der Eintrag „%1“ käme aus einer Tabellendatei nicht unverändert zurück: Jedes Wort braucht eine "
        "Übersetzung, keine Zelle darf leer sein, nur aus Leerzeichen bestehen, einen Zeilenumbruch oder ein "
        "Nullzeichen enthalten, und kein Wort darf mit „1x“ oder „2x“ beginnen.");
    QTest::newRow("empty table") << TStrArray2D{} << QString::fromUtf8("Das übergebene Array ist leer.");
    // Rows without cells hold nothing to write and count as an empty table, not as an unfit entry
    // with an empty name.
    QTest::newRow("rows without cells") << TStrArray2D{{}, {}} << QString::fromUtf8("Das übergebene Array ist leer.");
    QTest::newRow("word without translation") << TStrArray2D{{"a", "b"}, {"Haus"}} << notBack.arg("Haus");
    // The reader would skip the empty cell and return two cells instead of three.
    QTest::newRow("empty translation") << TStrArray2D{{"Haus", "house", ""}} << notBack.arg("Haus");
    QTest::newRow("blank translation") << TStrArray2D{{"a", "b"}, {"Haus", " \t "}} << notBack.arg("Haus");
    // The reader replaces a break by a space, so the cell would come back changed and not just
    // differently quoted.
    QTest::newRow("line break") << TStrArray2D{{"a", "b"}, {"Haus", "ho\r\nuse"}} << notBack.arg("Haus");
    // The length 3 keeps the zero byte inside the string; a plain literal would end at "a".
    QTest::newRow("zero byte") << TStrArray2D{{"Haus", std::string("a\0b", 3)}} << notBack.arg("Haus");
    // No number follows the "x", so this is an ordinary word, yet the reader drops every word that
    // starts this way.
    QTest::newRow("word 1x... that is no placeholder") << TStrArray2D{{"1xy", "b"}} << notBack.arg("1xy");
}

void tst_uDelimited::saveRefusesWhatWouldNotComeBack()
{
    QFETCH(TStrArray2D, table);
    QFETCH(QString, text);
    QTemporaryDir dir;
    ScriptedMessageBoxes boxes;
    CountingProgress progress;
    const std::string name = nameIn(dir, "list.csv");
    // The target already exists. Refusal has to come before the file is opened for writing, or the
    // old content would be lost.
    writeFile(QFile::decodeName(name.c_str()), "old");
    QVERIFY(!Save2File(name, table, ';'));
    QCOMPARE(progress.advances, 3);
    QCOMPARE(contentOf(QFile::decodeName(name.c_str())), QByteArray("old"));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(describe(boxes.shown[0]), describe(kSaveCaption, text, platform::MsgIcon::Error));
}

// Runs with a core application and without a display, so messages have to go to the scripted
// boxes. The moc file included after it is needed because the test class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(tst_uDelimited)
#include "tst_uDelimited.moc"
