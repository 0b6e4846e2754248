// The command line: how arguments are read, and the converter run as the real
// program without any display, on generated tables, on broken inputs and on
// lists that spreadsheets and other programs wrote.

#include "app/uKommandozeile.h"
#include "platform/FileIO.h"
#include "storage/uVokabeldatei.h"
#include "storage/u_Fa0_2.h"
#include "support/Files.h"
#include "support/KernelLimits.h"
#include "support/RandomTables.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TableText.h"

#include <QProcess>
#include <QtTest>

#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>

#include <cstdio>

using uKommandozeile::Mode;

Q_DECLARE_METATYPE(Mode)

namespace {

// The program run to its end with no display of any kind.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QStringList& arguments, const QString& shellCommand = QString())
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    // a shell command gets the program as "$0": it can hand over names that are no text
    if (shellCommand.isEmpty())
        program.start(QStringLiteral(LUMERIX_PROGRAM), arguments);
    else
        program.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), shellCommand, QStringLiteral(LUMERIX_PROGRAM)});
    Run run;
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = program.exitCode();
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

TStrArray2D readLum(const QString& path)
{
    ScriptedMessageBoxes quiet;
    TStrArray2D table;
    if (!u_Fa0_2::LoadFromFile(nameOf(path), table))
        table = {{"<not read>"}};
    return table;
}

}  // namespace

class tst_Kommandozeile : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpAndVersion_data();
    void helpAndVersion();
    void generatedTablesRoundTrip_data();
    void generatedTablesRoundTrip();
    void outputIsTakenAsGiven_data();
    void outputIsTakenAsGiven();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void listsFromElsewhere_data();
    void listsFromElsewhere();
    void argumentBytesRoundTrip_data();
    void argumentBytesRoundTrip();
    void outputSameAsInputRefused_data();
    void outputSameAsInputRefused();
    void namesAreTheirBytes();
    void writeFailureNamesItsCause_data();
    void writeFailureNamesItsCause();
    void tooLargeForMemoryRefused_data();
    void tooLargeForMemoryRefused();
    void memoryEstimateCountsRows_data();
    void memoryEstimateCountsRows();
    void lumReadOutOfMemorySaysSo();
};

void tst_Kommandozeile::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing") << QStringList{} << Mode::Window << QStringList{} << "";
    QTest::newRow("files for the list") << QStringList{"a.lum", "b c.csv"} << Mode::Window
                                        << QStringList{"a.lum", "b c.csv"} << "";
    QTest::newRow("a file named like an option")
        << QStringList{"--", "--help"} << Mode::Window << QStringList{"--help"} << "";
    QTest::newRow("convert") << QStringList{"--convert", "in.csv", "out.lum"} << Mode::Convert
                             << QStringList{"in.csv", "out.lum"} << "";
    QTest::newRow("convert, option last")
        << QStringList{"in.csv", "out.lum", "--convert"} << Mode::Convert << QStringList{"in.csv", "out.lum"} << "";
    QTest::newRow("convert one name") << QStringList{"--convert", "in.csv"} << Mode::Wrong << QStringList{}
                                      << "--convert braucht genau zwei Dateinamen: EINGABE und AUSGABE.";
    QTest::newRow("convert three names") << QStringList{"--convert", "a", "b", "c"} << Mode::Wrong << QStringList{}
                                         << "--convert braucht genau zwei Dateinamen: EINGABE und AUSGABE.";
    QTest::newRow("-h") << QStringList{"-h"} << Mode::Help << QStringList{} << "";
    QTest::newRow("--help") << QStringList{"--help"} << Mode::Help << QStringList{} << "";
    QTest::newRow("-help") << QStringList{"-help"} << Mode::Help << QStringList{} << "";
    QTest::newRow("--version") << QStringList{"--version"} << Mode::Version << QStringList{} << "";
    QTest::newRow("-v") << QStringList{"-v"} << Mode::Version << QStringList{} << "";
    QTest::newRow("unknown long") << QStringList{"--konvert", "a", "b"} << Mode::Wrong << QStringList{}
                                  << QString::fromUtf8("Unbekannte Option „--konvert“.");
    QTest::newRow("unknown letters are one option")
        << QStringList{"-xyz"} << Mode::Wrong << QStringList{} << QString::fromUtf8("Unbekannte Option „--xyz“.");
    QTest::newRow("unknown short") << QStringList{"-x"} << Mode::Wrong << QStringList{}
                                   << QString::fromUtf8("Unbekannte Option „-x“.");
    QTest::newRow("a value for a switch") << QStringList{"--help=ja"} << Mode::Wrong << QStringList{}
                                          << QString::fromUtf8("Die Befehlszeile ist fehlerhaft (eine Option ohne "
                                                               "Wert bekam einen Wert).");
    QTest::newRow("two modes") << QStringList{"--help", "--convert", "a", "b"} << Mode::Wrong << QStringList{}
                               << QString::fromUtf8("Die Optionen --convert, --due, --help und --version "
                                                    "schließen einander aus.");
    QTest::newRow("due") << QStringList{"--due", "a.lum", "b.csv"} << Mode::Due << QStringList{"a.lum", "b.csv"} << "";
    QTest::newRow("due without a name") << QStringList{"--due"} << Mode::Wrong << QStringList{}
                                        << QString::fromUtf8("Aufruf: lumerix --due DATEI...\nEs wurde keine "
                                                             "Vokabeldatei angegeben.");
    QTest::newRow("due and convert") << QStringList{"--due", "--convert", "a", "b"} << Mode::Wrong << QStringList{}
                                     << QString::fromUtf8("Die Optionen --convert, --due, --help und --version "
                                                          "schließen einander aus.");
}

