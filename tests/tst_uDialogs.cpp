// The file dialogs unit: the names a save writes to and the format each gets,
// the cancel paths, the order of progress steps and closing messages, the
// choice of files for the list, and the names refused before anything is
// written.

#include "platform/MessageBoxes.h"
#include "storage/uDelimited.h"
#include "storage/uDialogs.h"
#include "storage/uVokabeldatei.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"
#include "support/CountingProgress.h"
#include "support/Files.h"
#include "support/KernelLimits.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Message boxes that write into the progress log, so that one list shows the
// order of progress steps and boxes.
class BoxesIntoLog final : public MessageBoxes {
public:
    // Construction puts this object in place as the active message boxes. The destructor passes
    // nullptr instead of putting back an earlier set, so boxes that were active before it do not
    // return when it goes.
    explicit BoxesIntoLog(CountingProgress& progress) : progress_(progress) { SetMessageBoxes(this); }
    ~BoxesIntoLog() override { SetMessageBoxes(nullptr); }
    MsgAnswer show(const MessageRequest& request) override
    {
        // The text form is the one the expected lines below are built with, through the other
        // overload of describe. Comparing the log works only while both overloads give the same
        // text for the same box.
        progress_.log << QStringLiteral("Box ") + describe(request);
        // Queued answers are used up in order, one for each box. A test that queues nothing falls
        // through to the default below.
        if (!answers.isEmpty())
            return answers.takeFirst();
        // A question no test prepared for is answered No, so nothing is replaced by accident;
        // plain notices get Ok.
        return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QList<MsgAnswer> answers;

private:
    // Held by reference, so the progress object must outlive the boxes. The tests declare it
    // first, which makes it the later of the two to be destroyed.
    CountingProgress& progress_;
};

// Whole log entries, with the prefix that show() adds, so that a test can put them straight into
// the expected list of progress steps.
const QString kSaved =
    QStringLiteral("Box ")
    + describe(QStringLiteral("Hinweis."), QString::fromUtf8("Die Vokabeln wurden erfolgreich gespeichert."),
               MsgIcon::Information);
const QString kNotSaved =
    QStringLiteral("Box ")
    + describe(QStringLiteral("Fehler!"), QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."),
               MsgIcon::Error);
const QString kNotRead = QStringLiteral("Box ")
                         + describe(QStringLiteral("Fehler!"),
                                    QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."), MsgIcon::Error);

// Builds the full expected log of one operation: four opening entries, the steps in the middle,
// and the entry that hides the progress. With kThree as the middle this gives eight entries. Since
// the last entry is fixed, a box listed in the middle is also shown to appear before the progress
// is hidden.
QStringList steps(const char* title, const QStringList& middle)
{
    return QStringList{QStringLiteral("Restart"), QStringLiteral("SetMaximum(3)"),
                       QStringLiteral("SetTitle(%1)").arg(QString::fromUtf8(title)), QStringLiteral("SetShown(true)")}
           + middle + QStringList{QStringLiteral("SetShown(false)")};
}

// The three steps match the SetMaximum(3) that steps() expects, so a run that goes well ends
// exactly at the maximum.
const QStringList kThree{QStringLiteral("Advance"), QStringLiteral("Advance"), QStringLiteral("Advance")};

// The rows differ in length on purpose: three cells, then two. A reader that filled up the short
// row or dropped a cell would fail the comparison after a round trip.
const TStrArray2D kTable{{"Haus", "house", "home"}, {"Baum", "tree"}};

// The dialog's filter pairs, each as "label|patterns".
QStringList filterLines(const FileDialogRequest& request)
{
    // Gives one line for each filter in the dialog's order, so a comparison covers the order as
    // well as the labels and patterns.
    QStringList lines;
    for (const FileFilter& filter : request.filters)
        lines << filter.label + QLatin1Char('|') + filter.patterns;
    return lines;
}

}  // namespace

// Qt Test runs the private slots by name: where X_data exists it is called first to fill the
// table, and X then runs once for each row with fresh local objects. The _data functions therefore
// have to keep the exact name of their test, and the column names have to match the QFETCH
// variables.
class tst_uDialogs : public QObject {
    Q_OBJECT
private slots:
    void extension_data();
    void extension();
    void formatByName_data();
    void formatByName();
    void separatorByName_data();
    void separatorByName();
    void saveNameAndFormat_data();
    void saveNameAndFormat();
    void cancelTouchesNothing_data();
    void cancelTouchesNothing();
    void failedSaveAddsClosingMessage();
    void selectFilesKeepsEveryNameWhole();
    void openReadsByExtension_data();
    void openReadsByExtension();
    void extendedNameThatExistsIsAskedAbout_data();
    void extendedNameThatExistsIsAskedAbout();
    void saveRefusedByTheKernelIsReported_data();
    void saveRefusedByTheKernelIsReported();
    void targetThatMayNotBeReplacedIsRefused_data();
    void targetThatMayNotBeReplacedIsRefused();
    void unreadableNameIsRefused();
    void realReplacementCharacterInAName();
    void selectFilesKeepsTheReadableNames();
};

void tst_uDialogs::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::newRow("plain") << "/a/b.lum"
                           << ".lum";
    // Only the part from the last dot counts, so ".lum.backup" is never returned as one extension.
    // Code that cares about the double extension has to look at the name itself.
    QTest::newRow("two dots") << "kurs.lum.backup"
                              << ".backup";
    QTest::newRow("capitals kept") << "x.INI"
                                   << ".INI";
    QTest::newRow("none") << "/a/kurs"
                          << "";
    // A backslash ends a folder part just as a slash does, so the dot in "a.b\c" belongs to the
    // folder and the file "c" has no extension. The colon in the next row works the same way.
    QTest::newRow("backslash after the dot") << "a.b\\c"
                                             << "";
    QTest::newRow("colon after the dot") << "a.b:c"
                                         << "";
    // A final dot counts as an extension of one character and is not the same as having none,
    // which gives the empty string.
    QTest::newRow("dot alone at the end") << "a."
                                          << ".";
}

