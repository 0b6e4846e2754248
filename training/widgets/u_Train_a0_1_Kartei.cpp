/*
 * Runs a sitting of the card box: it shows a card, takes the answer by uncovering, typing or
 * choosing, grades it and goes on to the next card or to the closing words. FormShow reads list,
 * settings and progress and builds sitzung_; a grade is booked through Geben. When uncovering,
 * Antworten books and moves on at once, while the other two ways first put up a verdict with
 * UrteilZeigen and wait for Weiter. The handlers for answers share sitzung_ (null without cards),
 * abfrage_ (the way of asking) and urteil_ (a verdict stands), and test them first, so that a key
 * at the wrong moment does nothing.
 */
#include "training/widgets/u_Train_a0_1_Kartei.h"

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Random.h"
#include "platform/widgets/AccessKeys.h"
#include "platform/widgets/WindowLook.h"
#include "training/answers/uAntwortPruefung.h"
#include "training/uAbgleich.h"
#include "training/uEinstellungen.h"
#include "training/widgets/uFormat_List.h"
#include "training/widgets/uKarteikastenEinstellungen.h"
#include "training/widgets/uLernstandMeldung.h"
#include "training/widgets/u_Karten.h"
#include "training/widgets/u_Statistik.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmTrain_a0_1_Kartei* frmTrain_a0_1_Kartei = nullptr;

namespace {

// What an answer button means, in words beneath its coloured frame.
QLabel* MakeMeaning(const QLabel* frame, const char* name, const QString& text)
{
    // The label gets the frame's own parent, so the frame's coordinates hold for it unchanged.
    // QRect's bottom() is the last row inside the frame: with a top of 10 and a height of 41 it is
    // 50, the label starts at 54, and three rows stay free between them.
    QLabel* label = platform::MakeLabel(frame->parentWidget(), name, QColor(255, 255, 255), 11, false);
    platform::FixLabel(label, QRect(frame->x(), frame->geometry().bottom() + 4, frame->width(), 16));
    label->setText(text);
    label->setAccessibleName(text);
    return label;
}

// Where the controls of the ways of asking lie, in the window's client area:
// the line to type in covers the translations' panel, the four answers lie
// beneath the word, the verdict beneath the line or beside the answers, and
// "&Nächste" (to go on) with "&Doch gewusst" above "&Abbrechen".
const QRect kAntwortZeile(16, 72, 265, 41);
// The line to type in ends at 72 + 41 = 113, so the verdict starts 5 pixels beneath it. Its right
// edge at 281 stays clear of "&Doch gewusst", which starts at 288.
const QRect kUrteilUnterZeile(16, 118, 265, 50);
const QRect kUrteilNebenAuswahl(292, 76, 160, 56);
// The four answers start at 72, 98, 124 and 150, two pixels apart, and the last one ends at 174.
// The verdict beside them ends at 76 + 56 = 132, just above the buttons at 136.
constexpr int kAuswahlOben = 72, kAuswahlHoehe = 24, kAuswahlAbstand = 26;
const QPoint kWeiter(368, 136);
const QRect kDochGewusst(288, 136, 76, 25);
// The answers' text at most this large in the four buttons' height.
constexpr int kAuswahlSchriftMax = 16;
// Beside a verdict: a marked letter (a differing one) and the answer that matched.
const QString kMarkeAuf = QStringLiteral("<u><font color=\"#ffff00\">");
const QString kMarkeZu = QStringLiteral("</font></u>");

// text with the stretches stellen marked, escaped for rich text.
QString Markiert(const QString& text, const std::vector<uAntwortPruefung::Stelle>& stellen)
{
    // Copies the text piece by piece and escapes each piece after it is cut out. The positions
    // count characters of the plain text, so escaping first would shift them. For "Hauss" with a
    // stretch at 4 of length 1, "Haus" is copied plain, "s" goes between the marks and nothing is
    // left for the tail.
    QString html;
    qsizetype bis = 0;
    for (const uAntwortPruefung::Stelle& stelle : stellen) {
        // The stretches are expected in rising order. One that starts inside text already copied,
        // or past the end, is dropped, so no letter appears twice.
        if (stelle.anfang < bis || stelle.anfang > text.size())
            continue;
        html += text.mid(bis, stelle.anfang - bis).toHtmlEscaped();
        html += kMarkeAuf + text.mid(stelle.anfang, stelle.laenge).toHtmlEscaped() + kMarkeZu;
        // A stretch may claim more letters than the text has. The cap keeps bis within the text
        // for the comparisons and for the tail.
        bis = std::min(text.size(), stelle.anfang + stelle.laenge);
    }
    return html + text.mid(bis).toHtmlEscaped();
}

// The answers, one after the other; the one at index treffer (if any) shown
// as gezeigt (rich text) in bold.
QString AlleAntworten(const TStrArray& antworten, int treffer, const QString& gezeigt, bool html)
{
    // A treffer of -1 matches no index, so nothing is set in bold. gezeigt goes in unescaped
    // because it may carry marks, so the caller has to escape it; without html, both treffer and
    // gezeigt are ignored.
    QStringList teile;
    for (std::size_t i = 0; i < antworten.size(); ++i) {
        const QString antwort = QString::fromUtf8(antworten[i]);
        if (!html)
            teile << antwort;
        else if (int(i) == treffer)
            teile << QStringLiteral("<b>") + gezeigt + QStringLiteral("</b>");
        else
            teile << antwort.toHtmlEscaped();
    }
    return teile.join(QStringLiteral(", "));
}

}  // namespace