void tst_Kommandozeile::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Mode, mode);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    const uKommandozeile::Call call = uKommandozeile::Parse(QStringList{QStringLiteral("lumerix")} + arguments);
    QCOMPARE(int(call.mode), int(mode));
    QCOMPARE(call.files, files);
    QCOMPARE(call.error, error);
}

// Help, version and a wrong call, each from the real program, in German.
void tst_Kommandozeile::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");  // the start of standard output
    QTest::addColumn<QString>("err");  // standard error, whole

    QTest::newRow("--help") << QStringList{"--help"} << 0 << uKommandozeile::HelpText() << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Lumerix Alpha 0.2.03 12.02.'06\n"
                               << "";
    QTest::newRow("unknown option") << QStringList{"--bunt"} << 2 << ""
                                    << QString::fromUtf8("lumerix: Unbekannte Option „--bunt“.\nEine Übersicht gibt "
                                                         "„lumerix --help“.\n");
    QTest::newRow("convert without names") << QStringList{"--convert"} << 2 << ""
                                           << QString::fromUtf8("lumerix: --convert braucht genau zwei Dateinamen: "
                                                                "EINGABE und AUSGABE.\nEine Übersicht gibt "
                                                                "„lumerix --help“.\n");
}

void tst_Kommandozeile::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run run = runProgram(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    if (arguments == QStringList{"--help"}) {
        QVERIFY(run.out.startsWith(QStringLiteral("Aufruf: lumerix [DATEI...]\n")));
        QVERIFY(run.out.contains(QString::fromUtf8("Rückgabewerte")));
    }
}

// Every table the compressed format holds comes back unchanged from .csv and
// from .tsv, through the converter both ways, blank cells aside.
void tst_Kommandozeile::generatedTablesRoundTrip_data()
{
    QTest::addColumn<QString>("middle");
    QTest::newRow(".csv") << "liste.csv";
    QTest::newRow(".tsv") << "liste.tsv";
    QTest::newRow(".txt") << "liste.txt";
}

