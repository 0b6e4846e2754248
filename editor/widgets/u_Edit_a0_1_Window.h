#pragma once
// The editor window: the learner writes a vocabulary list in the editor's text
// layout and sees every line coloured by its kind (words red and bold,
// translations black, comments blue), opens a vocabulary file into the text
// and saves the text as a vocabulary file of either format.
//
// The colours live beside the text, not in it: each line is coloured as it is
// laid out to be shown, and again once it changed, at a cost that does not
// grow with the text; the colouring never enters the undo history nor moves
// the caret or the view.
// Text that was changed since it was opened, saved or emptied is only thrown
// away after the learner agreed to it.

#include "editor/u_Edit_a0_1.h"
#include "storage/u_Include.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <string>
#include <string_view>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;

class TfrmEdit_A0_1 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEdit_A0_1(QWidget* parent = nullptr);
    ~TfrmEdit_A0_1() override;

    QMenuBar* MainMenu1;
    QMenu* Datei1;
    QAction* ffnen2;       // "Öffnen"
    QAction* ffnen1;       // "Speichern unter"
    QAction* N1;           // separator
    QAction* Clear1;       // "Fenster leeren"
    QAction* N2;           // separator
    QAction* Schliessen1;  // "Schliessen"
    QPlainTextEdit* rtxtLum;
    QLabel* lblStatus;

    // The plain window title, "Editor a0.1".
    QString BaseCaption;
    // True while a file is put into the editor; the commands wait until it is false.
    bool Busy = false;

    void FormCreate();
    void ffnen2Click();
    void ffnen1Click();
    void Clear1Click();
    void Schliessen1Click();

    // The second half of opening a file: puts the text of table into the
    // editor as unchanged text, coloured, with the caret at its end. The
    // table is emptied before the text goes in.
    // reserved, when given, receives the first line of the text shown that
    // holds a character the editor cannot save.
    void PutTable(TStrArray2D& table, u_Edit_a0_1::ReservedLine* reserved = nullptr);

    // Opens the vocabulary file name (by its extension, as the list reads it)
    // in place of the text, if the text may go, and selects the entry of word
    // wort that has the translation uebersetzung (either may be empty, see
    // u_Edit_a0_1::EintragFinden). False when nothing was opened (the reader
    // told why).
    bool EintragOeffnen(const std::string& name, std::string_view wort, std::string_view uebersetzung);

public slots:
    // Every way of closing the window comes here; text that would be lost is
    // asked about first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when the editor's text may go: it is unchanged, or the learner
    // said Yes to losing the changes.
    bool MayDiscardText();
    // Shows the table read from the file name, with the notes on what the
    // editor cannot show or save as it is (and, geladenMelden, that it was read).
    void Zeigen(const std::string& name, TStrArray2D& table, bool geladenMelden);
    // Selects the character at a document position (a pair of surrogates
    // as one), or the rest of the line from there, and shows it.
    void SelectCharacter(int index);
    void SelectRestOfLine(int index);

    // True while the open or save dialog is at work (a file chosen, read or
    // written): the progress window lets events through meanwhile, and until
    // the file is done the commands do nothing and the window stays open.
    bool inFileDialog_ = false;
    // The length and digest of the text that the status label's "... nicht
    // gespeichert" speaks of; empty while the label says nothing of the kind.
    QByteArray textOfStatus_;
};

extern TfrmEdit_A0_1* frmEdit_A0_1;