TfrmTrain_a0_1_Kartei::TfrmTrain_a0_1_Kartei(uLernstand::Richtung richtung, QWidget* parent, const QString& datei)
    : TTrainerFenster("frmTrain_a0_1_Kartei", parent), richtung_(richtung), datei_(datei)
{
    mnuStatistik = AddMenuItem("mnuStatistik");
    mnuEinstellungen = AddMenuItem("mnuEinstellungen");
    mnuRueckgaengig = AddMenuItem("mnuRueckgaengig");
    mnuRueckgaengig->setShortcut(QKeySequence::Undo);
    mnuKarten = AddMenuItem("mnuKarten");
    lblGewusst = MakeMeaning(Label1, "lblGewusst", QStringLiteral("gewusst"));
    lblNichtGewusst = MakeMeaning(Label2, "lblNichtGewusst", QStringLiteral("nicht gewusst"));

    // The added controls become siblings of the trainer's own, so the rectangles above count from
    // the same corner as the panels they cover.
    QWidget* client = pnlVokabel->parentWidget();
    edtAntwort = new QLineEdit(client);
    edtAntwort->setObjectName(QStringLiteral("edtAntwort"));
    edtAntwort->setGeometry(kAntwortZeile);
    edtAntwort->setAccessibleName(QStringLiteral("Ihre Antwort"));
    edtAntwort->setAccessibleDescription(
        QString::fromUtf8("Die Antwort eintippen; Eingabe prüft sie, Eingabe noch einmal zeigt die nächste Karte"));
    ZeigtKartentext(edtAntwort, uEinstellungen::kSchriftMax);
    for (int i = 0; i < 4; ++i) {
        cmdAuswahl[i] = new QPushButton(client);
        cmdAuswahl[i]->setObjectName(QStringLiteral("cmdAuswahl%1").arg(i + 1));
        cmdAuswahl[i]->setGeometry(kAntwortZeile.x(), kAuswahlOben + i * kAuswahlAbstand, kAntwortZeile.width(),
                                   kAuswahlHoehe);
        // A focused push button takes Enter as a click only while it is a default or auto-default
        // button. Switched off here, Enter does not choose an answer just because the focus rests
        // on it.
        cmdAuswahl[i]->setAutoDefault(false);
        cmdAuswahl[i]->setAccessibleDescription(QString::fromUtf8("Wählt diese Antwort (Taste %1)").arg(i + 1));
        ZeigtKartentext(cmdAuswahl[i], kAuswahlSchriftMax);
        // The index is captured by value, so each button keeps its own number from 0 to 3, which
        // is also its place in angebot_.antworten.
        connect(cmdAuswahl[i], &QPushButton::clicked, this, [this, i] { cmdAuswahlClick(i); });
    }
    lblUrteil = platform::MakeLabel(client, "lblUrteil", QColor(255, 255, 255), 11, false);
    lblUrteil->setTextFormat(Qt::RichText);
    lblUrteil->setWordWrap(true);
    lblUrteil->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblUrteil->setAccessibleDescription(QStringLiteral("Das Urteil über die Antwort"));
    cmdDochGewusst = platform::MakeButton(client, "cmdDochGewusst", kDochGewusst.x(), kDochGewusst.y());
    cmdDochGewusst->setGeometry(kDochGewusst);
    cmdDochGewusst->setText(QStringLiteral("&Doch gewusst"));
    cmdDochGewusst->setAccessibleDescription(
        QString::fromUtf8("Die Antwort zählt als richtig: ein Wort mit gleicher Bedeutung, das die Liste nicht hat"));
    connect(cmdDochGewusst, &QPushButton::clicked, this, &TfrmTrain_a0_1_Kartei::cmdDochGewusstClick);
    // the order of the keys after the trainer's buttons: the answer, the four
    // answers, "&Doch gewusst", and round again to "&Nächste"
    setTabOrder(cmdClose, edtAntwort);
    setTabOrder(edtAntwort, cmdAuswahl[0]);
    for (int i = 0; i < 3; ++i)
        setTabOrder(cmdAuswahl[i], cmdAuswahl[i + 1]);
    setTabOrder(cmdAuswahl[3], cmdDochGewusst);
    // Enter in the line judges the answer (and is not also the default
    // button's); Ctrl+Z takes an answer back even where a line would undo its typing
    platform::AddKeyPreview(this, [this](QWidget* receiver, QKeyEvent* event) {
        // Undo is tested before the receiver, so it works wherever the focus is. It counts as
        // handled even if there is no answer to take back, in which case mnuRueckgaengigClick
        // simply returns.
        if (event->matches(QKeySequence::Undo)) {
            mnuRueckgaengigClick();
            return true;
        }
        if (receiver == edtAntwort && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            edtAntwortReturn();
            return true;
        }
        return false;
    });

    setWindowTitle(Titel(richtung_));
    setAccessibleName(richtung_ == uLernstand::Richtung::Umgekehrt ? QStringLiteral("Karteikasten, umgekehrt")
                                                                   : QStringLiteral("Karteikasten"));
    lblStatus->setAccessibleDescription(QString::fromUtf8("Die Karten, die heute noch zu lernen sind, davon die "
                                                          "Wiederholungen und die neuen, das Fach der Karte "
                                                          "und wie sie gefragt wird"));
    cmdNext2->setAccessibleDescription(
        QString::fromUtf8("Nicht gewusst: die Karte kommt zurück in Fach 1 und heute noch einmal"));
    mnuStatistik->setToolTip(QString::fromUtf8("Zeigt die Karten je Fach und die fälligen Karten der nächsten Tage"));

    // Button and menu item of an answer share one slot, so the checks on mode and verdict are made
    // in one place for both.
    connect(cmdNext, &QPushButton::clicked, this, &TfrmTrain_a0_1_Kartei::cmdNextClick);
    connect(cmdNext2, &QPushButton::clicked, this, &TfrmTrain_a0_1_Kartei::cmdNext2Click);
    connect(mnuCmdNext, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::cmdNextClick);
    connect(mnuCmdNext2, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::cmdNext2Click);
    connect(mnuStatistik, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::mnuStatistikClick);
    connect(mnuEinstellungen, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::mnuEinstellungenClick);
    connect(mnuRueckgaengig, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::mnuRueckgaengigClick);
    connect(mnuKarten, &QAction::triggered, this, &TfrmTrain_a0_1_Kartei::mnuKartenClick);
    mnuKarten->setToolTip(QString::fromUtf8("Zeigt alle Karten der Liste mit ihrem Fortschritt; Karten lassen sich "
                                            "zurückstellen, zurückholen, neu lernen oder heute fällig machen"));
    mnuEinstellungen->setToolTip(
        QString::fromUtf8("Neue Karten pro Tag, das Behalten, auf das die Wiederholungen zielen, und die Abfrage; "
                          "gilt ab der nächsten Sitzung"));
    mnuRueckgaengig->setToolTip(
        QString::fromUtf8("Nimmt die letzte Antwort zurück; die Karte wird noch einmal gefragt"));

    // Has to come last: FormCreate sets the menu texts and calls AbfrageZeigen, which touches the
    // answer line, the four buttons, the verdict and "&Doch gewusst", so these must exist by now.
    FormCreate();
}

