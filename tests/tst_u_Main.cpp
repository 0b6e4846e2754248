// The main window and the program's start-up: shape, placement, captions,
// keyboard roles, the choice dialogs it opens, the about window it hides
// behind, the refusal of a second instance, a whole run of the event loop,
// German Qt texts and the program's message boxes.

#include "app/uAbout.h"
#include "app/uProgress.h"
#include "app/u_Main.h"
#include "app/u_Select.h"
#include "platform/Random.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/QtMessageBoxes.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/WindowTesting.h"
#include "training/widgets/u_List.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <functional>

using namespace platform;

namespace {

// Collects the object names of the top-level widgets shown at this moment, so hidden windows leave
// no entry. choiceDialogs compares the result with a list of one name, which catches a window left
// on the screen after the choice is over.
QStringList VisibleWindows()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName();
    return names;
}

// How choiceDialogs opens a dialog: Enter sends Return to the widget with the focus, the other two
// click their button with the mouse.
enum class Open { Enter, ClickEdit, ClickTrain };
// How the choice dialog is answered: Confirm presses Return, Cancel presses Escape, and Close
// calls close() on the dialog, a way out that uses neither of its buttons.
enum class Answer { Confirm, Cancel, Close };

}  // namespace

// Qt Test carries row values in QVariant, so an enum used with addColumn and QFETCH must be
// declared as a metatype. The macro specialises a Qt template and has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(MsgIcon)
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgAnswer)

class tst_u_Main : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this slot once before the others, and then the tests in the order declared
    // here. A slot whose name ends in _data fills the rows for the slot named without that ending.
    void initTestCase();
    void placement_data();
    void placement();
    void window();
    void controls_data();
    void controls();
    void labels();
    void tabOrderAndFocus();
    void choiceDialogs_data();
    void choiceDialogs();
    void escapeEndsTheProgram();
    void aboutWindowHidesTheMainWindow();
    void secondInstanceIsRefused();
    void wholeRun();
    void startWithFilesOnTheList();
    void germanQtTexts();
    void messageBoxes_data();
    void messageBoxes();
};

void tst_u_Main::initTestCase()
{
    // the trainers opened here never reach the user's own data folder
    static QTemporaryDir data;
    // The folder object is static, so the directory outlives this slot and is removed at program
    // exit. A failure here stops the run, since Qt Test skips the tests when initTestCase fails.
    QVERIFY(data.isValid());
    // Set before the first window is made, so that code which reads the variable itself finds the
    // temporary folder. Test mode, switched on next, redirects the paths QStandardPaths reports.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QStandardPaths::setTestModeEnabled(true);
}

void tst_u_Main::placement_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("topLeft");
    // A tenth of the screen's width and height, with the fraction dropped: 1024 gives 102 and 768
    // gives 76.
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(102, 76);
    QTest::newRow("1366x768") << QSize(1366, 768) << QPoint(136, 76);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(192, 108);
    // Both sizes would go up under normal rounding: 127.9 would become 128 and 101.9 would become
    // 102. Dropping the fraction gives 127 and 101.
    QTest::newRow("rounded down, not to nearest") << QSize(1279, 1019) << QPoint(127, 101);
}

void tst_u_Main::placement()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, topLeft);
    // The placement is computed from a size alone, so screens of other sizes can be checked here
    // without having them.
    QCOMPARE(u_Main::MainWindowPlacement(screen), topLeft);
}

