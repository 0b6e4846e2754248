// The file dialogs unit: the names a save writes to and the format each gets,
// the cancel paths, the order of progress steps and closing messages, the
// choice of files for the list, and the names refused before anything is
// written.

#include "platform/MessageBoxes.h"
#include "storage/uDialogs.h"
#include "storage/u_Fa0_1.h"
#include "storage/u_Fa0_2.h"
#include "storage/uVokabeldatei.h"
#include "support/CountingProgress.h"
#include "support/Files.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"

#include <QtTest>

#include <sys/stat.h>

using namespace platform;

namespace {

// Message boxes that write into the progress log, so that one list shows the
// order of progress steps and boxes.
class BoxesIntoLog final : public MessageBoxes {
public:
    explicit BoxesIntoLog(CountingProgress& progress) : progress_(progress) { SetMessageBoxes(this); }
    ~BoxesIntoLog() override { SetMessageBoxes(nullptr); }
    MsgAnswer show(const MessageRequest& request) override
    {
        progress_.log << QStringLiteral("Box ") + describe(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    QList<MsgAnswer> answers;

private:
    CountingProgress& progress_;
};

const QString kSaved = QStringLiteral("Box ") + describe(QStringLiteral("Hinweis."),
                                                         QString::fromUtf8("Die Vokabeln wurden erfolgreich gespeichert."),
                                                         MsgIcon::Information);
const QString kNotSaved = QStringLiteral("Box ") + describe(QStringLiteral("Fehler!"),
                                                            QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."),
                                                            MsgIcon::Error);
const QString kNotRead = QStringLiteral("Box ") + describe(QStringLiteral("Fehler!"),
                                                           QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."),
                                                           MsgIcon::Error);

QStringList steps(const char* title, const QStringList& middle)
{
    return QStringList{QStringLiteral("Restart"), QStringLiteral("SetMaximum(3)"),
                       QStringLiteral("SetTitle(%1)").arg(QString::fromUtf8(title)), QStringLiteral("SetShown(true)")} +
           middle + QStringList{QStringLiteral("SetShown(false)")};
}

const QStringList kThree{QStringLiteral("Advance"), QStringLiteral("Advance"), QStringLiteral("Advance")};

const TStrArray2D kTable{{"Haus", "house", "home"}, {"Baum", "tree"}};

}  // namespace

class tst_uDialogs : public QObject {
    Q_OBJECT
private slots:
    void extension_data();
    void extension();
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
    void readOnlyTargetIsRefused();
    void unreadableNameIsRefused();
};

void tst_uDialogs::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::newRow("plain") << "/a/b.lum" << ".lum";
    QTest::newRow("two dots") << "kurs.lum.backup" << ".backup";
    QTest::newRow("capitals kept") << "x.INI" << ".INI";
    QTest::newRow("none") << "/a/kurs" << "";
    QTest::newRow("backslash after the dot") << "a.b\\c" << "";
    QTest::newRow("colon after the dot") << "a.b:c" << "";
    QTest::newRow("dot alone at the end") << "a." << ".";
}

void tst_uDialogs::extension()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QCOMPARE(QString::fromStdString(uVokabeldatei::ExtractExtension(name.toStdString())), extension);
}

void tst_uDialogs::saveNameAndFormat_data()
{
    QTest::addColumn<bool>("backup");    // the trainer's session backup, else the editor's save
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("ini");       // written in the INI format, else compressed

    QTest::newRow("foo") << false << "foo" << "foo.lum" << false;
    QTest::newRow("foo.ini") << false << "foo.ini" << "foo.ini" << true;
    QTest::newRow("foo.txt") << false << "foo.txt" << "foo.txt.lum" << false;
    QTest::newRow("foo.LUM") << false << "foo.LUM" << "foo.LUM.lum" << false;
    QTest::newRow("foo.backup") << false << "foo.backup" << "foo.backup" << false;
    QTest::newRow("kurs (backup)") << true << "kurs" << "kurs.lum.backup" << false;
    QTest::newRow("kurs.lum (backup)") << true << "kurs.lum" << "kurs.lum" << false;
    QTest::newRow("kurs.ini (backup)") << true << "kurs.ini" << "kurs.ini" << true;
}