TfrmTrain_a0_1_Kartei::~TfrmTrain_a0_1_Kartei()
{
    // The global pointer is cleared only if it means this window; another window that has taken
    // its place keeps it.
    if (frmTrain_a0_1_Kartei == this)
        frmTrain_a0_1_Kartei = nullptr;
}

void TfrmTrain_a0_1_Kartei::FormCreate()
{
    SetCommonCaptions();
    mnuStatistik->setText(QStringLiteral("Statistik"));
    mnuEinstellungen->setText(QStringLiteral("Karteikasten-Einstellungen"));
    mnuRueckgaengig->setText(QString::fromUtf8("Rückgängig"));
    // Nothing can be taken back before the first answer; Geben, ShowCurrentCard and EndeZeigen set
    // this again later.
    mnuRueckgaengig->setEnabled(false);
    mnuKarten->setText(QStringLiteral("Karten"));
    lblStatus->setAccessibleName(QStringLiteral("Verbleibende Karten"));
    AbfrageZeigen();
}

std::string& TfrmTrain_a0_1_Kartei::Verdeckt()
{
    return verdeckt_;
}

const uLernstand::Lernstand* TfrmTrain_a0_1_Kartei::Lernstand() const
{
    // The pointer leads into the sitting, so it is null before there is one and becomes invalid
    // when FormShow discards the sitting. Callers should fetch it anew rather than keep it.
    return sitzung_ ? &sitzung_->Lernstand() : nullptr;
}