void tst_uDialogs::extension()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QCOMPARE(QString::fromStdString(uVokabeldatei::ExtractExtension(name.toStdString())), extension);
}

void tst_uDialogs::formatByName_data()
{
    using F = uVokabeldatei::Format;
    QTest::addColumn<QString>("name");
    // The format travels as an int, here and in the other tables, because a column type has to be
    // known to Qt's meta-type system and int already is.
    QTest::addColumn<int>("format");
    QTest::newRow(".ini") << "/a/b.ini" << int(F::Ini);
    QTest::newRow(".csv") << "/a/b.csv" << int(F::Delimited);
    QTest::newRow(".tsv") << "b.tsv" << int(F::Delimited);
    QTest::newRow(".txt") << "b.txt" << int(F::Delimited);
    QTest::newRow(".lum") << "b.lum" << int(F::Compressed);
    QTest::newRow(".lum.backup") << "b.lum.backup" << int(F::Compressed);
    // The dot sits in the folder name, so the file "b" has no extension and falls to the
    // compressed format, the answer for any name that is not recognised.
    QTest::newRow("no extension") << "/a.csv/b" << int(F::Compressed);
    QTest::newRow("delimited names in any case") << "B.CSV" << int(F::Delimited);
    QTest::newRow("mixed case .Txt") << "/a/Liste.Txt" << int(F::Delimited);
    // The case of letters is ignored for the delimited extensions but not for .ini. "B.CSV" is a
    // table, while "B.INI" is taken as compressed; openReadsByExtension shows what follows from
    // that when such a file is opened.
    QTest::newRow(".INI is another extension") << "B.INI" << int(F::Compressed);
    QTest::newRow(".Ini too") << "B.Ini" << int(F::Compressed);
    QTest::newRow("only the last extension counts") << "b.csv.lum" << int(F::Compressed);
    QTest::newRow("delimited behind another") << "b.lum.tsv" << int(F::Delimited);
    // The extension has to match as a whole: ".csvx" begins with ".csv" and is still not a table.
    QTest::newRow("longer extension") << "b.csvx" << int(F::Compressed);
}

void tst_uDialogs::formatByName()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QCOMPARE(int(uVokabeldatei::FormatOf(name.toStdString())), format);
}

void tst_uDialogs::separatorByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("separator");
    QTest::newRow(".csv") << "a.csv"
                          << ";";
    QTest::newRow(".CSV") << "a.CSV"
                          << ";";
    QTest::newRow(".tsv") << "a.tsv"
                          << "\t";
    // The folder is called "x.csv" to show that it has no say: the file's own extension decides,
    // and here gives a tab.
    QTest::newRow(".TSV") << "/x.csv/a.TSV"
                          << "\t";
    QTest::newRow(".txt") << "a.txt"
                          << "\t";
    // The semicolon is also the answer for names without a known extension, so a caller gets a
    // usable separator for every row tested here.
    QTest::newRow("other names") << "a"
                                 << ";";
}

void tst_uDialogs::separatorByName()
{
    QFETCH(QString, name);
    QFETCH(QString, separator);
    // The separator becomes a string of one character so that it can be compared with the text
    // column and shows up readably when a row fails.
    QCOMPARE(QString(QChar(uVokabeldatei::SeparatorFor(name.toStdString()))), separator);
}

