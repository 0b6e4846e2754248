#pragma once
// The flash-card trainer "View & Show". It trains on one pool, the merged
// contents of every file on the list, built when the window first shows. It
// shows one word at a time, drawn at random, with its translations hidden
// behind their count; S reveals them and hides them again. "&Nächste" drops
// the card from the pool, "&Behalten" keeps it for another turn; the training
// ends when the pool is empty. While cards remain, the pool can be saved as a
// session backup that trains again later from the list. A screen reader is
// told of every new card and of every S through the names of the panels.
// Turned around ("umgekehrt"), it asks from each translation to the words it
// translates, and its backup holds the entries turned around.

#include "storage/u_Include.h"
#include "training/scheduler/uRichtung.h"
#include "training/widgets/uTrainerFenster.h"

#include <random>
#include <string>

class QAction;

namespace u_Train_a0_1_VnS {

// The trainer's state lives for the whole run; each start of a training sets
// what it needs.
extern TStrArray2D Pool;        // the entries still in training
extern int CurrentIndex;        // the row on show; -1: nothing to drop at the next draw
extern std::string HiddenText;  // what S swaps into the translation panel (Windows-1252)
extern int TotalCount;          // the size of Pool when the training started

// The row of pool to show next; pool is not empty. A uniform draw, repeated
// while it gives the word on show (an exact comparison) and another word is
// left; when every word left is the one on show, one of those rows is taken.
std::size_t DrawCard(const TStrArray2D& pool, const std::string& shownWord, std::mt19937& random);

// The translations of row (cells 1 and up) as S shows them: each appended
// after ", ", except while the text is still empty.
using uTrainerFenster::JoinTranslations;

}  // namespace u_Train_a0_1_VnS

class TfrmTrain_a0_1_VnS : public TTrainerFenster {
    Q_OBJECT
public:
    explicit TfrmTrain_a0_1_VnS(QWidget* parent = nullptr);
    // The trainer in a direction: Umgekehrt asks the training set turned
    // around, from each translation to the words it translates.
    explicit TfrmTrain_a0_1_VnS(uLernstand::Richtung richtung, QWidget* parent = nullptr);
    ~TfrmTrain_a0_1_VnS() override;

    QAction* mnuBackupSession;

    void FormCreate();
    // Starts the training; runs once, when the window first shows.
    void FormShow() override;
    void cmdNextClick();
    void cmdNext2Click();
    void mnuBackupSessionClick();

    // Drops the card on show if it was dropped, then shows the next one, or
    // the end of the training when the pool is empty.
    void ShowNextCard();

protected:
    std::string& Verdeckt() override;

private:
    // The five controls of training: both buttons, their menu items and the
    // session backup.
    void SetTrainingEnabled(bool enabled);

    uLernstand::Richtung richtung_ = uLernstand::Richtung::Hin;
};

extern TfrmTrain_a0_1_VnS* frmTrain_a0_1_VnS;