QString TfrmTrain_a0_1_Kartei::Titel(uLernstand::Richtung richtung)
{
    return richtung == uLernstand::Richtung::Umgekehrt
               ? QString::fromUtf8("Karteikasten, umgekehrt (von der Übersetzung zum Wort)")
               : QString::fromUtf8("Karteikasten (vom Wort zur Übersetzung)");
}

namespace {

// Turns a Julian day number, the form in which days are counted here, into a date in words;
// 2451545 gives "01.01.2000".
QString Datum(qint64 tag)
{
    return QDate::fromJulianDay(tag).toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

QString TfrmTrain_a0_1_Kartei::NichtsFaellig(std::optional<qint64> naechsterTag, bool karten)
{
    // Cards without a next day mean that none is scheduled yet, so only the daily number of new
    // cards can bring one up. This case has to be told from an empty box, which also has no next
    // day.
    if (!naechsterTag && karten)
        return QString::fromUtf8("Heute ist nichts fällig. Neue Karten kommen erst hinzu, wenn in den "
                                 "Karteikasten-Einstellungen mehr als 0 neue Karten pro Tag eingestellt sind.");
    if (!naechsterTag)
        return QStringLiteral("Es gibt keine Karten.");
    return QString::fromUtf8("Heute ist nichts fällig. Die nächste Karte ist am %1 fällig.").arg(Datum(*naechsterTag));
}

QString TfrmTrain_a0_1_Kartei::Ende(const uSitzung::Bilanz& bilanz, qint64 heute)
{
    // The single card comes first because its sentence needs the singular, then the cases of all
    // and none, so that the last branch holds only true mixtures: 5 answered with 3 at the first
    // go ends in "davon 3 auf Anhieb gewusst."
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
    // The counts of the verdicts are left out when all three are zero, as they would say nothing
    // then.
    if (bilanz.richtig + bilanz.fast + bilanz.falsch > 0)
        text += QStringLiteral(" Richtig: %1, fast richtig: %2, falsch: %3.")
                    .arg(bilanz.richtig)
                    .arg(bilanz.fast)
                    .arg(bilanz.falsch);
    // A day before heute counts as today too, since an overdue card can be asked at once. Only a
    // later day is given as a date, and without a next day the sentence is dropped.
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
    // Both counts are unsigned, so neu must not exceed verbleibend or the difference wraps round.
    // With 5 left and 2 new, the first arg puts 3 into %1 and the last one puts 2 into %2; in the
    // singular text the new cards are %1, which the same last arg fills.
    const std::size_t wiederholungen = verbleibend - neu;
    return (wiederholungen == 1 ? QStringLiteral("(1 Wiederholung, %1 neu)")
                                : QStringLiteral("(%1 Wiederholungen, %2 neu)").arg(wiederholungen))
        .arg(neu);
}

}  // namespace

QString TfrmTrain_a0_1_Kartei::StatusText(std::size_t verbleibend, std::size_t neu, int fach,
                                          uLernstand::Abfrage abfrage)
{
    // short, for the narrow place beside the buttons; the words are announced
    const QString text = QStringLiteral("%1 Wdh. + %2 neu, Fach %3").arg(verbleibend - neu).arg(neu).arg(fach);
    // Uncovering is shown without its name to save room. With 5 left, 2 of them new, in Fach 3,
    // the text is "3 Wdh. + 2 neu, Fach 3", and another way of asking adds its name after a comma.
    return abfrage == uLernstand::Abfrage::Aufdecken
               ? text
               : text + QStringLiteral(", ") + uEinstellungen::AbfrageName(abfrage);
}

void TfrmTrain_a0_1_Kartei::AbfrageZeigen(bool ende)
{
    // Unlike the two flags below, this one ignores ende: when uncovering, the answer buttons stay
    // in view at the end and are merely disabled by the caller. The line and the four answers
    // vanish, making room for the closing words.
    const bool aufdecken = abfrage_ == uLernstand::Abfrage::Aufdecken;
    const bool schreiben = abfrage_ == uLernstand::Abfrage::Schreiben && !ende;
    const bool auswaehlen = abfrage_ == uLernstand::Abfrage::Auswaehlen && !ende;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, cmdNext2, lblGewusst, lblNichtGewusst})
        w->setVisible(aufdecken);
    // the end's words stand where the translations do
    pnlUebersetzung->setVisible(aufdecken || ende);
    edtAntwort->setVisible(schreiben);
    for (QPushButton* button : cmdAuswahl)
        button->setVisible(auswaehlen);
    lblUrteil->setVisible(!aufdecken);
    lblUrteil->setGeometry(schreiben ? kUrteilUnterZeile : kUrteilNebenAuswahl);
    // Each call wipes the verdict and hides "&Doch gewusst", so the layout has to be set before a
    // verdict is put up, never after it.
    lblUrteil->clear();
    lblUrteil->setAccessibleName(QStringLiteral("Noch kein Urteil"));
    cmdDochGewusst->setVisible(false);
    // "&Nächste" goes on after a verdict, above "&Abbrechen"
    cmdNext->move(aufdecken ? Label1->pos() + QPoint(8, 8) : kWeiter);
    // The same button means "known" when uncovering and "go on" otherwise, so its description
    // changes along with its place.
    cmdNext->setAccessibleDescription(
        aufdecken ? QString::fromUtf8("Gewusst: die Karte kommt später wieder, umso später, je besser sie sitzt")
                  : QString::fromUtf8("Zeigt die nächste Karte"));
    QString beschreibung;
    switch (abfrage_) {
    case uLernstand::Abfrage::Aufdecken:
        beschreibung = QString::fromUtf8("Karteikasten, Abfrage Aufdecken: S zeigt die Antworten und verdeckt sie "
                                         "wieder, N: gewusst, B: nicht gewusst, Strg+Z: rückgängig, "
                                         "Esc: Training abbrechen");
        break;
    case uLernstand::Abfrage::Schreiben:
        beschreibung = QString::fromUtf8("Karteikasten, Abfrage Schreiben: die Antwort eintippen, Eingabe prüft "
                                         "sie, Eingabe noch einmal zeigt die nächste Karte, D: doch gewusst, "
                                         "Strg+Z: rückgängig, Esc: Training abbrechen");
        break;
    case uLernstand::Abfrage::Auswaehlen:
        beschreibung = QString::fromUtf8("Karteikasten, Abfrage Auswählen: die Tasten 1 bis 4 wählen eine der vier "
                                         "Antworten, Eingabe zeigt die nächste Karte, Strg+Z: rückgängig, "
                                         "Esc: Training abbrechen");
        break;
    }
    setAccessibleDescription(beschreibung);
}
void TfrmTrain_a0_1_Kartei::FormShow()
{
    SetAnswersEnabled(false);
    const bool umgekehrt = richtung_ == uLernstand::Richtung::Umgekehrt;
    // The old sitting owns its progress and was built with the old planer_. It goes first, so the
    // progress is not opened a second time beside it and the scheduler is not replaced while a
    // sitting still uses it.
    sitzung_.reset();
    // the progress is read in the background while the files are
    std::unique_ptr<uLernstand::Lernstand> lernstand = uSitzung::LernstandOeffnen(datei_, richtung_);
    TStrArray2D set;
    // On failure sitzung_ stays null, which the handlers take as a sign to do nothing; Auswerten
    // then gives empty figures.
    if (!uFormat::BuildTrainingSetFromList(set, umgekehrt)) {
        // no cards: only "&Abbrechen" (and an empty statistics) act
        cmdClose->setFocus();
        return;
    }
    // The settings are read once per showing and the mode is copied to abfrage_, so a change made
    // during a sitting does not alter how its cards are asked or scheduled.
    const uEinstellungen::Karteikasten einstellungen = uEinstellungen::Lesen();
    abfrage_ = einstellungen.abfrage;
    AbfrageZeigen();
    planer_ = std::make_unique<uKarteikasten::Fsrs>(einstellungen.Retention());
    // The set and the progress are moved into the sitting, leaving the local variables empty. From
    // here on the progress is reached only through sitzung_->Lernstand().
    sitzung_ = std::make_unique<uSitzung::Sitzung>(std::move(set), richtung_, uFormat::ListOptions(),
                                                   std::move(lernstand), platform::randomGenerator(), *planer_,
                                                   std::size_t(einstellungen.neuProTag), abfrage_);
    uLernstandMeldung::Melden(sitzung_->Lernstand());
    uLernstandMeldung::AbgleichMelden(sitzung_->Lernstand());
    // A sitting can be finished before its first card, if nothing is due and no new card is
    // allowed. The layout is switched to the end first, so that the panel for the closing words is
    // visible.
    if (sitzung_->Fertig()) {
        AbfrageZeigen(true);
        ShowEnd(NichtsFaellig(sitzung_->Ergebnis().naechsterTag, sitzung_->Auswerten().karten > 0),
                QString::fromUtf8("Nichts fällig"));
        return;
    }
    ShowCurrentCard();
}

