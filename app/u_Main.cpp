/*
 * Starts the program and runs its main window. RunProgram takes the lock, creates the main, list
 * and progress windows, points their globals at them and stays in the event loop until the main
 * window emits Closed. In between, control starts at a button: its click handler asks for a row
 * through ConfirmChoice where there is something to choose, then hands a dialog to ShowModalChild,
 * which blocks until that dialog closes. The list window is reused at each opening, while the
 * other windows opened this way are made anew and deleted afterwards.
 */
#include "app/u_Main.h"

#include "app/uAbout.h"
#include "app/uProgress.h"
#include "app/u_Select.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/Random.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/AccessKeys.h"
#include "platform/widgets/WindowLook.h"
#include "training/widgets/u_List.h"
#include "training/widgets/u_Karten.h"
#include "training/widgets/u_Train_a0_1_Kartei.h"
#include "training/widgets/u_Train_a0_1_VnS.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTranslator>

#include <cmath>
#include <initializer_list>
#include <memory>

// Assigned in RunProgram, not in the constructor; the destructor sets it back to null.
TfrmMain* frmMain = nullptr;

// Texts are UTF-8. The position of an entry is the row ConfirmChoice returns, so the order carries
// meaning. entries does not own its array: brace initialisation of the static objects below keeps
// the array alive as long as they are, but a Choice copied from a local one would point at a dead
// array.
struct TfrmMain::Choice {
    const char* caption;
    const char* noSelectionText;
    const char* headline;
    std::initializer_list<const char*> entries;
};

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMain"));
    // the card list shows a card in the editor, where it stands in its file
    TfrmKarten::SetEditorOeffnen(
        [](QWidget* parent, const std::string& datei, std::string_view wort, std::string_view uebersetzung) {
            // Owned here, so the editor is destroyed on both outcomes; the global is set to null
            // first and never points at a deleted editor.
            std::unique_ptr<TfrmEdit_A0_1> editor(new TfrmEdit_A0_1(parent));
            frmEdit_A0_1 = editor.get();
            editor->show();
            const bool geoeffnet = editor->EintragOeffnen(datei, wort, uebersetzung);
            // show() does not block, so the entry is looked up with the editor already on screen.
            // Only a found entry starts the modal loop; otherwise the editor goes away at once and
            // the caller gets false.
            if (geoeffnet)
                editor->exec();
            frmEdit_A0_1 = nullptr;
            return geoeffnet;
        });
    // the size never changes
    setFixedSize(242, 222);

    platform::ApplyFormLook(this, platform::Navy);

    // made in tab order, so the focus chain starts with cmdTrain
    cmdTrain = platform::MakeButton(this, "cmdTrain", 72, 16);
    cmdList = platform::MakeButton(this, "cmdList", 32, 56);
    cmdEdit = platform::MakeButton(this, "cmdEdit", 8, 96);
    cmdAbout = platform::MakeButton(this, "cmdAbout", 32, 136);
    cmdQuit = platform::MakeButton(this, "cmdQuit", 72, 176);
    cmdTrain->setDefault(true);
    QPalette black = cmdTrain->palette();
    black.setColor(QPalette::ButtonText, Qt::black);
    cmdTrain->setPalette(black);

    lblAppName = platform::MakeLabel(this, "lblAppName", platform::Red, 19, true);
    platform::FixLabel(lblAppName, QRect(112, 88, 113, 25));
    lblAppVers = platform::MakeLabel(this, "lblAppVers", platform::Green, 13, true);
    platform::FixLabel(lblAppVers, QRect(112, 112, 113, 41));

    // a screen reader reads each button's caption; these say what it opens
    setAccessibleDescription(QStringLiteral("Hauptfenster"));
    cmdTrain->setAccessibleDescription(QStringLiteral("Trainiert die Vokabeln der Dateien auf der Liste"));
    cmdList->setAccessibleDescription(QString::fromUtf8("Wählt die Vokabeldateien für das Training aus"));
    cmdEdit->setAccessibleDescription(QString::fromUtf8("Öffnet den Editor für Vokabellisten"));
    cmdAbout->setAccessibleDescription(QStringLiteral("Zeigt Name und Version des Programms"));
    cmdQuit->setAccessibleDescription(QStringLiteral("Beendet das Programm"));

    setTabOrder(cmdTrain, cmdList);
    setTabOrder(cmdList, cmdEdit);
    setTabOrder(cmdEdit, cmdAbout);
    setTabOrder(cmdAbout, cmdQuit);
    cmdTrain->setFocus();

    connect(cmdQuit, &QPushButton::clicked, this, &TfrmMain::cmdQuitClick);
    connect(cmdEdit, &QPushButton::clicked, this, &TfrmMain::cmdEditClick);
    connect(cmdTrain, &QPushButton::clicked, this, &TfrmMain::cmdTrainClick);
    connect(cmdAbout, &QPushButton::clicked, this, &TfrmMain::cmdAboutClick);
    connect(cmdList, &QPushButton::clicked, this, &TfrmMain::cmdListClick);
    platform::EnableAccessKeysAlone(this);

    // Has to come last: it writes captions into the controls made above, and its mask is computed
    // from the size fixed above.
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // Clears the global only if it names this object, so destroying another instance leaves it
    // intact.
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::FormCreate()
{
    // the window is the ellipse inscribed in (1, 1)-(Width, Height); the
    // corners outside it are neither painted nor clickable
    setMask(QRegion(1, 1, width() - 1, height() - 1, QRegion::Ellipse));

    // Without a primary screen the window is not moved and its position is left to the window
    // system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(u_Main::MainWindowPlacement(screen->geometry().size()));

    lblAppName->setText(QStringLiteral("Lumerix"));
    lblAppVers->setText(QStringLiteral("Alpha 0.2.03\n12.02.'06"));
    // The & marks the access key. The five letters (e, b, t, l, r) differ, so a changed caption
    // must not take a letter another button uses.
    cmdQuit->setText(QStringLiteral("Be&enden"));
    cmdEdit->setText(QStringLiteral("&Bearbeiten"));
    cmdTrain->setText(QStringLiteral("&Trainieren"));
    cmdList->setText(QStringLiteral("&Liste"));
    cmdAbout->setText(QString::fromUtf8("Übe&r"));
    setWindowTitle(QStringLiteral("Lumerix Alpha 0.2.03 12.02.'06"));
}