void tst_Kommandozeile::generatedTablesRoundTrip()
{
    QFETCH(QString, middle);
    QTemporaryDir dir;
    std::mt19937 rng(2024 + std::uint32_t(middle.size()) + std::uint32_t(middle.at(6).unicode()));
    for (int round = 0; round < 4; ++round) {
        TStrArray2D table;
        for (int i = 0; i < 40; ++i) {
            const TStrArray2D part = withoutBlankCells(randomTable(rng));
            table.insert(table.end(), part.begin(), part.end());
        }
        const QString first = dir.filePath(QStringLiteral("erste.lum"));
        const QString between = dir.filePath(middle);
        const QString last = dir.filePath(QStringLiteral("zurueck.lum"));
        {
            ScriptedMessageBoxes quiet;
            QVERIFY(u_Fa0_2::Save2File(nameOf(first), table));
        }
        const Run there = runProgram({"--convert", first, between});
        QCOMPARE(there.err, QString());
        QCOMPARE(there.exitCode, 0);
        QVERIFY(contentOf(between).startsWith("\xEF\xBB\xBF"));
        const Run back = runProgram({"--convert", between, last});
        QCOMPARE(back.err, QString());
        QCOMPARE(back.exitCode, 0);
        QCOMPARE(dump(readLum(last)), dump(table));
    }
}

// The output's name chooses its format and is used as it stands.
void tst_Kommandozeile::outputIsTakenAsGiven_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("start");  // how the written file begins
    QTest::newRow("no extension: compressed") << "ausgabe" << QByteArray();
    QTest::newRow(".CSV: delimited") << "ausgabe.CSV" << QByteArray("\xEF\xBB\xBFHaus;house;home\r\n");
    QTest::newRow(".ini") << "ausgabe.ini" << QByteArray("[");
    QTest::newRow(".csv") << "ausgabe.csv" << QByteArray("\xEF\xBB\xBFHaus;house;home\r\n");
    QTest::newRow(".tsv") << "ausgabe.tsv" << QByteArray("\xEF\xBB\xBFHaus\thouse\thome\r\n");
    QTest::newRow(".txt: with tabs") << "ausgabe.txt" << QByteArray("\xEF\xBB\xBFHaus\thouse\thome\r\n");
}

void tst_Kommandozeile::outputIsTakenAsGiven()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("eingabe.lum"));
    const TStrArray2D kTable{{"Haus", "house", "home"}, {"B\xC3\xA4r", "bear"}};
    {
        ScriptedMessageBoxes quiet;
        QVERIFY(u_Fa0_2::Save2File(nameOf(input), kTable));
    }
    const Run run = runProgram({"--convert", input, dir.filePath(output)});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(dir.filePath(output)).isFile());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    const QByteArray written = contentOf(dir.filePath(output));
    if (start.isEmpty())
        QCOMPARE(dump(readLum(dir.filePath(output))), dump(kTable));
    else
        QVERIFY2(written.startsWith(start), written.constData());
    // and it reads back, whatever its format
    const Run back = runProgram({"--convert", dir.filePath(output), dir.filePath(QStringLiteral("z.lum"))});
    QCOMPARE(back.exitCode, 0);
    QCOMPARE(dump(readLum(dir.filePath(QStringLiteral("z.lum")))), dump(kTable));
}