void TfrmTrain_a0_1_Kartei::ShowCurrentCard()
{
    // The caller makes sure that there is a sitting with a card open. The layout is set anew for
    // each card because the one before may have left a verdict, or an undo may have led back here
    // from the end.
    AbfrageZeigen();
    urteil_ = false;
    SetAnswersEnabled(abfrage_ == uLernstand::Abfrage::Aufdecken);
    mnuRueckgaengig->setEnabled(sitzung_->KannZuruecknehmen());
    QString status = StatusText(sitzung_->Verbleibend(), sitzung_->NeuVerbleibend(), sitzung_->Fach(), abfrage_);
    // a folder away: training goes on, and the status says so
    if (uAbgleich::Fehlt(sitzung_->Lernstand()))
        status += QStringLiteral(", Abgleichsordner fehlt");
    SetStatusText(status);
    ShowCard(sitzung_->Eintrag());
    if (abfrage_ == uLernstand::Abfrage::Schreiben) {
        // edtAntwortReturn locked the line when it judged the last answer; without this the next
        // card could not be answered.
        edtAntwort->setReadOnly(false);
        edtAntwort->clear();
        edtAntwort->setFocus();
    } else if (abfrage_ == uLernstand::Abfrage::Auswaehlen) {
        // The offer is drawn once and kept, because cmdAuswahlClick judges the click against the
        // same order of answers that the buttons show.
        angebot_ = sitzung_->Anbieten();
        for (std::size_t i = 0; i < 4; ++i) {
            QPushButton* button = cmdAuswahl[i];
            const bool da = i < angebot_.antworten.size();
            QString antwort = da ? QString::fromUtf8(angebot_.antworten[i]) : QString();
            // A single & in a button's text marks its access key, so those of the answer are
            // doubled. The replacement changes antwort itself, and the accessible name below turns
            // it back: "A & B" shows as "&1  A && B" and is read as "1: A & B". With fewer than
            // four answers, the spare buttons are emptied and hidden.
            button->setText(
                da ? QStringLiteral("&%1  %2").arg(i + 1).arg(antwort.replace(QLatin1Char('&'), QStringLiteral("&&")))
                   : QString());
            button->setAccessibleName(
                da ? QStringLiteral("%1: %2").arg(i + 1).arg(antwort.replace(QStringLiteral("&&"), QStringLiteral("&")))
                   : QString());
            button->setEnabled(da);
            button->setVisible(da);
        }
        if (!angebot_.antworten.empty())
            cmdAuswahl[0]->setFocus();
    }
    AnnounceStatus(QStringLiteral("Noch %1 %2, Fach %3")
                       .arg(uKarteikasten::AnzahlKarten(sitzung_->Verbleibend()))
                       .arg(Anteile(sitzung_->Verbleibend(), sitzung_->NeuVerbleibend()))
                       .arg(sitzung_->Fach()));
}