// hide() sends no close event, so Closed is not emitted and the program goes on while the child
// runs. With Release the child must come from new and have no other owner; Keep is for the list
// window, which a unique_ptr in RunProgram owns and would delete a second time.
void TfrmMain::ShowModalChild(QDialog* child, AfterClose after)
{
    hide();
    child->exec();
    if (after == AfterClose::Release)
        delete child;
    show();
    raise();
    activateWindow();
}

// Runs beside the visible main window, which is hidden only once a choice is confirmed. Confirming
// the third entry returns 2; Cancel, Esc or an empty list returns -1.
int TfrmMain::ConfirmChoice(const Choice& choice)
{
    std::unique_ptr<TfrmSelect> dialog(new TfrmSelect);  // released in every case
    frmSelect = dialog.get();
    // Texts and entries have to be in place before exec(): on showing, the dialog fits the
    // headline to its text and selects row 0.
    dialog->setWindowTitle(QString::fromUtf8(choice.caption));
    dialog->NoSelectionText = QString::fromUtf8(choice.noSelectionText);
    dialog->lblHeadline->setText(QString::fromUtf8(choice.headline));
    dialog->cmdCancel->setText(QStringLiteral("&Abbrechen"));
    dialog->cmdOk->setText(QStringLiteral("&Ok"));
    dialog->ListBox->clear();
    for (const char* entry : choice.entries)
        dialog->ListBox->addItem(QString::fromUtf8(entry));
    dialog->Cancelled = false;
    dialog->Confirmed = false;
    dialog->exec();
    activateWindow();  // the keyboard comes back to the main window
    // The result is read before the dialog is destroyed on leaving the function.
    return dialog->Confirmed ? dialog->ConfirmedIndex : -1;
}

void TfrmMain::cmdEditClick()
{
    static const Choice editor{
        "Editorauswahl", "Bitte wählen Sie einen Editor aus!", "Bitte wählen Sie einen Editor aus :", {"Editor a0.1"}};
    // With a single entry the row says nothing more, so only confirmed or not counts.
    if (ConfirmChoice(editor) < 0)
        return;
    // The global is assigned before the call, so it is already valid while the editor runs.
    ShowModalChild(frmEdit_A0_1 = new TfrmEdit_A0_1);
}

void TfrmMain::cmdTrainClick()
{
    static const Choice trainer{"Trainerauswahl",
                                "Bitte wählen Sie einen Trainer aus!",
                                "Bitte wählen Sie einen Trainer aus :",
                                {"Trainer a0.1   (View & Show)", "Trainer a0.1   (View & Show, umgekehrt)",
                                 "Trainer a0.1   (Karteikasten)", "Trainer a0.1   (Karteikasten, umgekehrt)",
                                 "Kartei   (Karten und Fortschritt)"}};
    // The case numbers are the rows of the entries above; inserting or moving an entry means
    // renumbering the cases.
    switch (ConfirmChoice(trainer)) {
    case 0:
        ShowModalChild(frmTrain_a0_1_VnS = new TfrmTrain_a0_1_VnS);
        break;
    case 1:
        ShowModalChild(frmTrain_a0_1_VnS = new TfrmTrain_a0_1_VnS(uLernstand::Richtung::Umgekehrt));
        break;
    case 2:
        ShowModalChild(frmTrain_a0_1_Kartei = new TfrmTrain_a0_1_Kartei(uLernstand::Richtung::Hin));
        break;
    case 3:
        ShowModalChild(frmTrain_a0_1_Kartei = new TfrmTrain_a0_1_Kartei(uLernstand::Richtung::Umgekehrt));
        break;
    case 4:
        ShowModalChild(frmKarten = new TfrmKarten);
        break;
    default:  // not confirmed
        break;
    }
}

