// The file list window: its look, the order of its entries (the user's order,
// ignoring case), adding through the multi-select dialog with every chosen
// path landing whole, removing with its three boxes and the selection rule,
// and options and entries that last from one opening to the next.

#include "platform/FileDialogs.h"
#include "storage/uDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/WindowTesting.h"
#include "training/widgets/u_List.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace platform;

namespace {

// Reads the rows from the widget itself, so that the display can be checked apart from what
// Entries() returns.
QStringList Shown(const TfrmList& list)
{
    QStringList names;
    for (int i = 0; i < list.ListBox->count(); ++i)
        names << list.ListBox->item(i)->text();
    return names;
}

QStringList AsText(const TStrArray& entries)
{
    QStringList names;
    for (const std::string& entry : entries)
        names << QString::fromStdString(entry);
    return names;
}

// Asks for the selection and not for the current row, because a list widget can have a current row
// that is not selected. No selection gives -1.
int SelectedRow(const TfrmList& list)
{
    const QList<QListWidgetItem*> selected = list.ListBox->selectedItems();
    return selected.isEmpty() ? -1 : list.ListBox->row(selected.first());
}

}  // namespace

// Each test builds a window of its own, so entries, selection and options do not carry over from
// one test to another. File dialogs and message boxes are answered from scripts set up before the
// click that opens them.
class tst_u_List : public QObject {
    Q_OBJECT
private slots:
    void window();
    void sortedIgnoringCase_data();
    void sortedIgnoringCase();
    void addPutsEveryChosenPathWhole();
    void remove_data();
    void remove();
    void entriesAndOptionsLastAcrossOpenings();
};

void tst_u_List::window()
{
    TfrmList list;
    QCOMPARE(list.windowTitle(), QStringLiteral("Liste"));
    QCOMPARE(list.size(), QSize(687, 264));
    // Equal smallest and largest sizes mean that the user cannot resize the window.
    QCOMPARE(list.minimumSize(), list.maximumSize());
    QCOMPARE(list.pos(), QPoint(279, 150));
    QVERIFY(list.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(list.palette().color(QPalette::Window), QColor(0, 0, 128));
    QCOMPARE(list.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(list.font().pixelSize(), 11);

    // One control with its expected place and caption. The list box has no caption, so its text
    // stays empty and is not compared.
    struct Control {
        QWidget* widget;
        QRect geometry;
        QString text;
    };
    for (const Control& c :
         {Control{list.ListBox, QRect(16, 16, 409, 193), QString()},
          Control{list.cmdOk, QRect(336, 224, 75, 25), QStringLiteral("&Ok")},
          Control{list.cmdAdd, QRect(32, 224, 75, 25), QString::fromUtf8("&Hinzufügen")},
          Control{list.cmdRemove, QRect(112, 224, 75, 25), QStringLiteral("&Entfernen")},
          Control{list.GroupBox1, QRect(440, 32, 233, 113), QStringLiteral("Erweitert:")},
          Control{list.CheckBox1, QRect(16, 32, 201, 17), QStringLiteral("Doppelte Vokabeln &zusammenfassen")},
          Control{list.CheckBox2, QRect(16, 56, 201, 17), QString::fromUtf8("Doppelte Übersetzungen ent&fernen")},
          Control{list.CheckBox3, QRect(16, 72, 201, 17), QString::fromUtf8("Übersetzungen &sortieren")}}) {
        // The position counts from the corner of the control's parent widget, not from the screen.
        QCOMPARE(c.widget->geometry(), c.geometry);
        // Push buttons and check boxes share this base class, so one cast covers both. A group box
        // does not derive from it and needs the cast below.
        if (auto* button = qobject_cast<QAbstractButton*>(c.widget))
            QCOMPARE(button->text(), c.text);
        if (auto* box = qobject_cast<QGroupBox*>(c.widget))
            QCOMPARE(box->title(), c.text);
    }
    // the box and its check boxes in red
    for (QWidget* w : {static_cast<QWidget*>(list.GroupBox1), static_cast<QWidget*>(list.CheckBox1),
                       static_cast<QWidget*>(list.CheckBox3)})
        QCOMPARE(w->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(list.CheckBox1->isChecked());
    QVERIFY(!list.CheckBox2->isChecked());
    QVERIFY(!list.CheckBox3->isChecked());
    QVERIFY(list.cmdOk->isDefault());
    QCOMPARE(list.ListBox->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.ListBox->count(), 0);
    QCOMPARE(TabOrder(&list),
             (QStringList{"ListBox", "cmdOk", "cmdAdd", "cmdRemove", "CheckBox1", "CheckBox2", "CheckBox3"}));
    // A name that looks like markup must show as plain text: the tags stay readable and the row
    // keeps its usual height.
    list.AddEntry("/kurs/<b>fett</b>.lum");
    QCOMPARE(list.ListBox->visualItemRect(list.ListBox->item(0)).height(), 13);
    QCOMPARE(list.ListBox->item(0)->text(), QStringLiteral("/kurs/<b>fett</b>.lum"));
}

void tst_u_List::sortedIgnoringCase_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("listed");
    // Added in reverse, so this row passes only if the list sorts at all. Comparing plain
    // character codes would pass it too; the next row tells the two apart.
    QTest::newRow("A before b, b added first")
        << QStringList{"/k/b.lum", "/k/A.lum"} << QStringList{"/k/A.lum", "/k/b.lum"};
    // By character code "B" (66) would come before "a" (97), so this order holds only when case is
    // ignored.
    QTest::newRow("a before B, a added first")
        << QStringList{"/k/a.lum", "/k/B.lum"} << QStringList{"/k/a.lum", "/k/B.lum"};
    QTest::newRow("three, each in its place") << QStringList{"/k/c.lum", "/k/B.ini", "/k/a.lum.backup"}
                                              << QStringList{"/k/a.lum.backup", "/k/B.ini", "/k/c.lum"};
    // The whole path decides, not the file name: "/a/y.lum" comes before "/k/x.lum" although x
    // precedes y. A path added twice stays in the list twice.
    QTest::newRow("the same name twice") << QStringList{"/k/x.lum", "/a/y.lum", "/k/x.lum"}
                                         << QStringList{"/a/y.lum", "/k/x.lum", "/k/x.lum"};
    // A new entry goes behind those equal to it. Sorting by character code would give KURS, Kurs,
    // kurs instead.
    QTest::newRow("names equal but for case keep the order of adding")
        << QStringList{"/k/Kurs.lum", "/k/kurs.lum", "/k/KURS.lum"}
        << QStringList{"/k/Kurs.lum", "/k/kurs.lum", "/k/KURS.lum"};
}

void tst_u_List::sortedIgnoringCase()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, listed);
    TfrmList list;
    for (const QString& name : added)
        list.AddEntry(name.toStdString());
    // The rows shown and the entries handed out must agree, since other code reads the entries and
    // the user sees the rows.
    QCOMPARE(Shown(list), listed);
    QCOMPARE(AsText(list.Entries()), listed);
}

void tst_u_List::addPutsEveryChosenPathWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    // A semicolon is legal in a file name, so a list of paths joined and split at semicolons would
    // break this one in two.
    const QString semicolon = dir.filePath(QStringLiteral("Vokabeln;Teil 2.lum"));
    const QString plain = dir.filePath(QStringLiteral("A.ini"));
    // The first click gets two paths, the second an empty answer, which stands for a cancelled
    // dialog.
    dialogs.answers = {{semicolon, plain}, {}};

    TfrmList list;
    list.cmdAdd->click();
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(int(dialogs.requests[0].kind), int(FileDialogKind::OpenMany));
    QVERIFY(dialogs.requests[0].startFolder.isEmpty());
    // the vocabulary files' two pairs first, then the spreadsheet lists, then every file
    QCOMPARE(dialogs.requests[0].filters.size(), 4);
    QCOMPARE(dialogs.requests[0].filters[2].label, QStringLiteral("Tabellen (*.csv, *.tsv, *.txt)"));
    // The dialog returned the semicolon path first; sorting puts "A.ini" ahead of "Vokabeln", as
    // both lie in the same folder.
    QCOMPARE(AsText(list.Entries()), (QStringList{plain, semicolon}));

    // a cancelled dialog leaves the list as it was
    list.ListBox->setCurrentRow(1);
    list.cmdAdd->click();
    QCOMPARE(dialogs.requests.size(), 2);
    QCOMPARE(AsText(list.Entries()), (QStringList{plain, semicolon}));
    // Row 1 was selected before the cancelled dialog, and cancelling must not move the selection
    // either.
    QCOMPARE(SelectedRow(list), 1);
    QVERIFY(boxes.shown.isEmpty());
}

void tst_u_List::remove_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("select");  // -1: none
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("selectedAfter");
    const QString question =
        describe(QStringLiteral("Frage:"), QString::fromUtf8("Wollen Sie die Datei wirklich löschen?"),
                 MsgIcon::Question, MsgButtons::YesNo);
    // An empty list has no selection either, so this row also fixes which hint wins: the one about
    // missing files.
    QTest::newRow("empty list") << 0 << -1 << true
                                << describe(QStringLiteral("Hinweis!"),
                                            QString::fromUtf8("Keine Dateien zum löschen vorhanden."),
                                            MsgIcon::Information)
                                << QStringList{} << -1;
    QTest::newRow("nothing selected") << 3 << -1 << true
                                      << describe(QStringLiteral("Hinweis!"),
                                                  QString::fromUtf8("Bitte wählen Sie eine Datei aus."),
                                                  MsgIcon::Information)
                                      << QStringList{"0.lum", "1.lum", "2.lum"} << -1;
    // Row 0 goes and two entries remain, so the selection lands on row 1, the new last one, and
    // not on the entry that moved up into row 0.
    QTest::newRow("Yes removes the selected entry, the last is selected")
        << 3 << 0 << true << question << QStringList{"1.lum", "2.lum"} << 1;
    // Answering No still moves the selection, here from row 0 to row 2.
    QTest::newRow("No keeps it, the last is selected all the same")
        << 3 << 0 << false << question << QStringList{"0.lum", "1.lum", "2.lum"} << 2;
    QTest::newRow("the last entry itself") << 3 << 2 << true << question << QStringList{"0.lum", "1.lum"} << 1;
    // The last row of an empty list would be 0 - 1 = -1, which is also the value for no selection.
    QTest::newRow("the only entry: empty, nothing selected") << 1 << 0 << true << question << QStringList{} << -1;
}

