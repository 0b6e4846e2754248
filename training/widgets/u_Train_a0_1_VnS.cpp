#include "training/widgets/u_Train_a0_1_VnS.h"

#include "platform/Random.h"
#include "storage/uDialogs.h"
#include "training/widgets/uFormat_List.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <string_view>

TfrmTrain_a0_1_VnS* frmTrain_a0_1_VnS = nullptr;

namespace u_Train_a0_1_VnS {

TStrArray2D Pool;
int CurrentIndex = -1;
std::string HiddenText;
int TotalCount = 0;

namespace {

std::string_view WordOf(const TStrArray& row)
{
    return row.empty() ? std::string_view() : std::string_view(row.front());
}

// Draws in a row that may give the word on show before the rows of other
// words are counted out instead; few enough that a draw stays instant however
// large the pool, many enough that this path is rare while other words are
// common.
constexpr int kMaxRedraws = 64;

}  // namespace

std::size_t DrawCard(const TStrArray2D& pool, const std::string& shownWord, std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> below(0, pool.size() - 1);
    std::size_t drawn = below(random);
    if (pool.size() == 1)
        return drawn;  // the one entry left is shown, even when it is on show
    for (int draw = 1; draw < kMaxRedraws && WordOf(pool[drawn]) == shownWord; ++draw)
        drawn = below(random);
    if (WordOf(pool[drawn]) != shownWord)
        return drawn;

    // The word on show came up every time: draw among the rows of other words
    // directly (still uniformly), or, when there are none, keep the row drawn.
    std::size_t others = 0;
    for (const TStrArray& row : pool)
        others += WordOf(row) != shownWord;
    if (others == 0)
        return drawn;
    std::size_t wanted = std::uniform_int_distribution<std::size_t>(0, others - 1)(random);
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (WordOf(pool[i]) != shownWord && wanted-- == 0)
            return i;
    return drawn;  // not reached
}

}  // namespace u_Train_a0_1_VnS

using namespace u_Train_a0_1_VnS;

TfrmTrain_a0_1_VnS::TfrmTrain_a0_1_VnS(QWidget* parent) : TfrmTrain_a0_1_VnS(uLernstand::Richtung::Hin, parent)
{
}

TfrmTrain_a0_1_VnS::TfrmTrain_a0_1_VnS(uLernstand::Richtung richtung, QWidget* parent)
    : TTrainerFenster("frmTrain_a0_1_VnS", parent), richtung_(richtung)
{
    mnuBackupSession = AddMenuItem("mnuBackupSession");

    setAccessibleName(QStringLiteral("Vokabeltrainer"));
    setAccessibleDescription(QString::fromUtf8(
        "Karteikarten: S zeigt die Übersetzungen und verdeckt sie wieder, N: gewusst, die nächste Karte, "
        "B: die Karte behalten, Esc: Training abbrechen"));
    lblStatus->setAccessibleDescription(QStringLiteral("Die Karten, die noch im Stapel sind"));
    cmdNext->setAccessibleDescription(QString::fromUtf8("Gewusst: die Karte verlässt den Stapel, die nächste kommt"));
    cmdNext2->setAccessibleDescription(QString::fromUtf8("Die Karte bleibt im Stapel, die nächste kommt"));

    connect(cmdNext, &QPushButton::clicked, this, &TfrmTrain_a0_1_VnS::cmdNextClick);
    connect(cmdNext2, &QPushButton::clicked, this, &TfrmTrain_a0_1_VnS::cmdNext2Click);
    connect(mnuCmdNext, &QAction::triggered, this, &TfrmTrain_a0_1_VnS::cmdNextClick);
    connect(mnuCmdNext2, &QAction::triggered, this, &TfrmTrain_a0_1_VnS::cmdNext2Click);
    connect(mnuBackupSession, &QAction::triggered, this, &TfrmTrain_a0_1_VnS::mnuBackupSessionClick);

    FormCreate();
}

TfrmTrain_a0_1_VnS::~TfrmTrain_a0_1_VnS()
{
    if (frmTrain_a0_1_VnS == this)
        frmTrain_a0_1_VnS = nullptr;
}

void TfrmTrain_a0_1_VnS::FormCreate()
{
    SetCommonCaptions();
    mnuBackupSession->setText(QStringLiteral("Sitzung sichern"));
    lblStatus->setAccessibleName(QStringLiteral("Verbleibende Karten"));
}

std::string& TfrmTrain_a0_1_VnS::Verdeckt()
{
    return HiddenText;
}

void TfrmTrain_a0_1_VnS::FormShow()
{
    // Nothing may act on the pool while it is built: a card index left from
    // the last training would name a row of the new pool.
    CurrentIndex = -1;
    SetTrainingEnabled(false);
    if (!uFormat::BuildTrainingSetFromList(Pool, richtung_ == uLernstand::Richtung::Umgekehrt)) {
        // no training set: only "&Abbrechen" acts
        cmdClose->setFocus();
        return;
    }
    SetTrainingEnabled(true);
    TotalCount = static_cast<int>(Pool.size());
    ShowNextCard();
}

void TfrmTrain_a0_1_VnS::SetTrainingEnabled(bool enabled)
{
    SetAnswersEnabled(enabled);
    mnuBackupSession->setEnabled(enabled);
}

void TfrmTrain_a0_1_VnS::ShowNextCard()
{
    if (CurrentIndex >= 0 && static_cast<std::size_t>(CurrentIndex) < Pool.size())
        u_Include::DeleteRow(Pool, CurrentIndex);  // the card on show was dropped
    CurrentIndex = -1;

    if (Pool.empty()) {
        // the training is over; HiddenText keeps the last card's translations
        SetTrainingEnabled(false);
        ShowEnd(QStringLiteral("Das wars ..."), QStringLiteral("0 / 0 verbleiben"));
        return;
    }

    const std::size_t drawn = DrawCard(Pool, ShownWord().toStdString(), platform::randomGenerator());
    SetStatusText(QStringLiteral("%1 / %2 verbleiben").arg(Pool.size()).arg(TotalCount));
    ShowCard(Pool[drawn]);
    AnnounceStatus(QStringLiteral("Noch %1 von %2 %3")
                       .arg(Pool.size())
                       .arg(TotalCount)
                       .arg(TotalCount == 1 ? QStringLiteral("Karte") : QStringLiteral("Karten")));
    CurrentIndex = static_cast<int>(drawn);
    cmdNext->setFocus();
}

void TfrmTrain_a0_1_VnS::cmdNextClick()
{
    ShowNextCard();
}

void TfrmTrain_a0_1_VnS::cmdNext2Click()
{
    CurrentIndex = -1;  // the card stays in the pool
    ShowNextCard();
}

void TfrmTrain_a0_1_VnS::mnuBackupSessionClick()
{
    std::string name;  // the folder to start in: the platform's default
    uDialogs::SaveVocabularyAs(name, Pool, ".lum.backup", QString::fromUtf8(uDialogs::SessionBackupFilter));
}