void tst_uDialogs::saveNameAndFormat_data()
{
    // The two callers differ in the extension they add: ".lum.backup" for the backup, ".lum" for
    // the editor. The same typed name can therefore end up as different files, as the rows for
    // "foo" and "kurs" show.
    QTest::addColumn<bool>("backup");  // the trainer's session backup, else the editor's save
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("format");  // uVokabeldatei::Format the file is written in

    const int ini = int(uVokabeldatei::Format::Ini);
    const int lum = int(uVokabeldatei::Format::Compressed);
    const int csv = int(uVokabeldatei::Format::Delimited);
    QTest::newRow("foo") << false << "foo"
                         << "foo.lum" << lum;
    QTest::newRow("foo.ini") << false << "foo.ini"
                             << "foo.ini" << ini;
    // A .txt file can be opened as a table but is not saved as one. The extension is not accepted
    // for saving, so ".lum" is added and the compressed format is written to "foo.txt.lum".
    QTest::newRow("foo.txt") << false << "foo.txt"
                             << "foo.txt.lum" << lum;
    // Capitals are accepted for the table extensions only. "foo.CSV" keeps its name, while
    // "foo.LUM" and "foo.INI" count as names without a fitting extension and get ".lum" added.
    QTest::newRow("foo.LUM") << false << "foo.LUM"
                             << "foo.LUM.lum" << lum;
    QTest::newRow("foo.backup") << false << "foo.backup"
                                << "foo.backup" << lum;
    QTest::newRow("foo.csv") << false << "foo.csv"
                             << "foo.csv" << csv;
    QTest::newRow("foo.tsv") << false << "foo.tsv"
                             << "foo.tsv" << csv;
    QTest::newRow("foo.CSV") << false << "foo.CSV"
                             << "foo.CSV" << csv;
    QTest::newRow("foo.TXT") << false << "foo.TXT"
                             << "foo.TXT.lum" << lum;
    QTest::newRow("foo.INI") << false << "foo.INI"
                             << "foo.INI.lum" << lum;
    // The default extension is added whole, both dots included. A name that already ends in an
    // accepted extension, such as "kurs.lum" in the next row, stays as typed even for a backup.
    QTest::newRow("kurs (backup)") << true << "kurs"
                                   << "kurs.lum.backup" << lum;
    QTest::newRow("kurs.lum (backup)") << true << "kurs.lum"
                                       << "kurs.lum" << lum;
    QTest::newRow("kurs.ini (backup)") << true << "kurs.ini"
                                       << "kurs.ini" << ini;
    QTest::newRow("kurs.csv (backup)") << true << "kurs.csv"
                                       << "kurs.csv" << csv;
}

void tst_uDialogs::saveNameAndFormat()
{
    QFETCH(bool, backup);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(int, format);
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    BoxesIntoLog boxes(progress);
    // Each entry in answers is the reply to one dialog, and a reply is a list of chosen names. A
    // single entry is enough, because the test later checks that exactly one dialog was opened.
    dialogs.answers << QStringList{dir.filePath(typed)};

    TStrArray2D table = kTable;
    // The name goes both ways: it carries the start folder in and the written file's full name
    // out. The backup case starts empty, which is why an empty start folder is expected for it
    // below.
    std::string name = backup ? std::string() : nameOf(dir.path());
    // SaveVocabulary returns nothing, so the flag keeps this value on the editor's path. There,
    // success shows in the name, the files in the folder, and the log.
    bool saved = true;
    if (backup)
        saved =
            uDialogs::SaveVocabularyAs(name, table, ".lum.backup", QString::fromUtf8(uDialogs::SessionBackupFilter));
    else
        uDialogs::SaveVocabulary(name, table, ".lum");

    QVERIFY(saved);
    QCOMPARE(QString::fromStdString(name), dir.filePath(written));
    // The folder holds just the one expected file, so neither the name as typed nor a second
    // visible file was left behind by the save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(table, kTable);
    // the success box comes after the format's three steps, while the progress shows
    QCOMPARE(progress.log, steps("Vokabeln werden geschrieben...", kThree + QStringList{kSaved}));

    // the dialog starts where it was told, with the caller's filters
    QCOMPARE(dialogs.requests.size(), 1);
    const FileDialogRequest& request = dialogs.requests[0];
    QCOMPARE(int(request.kind), int(FileDialogKind::Save));
    QCOMPARE(request.startFolder, backup ? QString() : dir.path());
    // Joining the pairs with the same bar that separates label and patterns rebuilds the filter
    // string the caller passed, so one comparison shows that it was split in the right places and
    // in the right order.
    QCOMPARE(filterLines(request).join(QLatin1Char('|')),
             QString::fromUtf8(backup ? uDialogs::SessionBackupFilter
                                      : "Lum-Dateien (*.lum)|*.lum|alte Lum-Dateien (*.ini)|*.ini|"
                                        "Tabellen (*.csv, *.tsv)|*.csv;*.tsv|Alle Dateien (*.*)|*.*"));

    // read back by the format's own reader, not by the name
    TStrArray2D back;
    const std::string file = nameOf(dir.filePath(written));
    switch (uVokabeldatei::Format(format)) {
    case uVokabeldatei::Format::Ini:
        QVERIFY(u_Fa0_1::LoadFile(file, back));
        break;
    case uVokabeldatei::Format::Delimited:
        QVERIFY(uDelimited::LoadFromFile(file, back));
        break;
    case uVokabeldatei::Format::Compressed:
        QVERIFY(u_Fa0_2::LoadFromFile(file, back));
        break;
    }
    QCOMPARE(back, kTable);
}

void tst_uDialogs::cancelTouchesNothing_data()
{
    // The number only picks the case in the test's switch. The four functions differ in parameters
    // and return type, so each needs a call of its own.
    QTest::addColumn<int>("operation");
    QTest::newRow("SelectFiles") << 0;
    QTest::newRow("OpenVocabulary") << 1;
    QTest::newRow("SaveVocabulary") << 2;
    QTest::newRow("SaveVocabularyAs") << 3;
}

