#include "training/widgets/u_Train_a0_1_Kartei.h"

#include "platform/Random.h"
#include "training/widgets/uFormat_List.h"
#include "training/widgets/uLernstandMeldung.h"
#include "training/widgets/u_Statistik.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QPushButton>

#include <vector>

TfrmTrain_a0_1_Kartei* frmTrain_a0_1_Kartei = nullptr;

TfrmTrain_a0_1_Kartei::TfrmTrain_a0_1_Kartei(uLernstand::Richtung richtung, QWidget* parent, const QString& datei)
    : TTrainerFenster("frmTrain_a0_1_Kartei", parent), richtung_(richtung), datei_(datei)
{
    mnuStatistik = AddMenuItem("mnuStatistik");

    const bool umgekehrt = richtung_ == uLernstand::Richtung::Umgekehrt;
    setAccessibleName(umgekehrt ? QStringLiteral("Karteikasten, umgekehrt") : QStringLiteral("Karteikasten"));
    setAccessibleDescription(
        QString::fromUtf8("Karteikasten: S zeigt die Antworten und verdeckt sie wieder, N: gewusst, B: nicht gewusst, "
                          "Esc: Training abbrechen"));
    lblStatus->setAccessibleDescription(QString::fromUtf8("Die Karten, die heute noch zu lernen sind, "
                                                          "und das Fach der Karte"));
    cmdNext->setAccessibleDescription(
        QString::fromUtf8("Gewusst: die Karte rückt ein Fach weiter und kommt später wieder"));
    cmdNext2->setAccessibleDescription(
        QString::fromUtf8("Nicht gewusst: die Karte kommt zurück in Fach 1 und heute noch einmal"));
    mnuStatistik->setToolTip(QString::fromUtf8("Zeigt die Karten je Fach und die fälligen Karten der nächsten Tage"));

    connect(cmdNext, &QPushButton::clicked, this, &TfrmTrain_a0_1_Kartei::cmdNextClick);
    connect(cmdNext2, &QPushButton::clicked, this, &TfrmTrain_a0_1_Kartei::cmdNext2Click);
    connect(mnuCmdNext, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::cmdNextClick);
    connect(mnuCmdNext2, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::cmdNext2Click);
    connect(mnuStatistik, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::mnuStatistikClick);

    FormCreate();
}

TfrmTrain_a0_1_Kartei::~TfrmTrain_a0_1_Kartei()
{
    if (frmTrain_a0_1_Kartei == this)
        frmTrain_a0_1_Kartei = nullptr;
}

void TfrmTrain_a0_1_Kartei::FormCreate()
{
    SetCommonCaptions();
    mnuStatistik->setText(QStringLiteral("Statistik"));
    lblStatus->setAccessibleName(QStringLiteral("Verbleibende Karten"));
}

std::string& TfrmTrain_a0_1_Kartei::Verdeckt()
{
    return verdeckt_;
}

QString TfrmTrain_a0_1_Kartei::NichtsFaellig(std::optional<qint64> naechsterTag)
{
    if (!naechsterTag)
        return QStringLiteral("Es gibt keine Karten.");
    const QString tag = QDate::fromJulianDay(*naechsterTag).toString(QStringLiteral("dd.MM.yyyy"));
    return QString::fromUtf8("Heute ist nichts fällig. Die nächste Karte ist am %1 fällig.").arg(tag);
}

QString TfrmTrain_a0_1_Kartei::StatusText(std::size_t verbleibend, int fach)
{
    return QStringLiteral("%1 verbleiben, Fach %2").arg(verbleibend).arg(fach);
}

void TfrmTrain_a0_1_Kartei::FormShow()
{
    SetAnswersEnabled(false);
    if (!uFormat::BuildTrainingSetFromList(set_, richtung_ == uLernstand::Richtung::Umgekehrt)) {
        // no cards: only "&Abbrechen" (and an empty statistics) act
        cmdClose->setFocus();
        return;
    }
    heute_ = uKarteikasten::Heute();
    karten_ = std::make_unique<uKarteikasten::Kartensatz>(set_);
    lernstand_ = std::make_unique<uLernstand::Lernstand>(datei_);
    sitzung_ = std::make_unique<uKarteikasten::Sitzung>(lernstand_->Laden(richtung_, *karten_, heute_), heute_,
                                                        platform::randomGenerator());
    uLernstandMeldung::Melden(*lernstand_);
    if (sitzung_->Fertig()) {
        ShowEnd(NichtsFaellig(sitzung_->NaechsterTag()), QString::fromUtf8("Nichts fällig"));
        return;
    }
    SetAnswersEnabled(true);
    ShowCurrentCard();
}

void TfrmTrain_a0_1_Kartei::ShowCurrentCard()
{
    const std::size_t karte = sitzung_->Karte();
    SetStatusText(StatusText(sitzung_->Verbleibend(), sitzung_->Fach()));
    ShowCard(uKarteikasten::Eintrag(set_, *karten_, karte));
    AnnounceStatus(QStringLiteral("Noch %1 %2, Fach %3")
                       .arg(sitzung_->Verbleibend())
                       .arg(sitzung_->Verbleibend() == 1 ? QStringLiteral("Karte") : QStringLiteral("Karten"))
                       .arg(sitzung_->Fach()));
}

void TfrmTrain_a0_1_Kartei::Antworten(bool gewusst)
{
    if (!sitzung_ || sitzung_->Fertig())
        return;
    // the answer is kept before the next card shows: a sitting that ends here
    // in any way has lost nothing answered
    const std::size_t karte = sitzung_->Karte();
    const uKarteikasten::Stand stand = sitzung_->Antworten(gewusst);
    const bool bewahrt = lernstand_->Bewahrt();
    if (!lernstand_->Speichern(richtung_, karten_->Frage(karte), stand) && bewahrt)
        uLernstandMeldung::Melden(*lernstand_);
    if (sitzung_->Fertig()) {
        SetAnswersEnabled(false);
        ShowEnd(QStringLiteral("Das wars ..."), QStringLiteral("0 verbleiben"));
        return;
    }
    ShowCurrentCard();
}

void TfrmTrain_a0_1_Kartei::cmdNextClick()
{
    Antworten(true);
}

void TfrmTrain_a0_1_Kartei::cmdNext2Click()
{
    Antworten(false);
}

uKarteikasten::Statistik TfrmTrain_a0_1_Kartei::Auswerten() const
{
    if (!sitzung_)
        return {};
    std::vector<uKarteikasten::Stand> staende;
    staende.reserve(karten_->Anzahl());
    for (std::size_t k = 0; k < karten_->Anzahl(); ++k)
        staende.push_back(sitzung_->StandVon(k));
    return uKarteikasten::Auswerten(staende, heute_);
}

void TfrmTrain_a0_1_Kartei::mnuStatistikClick()
{
    TfrmStatistik statistik(Auswerten());  // like every window of the program, without an owner
    frmStatistik = &statistik;
    statistik.exec();
}