// An input that cannot be read whole gives a German message on standard
// error and a non-zero exit; no output is written, an old one stays as it was,
// and nothing else is left behind.
void tst_Kommandozeile::failuresWriteNothing_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");  // the input's content; "<fifo>" makes it a named pipe
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");  // a part of standard error

    const QString notRead = QString::fromUtf8("\nFehler!\n  Die Vokabeln konnten NICHT eingelesen werden.\n");
    QTest::newRow("a Cyrillic list into .ini")
        << "liste.csv" << QByteArray("Haus;house\r\nHund;\xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0\r\n")
        << "aus.ini" << QString::fromUtf8("Das Zeichen „с“ (U+0441) kann in einer .ini-Datei nicht gespeichert werden");
    QTest::newRow("an unclosed quote")
        << "liste.tsv" << QByteArray("Haus\thouse\n\"Baum\ttree\nBlatt\tleaf\n") << "aus.csv"
        << QString::fromUtf8("In Zeile 2 der Datei „%1“ beginnt eine Zelle mit einem Anführungszeichen, das nie "
                             "geschlossen wird. Die Datei wurde nicht eingelesen.")
               + notRead;
    QTest::newRow("a named pipe")
        << "pipe.csv" << QByteArray("<fifo>") << "aus.lum"
        << QString::fromUtf8("„%1“ ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe oder ein Gerät) und "
                             "wird nicht gelesen.");
    QTest::newRow("no text") << "liste.txt" << QByteArray("Haus\thouse\n\0\0\0", 14) << "aus.lum"
                             << QString::fromUtf8("Die Datei „%1“ ist keine Textdatei (Zeile 2).");
    QTest::newRow("missing") << "fehlt.csv" << QByteArray() << "aus.lum"
                             << QString::fromUtf8("Die zu ladende Datei „%1“ existiert nicht.");
    QTest::newRow("a broken compressed file") << "kaputt.lum" << QByteArray("0123456789abcdef0123456789abcdef\r\nxyz")
                                              << "aus.csv" << QString::fromUtf8("Fehler (@u_Fa0_2, LoadFromFile) !\n");
}

void tst_Kommandozeile::failuresWriteNothing()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, output);
    QFETCH(QString, message);
    for (const bool oldOutput : {false, true}) {
        QTemporaryDir dir;
        const QString in = dir.filePath(input);
        const QString out = dir.filePath(output);
        if (bytes == "<fifo>")
            QCOMPARE(::mkfifo(nameOf(in).c_str(), 0600), 0);
        else if (!input.startsWith(QLatin1String("fehlt")))
            writeFile(in, bytes);
        if (oldOutput)
            writeFile(out, "alte Datei");
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const Run run = runProgram({"--convert", in, out});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(message.contains(QLatin1String("%1")) ? message.arg(in) : message),
                 qPrintable(run.err));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 before);
        if (oldOutput)
            QCOMPARE(contentOf(out), QByteArray("alte Datei"));
    }
}

// Lists that nobody here wrote, each converted to the compressed format and
// read entry for entry. tests/data/delimited/real holds: one small sheet with
// umlauts, a cell with a comma, quotes, a ";" inside a cell, the euro sign, a
// word alone and an empty row, saved by a spreadsheet program as CSV with ";"
// in Windows-1252, with "," in UTF-8 and with tabs in UTF-8; and the first and
// last lines of the release table Debian's distro-info-data ships, whose rows
// have fewer cells than its header and some an empty first cell.
void tst_Kommandozeile::listsFromElsewhere_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");  // rows by "/", cells by "|"
    QTest::addColumn<QString>("err");       // standard error, whole

    // the word alone is left out and counted; the empty row is kept as the
    // editor's blank line after the 20 lines the entries before it take there
    const QString sheet = QString::fromUtf8(
        "Wort|word/Haus|house|home/Bär|bear/Straße|street|road/Ärger|trouble, annoyance/Mühe|effort/\"Zitat\"|"
        "\"quote\"/Semikolon; Komma|semicolon; comma/Euro €|euro/Ende|end/2x20|X");
    // %1: the file
    const QString oneLeftOut =
        QString::fromUtf8("Hinweis (@uDelimited, LoadFromFile)\n  Beim Einlesen der Datei „%1“:\n"
                          "  1 Zeile ohne Übersetzung wurde übergangen.\n");
    QTest::newRow("sheet, ; Windows-1252") << "tabelle_semikolon_1252.csv" << sheet << oneLeftOut;
    QTest::newRow("sheet, , UTF-8") << "tabelle_komma_utf8.csv" << sheet << oneLeftOut;
    QTest::newRow("sheet, tab UTF-8") << "tabelle_tab_utf8.tsv" << sheet << oneLeftOut;
    QTest::newRow("Debian's release table")
        << "debian_distro_info.csv"
        << "version|codename|series|created|release|eol|eol-lts|eol-elts/"
           "1.1|Buzz|buzz|1993-08-16|1996-06-17|1997-06-05/1.2|Rex|rex|1996-06-17|1996-12-12|1998-06-05/"
           "1.3|Bo|bo|1996-12-12|1997-06-05|1999-03-09/14|Forky|forky|2025-08-09/15|Duke|duke|2027-08-01/"
           "Sid|sid|1993-08-16/Experimental|experimental|1993-08-16"
        << "";
}