void tst_uDialogs::cancelTouchesNothing()
{
    QFETCH(int, operation);
    ScriptedFileDialogs dialogs;  // nothing queued: the user cancels
    CountingProgress progress;
    ScriptedMessageBoxes boxes;
    // Not empty on purpose: that the name is empty afterwards shows that cancelling clears it, and
    // the dialog's start folder shows that the value was used before that.
    std::string name = "/tmp";
    TStrArray2D table = kTable;
    // The list and the table hold something beforehand, so the checks at the end can tell "left
    // alone" from "emptied".
    TStrArray files{"kept"};
    // Starts as true so that the check for false below depends on what the called function
    // reports.
    bool result = true;
    switch (operation) {
    case 0:
        result = uDialogs::SelectFiles(name, files);
        break;
    case 1:
        result = uDialogs::OpenVocabulary(name, table);
        break;
    case 2:
        uDialogs::SaveVocabulary(name, table, ".lum");
        // SaveVocabulary has no return value, so the flag is set by hand to pass the common check.
        // For this case the proof lies in the cleared name, the empty log and the absence of
        // boxes.
        result = false;
        break;
    case 3:
        result = uDialogs::SaveVocabularyAs(name, table, ".lum.backup", uDialogs::SessionBackupFilter);
        break;
    }
    QVERIFY(!result);
    QVERIFY(name.empty());
    QCOMPARE(progress.log, QStringList());
    QCOMPARE(boxes.shown.size(), 0);
    QCOMPARE(table, kTable);
    QCOMPARE(files, TStrArray{"kept"});
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests[0].startFolder, QStringLiteral("/tmp"));
}

void tst_uDialogs::failedSaveAddsClosingMessage()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("list.lum"));  // a folder cannot be replaced by a file
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    BoxesIntoLog boxes(progress);
    // The name already has its extension, so nothing is added and the save goes straight for the
    // folder of that name.
    dialogs.answers << QStringList{dir.filePath("list.lum")};
    std::string name;
    TStrArray2D table = kTable;
    QVERIFY(!uDialogs::SaveVocabularyAs(name, table, ".lum", uDialogs::SessionBackupFilter));
    // The caller learns of the failure in two ways, by the return value and by the empty name, so
    // a name that was never written is not kept as the current file.
    QVERIFY(name.empty());
    const QString formatBox =
        QStringLiteral("Box ")
        + describe(QStringLiteral("Fehler (@u_Fa0_2, Save2File) !"),
                   QString::fromUtf8("Die Zieldatei existiert bereits und kann NICHT gelöscht werden."),
                   MsgIcon::Error);
    // The format reports its own error after the second step, yet the third step still follows,
    // and only then comes the closing message. The user sees two boxes: first the cause, then the
    // result.
    QCOMPARE(progress.log,
             steps("Vokabeln werden geschrieben...", QStringList{QStringLiteral("Advance"), QStringLiteral("Advance"),
                                                                 formatBox, QStringLiteral("Advance"), kNotSaved}));
}

void tst_uDialogs::selectFilesKeepsEveryNameWhole()
{
    ScriptedFileDialogs dialogs;
    // The second name contains a semicolon, the same character that joins the names in the
    // returned string. It shows why the list is the result to work with.
    const QStringList chosen{QStringLiteral("/k/a.lum"), QStringLiteral("/k/b;c.ini"),
                             QStringLiteral("/k/c.lum.backup")};
    dialogs.answers << chosen;
    std::string name;
    TStrArray files;
    QVERIFY(uDialogs::SelectFiles(name, files));
    // A semicolon follows each name, the last one included. The string cannot be split back
    // reliably: cutting it at the semicolons would give four names instead of three.
    QCOMPARE(name, std::string("/k/a.lum;/k/b;c.ini;/k/c.lum.backup;"));
    QCOMPARE(files, (TStrArray{"/k/a.lum", "/k/b;c.ini", "/k/c.lum.backup"}));
    QCOMPARE(int(dialogs.requests[0].kind), int(FileDialogKind::OpenMany));
    QCOMPARE(filterLines(dialogs.requests[0]),
             (QStringList{QStringLiteral("Lum-Dateien (*.lum, *.ini)|*.lum;*.ini"),
                          QStringLiteral("Lum-Backup-Dateien (*.lum.backup)|*.lum.backup"),
                          QStringLiteral("Tabellen (*.csv, *.tsv, *.txt)|*.csv;*.tsv;*.txt"),
                          QStringLiteral("Alle Dateien (*.*)|*.*")}));
}