// Books the grade for the open card and thereby moves the sitting on, so whatever a caller still
// needs of that card has to be fetched before. The caller also checks that the sitting is not
// finished.
void TfrmTrain_a0_1_Kartei::Geben(uFSRS::Note note)
{
    // the sitting keeps the answer before the next card is asked for; a
    // store that stops keeping here is told once
    const bool bewahrt = sitzung_->Lernstand().Bewahrt();
    // Only the change from keeping to not keeping is reported: if bewahrt was already false before
    // the answer, the learner has been told and training goes on quietly.
    if (!sitzung_->Antworten(note, abfrage_) && bewahrt)
        uLernstandMeldung::Melden(sitzung_->Lernstand());
    // Needed while a verdict stands, since the next ShowCurrentCard, which asks the sitting
    // itself, comes only after Weiter.
    mnuRueckgaengig->setEnabled(true);
}

void TfrmTrain_a0_1_Kartei::Antworten(bool gewusst)
{
    // Refuses the other ways of asking, where a grade comes from the judged answer and not from
    // these buttons.
    if (!sitzung_ || sitzung_->Fertig() || abfrage_ != uLernstand::Abfrage::Aufdecken)
        return;
    Geben(uKarteikasten::NoteVon(gewusst));
    if (sitzung_->Fertig()) {
        EndeZeigen();
        return;
    }
    ShowCurrentCard();
}

void TfrmTrain_a0_1_Kartei::EndeZeigen()
{
    SetAnswersEnabled(false);
    urteil_ = false;
    AbfrageZeigen(true);
    ShowEnd(Ende(sitzung_->Ergebnis(), platform::Today()), QStringLiteral("0 verbleiben"));
    // The last answer can still be taken back from the closing words, which leads back to its
    // card.
    mnuRueckgaengig->setEnabled(sitzung_->KannZuruecknehmen());
}

// gesprochen is plain text for fitting and announcing, gezeigt is rich text for the eye. Any
// learner's or list text in gezeigt must already be escaped.
void TfrmTrain_a0_1_Kartei::UrteilZeigen(const QString& gesprochen, const QString& gezeigt, bool dochGewusst)
{
    urteil_ = true;
    // the size that fits is found on the plain words, which the rich text shows alike
    lblUrteil->setTextFormat(Qt::PlainText);
    // The plain words are set only for measuring; the rich text replaces them once the size, from
    // 11 down to 7, has been found.
    lblUrteil->setText(gesprochen);
    platform::FitWrappedText(lblUrteil, 11, 7);
    lblUrteil->setTextFormat(Qt::RichText);
    lblUrteil->setText(gezeigt);
    uTrainerFenster::Announce(lblUrteil, gesprochen);
    cmdDochGewusst->setVisible(dochGewusst);
    cmdNext->setEnabled(true);
    mnuCmdNext->setEnabled(true);
    // Moves Enter from the answer line to the button. Left in the line, the key would end in
    // edtAntwortReturn, which ignores it while a verdict stands.
    cmdNext->setFocus();
}