void tst_u_Main::window()
{
    TfrmMain main;
    QVERIFY(main.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(main.size(), QSize(242, 222));
    // Equal minimum and maximum sizes are what fixes the window's size; the resize at the end of
    // this test relies on them.
    QCOMPARE(main.minimumSize(), main.maximumSize());
    QCOMPARE(main.windowTitle(), QStringLiteral("Lumerix Alpha 0.2.03 12.02.'06"));
    QCOMPARE(main.palette().color(QPalette::Window), QColor(0, 0, 128));
    // family() returns the name that was asked for, so this holds on systems without that font.
    // The size is set in pixels, which keeps the text independent of the screen's resolution.
    QCOMPARE(main.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(main.font().pixelSize(), 11);
    QCOMPARE(main.pos(), u_Main::MainWindowPlacement(QGuiApplication::primaryScreen()->geometry().size()));

    // The mask is the region of the window that is visible and takes the mouse. Its exact edge
    // depends on how the ellipse is turned into pixels, so the checks below leave a small margin
    // instead of comparing regions.
    const QRegion mask = main.mask();
    // the ellipse of (1, 1)-(242, 222): it stays inside that rectangle and fills it
    QVERIFY(QRect(1, 1, 241, 221).contains(mask.boundingRect()));
    // The rectangle above is 241 by 221 pixels, so the mask may fall short of it by two pixels
    // each way. Without this lower bound a much smaller ellipse would pass too.
    QVERIFY(mask.boundingRect().width() >= 239 && mask.boundingRect().height() >= 219);
    QVERIFY(mask.contains(QPoint(121, 111)));
    // Besides the window's four corners, two points further in tell an ellipse from a rectangle
    // with clipped corners. For (20, 20) the distances from the centre, about 101.5 of 120.5
    // across and 91.5 of 110.5 down, give squares of 0.71 + 0.69, which is more than 1 and so
    // outside.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(241, 0), QPoint(0, 221), QPoint(241, 221), QPoint(20, 20), QPoint(221, 201)})
        QVERIFY2(!mask.contains(corner), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    // every button lies inside the ellipse
    for (QPushButton* button : main.findChildren<QPushButton*>())
        QVERIFY2(mask.contains(button->geometry().center()), qPrintable(button->objectName()));

    main.resize(300, 300);  // size changes are refused
    QCOMPARE(main.size(), QSize(242, 222));
}

void tst_u_Main::controls_data()
{
    // The name column holds the object name under which controls() looks the widget up. A row may
    // name a push button or a label; no other kind of widget is handled there.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("cmdTrain") << "cmdTrain" << QRect(72, 16, 75, 25) << "&Trainieren";
    QTest::newRow("cmdList") << "cmdList" << QRect(32, 56, 75, 25) << "&Liste";
    QTest::newRow("cmdEdit") << "cmdEdit" << QRect(8, 96, 75, 25) << "&Bearbeiten";
    // The text has a character outside ASCII, so it is decoded explicitly from UTF-8. The
    // ampersand marks the letter that works with Alt, and it is part of the text compared.
    QTest::newRow("cmdAbout") << "cmdAbout" << QRect(32, 136, 75, 25) << QString::fromUtf8("Übe&r");
    QTest::newRow("cmdQuit") << "cmdQuit" << QRect(72, 176, 75, 25) << "Be&enden";
    QTest::newRow("lblAppName") << "lblAppName" << QRect(112, 88, 113, 25) << "Lumerix";
    QTest::newRow("lblAppVers") << "lblAppVers" << QRect(112, 112, 113, 41) << "Alpha 0.2.03\n12.02.'06";
}

void tst_u_Main::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    TfrmMain main;
    QWidget* control = main.findChild<QWidget*>(name);
    // Stops the row when no child has this name, before the pointer is used.
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // What is not a push button is taken to be a label, and its cast is used without a null check,
    // so a row for another widget type would crash here.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), text);
    else
        QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);
}

void tst_u_Main::labels()
{
    TfrmMain main;
    struct Expected {
        QLabel* label;
        QColor colour;
        int pixelSize;
    };
    // The labels are public members of the window, so they are reached directly and need no lookup
    // by name.
    for (const Expected& e :
         {Expected{main.lblAppName, QColor(255, 0, 0), 19}, Expected{main.lblAppVers, QColor(0, 128, 0), 13}}) {
        QCOMPARE(e.label->palette().color(QPalette::WindowText), e.colour);
        QCOMPARE(e.label->font().pixelSize(), e.pixelSize);
        QVERIFY(e.label->font().bold());
        // Masked to the horizontal part, so that the vertical alignment is left open.
        QCOMPARE(e.label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(e.label->textFormat(), Qt::PlainText);
        // Without a filled background the window's own colour shows behind the text.
        QVERIFY(!e.label->autoFillBackground());
    }
    QCOMPARE(main.cmdTrain->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

void tst_u_Main::tabOrderAndFocus()
{
    TfrmMain main;
    QCOMPARE(TabOrder(&main), (QStringList{"cmdTrain", "cmdList", "cmdEdit", "cmdAbout", "cmdQuit"}));
    main.show();
    // Focus and key presses need an active window: focusWidget() returns null while no window of
    // the program is active.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QCOMPARE(QApplication::focusWidget(), main.cmdTrain);
    QVERIFY(main.cmdTrain->isDefault());
    // One real Tab press shows that the order read from the widgets is also the one the keyboard
    // follows.
    QTest::keyClick(main.cmdTrain, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), main.cmdList);
}

void tst_u_Main::choiceDialogs_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<Answer>("answer");
    // The five fixed texts come first and the list's entries after them, in the order in which
    // choiceDialogs collects them. A changed order here has to be changed there as well.
    QTest::addColumn<QStringList>("texts");  // caption, warning, headline, cancel, ok, entry
    QTest::addColumn<QString>("opens");      // the window a confirmed choice opens
    // Also the row of the chosen entry, because the dialog starts on row 0: 3 presses lead to the
    // fourth entry, "Karteikasten, umgekehrt".
    QTest::addColumn<int>("down");           // Down pressed before the answer
    QTest::addColumn<QString>("title");      // the accessible name of the window opened
    const QStringList trainer{QStringLiteral("Trainerauswahl"),
                              QString::fromUtf8("Bitte wählen Sie einen Trainer aus!"),
                              QString::fromUtf8("Bitte wählen Sie einen Trainer aus :"),
                              QStringLiteral("&Abbrechen"),
                              QStringLiteral("&Ok"),
                              QStringLiteral("Trainer a0.1   (View & Show)"),
                              QStringLiteral("Trainer a0.1   (View & Show, umgekehrt)"),
                              QStringLiteral("Trainer a0.1   (Karteikasten)"),
                              QStringLiteral("Trainer a0.1   (Karteikasten, umgekehrt)"),
                              QStringLiteral("Kartei   (Karten und Fortschritt)")};
    const QStringList editor{QStringLiteral("Editorauswahl"),
                             QString::fromUtf8("Bitte wählen Sie einen Editor aus!"),
                             QString::fromUtf8("Bitte wählen Sie einen Editor aus :"),
                             QStringLiteral("&Abbrechen"),
                             QStringLiteral("&Ok"),
                             QStringLiteral("Editor a0.1")};
    // An empty window name means that no window may open after the choice, and an empty title
    // skips the check of the accessible name.
    QTest::newRow("Enter after start-up, cancelled")
        << Open::Enter << Answer::Cancel << trainer << QString() << 0 << QString();
    QTest::newRow("Enter after start-up, Enter: View & Show")
        << Open::Enter << Answer::Confirm << trainer << QStringLiteral("frmTrain_a0_1_VnS") << 0
        << QStringLiteral("Vokabeltrainer");
    QTest::newRow("Trainieren, confirmed")
        << Open::ClickTrain << Answer::Confirm << trainer << QStringLiteral("frmTrain_a0_1_VnS") << 0
        << QStringLiteral("Vokabeltrainer");
    // Both View & Show entries open the same window under the same accessible name. The two
    // Karteikasten entries share a window as well, but differ in that name.
    QTest::newRow("View & Show, umgekehrt")
        << Open::ClickTrain << Answer::Confirm << trainer << QStringLiteral("frmTrain_a0_1_VnS") << 1
        << QStringLiteral("Vokabeltrainer");
    QTest::newRow("Karteikasten") << Open::ClickTrain << Answer::Confirm << trainer
                                  << QStringLiteral("frmTrain_a0_1_Kartei") << 2 << QStringLiteral("Karteikasten");
    QTest::newRow("Karteikasten, umgekehrt")
        << Open::ClickTrain << Answer::Confirm << trainer << QStringLiteral("frmTrain_a0_1_Kartei") << 3
        << QStringLiteral("Karteikasten, umgekehrt");
    QTest::newRow("Karten") << Open::ClickTrain << Answer::Confirm << trainer << QStringLiteral("frmKarten") << 4
                            << QStringLiteral("Karten");
    QTest::newRow("Bearbeiten, confirmed")
        << Open::ClickEdit << Answer::Confirm << editor << QStringLiteral("frmEdit_A0_1") << 0 << QString();
    QTest::newRow("Bearbeiten, closed otherwise")
        << Open::ClickEdit << Answer::Close << editor << QString() << 0 << QString();
}

void tst_u_Main::choiceDialogs()
{
    QFETCH(Open, open);
    QFETCH(Answer, answer);
    QFETCH(QStringList, texts);
    QFETCH(QString, opens);
    QFETCH(int, down);
    QFETCH(QString, title);
    TfrmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    // a window that opens after the choice dialog is closed as soon as it is up
    QString opened;
    // The names are copied while the window is up, since it is gone by the time the click returns
    // and the results are compared.
    QString openedName;
    bool mainHiddenBehindIt = false;
    QTimer closeOpened;
    // The click that opens the dialog comes back after the chosen window has been closed again, so
    // the test can't close it in line. This timer does so from inside the nested event loop, and
    // must be running before the click.
    connect(&closeOpened, &QTimer::timeout, &main, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The choice dialog itself is modal too and is left to the callback below. The timer also
        // passes over a window that is modal but not yet visible, so that the state of the main
        // window is read once the new one is up.
        if (!modal || qobject_cast<TfrmSelect*>(modal) || !modal->isVisible())
            return;
        opened = modal->objectName();
        openedName = modal->accessibleName();
        mainHiddenBehindIt = !main.isVisible();
        modal->close();
    });
    closeOpened.start(10);

    QStringList seen;
    // A QPointer turns null when its widget is destroyed, which lets the test ask later whether
    // the dialog was deleted and not just hidden.
    QPointer<QWidget> dialog;
    bool mainVisibleMeanwhile = false;
    // Set up before the click, because the click does not return while the dialog is open.
    WhenModal([&](QWidget* modal) {
        auto* select = qobject_cast<TfrmSelect*>(modal);
        QVERIFY(select);
        // The global pointer has to name the open dialog while it is up; after the choice it must
        // be null again.
        QCOMPARE(frmSelect, select);
        dialog = select;
        mainVisibleMeanwhile = main.isVisible();
        // Collected into one list and compared outside the callback. If the dialog did not open,
        // the list stays empty and that comparison fails.
        seen << select->windowTitle() << select->NoSelectionText << select->lblHeadline->text()
             << select->cmdCancel->text() << select->cmdOk->text();
        for (int i = 0; i < select->ListBox->count(); ++i)
            seen << select->ListBox->item(i)->text();
        // Both flags start false, so a flag set later comes from the answer given here.
        QVERIFY(!select->Confirmed && !select->Cancelled);
        QCOMPARE(select->ListBox->currentRow(), 0);  // the first is selected: Enter starts it
        for (int i = 0; i < down; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        switch (answer) {
        case Answer::Confirm:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Answer::Cancel:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Answer::Close:
            select->close();
            break;
        }
    });
    switch (open) {
    // No click first: Return reaches the button that has the focus right after start-up, which
    // shows that Enter alone opens the trainer choice.
    case Open::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case Open::ClickEdit:
        QTest::mouseClick(main.cmdEdit, Qt::LeftButton);
        break;
    case Open::ClickTrain:
        QTest::mouseClick(main.cmdTrain, Qt::LeftButton);
        break;
    }
    // From here on the dialog and any window it led to have been closed, because the click or key
    // press above has returned.
    QCOMPARE(seen, texts);
    QVERIFY(mainVisibleMeanwhile);
    QCOMPARE(opened, opens);
    if (!title.isEmpty())
        QCOMPARE(openedName, title);
    // The main window gives way to an opened trainer or editor, yet stays visible behind the
    // choice dialog. When nothing opens, the flag keeps its starting value, false.
    QCOMPARE(mainHiddenBehindIt, !opens.isEmpty());
    // the dialog is released in every case, and so is the window it opened
    QVERIFY(dialog.isNull());
    QCOMPARE(frmSelect, nullptr);
    QVERIFY(main.isVisible());
    // Visibility of the main window alone would not reveal a second window left open, so the whole
    // list is compared.
    QCOMPARE(VisibleWindows(), QStringList{QStringLiteral("frmMain")});
}

void tst_u_Main::escapeEndsTheProgram()
{
    // Runs once with the focus on the default button and once on another one, as Escape must work
    // from both. Each pass makes a new window, so its count of signals starts at zero.
    for (QPushButton* TfrmMain::*focus : {&TfrmMain::cmdTrain, &TfrmMain::cmdList}) {
        TfrmMain main;
        QSignalSpy closed(&main, &TfrmMain::Closed);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        (main.*focus)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!main.isVisible());
        // Exactly one signal: a close that reported itself twice would fail here.
        QCOMPARE(closed.count(), 1);
    }
}

void tst_u_Main::aboutWindowHidesTheMainWindow()
{
    TfrmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QPointer<QWidget> about;
    bool mainHidden = false;
    WhenModal([&](QWidget* modal) {
        QVERIFY(qobject_cast<TfrmAbout*>(modal));
        QCOMPARE(frmAbout, modal);
        about = modal;
        // Read while the about window is open; afterwards the main window is visible again and the
        // difference would be lost.
        mainHidden = !main.isVisible();
        modal->close();  // its close box
    });
    QTest::mouseClick(main.cmdAbout, Qt::LeftButton);
    QVERIFY(mainHidden);
    // The window must be deleted and its global pointer reset, or later code could reach a dead
    // object through frmAbout.
    QVERIFY(about.isNull());
    QCOMPARE(frmAbout, nullptr);
    QVERIFY(main.isVisible());
}

void tst_u_Main::secondInstanceIsRefused()
{
    PrivateRuntimeFolder runtime;
    QVERIFY(runtime.isValid());
    // The test takes the lock under the program's own name and so plays the part of the first
    // instance. It lives to the end of the slot, so the lock is held throughout the start below.
    SingleInstance running;
    QVERIFY(running.Acquire(QString::fromLatin1(u_Main::LockName)));
    ScriptedMessageBoxes boxes;

    // A refused start still returns 0; the message box is what tells it from a normal run.
    QCOMPARE(u_Main::RunProgram(), 0);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(describe(boxes.shown[0]),
             describe(QStringLiteral("Lum Alpha 0.1"), QString::fromUtf8("Die Anwendung läuft bereits."),
                      MsgIcon::Error, MsgButtons::Ok));
    QVERIFY(boxes.shown[0].topmost);
    // The refusal has to come before the windows are made, so neither a widget nor a global
    // pointer may be left.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QCOMPARE(frmMain, nullptr);
    QCOMPARE(Form1, nullptr);
    // The refused start must not take the lock away from the instance that holds it.
    QVERIFY(running.Held());
}

void tst_u_Main::wholeRun()
{
    PrivateRuntimeFolder runtime;
    QVERIFY(runtime.isValid());
    ScriptedMessageBoxes boxes;
    SeedRandom(1);
    // Draws the first number that follows seed 1, then sets the same seed again. If the run left
    // the generator alone, the first draw after it would give this number once more.
    const auto unseededFirstDraw = randomGenerator()();
    SeedRandom(1);

    QStringList checks;
    bool survivedAboutWindow = false;
    // Queued before the program starts and run by its event loop, so by then the windows exist.
    // RunProgram blocks until the end, which leaves this as the way to look inside a run.
    QTimer::singleShot(0, qApp, [&] {
        QVERIFY(frmMain && Form1);
        checks << QStringLiteral("main visible %1").arg(frmMain->isVisible())
               << QStringLiteral("progress hidden %1").arg(!Form1->isVisible())
               << QStringLiteral("progress installed %1").arg(&progress() == Form1)
               << QStringLiteral("name %1").arg(QCoreApplication::applicationName());
        // A second holder that fails to get the lock shows that the run has it. It is local to
        // this callback and gone before the lock is tried again at the end.
        SingleInstance second;
        checks << QStringLiteral("lock held %1").arg(!second.Acquire(QString::fromLatin1(u_Main::LockName)));
        // closing the about window, the one visible window then, must not end the run
        WhenModal([](QWidget* modal) { modal->close(); });
        QTest::mouseClick(frmMain->cmdAbout, Qt::LeftButton);
        // Closing the last visible window can make Qt end the event loop. The pause gives such an
        // end time to happen; in that case this callback does not run and the flag stays false.
        QTimer::singleShot(50, frmMain, [&] {
            survivedAboutWindow = true;
            QTest::mouseClick(frmMain->cmdQuit, Qt::LeftButton);
        });
    });
    QTimer guard;  // ends a run that hangs
    connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(10000);

    QCOMPARE(u_Main::RunProgram(), 0);
    QVERIFY(guard.isActive());
    QCOMPARE(checks, (QStringList{"main visible 1", "progress hidden 1", "progress installed 1", "name Lumerix",
                                  "lock held 1"}));
    QVERIFY(survivedAboutWindow);
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(frmMain, nullptr);
    QCOMPARE(Form1, nullptr);
    // After the run progress() must no longer refer to the progress window, which has been deleted
    // by then.
    QVERIFY(!dynamic_cast<TForm1*>(&progress()));
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    SingleInstance next;
    QVERIFY(next.Acquire(QString::fromLatin1(u_Main::LockName)));  // released at the end
    QVERIFY(randomGenerator()() != unseededFirstDraw);             // seeded anew at start-up
}

// "lumerix DATEI..." starts with the files on the list, as "&Hinzufügen" puts
// them there: full names in the list's order; names that are no file are left
// out and named in one box. A running program refuses the start all the same.
void tst_u_Main::startWithFilesOnTheList()
{
    PrivateRuntimeFolder runtime;
    QVERIFY(runtime.isValid());
    QTemporaryDir dir;
    // The files are empty, as their names are all this test needs. One lies in a subfolder, which
    // mkpath creates; for the other two the folder exists already and mkpath succeeds as well.
    for (const char* name : {"b.lum", "A.csv", "sub/c.tsv"}) {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    // Relative names are resolved against the current folder, so it is moved to the temporary one
    // for the time of the test.
    QVERIFY(QDir::setCurrent(dir.path()));
    // A relative name, a full one, one with a detour through "..", one that does not exist and one
    // that is a folder. The first three must reach the list, the last two the message box.
    const QStringList given{"b.lum", dir.filePath("A.csv"), "./sub/../sub/c.tsv", "fehlt.lum", "sub"};

    {
        // The inner block ends this lock before the second start; were it still held, that start
        // would be refused too.
        SingleInstance running;
        QVERIFY(running.Acquire(QString::fromLatin1(u_Main::LockName)));
        ScriptedMessageBoxes boxes;
        QCOMPARE(u_Main::RunProgram(given), 0);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, QString::fromUtf8("Die Anwendung läuft bereits."));
        // The refusal comes before the file names are used, so no list has been created.
        QCOMPARE(frmList, nullptr);
    }

    ScriptedMessageBoxes boxes;
    QStringList entries;
    // The list belongs to the run and has to be read while the program is still going. The click
    // on the quit button then lets RunProgram return.
    QTimer::singleShot(0, qApp, [&] {
        for (const std::string& entry : frmList->Entries())
            entries << QString::fromStdString(entry);
        QTest::mouseClick(frmMain->cmdQuit, Qt::LeftButton);
    });
    QTimer guard;  // ends a run that hangs
    connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(10000);
    const int exitCode = u_Main::RunProgram(given);
    // Put back before the comparisons, because a failed one leaves the slot at once and later
    // tests would start in a folder that no longer exists.
    QDir::setCurrent(before);
    QCOMPARE(exitCode, 0);
    // "b.lum" was given first but comes second, and "./sub/../sub/c.tsv" has lost its detour: the
    // entries are cleaned full names in the list's order.
    QCOMPARE(entries, (QStringList{dir.filePath("A.csv"), dir.filePath("b.lum"), dir.filePath("sub/c.tsv")}));
    QCOMPARE(boxes.shown.size(), 1);
    // The names left out appear as they were typed, not as full paths, and in the order given.
    QCOMPARE(describe(boxes.shown[0]),
             describe(QStringLiteral("Hinweis!"),
                      QString::fromUtf8("Diese Dateien gibt es nicht, oder sie sind keine gewöhnlichen Dateien; sie "
                                        "wurden nicht auf die Liste gesetzt:\nfehlt.lum\nsub"),
                      MsgIcon::Information, MsgButtons::Ok));
}

void tst_u_Main::germanQtTexts()
{
    QTranslator translator;
    QVERIFY(u_Main::InstallQtTranslations(translator));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Read while the translator is installed, since the box takes its button texts from it.
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString no = box.button(QMessageBox::No)->text();
    // Removed before the comparisons, as a failed one would return early and leave it installed.
    // messageBoxes runs later and expects the English texts.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(yes, QStringLiteral("&Ja"));
    QCOMPARE(no, QStringLiteral("&Nein"));
}

void tst_u_Main::messageBoxes_data()
{
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgAnswer>("defaultButton");
    QTest::addColumn<bool>("topmost");
    QTest::addColumn<int>("key");  // 0: click No
    QTest::addColumn<MsgAnswer>("answer");
    // Held as a number because messageBoxes builds it into the string it compares.
    QTest::addColumn<int>("qtIcon");
    QTest::newRow("error, OK, topmost") << MsgIcon::Error << MsgButtons::Ok << MsgAnswer::Ok << true
                                        << int(Qt::Key_Return) << MsgAnswer::Ok << int(QMessageBox::Critical);
    QTest::newRow("question, Enter on Yes") << MsgIcon::Question << MsgButtons::YesNo << MsgAnswer::Yes << false
                                            << int(Qt::Key_Return) << MsgAnswer::Yes << int(QMessageBox::Question);
    // The same key as in the row before but another default button, so the answer must follow the
    // default and not a fixed button.
    QTest::newRow("question, Enter on No") << MsgIcon::Question << MsgButtons::YesNo << MsgAnswer::No << false
                                           << int(Qt::Key_Return) << MsgAnswer::No << int(QMessageBox::Question);
    QTest::newRow("warning, click No") << MsgIcon::Warning << MsgButtons::YesNo << MsgAnswer::Yes << false << 0
                                       << MsgAnswer::No << int(QMessageBox::Warning);
    // The default is Yes here, so the answer No shows that Escape does not simply press the
    // default button.
    QTest::newRow("information, Esc") << MsgIcon::Information << MsgButtons::YesNo << MsgAnswer::Yes << false
                                      << int(Qt::Key_Escape) << MsgAnswer::No << int(QMessageBox::Information);
}

void tst_u_Main::messageBoxes()
{
    QFETCH(MsgIcon, icon);
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgAnswer, defaultButton);
    QFETCH(bool, topmost);
    QFETCH(int, key);
    QFETCH(MsgAnswer, answer);
    QFETCH(int, qtIcon);

    // The real implementation, unlike the scripted one in the tests above, so a genuine
    // QMessageBox opens.
    QtMessageBoxes impl;
    QString seen;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        QStringList texts;
        for (QAbstractButton* button : box->buttons())
            texts << button->text().remove(QLatin1Char('&'));
        // The order of the buttons differs between desktops. Sorting makes it "No,Yes" on each.
        texts.sort();
        // Joins eight properties into one string, so a failure shows them together. Truth values
        // appear as 1 or 0.
        seen = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(box->windowTitle(), box->text(), texts.join(QLatin1Char(',')))
                   .arg(int(box->icon()))
                   .arg(box->textFormat() == Qt::PlainText)
                   .arg(box->parentWidget() == nullptr)
                   .arg(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                   .arg(box->defaultButton() ? box->defaultButton()->text().remove(QLatin1Char('&')) : QString());
        // Key 0 stands for no key at all, and the No button is clicked instead.
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->button(QMessageBox::No)->click();
    });
    // Blocks until the callback has answered the box, so both the result and the collected string
    // are ready afterwards.
    const MsgAnswer result =
        impl.show({QStringLiteral("Fehler!"), QStringLiteral("<b>Haus</b>"), icon, buttons, defaultButton, topmost});
    QCOMPARE(result, answer);
    const QString buttonTexts = buttons == MsgButtons::Ok ? QStringLiteral("OK") : QStringLiteral("No,Yes");
    const QString defaultText = buttons == MsgButtons::Ok         ? QStringLiteral("OK")
                                : defaultButton == MsgAnswer::Yes ? QStringLiteral("Yes")
                                                                  : QStringLiteral("No");
    // The two fixed 1s ask for plain text, so that the tags in the message show as typed, and for
    // a box without a parent. The first row gives "Fehler!|<b>Haus</b>|OK|3|1|1|1|OK".
    QCOMPARE(seen, QStringLiteral("Fehler!|<b>Haus</b>|%1|%2|1|1|%3|%4")
                       .arg(buttonTexts)
                       .arg(qtIcon)
                       .arg(int(topmost))
                       .arg(defaultText));
}

QTEST_MAIN(tst_u_Main)
#include "tst_u_Main.moc"