void tst_uDialogs::openReadsByExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");  // uVokabeldatei::Format the file is written in
    QTest::addColumn<bool>("read");
    // The text of the box the format's reader should show, with %1 in place of the path, because
    // the temporary folder is not known until the test itself runs. Rows that read well leave it
    // empty.
    QTest::addColumn<QString>("formatBox");

    const int ini = int(uVokabeldatei::Format::Ini);
    const int lum = int(uVokabeldatei::Format::Compressed);
    const int csv = int(uVokabeldatei::Format::Delimited);
    QTest::newRow(".ini") << "a.ini" << ini << true << QString();
    QTest::newRow(".lum") << "a.lum" << lum << true << QString();
    QTest::newRow("no extension, compressed") << "a" << lum << true << QString();
    QTest::newRow(".csv") << "a.csv" << csv << true << QString();
    QTest::newRow(".tsv") << "a.tsv" << csv << true << QString();
    QTest::newRow(".txt") << "a.txt" << csv << true << QString();
    QTest::newRow(".CSV") << "VOKABELN.CSV" << csv << true << QString();
    QTest::newRow(".Tsv") << "a.Tsv" << csv << true << QString();
    // The file is written in the INI format, but ".INI" in capitals leads to the compressed
    // reader, which finds no valid content and calls the file corrupt.
    QTest::newRow(".INI is read as compressed")
        << "A.INI" << ini << false
        << describe(QStringLiteral("Fehler (@u_Fa0_2, LoadFromFile) !"), QStringLiteral("Die Datei %1 ist korrupt!"),
                    MsgIcon::Error);
}

void tst_uDialogs::openReadsByExtension()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    QFETCH(bool, read);
    QFETCH(QString, formatBox);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    {
        // Writing the sample file gets its own boxes and progress inside a block. They are gone
        // before the real ones are set up, so nothing from the preparation gets into the log that
        // is checked.
        ScriptedMessageBoxes quiet;
        CountingProgress quietProgress;
        switch (uVokabeldatei::Format(format)) {
        case uVokabeldatei::Format::Ini:
            QVERIFY(u_Fa0_1::Save2File(nameOf(path), kTable));
            break;
        case uVokabeldatei::Format::Delimited:
            // A semicolon is written whatever the name, also for .tsv and .txt, where SeparatorFor
            // would give a tab. These rows therefore pass only if the reader does not rely on the
            // name for the separator.
            QVERIFY(uDelimited::Save2File(nameOf(path), kTable, ';'));
            break;
        case uVokabeldatei::Format::Compressed:
            QVERIFY(u_Fa0_2::Save2File(nameOf(path), kTable));
            break;
        }
    }
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    BoxesIntoLog boxes(progress);
    dialogs.answers << QStringList{path};
    // Passes the folder in as the place where the dialog starts; after a successful read the
    // variable holds the full path of the file instead.
    std::string name = nameOf(dir.path());
    TStrArray2D table;
    QCOMPARE(uDialogs::OpenVocabulary(name, table), read);
    if (read) {
        QCOMPARE(QString::fromStdString(name), path);
        QCOMPARE(table, kTable);
        QCOMPARE(progress.log, steps("Vokabeln werden eingelesen...", kThree));
    } else {
        QVERIFY(name.empty());
        // On failure only the boxes are compared, the reader's own message first and the closing
        // one second. How many steps were made before the error is left open.
        QCOMPARE(progress.log.filter(QStringLiteral("Box ")),
                 (QStringList{QStringLiteral("Box ") + formatBox.arg(path), kNotRead}));
        // The progress has to be hidden on the failing path too, and after both boxes; otherwise
        // it would stay on the screen.
        QCOMPARE(progress.log.last(), QStringLiteral("SetShown(false)"));
    }
    QCOMPARE(int(dialogs.requests[0].kind), int(FileDialogKind::OpenOne));
    QCOMPARE(dialogs.requests[0].startFolder, dir.path());
    QCOMPARE(filterLines(dialogs.requests[0]),
             (QStringList{QStringLiteral("Lum-Dateien (*.lum, *.ini)|*.lum;*.ini"),
                          QStringLiteral("Tabellen (*.csv, *.tsv, *.txt)|*.csv;*.tsv;*.txt"),
                          QStringLiteral("Alle Dateien (*.*)|*.*")}));
}

void tst_uDialogs::extendedNameThatExistsIsAskedAbout_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the old file") << false;
    QTest::newRow("Yes replaces it") << true;
}

void tst_uDialogs::extendedNameThatExistsIsAskedAbout()
{
    QFETCH(bool, yes);
    QTemporaryDir dir;
    const QString old = dir.filePath("foo.lum");
    writeFile(old, "old bytes");
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    ScriptedMessageBoxes boxes;
    // One answer is queued, for the question about replacing the file. Any later box falls back to
    // what ScriptedMessageBoxes does without a queued answer.
    boxes.answers << (yes ? MsgAnswer::Yes : MsgAnswer::No);
    dialogs.answers << QStringList{dir.filePath("foo")};  // the dialog asked about "foo" only
    std::string name;
    TStrArray2D table = kTable;
    uDialogs::SaveVocabulary(name, table, ".lum");

    QVERIFY(!boxes.shown.isEmpty());
    // The file dialog could only ask about the name the user typed. Since "foo" turned into
    // "foo.lum" afterwards, the program has to ask about the new name itself, and the question
    // names the full path.
    QCOMPARE(describe(boxes.shown[0]),
             describe(QStringLiteral("Speichern unter"),
                      old + QString::fromUtf8(" existiert bereits.\nMöchten Sie die Datei ersetzen?"),
                      MsgIcon::Question, MsgButtons::YesNo));
    // With No as the default button, pressing Enter without reading keeps the old file.
    QCOMPARE(int(boxes.shown[0].defaultButton), int(MsgAnswer::No));
    if (yes) {
        QCOMPARE(QString::fromStdString(name), old);
        QVERIFY(contentOf(old) != "old bytes");
    } else {
        QVERIFY(name.empty());
        QCOMPARE(contentOf(old), QByteArray("old bytes"));
        QCOMPARE(boxes.shown.size(), 1);  // no further message, as after a cancel
        // An empty log shows that the question comes before the progress is started, so answering
        // No leaves nothing to hide or reset.
        QCOMPARE(progress.log, QStringList());
    }
}