void TfrmMain::cmdListClick()
{
    // the list is only hidden when it closes, so its entries and options last the run
    if (frmList)
        ShowModalChild(frmList, AfterClose::Keep);
}

void TfrmMain::cmdAboutClick()
{
    frmAbout = new TfrmAbout;
    ShowModalChild(frmAbout);
}

void TfrmMain::cmdQuitClick()
{
    // Goes through closeEvent, so the button, Esc and a close request from the desktop all end the
    // program by the same path.
    close();
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc reach the window when the focused control leaves them:
    // Enter presses the default button, Esc the cancel button
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // The Enter key of the numeric pad arrives with KeypadModifier, hence the second test
        // above. With Shift, Ctrl or Alt held, the key goes on to the base class.
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // click() acts as a press of the button would, so a disabled button does nothing.
            cmdTrain->click();
            return;
        case Qt::Key_Escape:
            cmdQuit->click();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // The base class decides first; a close that was refused must not emit Closed, since that
    // signal quits the application.
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit Closed();
}

namespace u_Main {

QPoint MainWindowPlacement(QSize screenSize)
{
    // Dividing by 20.0 keeps the fraction until the end: a 1680 x 1050 screen gives 84 * 2 = 168
    // and 52.5 * 2 = 105, where integer division would give 104 for the height.
    return {static_cast<int>(std::trunc(screenSize.width() / 20.0 * 2)),
            static_cast<int>(std::trunc(screenSize.height() / 20.0 * 2))};
}

// The application keeps only a pointer to the translator, so the caller must keep it alive while
// translated texts are needed.
bool InstallQtTranslations(QTranslator& translator)
{
    if (!translator.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

QStringList AddFilesToList(TfrmList& list, const QStringList& names)
{
    QStringList leftOut;
    for (const QString& name : names) {
        // Relative names count from the current directory at the time of the call, and . and ..
        // are removed from the text: ../b/x.lum given in /home/a becomes /home/b/x.lum.
        const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(name));
        // The file functions and the list take the name as bytes in the file system's encoding,
        // not as a QString.
        const std::string bytes = QFile::encodeName(path).toStdString();
        if (platform::ShownNameIsExact(path) && platform::FileExists(bytes))
            list.AddEntry(bytes);
        else
            leftOut << name;
    }
    // These are the names as they were given, not the absolute paths, so the user recognises them
    // in the message.
    return leftOut;
}

int RunProgram(const QStringList& files)
{
    platform::SingleInstance lock;
    // A second start ends here with exit code 0, before any window is made.
    if (!lock.Acquire(QString::fromLatin1(LockName))) {
        platform::Tell(QString::fromLatin1(LockName), "Die Anwendung läuft bereits.", platform::MsgIcon::Error, true);
        return 0;
    }

    platform::SeedRandomFromClock();
    // the name the desktop's task bar groups the windows under; no display name
    // is set, so that window titles and message captions show exactly as given
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    // only closing the main window ends the program, not the last window that
    // happens to be visible while the main window is hidden
    QApplication::setQuitOnLastWindowClosed(false);

    // The three windows have no parent, so these pointers are their only owners; the globals
    // merely refer to them.
    std::unique_ptr<TfrmMain> mainWindow(new TfrmMain);
    frmMain = mainWindow.get();
    QObject::connect(frmMain, &TfrmMain::Closed, qApp, &QCoreApplication::quit);
    std::unique_ptr<TfrmList> listWindow(new TfrmList);
    frmList = listWindow.get();
    std::unique_ptr<TForm1> progressWindow(new TForm1);
    Form1 = progressWindow.get();

    // Needs the list window but not the main one on screen; the names left out are held back until
    // the main window is shown.
    const QStringList leftOut = AddFilesToList(*frmList, files);

    frmMain->show();
    frmMain->activateWindow();  // keys go to it from the start: Enter trains, Esc ends
    if (!leftOut.isEmpty())
        platform::Tell("Hinweis!",
                       QString::fromUtf8(leftOut.size() == 1
                                             ? "Diese Datei gibt es nicht, oder sie ist keine gewöhnliche Datei; sie "
                                               "wurde nicht auf die Liste gesetzt:\n"
                                             : "Diese Dateien gibt es nicht, oder sie sind keine gewöhnlichen "
                                               "Dateien; sie wurden nicht auf die Liste gesetzt:\n")
                           + leftOut.join(QLatin1Char('\n')),
                       platform::MsgIcon::Information);
    const int exitCode = QApplication::exec();

    // Windows go in the reverse order of their creation and the lock last, so another start cannot
    // acquire it while a window is still being destroyed.
    progressWindow.reset();
    listWindow.reset();
    mainWindow.reset();
    lock.Release();
    return exitCode;
}

}  // namespace u_Main