void tst_Kommandozeile::listsFromElsewhere()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("liste.lum"));
    const QString in = QStringLiteral(LUMERIX_TEST_DATA "/delimited/real/") + file;
    const Run run = runProgram({"--convert", in, out});
    QCOMPARE(run.err, err.contains(QLatin1String("%1")) ? err.arg(in) : err);
    QCOMPARE(run.exitCode, 0);
    TStrArray2D want;
    for (const QString& row : expected.split(QLatin1Char('/'))) {
        TStrArray cells;
        for (const QString& cell : row.split(QLatin1Char('|')))
            cells.push_back(cell.toStdString());
        want.push_back(cells);
    }
    QCOMPARE(dump(readLum(out)), dump(want));
}

// An argument's bytes come back exactly, whether or not they are UTF-8; UTF-8
// is read as such.
void tst_Kommandozeile::argumentBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ASCII") << QByteArray("liste.csv") << true;
    QTest::newRow("umlaut and euro") << QByteArray("B\xC3\xA4r \xE2\x82\xAC.csv") << true;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80.lum") << true;
    QTest::newRow("two bytes that are no text") << QByteArray("\xFF\xFE.lum") << false;
    QTest::newRow("a lone continuation byte") << QByteArray("a\x80_b") << false;
    QTest::newRow("an overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("an encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("a cut sequence at the end") << QByteArray("x\xE2\x82") << false;
    QTest::newRow("Latin-1 umlaut") << QByteArray("M\xE4"
                                                  "dchen.csv")
                                    << false;
}

void tst_Kommandozeile::argumentBytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const QString text = uKommandozeile::ArgumentText(bytes);
    QCOMPARE(uKommandozeile::NameBytes(text), bytes);
    if (utf8)
        QCOMPARE(text, QString::fromUtf8(bytes));
    else
        QVERIFY(text != QString::fromUtf8(bytes));
    // through the parser as a file name
    const uKommandozeile::Call call = uKommandozeile::Parse({QStringLiteral("lumerix"), QStringLiteral("--due"), text});
    QCOMPARE(call.files.size(), 1);
    QCOMPARE(uKommandozeile::NameBytes(call.files[0]), bytes);
}

// AUSGABE that is EINGABE's file under another spelling, a link or a second
// hard link is refused with exit 2, and EINGABE stays as it was.
void tst_Kommandozeile::outputSameAsInputRefused_data()
{
    QTest::addColumn<QString>("output");  // relative to the folder "dir" the program runs in
    QTest::newRow("the same name") << "l.csv";
    QTest::newRow("./") << "./l.csv";
    QTest::newRow("../dir/") << "../dir/l.csv";
    QTest::newRow("a symbolic link") << "link.csv";
    QTest::newRow("a hard link") << "hart.lum";
    QTest::newRow("a link to the folder") << "ordner/l.csv";
}

void tst_Kommandozeile::outputSameAsInputRefused()
{
    QFETCH(QString, output);
    QTemporaryDir tmp;
    QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("dir")));
    const QString dir = tmp.filePath(QStringLiteral("dir"));
    const QByteArray liste("Haus;house\nHund;\nKatze;cat\n");
    writeFile(dir + QStringLiteral("/l.csv"), liste);
    QVERIFY(QFile::link(QStringLiteral("l.csv"), dir + QStringLiteral("/link.csv")));
    QCOMPARE(::link(nameOf(dir + QStringLiteral("/l.csv")).c_str(), nameOf(dir + QStringLiteral("/hart.lum")).c_str()),
             0);
    QVERIFY(QFile::link(QStringLiteral("."), dir + QStringLiteral("/ordner")));
    const auto entries = [&] {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();

    const Run run = runProgram({}, QStringLiteral("cd '%1' && exec \"$0\" --convert l.csv '%2'").arg(dir, output));
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.contains(QString::fromUtf8("dieselbe Datei wie EINGABE")), qPrintable(run.err));
    QCOMPARE(contentOf(dir + QStringLiteral("/l.csv")), liste);
    QCOMPARE(entries(), before);
}