void tst_uDialogs::saveRefusedByTheKernelIsReported_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The boxes expected from the format itself, ahead of the closing message that all rows share.
    // The INI format adds one of its own; in the compressed rows the list is empty and the user
    // sees only the closing message.
    QTest::addColumn<QStringList>("formatBoxes");
    QTest::newRow("INI format past a file-size limit")
        << "size limit"
        << "kurs.ini"
        << "kurs.ini"
        << QStringList{describe(QStringLiteral("Fehler (@u_Fa0_1, Save2File) !"),
                                QString::fromUtf8("Das Speichern ist aus unbekanntem Grund fehlgeschlagen."),
                                MsgIcon::Error)};
    QTest::newRow("compressed format past a file-size limit") << "size limit"
                                                              << "kurs.lum"
                                                              << "kurs.lum" << QStringList();
    QTest::newRow("session backup on a full file system") << "full"
                                                          << "kurs.lum.backup"
                                                          << "kurs.lum.backup" << QStringList();
}

// A save the kernel refuses (EFBIG, ENOSPC) is told as a failure, never as
// saved, and the old file stays whole.
void tst_uDialogs::saveRefusedByTheKernelIsReported()
{
    QFETCH(QString, limit);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QStringList, formatBoxes);
    QTemporaryDir dir;
    const QByteArray old("old bytes");
    // The old file has to be there before the limit is set. For the full file system its name and
    // bytes go to FillTinyFileSystem instead.
    if (limit == "size limit")
        writeFile(dir.filePath(written), old);

    // The lambda makes no checks of its own. It gathers what happened as lines of text and returns
    // them, and the comparison takes place outside, on the returned bytes.
    const QByteArray report = ReportFromChild([&]() -> QByteArray {
        if (limit == "size limit") {
            LimitFileSize(16);
        } else if (const QByteArray failed = FillTinyFileSystem(dir.path(), written, old); !failed.isEmpty()) {
            return failed;
        }
        ScriptedFileDialogs dialogs;
        CountingProgress progress;
        ScriptedMessageBoxes boxes;
        dialogs.answers << QStringList{dir.filePath(typed)};
        std::string name;
        TStrArray2D table = kTable;
        const bool saved = uDialogs::SaveVocabularyAs(name, table, ".lum.backup", uDialogs::SessionBackupFilter);
        // The order of the lines is fixed: result, name, folder listing, content of the old file,
        // then one line for each box. Hidden entries are listed too, so a temporary file left over
        // from the failed save would show.
        QStringList lines{saved ? "saved" : "not saved", QString::fromStdString(name),
                          QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).join(", "),
                          QString::fromLatin1(contentOf(dir.filePath(written)))};
        for (const MessageRequest& box : boxes.shown)
            lines << describe(box);
        // The lines are split again at line breaks after the return, so this works only for boxes
        // whose description has no line break in it.
        return lines.join(QLatin1Char('\n')).toUtf8();
    });
    // Six characters, the length of "skip: ", are cut off so that only the reason is shown. This
    // covers a system on which the full file system could not be set up.
    if (report.startsWith("skip: "))
        QSKIP(report.mid(6).constData());
    // The empty second entry is the cleared name; split() keeps empty parts, so the positions
    // still match. On the full file system the listing also has the "filler" file, which sorts
    // before "kurs.lum.backup".
    const QStringList expected =
        QStringList{"not saved", "", limit == "full" ? "filler, " + written : written, QString::fromLatin1(old)}
        + formatBoxes
        + QStringList{describe(QStringLiteral("Fehler!"),
                               QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."), MsgIcon::Error)};
    QCOMPARE(QString::fromUtf8(report).split(QLatin1Char('\n')), expected);
}

void tst_uDialogs::targetThatMayNotBeReplacedIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << "read-only" << QString::fromUtf8("schreibgeschützt");
    // as the kernel protects shared folders such as /tmp
    QTest::newRow("another user's link in a sticky shared folder")
        << "link" << QString::fromUtf8("eine Verknüpfung (ein symbolischer Link), die einem anderen Benutzer gehört");
}