void tst_u_List::remove()
{
    QFETCH(int, entries);
    QFETCH(int, select);
    QFETCH(bool, answerYes);
    QFETCH(QString, box);
    QFETCH(QStringList, left);
    QFETCH(int, selectedAfter);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TfrmList list;
    for (int i = 0; i < entries; ++i) {
        // With single digits the names sort in the order of their numbers, so entry i stands in
        // row i. From ten entries on, "10.lum" could sort before "2.lum" and the expected rows
        // would no longer fit.
        const QString name = dir.filePath(QStringLiteral("%1.lum").arg(i));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The path is passed as bytes in the file system's encoding, the form in which the list
        // takes its entries.
        list.AddEntry(QFile::encodeName(name).toStdString());
    }
    if (select >= 0)
        list.ListBox->setCurrentRow(select);
    ScriptedMessageBoxes boxes;
    boxes.answers = {answerYes ? MsgAnswer::Yes : MsgAnswer::No};

    list.cmdRemove->click();
    // One click brings up exactly one box, either a hint or the question, never one after the
    // other.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(describe(boxes.shown[0]), box);
    if (boxes.shown[0].buttons == MsgButtons::YesNo)
        QCOMPARE(int(boxes.shown[0].defaultButton), int(MsgAnswer::Yes));
    // The temporary folder has a different path in each run, so only the file names are compared.
    QStringList names;
    for (const QString& path : AsText(list.Entries()))
        names << QFileInfo(path).fileName();
    QCOMPARE(names, left);
    QCOMPARE(SelectedRow(list), selectedAfter);
    // only the entry goes, never the file
    for (int i = 0; i < entries; ++i)
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("%1.lum").arg(i))));
}

// One window object is opened three times with nothing reset in between. Its widgets must
// therefore carry the entries and options over, whichever way it was closed.
void tst_u_List::entriesAndOptionsLastAcrossOpenings()
{
    TfrmList list;
    list.AddEntry("/k/a.lum");

    // first opening: every option flipped by the user, then Esc
    int result = ExecWith(list, [&] {
        QTest::mouseClick(list.CheckBox1, Qt::LeftButton);
        QTest::mouseClick(list.CheckBox2, Qt::LeftButton);
        QTest::mouseClick(list.CheckBox3, Qt::LeftButton);
        list.ListBox->setFocus();
        Press(Qt::Key_Escape);
    });
    QVERIFY(result != -1);
    QVERIFY(list.isHidden());
    uFormat::MergeOptions options = list.Options();
    // The options started as on, off, off; one click on each makes them off, on, on. Escape closes
    // the window without taking these changes back.
    QVERIFY(!options.mergeWords && options.removeDuplicateTranslations && options.sortTranslations);

    // second opening shows the same; Enter on the list presses "&Ok"
    bool sameStates = false;
    result = ExecWith(list, [&] {
        // Read while the window is open but checked only after it closes: a failing QVERIFY in
        // here would merely leave the lambda, before the key press that closes the window.
        sameStates = !list.CheckBox1->isChecked() && list.CheckBox2->isChecked() && list.CheckBox3->isChecked();
        list.ListBox->setFocus();
        Press(Qt::Key_Return);
    });
    QVERIFY(result != -1);
    QVERIFY(sameStates);
    QVERIFY(list.isHidden());

    // third opening, closed by its close box; the entry is still there
    result = ExecWith(list, [&] {
        // Only the third option is flipped back, so the expected options become off, on, off, and
        // closing this way keeps the change as well.
        QTest::mouseClick(list.CheckBox3, Qt::LeftButton);
        list.close();
    });
    QVERIFY(result != -1);
    options = list.Options();
    QVERIFY(!options.mergeWords && options.removeDuplicateTranslations && !options.sortTranslations);
    QCOMPARE(AsText(list.Entries()), QStringList{"/k/a.lum"});
}

QTEST_MAIN(tst_u_List)
#include "tst_u_List.moc"
