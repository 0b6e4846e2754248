#include "training/widgets/u_Train_a0_1_Kartei.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Random.h"
#include "platform/widgets/WindowLook.h"
#include "training/uEinstellungen.h"
#include "training/widgets/uFormat_List.h"
#include "training/widgets/uKarteikastenEinstellungen.h"
#include "training/widgets/uLernstandMeldung.h"
#include "training/widgets/u_Statistik.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QPushButton>

TfrmTrain_a0_1_Kartei* frmTrain_a0_1_Kartei = nullptr;

namespace {

// What an answer button means, in words beneath its coloured frame.
QLabel* MakeMeaning(const QLabel* frame, const char* name, const QString& text)
{
    QLabel* label = platform::MakeLabel(frame->parentWidget(), name, QColor(255, 255, 255), 11, false);
    platform::FixLabel(label, QRect(frame->x(), frame->geometry().bottom() + 4, frame->width(), 16));
    label->setText(text);
    label->setAccessibleName(text);
    return label;
}

}  // namespace

TfrmTrain_a0_1_Kartei::TfrmTrain_a0_1_Kartei(uLernstand::Richtung richtung, QWidget* parent, const QString& datei)
    : TTrainerFenster("frmTrain_a0_1_Kartei", parent), richtung_(richtung), datei_(datei)
{
    mnuStatistik = AddMenuItem("mnuStatistik");
    mnuEinstellungen = AddMenuItem("mnuEinstellungen");
    lblGewusst = MakeMeaning(Label1, "lblGewusst", QStringLiteral("gewusst"));
    lblNichtGewusst = MakeMeaning(Label2, "lblNichtGewusst", QStringLiteral("nicht gewusst"));

    setWindowTitle(Titel(richtung_));
    setAccessibleName(richtung_ == uLernstand::Richtung::Umgekehrt ? QStringLiteral("Karteikasten, umgekehrt")
                                                                   : QStringLiteral("Karteikasten"));
    setAccessibleDescription(
        QString::fromUtf8("Karteikasten: S zeigt die Antworten und verdeckt sie wieder, N: gewusst, B: nicht gewusst, "
                          "Esc: Training abbrechen"));
    lblStatus->setAccessibleDescription(QString::fromUtf8("Die Karten, die heute noch zu lernen sind, davon die "
                                                          "Wiederholungen und die neuen, und das Fach der Karte"));
    cmdNext->setAccessibleDescription(
        QString::fromUtf8("Gewusst: die Karte kommt später wieder, umso später, je besser sie sitzt"));
    cmdNext2->setAccessibleDescription(
        QString::fromUtf8("Nicht gewusst: die Karte kommt zurück in Fach 1 und heute noch einmal"));
    mnuStatistik->setToolTip(QString::fromUtf8("Zeigt die Karten je Fach und die fälligen Karten der nächsten Tage"));

    connect(cmdNext, &QPushButton::clicked, this, &TfrmTrain_a0_1_Kartei::cmdNextClick);
    connect(cmdNext2, &QPushButton::clicked, this, &TfrmTrain_a0_1_Kartei::cmdNext2Click);
    connect(mnuCmdNext, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::cmdNextClick);
    connect(mnuCmdNext2, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::cmdNext2Click);
    connect(mnuStatistik, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::mnuStatistikClick);
    connect(mnuEinstellungen, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::mnuEinstellungenClick);
    mnuEinstellungen->setToolTip(
        QString::fromUtf8("Neue Karten pro Tag und das Behalten, auf das die Wiederholungen zielen; "
                          "gilt ab der nächsten Sitzung"));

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
    mnuEinstellungen->setText(QStringLiteral("Karteikasten-Einstellungen"));
    lblStatus->setAccessibleName(QStringLiteral("Verbleibende Karten"));
}

std::string& TfrmTrain_a0_1_Kartei::Verdeckt()
{
    return verdeckt_;
}