void tst_uDialogs::targetThatMayNotBeReplacedIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString old = dir.filePath("kurs.lum.backup");
    QString shown = old;
    if (kind == "read-only") {
        writeFile(old, "old bytes");
        // Only the file is made read-only and the folder stays writable, so the refusal has to
        // come from looking at the file's own mode, not from a folder that lets nothing be
        // created.
        QCOMPARE(::chmod(QFile::encodeName(old).constData(), 0444), 0);
    } else {
        // Changing the owner needs root, so this row is skipped for ordinary users, while the
        // read-only row runs for everyone.
        if (::geteuid() != 0)
            QSKIP("giving a link to another user needs root");
        QVERIFY(QDir(dir.path()).mkdir("shared") && QDir(dir.path()).mkdir("real"));
        old = dir.filePath("real/kurs.lum.backup");
        shown = dir.filePath("shared/kurs.lum.backup");
        writeFile(old, "old bytes");
        QVERIFY(QFile::link(old, shown));
        // Mode 01777 makes the folder writable for all and sets the sticky bit. Both belong to the
        // case being tested: a shared folder in which someone else can place a link under a name
        // the program is about to use.
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath("shared")).constData(), 01777), 0);
        // lchown changes the link itself; chown would follow it and change the file it points to.
        // The group value of -1 leaves the group as it is.
        QCOMPARE(::lchown(QFile::encodeName(shown).constData(), 65534, gid_t(-1)), 0);
    }
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    ScriptedMessageBoxes boxes;
    // The dialog returns the path without its last eleven characters, ".lum.backup", so it ends in
    // "kurs". The program adds the extension and has to examine the resulting name, which the
    // dialog never saw.
    dialogs.answers << QStringList{shown.chopped(int(qstrlen(".lum.backup")))};
    std::string name;
    TStrArray2D table = kTable;
    QVERIFY(!uDialogs::SaveVocabularyAs(name, table, ".lum.backup", uDialogs::SessionBackupFilter));
    QVERIFY(name.empty());
    // In the link case this reads the file behind the link, so it also shows that nothing was
    // written through the link.
    QCOMPARE(contentOf(old), QByteArray("old bytes"));
    QCOMPARE(progress.log, QStringList());
    // A single box, although the target exists: the refusal takes the place of the question about
    // replacing it, and no closing message follows because no save was begun.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Speichern unter"));
    // The path stands alone on the first line and the reason comes after it. Only these parts are
    // checked, so the wording around them can change.
    QVERIFY(boxes.shown[0].text.startsWith(shown + QLatin1Char('\n')));
    QVERIFY(boxes.shown[0].text.contains(reason));
}