void tst_uDialogs::saveNameAndFormat()
{
    QFETCH(bool, backup);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, ini);
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    BoxesIntoLog boxes(progress);
    dialogs.answers << QStringList{dir.filePath(typed)};

    TStrArray2D table = kTable;
    std::string name = backup ? std::string() : nameOf(dir.path());
    bool saved = true;
    if (backup)
        saved = uDialogs::SaveVocabularyAs(name, table, ".lum.backup", QString::fromUtf8(uDialogs::SessionBackupFilter));
    else
        uDialogs::SaveVocabulary(name, table, ".lum");

    QVERIFY(saved);
    QCOMPARE(QString::fromStdString(name), dir.filePath(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(table, kTable);
    // the success box comes after the format's three steps, while the progress shows
    QCOMPARE(progress.log, steps("Vokabeln werden geschrieben...", kThree + QStringList{kSaved}));

    // the dialog starts where it was told, with the caller's filters
    QCOMPARE(dialogs.requests.size(), 1);
    const FileDialogRequest& request = dialogs.requests[0];
    QCOMPARE(int(request.kind), int(FileDialogKind::Save));
    QCOMPARE(request.startFolder, backup ? QString() : dir.path());
    QStringList labels;
    for (const FileFilter& filter : request.filters)
        labels << filter.label + QLatin1Char('|') + filter.patterns;
    QCOMPARE(labels.join(QLatin1Char('|')),
             QString::fromUtf8(backup ? uDialogs::SessionBackupFilter
                                      : "Lum-Dateien (*.lum)|*.lum|alte Lum-Dateien (*.ini)|*.ini|Alle Dateien (*.*)|*.*"));

    TStrArray2D back;
    const std::string file = nameOf(dir.filePath(written));
    QVERIFY(ini ? u_Fa0_1::LoadFile(file, back) : u_Fa0_2::LoadFromFile(file, back));
    QCOMPARE(back, kTable);
}

void tst_uDialogs::cancelTouchesNothing_data()
{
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
    std::string name = "/tmp";
    TStrArray2D table = kTable;
    TStrArray files{"kept"};
    bool result = true;
    switch (operation) {
    case 0: result = uDialogs::SelectFiles(name, files); break;
    case 1: result = uDialogs::OpenVocabulary(name, table); break;
    case 2: uDialogs::SaveVocabulary(name, table, ".lum"); result = false; break;
    case 3: result = uDialogs::SaveVocabularyAs(name, table, ".lum.backup", uDialogs::SessionBackupFilter); break;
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
    dialogs.answers << QStringList{dir.filePath("list.lum")};
    std::string name;
    TStrArray2D table = kTable;
    QVERIFY(!uDialogs::SaveVocabularyAs(name, table, ".lum", uDialogs::SessionBackupFilter));
    QVERIFY(name.empty());
    const QString formatBox = QStringLiteral("Box ") +
                              describe(QStringLiteral("Fehler (@u_Fa0_2, Save2File) !"),
                                       QString::fromUtf8("Die Zieldatei existiert bereits und kann NICHT gelöscht werden."),
                                       MsgIcon::Error);
    QCOMPARE(progress.log, steps("Vokabeln werden geschrieben...",
                                 QStringList{QStringLiteral("Advance"), QStringLiteral("Advance"), formatBox,
                                             QStringLiteral("Advance"), kNotSaved}));
}

void tst_uDialogs::selectFilesKeepsEveryNameWhole()
{
    ScriptedFileDialogs dialogs;
    const QStringList chosen{QStringLiteral("/k/a.lum"), QStringLiteral("/k/b;c.ini"), QStringLiteral("/k/c.lum.backup")};
    dialogs.answers << chosen;
    std::string name;
    TStrArray files;
    QVERIFY(uDialogs::SelectFiles(name, files));
    QCOMPARE(name, std::string("/k/a.lum;/k/b;c.ini;/k/c.lum.backup;"));
    QCOMPARE(files, (TStrArray{"/k/a.lum", "/k/b;c.ini", "/k/c.lum.backup"}));
    QCOMPARE(int(dialogs.requests[0].kind), int(FileDialogKind::OpenMany));
    QCOMPARE(dialogs.requests[0].filters.size(), 3);
    QCOMPARE(dialogs.requests[0].filters[1].label, QStringLiteral("Lum-Backup-Dateien (*.lum.backup)"));
}

void tst_uDialogs::openReadsByExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("ini");       // written in the INI format
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("formatBox");

    QTest::newRow(".ini") << "a.ini" << true << true << QString();
    QTest::newRow(".lum") << "a.lum" << false << true << QString();
    QTest::newRow("no extension, compressed") << "a" << false << true << QString();
    QTest::newRow(".INI is read as compressed")
        << "A.INI" << true << false
        << describe(QStringLiteral("Fehler (@u_Fa0_2, LoadFromFile) !"), QStringLiteral("Die Datei %1 ist korrupt!"),
                    MsgIcon::Error);
}

void tst_uDialogs::openReadsByExtension()
{
    QFETCH(QString, file);
    QFETCH(bool, ini);
    QFETCH(bool, read);
    QFETCH(QString, formatBox);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    {
        ScriptedMessageBoxes quiet;
        CountingProgress quietProgress;
        QVERIFY(ini ? u_Fa0_1::Save2File(nameOf(path), kTable) : u_Fa0_2::Save2File(nameOf(path), kTable));
    }
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    BoxesIntoLog boxes(progress);
    dialogs.answers << QStringList{path};
    std::string name = nameOf(dir.path());
    TStrArray2D table;
    QCOMPARE(uDialogs::OpenVocabulary(name, table), read);
    if (read) {
        QCOMPARE(QString::fromStdString(name), path);
        QCOMPARE(table, kTable);
        QCOMPARE(progress.log, steps("Vokabeln werden eingelesen...", kThree));
    } else {
        QVERIFY(name.empty());
        QCOMPARE(progress.log.filter(QStringLiteral("Box ")),
                 (QStringList{QStringLiteral("Box ") + formatBox.arg(path), kNotRead}));
        QCOMPARE(progress.log.last(), QStringLiteral("SetShown(false)"));
    }
    QCOMPARE(int(dialogs.requests[0].kind), int(FileDialogKind::OpenOne));
    QCOMPARE(dialogs.requests[0].startFolder, dir.path());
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
    boxes.answers << (yes ? MsgAnswer::Yes : MsgAnswer::No);
    dialogs.answers << QStringList{dir.filePath("foo")};  // the dialog asked about "foo" only
    std::string name;
    TStrArray2D table = kTable;
    uDialogs::SaveVocabulary(name, table, ".lum");

    QVERIFY(!boxes.shown.isEmpty());
    QCOMPARE(describe(boxes.shown[0]),
             describe(QStringLiteral("Speichern unter"),
                      old + QString::fromUtf8(" existiert bereits.\nMöchten Sie die Datei ersetzen?"), MsgIcon::Question,
                      MsgButtons::YesNo));
    QCOMPARE(int(boxes.shown[0].defaultButton), int(MsgAnswer::No));
    if (yes) {
        QCOMPARE(QString::fromStdString(name), old);
        QVERIFY(contentOf(old) != "old bytes");
    } else {
        QVERIFY(name.empty());
        QCOMPARE(contentOf(old), QByteArray("old bytes"));
        QCOMPARE(boxes.shown.size(), 1);  // no further message, as after a cancel
        QCOMPARE(progress.log, QStringList());
    }
}

void tst_uDialogs::readOnlyTargetIsRefused()
{
    QTemporaryDir dir;
    const QString old = dir.filePath("kurs.lum.backup");
    writeFile(old, "old bytes");
    QCOMPARE(::chmod(QFile::encodeName(old).constData(), 0444), 0);
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    ScriptedMessageBoxes boxes;
    dialogs.answers << QStringList{dir.filePath("kurs")};
    std::string name;
    TStrArray2D table = kTable;
    QVERIFY(!uDialogs::SaveVocabularyAs(name, table, ".lum.backup", uDialogs::SessionBackupFilter));
    QVERIFY(name.empty());
    QCOMPARE(contentOf(old), QByteArray("old bytes"));
    QCOMPARE(progress.log, QStringList());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Speichern unter"));
    QVERIFY(boxes.shown[0].text.startsWith(old + QLatin1Char('\n')));
    QVERIFY(boxes.shown[0].text.contains(QString::fromUtf8("schreibgeschützt")));
}

void tst_uDialogs::unreadableNameIsRefused()
{
    QTemporaryDir dir;
    ScriptedFileDialogs dialogs;
    CountingProgress progress;
    ScriptedMessageBoxes boxes;
    // what the dialog hands back for a name whose bytes are not UTF-8
    dialogs.answers << QStringList{dir.filePath(QStringLiteral("k") + QChar::ReplacementCharacter + "rs")};
    std::string name;
    TStrArray2D table = kTable;
    uDialogs::SaveVocabulary(name, table, ".lum");
    QVERIFY(name.empty());
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(progress.log, QStringList());
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Fehler!"));
}

QTEST_GUILESS_MAIN(tst_uDialogs)
#include "tst_uDialogs.moc"