void TfrmTrain_a0_1_Kartei::Weiter()
{
    // Without a verdict there is nothing to go on from, so a card cannot be skipped unanswered.
    // The grade was booked before the verdict appeared, so only the display is left to change
    // here.
    if (!sitzung_ || !urteil_)
        return;
    if (sitzung_->Fertig())
        EndeZeigen();
    else
        ShowCurrentCard();
}

void TfrmTrain_a0_1_Kartei::edtAntwortReturn()
{
    if (!sitzung_ || sitzung_->Fertig() || urteil_ || abfrage_ != uLernstand::Abfrage::Schreiben)
        return;
    // A copy taken before Geben moves the sitting on; afterwards the sitting would give the
    // answers of another card.
    const TStrArray antworten = sitzung_->Antworten();
    const uAntwortPruefung::Ergebnis ergebnis = uAntwortPruefung::Pruefen(edtAntwort->text().toStdString(), antworten);
    edtAntwort->setReadOnly(true);
    QString gesprochen, gezeigt;
    // The marked positions in eingabeStellen belong to the input as the check returns it, so this
    // text is shown and not the contents of the line.
    const QString eingabe = ergebnis.eingabe;
    const QString ihre = QStringLiteral("Ihre Antwort: ");
    // The verdict decides the grade: right is booked as Good, nearly right as Hard and wrong as
    // Again. Each case books first and then builds the words to speak and to show.
    switch (ergebnis.urteil) {
    case uAntwortPruefung::Urteil::Richtig:
        Geben(uFSRS::Note::Good);
        gesprochen = antworten.size() > 1
                         ? QStringLiteral("richtig; alle Antworten: ") + AlleAntworten(antworten, -1, {}, false)
                         : QStringLiteral("richtig");
        // The matching answer is escaped here, as AlleAntworten inserts it as it stands.
        gezeigt = QStringLiteral("richtig: ")
                  + AlleAntworten(antworten, ergebnis.antwort,
                                  QString::fromUtf8(antworten[std::size_t(ergebnis.antwort)]).toHtmlEscaped(), true);
        break;
    case uAntwortPruefung::Urteil::Fast:
        Geben(uFSRS::Note::Hard);
        gesprochen = QStringLiteral("fast richtig: ") + ergebnis.loesung + QStringLiteral("; ") + ihre + eingabe;
        if (antworten.size() > 1)
            gesprochen += QStringLiteral("; alle Antworten: ") + AlleAntworten(antworten, -1, {}, false);
        gezeigt =
            QStringLiteral("fast richtig: ")
            + AlleAntworten(antworten, ergebnis.antwort, Markiert(ergebnis.loesung, ergebnis.loesungStellen), true)
            + QStringLiteral("<br>") + ihre + Markiert(eingabe, ergebnis.eingabeStellen);
        break;
    case uAntwortPruefung::Urteil::Falsch:
        Geben(uFSRS::Note::Again);
        gesprochen = QStringLiteral("falsch, richtig ist: ") + AlleAntworten(antworten, -1, {}, false);
        gezeigt = QStringLiteral("falsch, richtig ist: ") + AlleAntworten(antworten, -1, {}, true);
        // An empty line has nothing to compare with the solution, so the part with the learner's
        // own answer is left out.
        if (!eingabe.isEmpty()) {
            gesprochen += QStringLiteral("; ") + ihre + eingabe;
            gezeigt += QStringLiteral("<br>") + ihre + eingabe.toHtmlEscaped();
        }
        break;
    }
    // Anything but a right answer may be overruled by the learner, so "&Doch gewusst" is offered
    // for nearly right as well as for wrong.
    UrteilZeigen(gesprochen, gezeigt, ergebnis.urteil != uAntwortPruefung::Urteil::Richtig);
}

