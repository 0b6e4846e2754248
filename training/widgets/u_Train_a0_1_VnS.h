#pragma once
// The flash-card trainer "View & Show". It trains on one pool, the merged
// contents of every file on the list, built when the window first shows. It
// shows one word at a time, drawn at random, with its translations hidden
// behind their count; S reveals them and hides them again. "&Nächste" drops
// the card from the pool, "&Behalten" keeps it for another turn; the training
// ends when the pool is empty. While cards remain, the pool can be saved as a
// session backup that trains again later from the list. A screen reader is
// told of every new card and of every S through the names of the panels.

#include "storage/u_Include.h"

#include <QDialog>

#include <random>
#include <string>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace u_Train_a0_1_VnS {

// The trainer's state lives for the whole run; each start of a training sets
// what it needs.
extern TStrArray2D Pool;       // the entries still in training
extern int CurrentIndex;       // the row on show; -1: nothing to drop at the next draw
extern std::string HiddenText; // what S swaps into the translation panel (Windows-1252)
extern int TotalCount;         // the size of Pool when the training started

// The row of pool to show next; pool is not empty. A uniform draw, repeated
// while it gives the word on show (an exact comparison) and another word is
// left; when every word left is the one on show, one of those rows is taken.
std::size_t DrawCard(const TStrArray2D& pool, const std::string& shownWord, std::mt19937& random);

// The translations of row (cells 1 and up) as S shows them: each appended
// after ", ", except while the text is still empty.
std::string JoinTranslations(const TStrArray& row);

}  // namespace u_Train_a0_1_VnS

class TfrmTrain_a0_1_VnS : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTrain_a0_1_VnS(QWidget* parent = nullptr);
    ~TfrmTrain_a0_1_VnS() override;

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
    QAction* mnuBackupSession;
    QAction* N2;
    QAction* mnuSchliessen1;

    void FormCreate();
    // Starts the training; runs once, when the window first shows.
    void FormShow();
    // The window's key preview: S swaps the translation panel, whatever has
    // the focus and whatever modifier is held. True when it took the key.
    bool FormKeyDown(const QKeyEvent* event);
    void cmdNextClick();
    void cmdNext2Click();
    void cmdCloseClick();
    void mnuBackupSessionClick();

    // Drops the card on show if it was dropped, then shows the next one, or
    // the end of the training when the pool is empty.
    void ShowNextCard();
    // Shows the count of the cards left, whole within the window.
    void SetStatusText(const QString& text);

public slots:
    // Every way of closing the window comes here; while the pool is built,
    // the close waits until it is.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The five controls of training: both buttons, their menu items and the
    // session backup.
    void SetTrainingEnabled(bool enabled);

    bool started_ = false;
    bool building_ = false;        // the pool is being built, inside show()
    bool closeWhenBuilt_ = false;  // a close came meanwhile
};

extern TfrmTrain_a0_1_VnS* frmTrain_a0_1_VnS;