// Names whose bytes are no text: AUSGABE is written under exactly these
// bytes, and --due reads such a file.
void tst_Kommandozeile::namesAreTheirBytes()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("a.csv")), "Haus;house\nKatze;cat\n");
    const Run convert = runProgram(
        {}, QStringLiteral("cd '%1' && exec \"$0\" --convert a.csv \"$(printf '\\377\\376.lum')\"").arg(dir.path()));
    QCOMPARE(convert.err, QString());
    QCOMPARE(convert.exitCode, 0);
    const std::string written = nameOf(dir.path()) + "/\xFF\xFE.lum";
    struct stat status { };
    QCOMPARE(::stat(written.c_str(), &status), 0);
    // nothing under another name: the folder holds the input and these bytes alone
    std::vector<std::string> names;
    if (DIR* folder = ::opendir(nameOf(dir.path()).c_str())) {
        while (const dirent* entry = ::readdir(folder))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        ::closedir(folder);
    }
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (std::vector<std::string>{"a.csv", "\xFF\xFE.lum"}));

    // a vocabulary file named by bytes that are no text is counted, not called missing
    QTemporaryDir daten;
    QCOMPARE(
        std::rename(nameOf(dir.filePath(QStringLiteral("a.csv"))).c_str(), (nameOf(dir.path()) + "/\xFF.csv").c_str()),
        0);
    const Run due =
        runProgram({}, QStringLiteral("cd '%1' && XDG_DATA_HOME='%2' exec \"$0\" --due \"$(printf '\\377.csv')\"")
                           .arg(dir.path(), daten.path()));
    QCOMPARE(due.err, QString());
    QCOMPARE(due.exitCode, 0);
    QVERIFY2(due.out.endsWith(QString::fromUtf8("Gesamt: 2 fällig, 2 Karten; umgekehrt: 2 fällig, 2 Karten\n")),
             qPrintable(due.out));
}

// A write the kernel refuses names its cause (real kernel errors, each in a
// child process), and the old AUSGABE stays as it was.
void tst_Kommandozeile::writeFailureNamesItsCause_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("cause");
    QTest::newRow("a file-size limit") << "fsize" << QString::fromUtf8("Grund: Die Datei wäre größer");
    QTest::newRow("a full disk") << "full" << QString::fromUtf8("Grund: Auf dem Datenträger ist kein Platz mehr frei.");
    QTest::newRow("a read-only file system")
        << "readonly" << QString::fromUtf8("Grund: Das Dateisystem ist schreibgeschützt");
}

void tst_Kommandozeile::writeFailureNamesItsCause()
{
    QFETCH(QString, limit);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("liste.csv"));
    QByteArray liste;
    for (int i = 0; i < 2000; ++i)
        liste += "Wort" + QByteArray::number(i) + ";word" + QByteArray::number(i) + "\n";
    writeFile(in, liste);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ziel")));
    const QString folder = dir.filePath(QStringLiteral("ziel"));
    const QString out = folder + QStringLiteral("/alt.csv");
    const QByteArray report = ReportFromChild([&]() -> QByteArray {
        if (limit == QLatin1String("fsize")) {
            writeFile(out, "alt");
            LimitFileSize(4096);
        } else if (limit == QLatin1String("full")) {
            if (QByteArray why = FillTinyFileSystem(folder, QStringLiteral("alt.csv"), "alt"); !why.isEmpty())
                return why;
        } else {
            writeFile(out, "alt");
            if (QByteArray why = MakeReadOnly(folder); !why.isEmpty())
                return why;
        }
        std::FILE* err = std::tmpfile();
        const int code = uKommandozeile::Convert(in, out, err);
        std::rewind(err);
        QByteArray text;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, err))
            text.append(buffer, qsizetype(n));
        return QByteArray::number(code) + "\n" + text + "\nalt: " + contentOf(out);
    });
    if (report.startsWith("skip: "))
        QSKIP(report.constData());
    const QString text = QString::fromUtf8(report);
    QVERIFY2(text.startsWith(QStringLiteral("1\n")), qPrintable(text));
    QVERIFY2(text.contains(cause), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\nalt: alt")), qPrintable(text));
}