const uLernstand::Lernstand* TfrmTrain_a0_1_Kartei::Lernstand() const
{
    return sitzung_ ? &sitzung_->Lernstand() : nullptr;
}

QString TfrmTrain_a0_1_Kartei::Titel(uLernstand::Richtung richtung)
{
    return richtung == uLernstand::Richtung::Umgekehrt
               ? QString::fromUtf8("Karteikasten, umgekehrt (von der Übersetzung zum Wort)")
               : QString::fromUtf8("Karteikasten (vom Wort zur Übersetzung)");
}

namespace {

QString Datum(qint64 tag)
{
    return QDate::fromJulianDay(tag).toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

QString TfrmTrain_a0_1_Kartei::NichtsFaellig(std::optional<qint64> naechsterTag, bool karten)
{
    if (!naechsterTag && karten)
        return QString::fromUtf8("Heute ist nichts fällig. Neue Karten kommen erst hinzu, wenn in den "
                                 "Karteikasten-Einstellungen mehr als 0 neue Karten pro Tag eingestellt sind.");
    if (!naechsterTag)
        return QStringLiteral("Es gibt keine Karten.");
    return QString::fromUtf8("Heute ist nichts fällig. Die nächste Karte ist am %1 fällig.").arg(Datum(*naechsterTag));
}

QString TfrmTrain_a0_1_Kartei::Ende(const uSitzung::Bilanz& bilanz, qint64 heute)
{
    QString text = QStringLiteral("Das wars ... ");
    if (bilanz.beantwortet == 1)
        text += bilanz.aufAnhieb == 1 ? QStringLiteral("1 Karte beantwortet, auf Anhieb gewusst.")
                                      : QStringLiteral("1 Karte beantwortet, nicht auf Anhieb gewusst.");
    else if (bilanz.aufAnhieb == bilanz.beantwortet)
        text += QStringLiteral("%1 beantwortet, alle auf Anhieb gewusst.")
                    .arg(uKarteikasten::AnzahlKarten(bilanz.beantwortet));
    else if (bilanz.aufAnhieb == 0)
        text += QStringLiteral("%1 beantwortet, keine auf Anhieb gewusst.")
                    .arg(uKarteikasten::AnzahlKarten(bilanz.beantwortet));
    else
        text += QStringLiteral("%1 beantwortet, davon %2 auf Anhieb gewusst.")
                    .arg(uKarteikasten::AnzahlKarten(bilanz.beantwortet))
                    .arg(bilanz.aufAnhieb);
    if (bilanz.naechsterTag)
        text += *bilanz.naechsterTag <= heute
                    ? QString::fromUtf8(" Die nächste Karte ist heute fällig.")
                    : QString::fromUtf8(" Die nächste Karte ist am %1 fällig.").arg(Datum(*bilanz.naechsterTag));
    return text;
}

namespace {

// "(1 Wiederholung, 2 neu)"
QString Anteile(std::size_t verbleibend, std::size_t neu)
{
    const std::size_t wiederholungen = verbleibend - neu;
    return (wiederholungen == 1 ? QStringLiteral("(1 Wiederholung, %1 neu)")
                                : QStringLiteral("(%1 Wiederholungen, %2 neu)").arg(wiederholungen))
        .arg(neu);
}

}  // namespace

QString TfrmTrain_a0_1_Kartei::StatusText(std::size_t verbleibend, std::size_t neu, int fach)
{
    // short, for the narrow place beside the buttons; the words are announced
    return QStringLiteral("%1 Wdh. + %2 neu, Fach %3").arg(verbleibend - neu).arg(neu).arg(fach);
}
void TfrmTrain_a0_1_Kartei::FormShow()
{
    SetAnswersEnabled(false);
    const bool umgekehrt = richtung_ == uLernstand::Richtung::Umgekehrt;
    sitzung_.reset();
    // the progress is read in the background while the files are
    std::unique_ptr<uLernstand::Lernstand> lernstand = uSitzung::LernstandOeffnen(datei_, richtung_);
    TStrArray2D set;
    if (!uFormat::BuildTrainingSetFromList(set, umgekehrt)) {
        // no cards: only "&Abbrechen" (and an empty statistics) act
        cmdClose->setFocus();
        return;
    }
    const uEinstellungen::Karteikasten einstellungen = uEinstellungen::Lesen();
    planer_ = std::make_unique<uKarteikasten::Fsrs>(einstellungen.Retention());
    sitzung_ = std::make_unique<uSitzung::Sitzung>(std::move(set), richtung_, uFormat::ListOptions(),
                                                   std::move(lernstand), platform::randomGenerator(), *planer_,
                                                   std::size_t(einstellungen.neuProTag));
    uLernstandMeldung::Melden(sitzung_->Lernstand());
    if (sitzung_->Fertig()) {
        ShowEnd(NichtsFaellig(sitzung_->Ergebnis().naechsterTag, sitzung_->Auswerten().karten > 0),
                QString::fromUtf8("Nichts fällig"));
        return;
    }
    SetAnswersEnabled(true);
    ShowCurrentCard();
}

void TfrmTrain_a0_1_Kartei::ShowCurrentCard()
{
    SetStatusText(StatusText(sitzung_->Verbleibend(), sitzung_->NeuVerbleibend(), sitzung_->Fach()));
    ShowCard(sitzung_->Eintrag());
    AnnounceStatus(QStringLiteral("Noch %1 %2, Fach %3")
                       .arg(uKarteikasten::AnzahlKarten(sitzung_->Verbleibend()))
                       .arg(Anteile(sitzung_->Verbleibend(), sitzung_->NeuVerbleibend()))
                       .arg(sitzung_->Fach()));
}

void TfrmTrain_a0_1_Kartei::Antworten(bool gewusst)
{
    if (!sitzung_ || sitzung_->Fertig())
        return;
    // the sitting keeps the answer before the next card is asked for; a
    // store that stops keeping here is told once
    const bool bewahrt = sitzung_->Lernstand().Bewahrt();
    if (!sitzung_->Antworten(gewusst) && bewahrt)
        uLernstandMeldung::Melden(sitzung_->Lernstand());
    if (sitzung_->Fertig()) {
        SetAnswersEnabled(false);
        ShowEnd(Ende(sitzung_->Ergebnis(), platform::Today()), QStringLiteral("0 verbleiben"));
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
    return sitzung_ ? sitzung_->Auswerten() : uKarteikasten::Statistik();
}

void TfrmTrain_a0_1_Kartei::mnuStatistikClick()
{
    uLernstand::Rueckblick rueckblick;
    if (sitzung_) {
        // the look back reads the history, checked whole the first time: damage
        // found there puts the file aside, which the learner is told before the figures
        const QString aufbewahrt = sitzung_->Lernstand().Aufbewahrt();
        const bool bewahrt = sitzung_->Lernstand().Bewahrt();
        rueckblick = sitzung_->Rueckblick();
        if (sitzung_->Lernstand().Aufbewahrt() != aufbewahrt || bewahrt != sitzung_->Lernstand().Bewahrt())
            uLernstandMeldung::Melden(sitzung_->Lernstand());
    }
    // like every window of the program, without an owner
    TfrmStatistik statistik(Auswerten(), Titel(richtung_), nullptr, platform::Today(), rueckblick);
    frmStatistik = &statistik;
    statistik.exec();
}

void TfrmTrain_a0_1_Kartei::mnuEinstellungenClick()
{
    TfrmKarteikastenEinstellungen einstellungen(uEinstellungen::Lesen());  // without an owner, like the others
    if (einstellungen.exec() == QDialog::Accepted && !uEinstellungen::Schreiben(einstellungen.Einstellungen()))
        platform::Tell(QStringLiteral("Karteikasten-Einstellungen"),
                       QString::fromUtf8("Die Einstellungen konnten nicht in „%1“ gespeichert werden.")
                           .arg(uEinstellungen::Datei()),
                       platform::MsgIcon::Error);
}
