#pragma once
// The window every flash-card trainer shares: its look and size, the word and
// translation panels, the count of cards left, the two answer buttons in
// their coloured frames, "&Abbrechen" and the menu "Datei"; S reveals the
// answers and hides them again whatever has the focus (but a line to type in)
// while they are on show, the access letters act
// alone, Enter answers "&Nächste", Esc cancels. Ctrl+Plus and Ctrl+Minus
// make the card's text larger and smaller, Ctrl+0 gives it its own size again;
// the size is kept with the settings for every trainer. A trainer derives from it,
// fills in its captions and decides what the answers mean. A screen reader is
// told of every new card, every S and the end through the panels' names.

#include "storage/u_Include.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <utility>
#include <vector>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

class TTrainerFenster : public QDialog {
    Q_OBJECT
public:
    ~TTrainerFenster() override;

    QLabel* pnlVokabel;
    QLabel* pnlUebersetzung;
    QLabel* lblStatus;
    QLabel* Label2;  // the red frame around cmdNext2
    QLabel* Label1;  // the lime frame around cmdNext
    QPushButton* cmdNext2;
    QPushButton* cmdNext;
    QPushButton* cmdClose;
    QMenuBar* MainMenu1;
    QMenu* Datei1;
    QAction* mnuCmdNext;
    QAction* mnuCmdNext2;
    QAction* N1;
    QAction* N2;
    QAction* mnuSchliessen1;

    // Starts the training; runs once, when the window first shows.
    virtual void FormShow() = 0;
    // The window's key preview: S swaps the translation panel, whatever has
    // the focus and whatever modifier is held; Ctrl+Plus, Ctrl+Minus and
    // Ctrl+0 set the size of the card's text. True when it took the key.
    bool FormKeyDown(const QKeyEvent* event);
    void cmdCloseClick();

    // Shows the count of the cards left, whole within the window.
    void SetStatusText(const QString& text);

public slots:
    // Every way of closing the window comes here; while the cards are built,
    // the close waits until they are.
    void reject() override;

protected:
    // A trainer window named `name`, with that title; the captions are the
    // trainer's to set.
    TTrainerFenster(const char* name, QWidget* parent);

    // What S swaps into the translation panel (Windows-1252 bytes).
    virtual std::string& Verdeckt() = 0;

    // A menu item of "Datei" between the two separators.
    QAction* AddMenuItem(const char* name);

    // The captions the trainers share, and empty panels.
    void SetCommonCaptions();
    // "&Nächste" and "&Behalten", as buttons and as menu items.
    void SetAnswersEnabled(bool enabled);
    // Shows the card of row (its word, the count of its translations), with
    // its translations kept for S, and gives "&Nächste" the focus.
    void ShowCard(const TStrArray& row);
    // Shows the end of the training with `status` and a message in the
    // translation panel, and gives "&Abbrechen" the focus.
    void ShowEnd(const QString& message, const QString& status);
    // Sets the count for a screen reader.
    void AnnounceStatus(const QString& spoken);
    // A control that shows the card's text too (a typed answer, answers to
    // choose from): its text takes the card's size, now and when it changes,
    // up to hoechstens pixels (what its height holds).
    void ZeigtKartentext(QWidget* widget, int hoechstens);
    // The size of the card's text, in pixels.
    int Schrift() const { return schrift_; }

    // The word on show, as the panel shows it.
    QString ShownWord() const;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetPanel(QLabel* panel, const QString& text);
    // After the menu closed: the keys go back to the control that had them.
    void FocusAfterMenu();

    // Shows the card's text at `pixels` and keeps that size.
    void SetSchriftgroesse(int pixels);

    int schrift_;  // the card's text, in pixels, as kept when the window opened
    std::vector<std::pair<QPointer<QWidget>, int>> kartentext_;  // ZeigtKartentext's controls
    bool started_ = false;
    bool building_ = false;        // the cards are being built, inside show()
    bool closeWhenBuilt_ = false;  // a close came meanwhile
    QPointer<QWidget> focusBeforeMenu_;
};

namespace uTrainerFenster {

// The translations of row (cells 1 and up) as S shows them: each appended
// after ", ", except while the text is still empty.
std::string JoinTranslations(const TStrArray& row);

// What a screen reader says for the word panel.
QString SpokenWord(const QString& word);
// What a screen reader says for the translation panel, whichever text S has
// put there: the count behind the placeholder, the answers, or the end.
QString SpokenTranslations(const QString& shown);

// Gives a widget the name a screen reader reads and tells the screen reader
// that it changed, once, also when the name stays the same.
void Announce(QWidget* widget, const QString& name);

}  // namespace uTrainerFenster