void TfrmTrain_a0_1_Kartei::cmdAuswahlClick(int nummer)
{
    if (!sitzung_ || sitzung_->Fertig() || urteil_ || abfrage_ != uLernstand::Abfrage::Auswaehlen
        || std::size_t(nummer) >= angebot_.antworten.size())
        return;
    // nummer counts from 0, as does angebot_.richtig. A choice is either right or wrong, so Hard
    // is not given here.
    const bool richtig = std::size_t(nummer) == angebot_.richtig;
    Geben(richtig ? uFSRS::Note::Good : uFSRS::Note::Again);
    for (QPushButton* button : cmdAuswahl)
        button->setEnabled(false);
    // Looked up in the stored offer, which still belongs to the answered card although Geben has
    // moved the sitting on. An index outside the offer gives an empty solution.
    const QString loesung = angebot_.richtig < angebot_.antworten.size()
                                ? QString::fromUtf8(angebot_.antworten[angebot_.richtig])
                                : QString();
    if (richtig)
        UrteilZeigen(QStringLiteral("richtig"), QStringLiteral("richtig: <b>%1</b>").arg(loesung.toHtmlEscaped()),
                     false);
    else
        UrteilZeigen(QStringLiteral("falsch, richtig ist: ") + loesung,
                     QStringLiteral("falsch, richtig ist: <b>%1</b>").arg(loesung.toHtmlEscaped()), false);
}

void TfrmTrain_a0_1_Kartei::cmdDochGewusstClick()
{
    // The button's visibility doubles as the permission to regrade. UrteilZeigen hides it again
    // below, so an answer can be raised only once.
    if (!sitzung_ || !urteil_ || !cmdDochGewusst->isVisible())
        return;
    const bool bewahrt = sitzung_->Lernstand().Bewahrt();
    // Regrades the answer already booked instead of adding a second one, and reports a store that
    // stops keeping in the same way as Geben.
    if (!sitzung_->Umwerten(uFSRS::Note::Good) && bewahrt)
        uLernstandMeldung::Melden(sitzung_->Lernstand());
    const QString doch = QStringLiteral("richtig (doch gewusst)");
    // Both texts are built from what the label holds now, before UrteilZeigen overwrites it, so
    // the first verdict stays readable after the new one.
    UrteilZeigen(doch + QStringLiteral("; ") + lblUrteil->accessibleName(),
                 doch + QStringLiteral("<br>") + lblUrteil->text(), false);
}

void TfrmTrain_a0_1_Kartei::mnuRueckgaengigClick()
{
    if (!sitzung_ || !sitzung_->KannZuruecknehmen())
        return;
    const bool bewahrt = sitzung_->Lernstand().Bewahrt();
    if (!sitzung_->Zuruecknehmen() && bewahrt)
        uLernstandMeldung::Melden(sitzung_->Lernstand());
    // Also leads back from the end, since the layout is set there without ende. The message
    // follows it because it repeats the status of the card now open again.
    ShowCurrentCard();
    AnnounceStatus(QString::fromUtf8("Antwort zurückgenommen. ") + lblStatus->accessibleName());
}

void TfrmTrain_a0_1_Kartei::cmdNextClick()
{
    // When uncovering, the press is itself the answer "known"; in the other ways the answer is
    // already booked and the press only goes on.
    if (abfrage_ == uLernstand::Abfrage::Aufdecken)
        Antworten(true);
    else
        Weiter();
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
        // Comes before Rueckblick and Auswerten, so that both charts and words show the state
        // after it. The two values above are read earlier still, to notice what these calls
        // change.
        sitzung_->Abgleichen();
        rueckblick = sitzung_->Rueckblick();
        // Reports a change in either direction, a file put aside as well as a store that starts or
        // stops keeping, and stays silent if nothing changed.
        if (sitzung_->Lernstand().Aufbewahrt() != aufbewahrt || bewahrt != sitzung_->Lernstand().Bewahrt())
            uLernstandMeldung::Melden(sitzung_->Lernstand());
    }
    // like every window of the program, without an owner
    TfrmStatistik statistik(Auswerten(), Titel(richtung_), nullptr, platform::Today(), rueckblick);
    // Points to a local window, which is valid only while exec runs; the window's destructor sets
    // the pointer back to null.
    frmStatistik = &statistik;
    statistik.exec();
}

void TfrmTrain_a0_1_Kartei::mnuKartenClick()
{
    // Gets the file's name and not the sitting, so the cards can be opened even if no sitting was
    // built.
    TfrmKarten karten(nullptr, datei_);  // without an owner, like the others
    frmKarten = &karten;
    karten.exec();
}

void TfrmTrain_a0_1_Kartei::mnuEinstellungenClick()
{
    TfrmKarteikastenEinstellungen einstellungen(uEinstellungen::Lesen());  // without an owner, like the others
    // Writing is tried only after the dialog was accepted, and only a failed write brings up the
    // message. The running sitting is left alone; FormShow reads the new values.
    if (einstellungen.exec() == QDialog::Accepted && !uEinstellungen::Schreiben(einstellungen.Einstellungen()))
        platform::Tell(QStringLiteral("Karteikasten-Einstellungen"),
                       QString::fromUtf8("Die Einstellungen konnten nicht in „%1“ gespeichert werden.")
                           .arg(uEinstellungen::Datei()),
                       platform::MsgIcon::Error);
}