// A list whose conversion would not fit in the memory left is refused before
// it is read, naming the file and both amounts, under a real limit on the
// address space (in a child process); a small list converts under the same
// limit. A compressed file counts by the text it announces, not by its size.
void tst_Kommandozeile::tooLargeForMemoryRefused_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("output");

    // 16 MiB of text: some 112 MiB to convert, more than the 64 MiB left
    QByteArray text;
    for (int i = 0; text.size() < 16 * 1024 * 1024; ++i)
        text += "Wort" + QByteArray::number(i) + ";word" + QByteArray::number(i) + "\r\n";
    QTest::newRow("a delimited list") << "gross.csv" << text << "aus.lum";
    // the same number of entries, all alike: a file of a third of the text
    std::string alike;
    while (alike.size() < 16u * 1024 * 1024)
        alike += "Haus\r\n house\r\n";
    const QByteArray compressed = QByteArray::fromStdString(u_Fa0_2::ContentOfText(alike));
    QVERIFY(compressed.size() * 7 < 64 * 1024 * 1024);
    QTest::newRow("a compressed list") << "gross.lum" << compressed << "aus.csv";
    // a third of that text in rows of five bytes: the rows, not the bytes,
    // take the memory
    QTest::newRow("many short rows") << "kurz.csv" << QByteArray("a;b\r\n").repeated(1 << 20) << "aus.lum";
    const std::string shortEntries = QByteArray("a\r\n b\r\n").repeated(1 << 20).toStdString();
    QTest::newRow("many short entries, compressed")
        << "kurz.lum" << QByteArray::fromStdString(u_Fa0_2::ContentOfText(shortEntries)) << "aus.csv";
}

void tst_Kommandozeile::tooLargeForMemoryRefused()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString big = dir.filePath(input);
    const QString small = dir.filePath(QStringLiteral("klein.csv"));
    writeFile(big, bytes);
    writeFile(small, "Haus;house\r\nBaum;tree\r\n");
    const QByteArray report = ReportFromChild([&]() -> QByteArray {
        // the address space this process holds already, and 64 MiB more
        if (const QByteArray skip = LimitAddressSpace(rlim_t(64) << 20); !skip.isEmpty())
            return skip;
        std::FILE* err = std::tmpfile();
        const int smallCode = uKommandozeile::Convert(small, dir.filePath(QStringLiteral("klein.lum")), err);
        const int bigCode = uKommandozeile::Convert(big, dir.filePath(output), err);
        std::rewind(err);
        QByteArray text;
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, err))
            text.append(buffer, qsizetype(n));
        return QByteArray::number(smallCode) + " " + QByteArray::number(bigCode) + "\n" + text;
    });
    if (report.startsWith("skip: "))
        QSKIP(report.constData());
    const QString text = QString::fromUtf8(report);
    QVERIFY2(text.startsWith(QStringLiteral("0 1\n")), qPrintable(text));
    const QRegularExpression refusal(
        QString::fromUtf8("Die Datei „%1“ ist zu groß für den verfügbaren Arbeitsspeicher: Das Umwandeln bräuchte "
                          "etwa (\\d+) MiB, verfügbar sind nur (\\d+) MiB\\. Die Datei wurde nicht eingelesen\\.")
            .arg(QRegularExpression::escape(big)));
    const QRegularExpressionMatch match = refusal.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QVERIFY2(match.captured(1).toInt() >= 100,
             qPrintable(text));  // 7 bytes for each byte of text, or more for the rows
    QVERIFY2(match.captured(2).toInt() <= 64, qPrintable(text));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("klein.lum"))));
    QVERIFY(!QFile::exists(dir.filePath(output)));
}

