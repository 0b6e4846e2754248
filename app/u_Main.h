#pragma once
// The main window and the program's start-up. The main window is a borderless
// ellipse with five buttons; each opens one of the other windows (the editor
// and the trainer after the choice dialog) or ends the program. While another
// window is open the main window is hidden. Closing it ends the program.

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;
class QTranslator;
class TfrmList;

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QPushButton* cmdQuit;
    QPushButton* cmdEdit;
    QPushButton* cmdTrain;
    QPushButton* cmdAbout;
    QPushButton* cmdList;
    QLabel* lblAppName;
    QLabel* lblAppVers;

    void cmdQuitClick();
    void cmdEditClick();
    void FormCreate();
    void cmdListClick();
    void cmdTrainClick();
    void cmdAboutClick();

    // What becomes of a window after ShowModalChild has run it.
    enum class AfterClose { Release, Keep };

    // Hides the main window, runs `child` modally, releases it (or, with Keep,
    // leaves it hidden for the next opening), then shows the main window again
    // in front.
    void ShowModalChild(QDialog* child, AfterClose after = AfterClose::Release);

signals:
    // The main window was closed: the program ends.
    void Closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Choice;
    // Runs the choice dialog with the texts and entries of `choice`; the row
    // of the confirmed entry, or -1 when none was confirmed.
    int ConfirmChoice(const Choice& choice);
};

extern TfrmMain* frmMain;

namespace u_Main {

// The name of the single-instance lock.
inline constexpr char LockName[] = "Lum Alpha 0.1";

// Top-left corner of the main window on a screen of the given size: one tenth
// of each side, rounded down.
QPoint MainWindowPlacement(QSize screenSize);

// Loads Qt's German texts (buttons "Ja"/"Nein", file dialogs) into `translator`
// and installs it in the application; false when they cannot be loaded.
bool InstallQtTranslations(QTranslator& translator);

// Puts the named files on the list as "&Hinzufügen" would: each by its full
// absolute name, at its sorted place. Names that are no existing file (or
// hold characters that name no file exactly) are left out and returned.
QStringList AddFilesToList(TfrmList& list, const QStringList& names);

// The program, once the application object exists: takes the single-instance
// lock (or tells the user that the program runs already and returns), seeds
// the random generator, creates the long-lived windows, puts files on the
// list (telling the user about those left out) and runs the event loop until
// the main window closes. Returns the exit code.
int RunProgram(const QStringList& files = {});

}  // namespace u_Main