namespace {

// Makes an empty file or a folder under a name of raw bytes (which need not be
// text) and removes it again afterwards, which QTemporaryDir cannot do for a
// name that is no text.
class RawName {
public:
    // The path is put together as bytes. Going through QString would replace what is not valid
    // UTF-8, and the entry would be created under a different name.
    RawName(const QString& folder, const QByteArray& name, bool isFolder = false)
        : path_(QFile::encodeName(folder) + '/' + name), isFolder_(isFolder)
    {
        if (isFolder)
            ::mkdir(path_.constData(), 0700);
        else
            ::close(::open(path_.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    }
    // Removes the entry by the same bytes it was made with. rmdir works on empty folders only, so
    // a test must not leave anything inside. The tests declare the temporary folder first, so this
    // runs before that folder is cleared.
    ~RawName() { isFolder_ ? ::rmdir(path_.constData()) : ::unlink(path_.constData()); }
    // A copy would remove the same entry a second time in its destructor, so copying is ruled out.
    RawName(const RawName&) = delete;
    RawName& operator=(const RawName&) = delete;

    // what a file dialog shows for it
    QString shown(const char* below = "") const { return QFile::decodeName(path_ + below); }
    // Asks the system with the raw bytes. Going by the name from shown() would look for a
    // different file.
    bool exists() const { return ::access(path_.constData(), F_OK) == 0; }

private:
    QByteArray path_;
    bool isFolder_;
};

}  // namespace

void tst_uDialogs::unreadableNameIsRefused()
{
    QTemporaryDir dir;
    // The byte FC cannot stand in valid UTF-8, so the name is no text for Qt. The hex escape ends
    // at the "r"; a following letter from a to f would be taken into it.
    const RawName unreadable(dir.path(), "k\xFCrs");
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    ScriptedMessageBoxes boxes;
    // what the dialog hands back for a name whose bytes are not UTF-8
    dialogs.answers << QStringList{dir.filePath(QStringLiteral("k") + QChar::ReplacementCharacter + "rs")};
    // Makes sure that Qt really decodes the raw name to the text queued above; if not, the test
    // would be about some other name.
    QCOMPARE(dialogs.answers[0][0], unreadable.shown());
    std::string name;
    TStrArray2D table = kTable;
    uDialogs::SaveVocabulary(name, table, ".lum");
    QVERIFY(name.empty());
    // The entry on disk is still there under its raw bytes, so the refused save neither renamed
    // nor removed it.
    QVERIFY(unreadable.exists());
    QVERIFY(!QFileInfo::exists(unreadable.shown() + ".lum"));  // nothing under the stand-in name
    QVERIFY(!QFileInfo::exists(unreadable.shown()));
    QCOMPARE(progress.log, QStringList());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Fehler!"));
}

// A name that really holds U+FFFD is a name like any other: it opens, and a
// new one is saved under exactly that name.
void tst_uDialogs::realReplacementCharacterInAName()
{
    QTemporaryDir dir;
    // Here the character is stored as its own valid UTF-8 bytes, so the name survives the way from
    // bytes to text and back. In the test before, the same text on the screen stood for bytes that
    // do not.
    const QString real = dir.filePath(QStringLiteral("k") + QChar::ReplacementCharacter + "rs.lum");
    {
        ScriptedMessageBoxes quiet;
        QVERIFY(u_Fa0_2::Save2File(nameOf(real), kTable));
    }
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    ScriptedMessageBoxes boxes;
    // The first answer goes to opening and the second to saving, in the order of the calls below.
    // The second name has no extension, so ".lum" has to be added behind the special character.
    dialogs.answers << QStringList{real}
                    << QStringList{dir.filePath(QStringLiteral("neu") + QChar::ReplacementCharacter)};
    std::string name;
    TStrArray2D table;
    QVERIFY(uDialogs::OpenVocabulary(name, table));
    QCOMPARE(name, nameOf(real));
    QCOMPARE(table, kTable);

    // Opening left the file's path in the name. Clearing it lets the save begin without a start
    // folder, and what is found there afterwards comes from the save alone.
    name.clear();
    uDialogs::SaveVocabulary(name, table, ".lum");
    const QString saved = dir.filePath(QStringLiteral("neu") + QChar::ReplacementCharacter + ".lum");
    QCOMPARE(name, nameOf(saved));
    // Ten bytes: three for "neu", three for the character as EF BF BD, and four for ".lum". This
    // checks the bytes themselves, without going through the helper used in the line before.
    QCOMPARE(QByteArray::fromStdString(name).right(10), QByteArray("neu\xEF\xBF\xBD.lum"));
    QVERIFY(QFileInfo::exists(saved));
    // One box for both operations together, the success message of the save, so opening the file
    // gave no warning about its name.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Hinweis."));
}

// One unreadable name among several is left out and told about; the others
// come through in the dialog's order.
void tst_uDialogs::selectFilesKeepsTheReadableNames()
{
    QTemporaryDir dir;
    const RawName unreadable(dir.path(), "B\xE4r.lum");
    // Here the folder has the unreadable name and the file below it, "x.lum", is harmless. The
    // path as a whole still cannot be used, which is why the message speaks of the file or its
    // folder.
    const RawName unreadableFolder(dir.path(), "M\xFChle", true);
    const QString readable = dir.filePath("a.lum");
    const QString real = dir.filePath(QStringLiteral("k") + QChar::ReplacementCharacter + "rs.lum");
    writeFile(readable, "x");
    writeFile(real, "x");
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    // Two rounds: first a mixture in which the unreadable name stands between two good ones, then
    // a choice with nothing usable in it.
    dialogs.answers << QStringList{readable, unreadable.shown(), real}
                    << QStringList{unreadable.shown(), unreadableFolder.shown("/x.lum")};

    std::string name;
    TStrArray files;
    QVERIFY(uDialogs::SelectFiles(name, files));
    // The name that really holds U+FFFD comes through although it looks like the refused kind, so
    // the check cannot simply be a search for that character.
    QCOMPARE(files, (TStrArray{nameOf(readable), nameOf(real)}));
    // The joined string leaves out the refused name as well, so it and the list describe the same
    // files.
    QCOMPARE(name, nameOf(readable) + ';' + nameOf(real) + ';');
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(
        describe(boxes.shown[0]),
        describe(QStringLiteral("Fehler!"),
                 unreadable.shown()
                     + QString::fromUtf8("\nDer Name dieser Datei oder ihres Ordners enthält Zeichen, die das Programm "
                                         "nicht lesen kann. Sie wurde nicht übernommen; bitte benennen Sie sie um."),
                 MsgIcon::Error));

    // none left: as if cancelled
    boxes.shown.clear();
    // Both start empty again, so the check after the call shows that no refused name was put into
    // either of them.
    name.clear();
    files.clear();
    QVERIFY(!uDialogs::SelectFiles(name, files));
    QVERIFY(name.empty() && files.empty());
    // Two refused names share one box, each on a line of its own, with the text in the plural; the
    // first round, with one name, used the singular.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(
        describe(boxes.shown[0]),
        describe(QStringLiteral("Fehler!"),
                 unreadable.shown() + '\n' + unreadableFolder.shown("/x.lum")
                     + QString::fromUtf8("\nDie Namen dieser Dateien oder ihrer Ordner enthalten Zeichen, die das "
                                         "Programm nicht lesen kann. Sie wurden nicht übernommen; bitte benennen Sie "
                                         "sie um."),
                 MsgIcon::Error));
}

// Starts the tests with a QCoreApplication and without a display, which is enough because dialogs,
// boxes and progress are all replaced by objects that only record. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_uDialogs)
#include "tst_uDialogs.moc"