void tst_Kommandozeile::memoryEstimateCountsRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const std::string text = QByteArray("Haus\r\n house\r\n").repeated(20000).toStdString();
    QTest::newRow(".csv") << "kurz.csv" << QByteArray("a;b\r\n").repeated(20000);
    QTest::newRow(".tsv, UTF-16") << "kurz.tsv"
                                  << QByteArray("\xFF\xFE") + QByteArray("a\0\t\0b\0\r\0\n\0", 10).repeated(20000);
    QTest::newRow(".lum") << "kurz.lum" << QByteArray::fromStdString(u_Fa0_2::ContentOfText(text));
}

// The estimate of --convert: the bytes of text and the rows each set a
// floor, and a file's rows are counted (a compressed file's in its text).
void tst_Kommandozeile::memoryEstimateCountsRows()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    constexpr std::uint64_t mib = 1024 * 1024;
    // 5,000,000 rows of 5 bytes peaked at 577 MiB, 23 times their text
    QVERIFY(uVokabeldatei::MemoryForList(25'000'000, 5'000'000) >= 577 * mib);
    // long rows: the text sets the floor, as it did
    QCOMPARE(uVokabeldatei::MemoryForList(100'000'000, 1'000'000), std::uint64_t(700'000'000));
    QCOMPARE(uVokabeldatei::MemoryForList(0, 0), std::uint64_t(0));

    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    writeFile(file, bytes);
    const std::uint64_t estimate = uVokabeldatei::MemoryToConvert(nameOf(file));
    QVERIFY2(estimate >= 20000 * 128, qPrintable(QString::number(estimate)));
    QVERIFY2(estimate < 20000 * 256, qPrintable(QString::number(estimate)));
}

// A compressed list whose table does not fit in the memory left (a real
// limit on the address space, in a child process) is not read, and the
// message says that the memory ran out.
void tst_Kommandozeile::lumReadOutOfMemorySaysSo()
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("gross.lum"));
    std::string alike;
    while (alike.size() < 16u * 1024 * 1024)
        alike += "Haus\r\n house\r\n";
    writeFile(big, QByteArray::fromStdString(u_Fa0_2::ContentOfText(alike)));
    std::string().swap(alike);
    const QByteArray report = ReportFromChild([&]() -> QByteArray {
        ::malloc_trim(0);  // the heap the parent freed is no room for the table
        // room for the text (16 MiB), not for its table (some 90 MiB)
        if (const QByteArray skip = LimitAddressSpace(rlim_t(32) << 20); !skip.isEmpty())
            return skip;
        ScriptedMessageBoxes boxes;
        TStrArray2D table{{"alt", "alt"}};
        const bool read = uVokabeldatei::LoadByExtension(nameOf(big), table);
        QByteArray text = read ? "read\n" : "not read\n";
        for (const platform::MessageRequest& request : boxes.shown)
            text += describe(request).toUtf8() + '\n';
        return text + QByteArray::fromStdString(table[0][0]);
    });
    if (report.startsWith("skip: "))
        QSKIP(report.constData());
    const QString text = QString::fromUtf8(report);
    QVERIFY2(text.startsWith(QStringLiteral("not read\n")), qPrintable(text));
    QVERIFY2(text.contains(
                 QString::fromUtf8("Der Arbeitsspeicher reicht nicht aus, um die Datei „%1“ einzulesen.").arg(big)),
             qPrintable(text));
    QVERIFY2(!text.contains(QString::fromUtf8("Dateistream")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\nalt")), qPrintable(text));
}

QTEST_GUILESS_MAIN(tst_Kommandozeile)
#include "tst_Kommandozeile.moc"
