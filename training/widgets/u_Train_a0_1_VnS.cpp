#include "training/widgets/u_Train_a0_1_VnS.h"

#include "platform/widgets/AccessKeys.h"
#include "platform/Ansi.h"
#include "platform/Random.h"
#include "platform/widgets/WindowLook.h"
#include "storage/uDialogs.h"
#include "training/widgets/uFormat_List.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>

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
constexpr int MaxRedraws = 64;

}  // namespace

std::size_t DrawCard(const TStrArray2D& pool, const std::string& shownWord, std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> below(0, pool.size() - 1);
    std::size_t drawn = below(random);
    if (pool.size() == 1)
        return drawn;  // the one entry left is shown, even when it is on show
    for (int draw = 1; draw < MaxRedraws && WordOf(pool[drawn]) == shownWord; ++draw)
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

std::string JoinTranslations(const TStrArray& row)
{
    std::string joined;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (!joined.empty())
            joined += ", ";
        joined += row[i];
    }
    return joined;
}

}  // namespace u_Train_a0_1_VnS

using namespace u_Train_a0_1_VnS;

namespace {

// A raised panel that shows its text centred, as plain text, in the window
// text colour on the button face.
QLabel* MakePanel(QWidget* parent, const char* name, const QRect& geometry)
{
    const QPalette system = QApplication::palette();
    auto* panel = platform::MakeLabel(parent, name, system.color(QPalette::WindowText), 11, false);
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAlignment(Qt::AlignCenter);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, system.color(QPalette::Button));
    panel->setPalette(colours);
    panel->setAutoFillBackground(true);
    return panel;
}

// A label without text that only shows its background colour.
QLabel* MakeFrame(QWidget* parent, const char* name, const QColor& colour, const QRect& geometry)
{
    auto* frame = new QLabel(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(geometry);
    QPalette colours = frame->palette();
    colours.setColor(QPalette::Window, colour);
    frame->setPalette(colours);
    frame->setAutoFillBackground(true);
    return frame;
}

QAction* NamedAction(QAction* action, const char* name)
{
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Gives a widget the name a screen reader reads and tells the screen reader
// that it changed, once, also when the name stays the same (the same card
// drawn again): the platform's accessibility bridge passes a name change on.
void Announce(QWidget* widget, const QString& name)
{
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);  // tells of the change itself
        return;
    }
    QAccessibleEvent changed(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// What a screen reader says for the word panel.
QString SpokenWord(const QString& word)
{
    return word.isEmpty() ? QStringLiteral("Keine Vokabel") : QStringLiteral("Vokabel: ") + word;
}

// What a screen reader says for the translation panel, whichever text S has
// put there: the count behind the placeholder, the translations, or the end.
QString SpokenTranslations(const QString& shown)
{
    static const QRegularExpression placeholder(QStringLiteral("^\\*\\*\\*\\*  \\[(\\d+)\\]$"));
    if (shown.isEmpty())
        return QString::fromUtf8("Keine Übersetzungen");
    if (shown == QLatin1String("Das wars ..."))
        return QStringLiteral("Training beendet: Das wars ...");
    if (const QRegularExpressionMatch count = placeholder.match(shown); count.hasMatch())
        return count.captured(1) == QLatin1String("1")
                   ? QString::fromUtf8("1 Übersetzung verdeckt")
                   : QString::fromUtf8("%1 Übersetzungen verdeckt").arg(count.captured(1));
    return QString::fromUtf8("Übersetzungen: ") + shown;
}

// The area beneath the menu bar, in which the controls are placed.
constexpr int ClientWidth = 459;
constexpr int ClientHeight = 209;
// The status label ends this far before the window's right edge.
constexpr int StatusMargin = 8;
// The smallest face the panels take for a text that wrapping alone cannot fit.
constexpr int SmallestPanelPixels = 6;

// Sets a panel's text, shown whole: wrapped onto more lines and, only when
// that is not enough, in a smaller face.
void SetPanelText(QLabel* panel, const QString& text)
{
    panel->setText(text);
    platform::FitWrappedText(panel, 11, SmallestPanelPixels);
}

}  // namespace

TfrmTrain_a0_1_VnS::TfrmTrain_a0_1_VnS(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTrain_a0_1_VnS"));
    setWindowTitle(QStringLiteral("frmTrain_a0_1_VnS"));
    platform::ApplyFormLook(this, platform::Navy);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);  // the menu stays in the window on every desktop
    // the menu bar keeps the system's colours, not the window's navy
    QPalette menuColours = MainMenu1->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        menuColours.setColor(role, QApplication::palette().color(role));
    MainMenu1->setPalette(menuColours);
    MainMenu1->setAccessibleName(QString::fromUtf8("Menüleiste"));
    Datei1 = MainMenu1->addMenu(QStringLiteral("Datei"));
    Datei1->setObjectName(QStringLiteral("Datei1"));
    Datei1->setAccessibleName(QStringLiteral("Datei"));  // the open menu, as a screen reader names it
    mnuCmdNext = NamedAction(Datei1->addAction(QStringLiteral("mnuCmdNext")), "mnuCmdNext");
    mnuCmdNext2 = NamedAction(Datei1->addAction(QStringLiteral("mnuCmdNext2")), "mnuCmdNext2");
    N1 = NamedAction(Datei1->addSeparator(), "N1");
    mnuBackupSession = NamedAction(Datei1->addAction(QStringLiteral("mnuBackupSession")), "mnuBackupSession");
    N2 = NamedAction(Datei1->addSeparator(), "N2");
    mnuSchliessen1 = NamedAction(Datei1->addAction(QStringLiteral("mnuSchliessen1")), "mnuSchliessen1");
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, ClientWidth, menuHeight);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(0, menuHeight, ClientWidth, ClientHeight);
    // the size never changes
    setFixedSize(ClientWidth, menuHeight + ClientHeight);
    move(496, 121);

    pnlVokabel = MakePanel(client, "pnlVokabel", QRect(16, 24, 265, 41));
    pnlUebersetzung = MakePanel(client, "pnlUebersetzung", QRect(16, 72, 265, 41));
    lblStatus = platform::MakeLabel(client, "lblStatus", platform::Green, 11, false);
    lblStatus->move(312, 56);
    // the frames lie behind the buttons: made first, they are drawn first
    Label2 = MakeFrame(client, "Label2", QColor(255, 0, 0), QRect(56, 128, 89, 41));
    Label1 = MakeFrame(client, "Label1", QColor(0, 255, 0), QRect(160, 128, 89, 41));
    // made in focus order
    cmdNext = platform::MakeButton(client, "cmdNext", 168, 136);
    cmdNext->setDefault(true);
    cmdNext2 = platform::MakeButton(client, "cmdNext2", 64, 136);
    cmdClose = platform::MakeButton(client, "cmdClose", 368, 168);
    setTabOrder(cmdNext, cmdNext2);
    setTabOrder(cmdNext2, cmdClose);

    // for screen readers: the title stays as it is, the panels name what they
    // show (see ShowNextCard and FormKeyDown), the frames are named as what
    // they are
    setAccessibleName(QStringLiteral("Vokabeltrainer"));
    setAccessibleDescription(QString::fromUtf8(
        "Karteikarten: S zeigt die Übersetzungen und verdeckt sie wieder, N: gewusst, die nächste Karte, "
        "B: die Karte behalten, Esc: Training abbrechen"));
    pnlVokabel->setAccessibleDescription(QStringLiteral("Das Wort der Karte"));
    pnlUebersetzung->setAccessibleDescription(
        QString::fromUtf8("Die Taste S zeigt die Übersetzungen und verdeckt sie wieder"));
    lblStatus->setAccessibleDescription(QStringLiteral("Die Karten, die noch im Stapel sind"));
    Label1->setAccessibleName(QString::fromUtf8("Grüner Rahmen um „Nächste“"));
    Label2->setAccessibleName(QString::fromUtf8("Roter Rahmen um „Behalten“"));
    cmdNext->setAccessibleDescription(QString::fromUtf8("Gewusst: die Karte verlässt den Stapel, die nächste kommt"));
    cmdNext2->setAccessibleDescription(QString::fromUtf8("Die Karte bleibt im Stapel, die nächste kommt"));
    cmdClose->setAccessibleDescription(QStringLiteral("Beendet das Training"));

    connect(cmdNext, &QPushButton::clicked, this, &TfrmTrain_a0_1_VnS::cmdNextClick);
    connect(cmdNext2, &QPushButton::clicked, this, &TfrmTrain_a0_1_VnS::cmdNext2Click);
    connect(cmdClose, &QPushButton::clicked, this, &TfrmTrain_a0_1_VnS::cmdCloseClick);
    connect(mnuCmdNext, &QAction::triggered, this, &TfrmTrain_a0_1_VnS::cmdNextClick);
    connect(mnuCmdNext2, &QAction::triggered, this, &TfrmTrain_a0_1_VnS::cmdNext2Click);
    connect(mnuBackupSession, &QAction::triggered, this, &TfrmTrain_a0_1_VnS::mnuBackupSessionClick);
    connect(mnuSchliessen1, &QAction::triggered, this, &TfrmTrain_a0_1_VnS::cmdCloseClick);

    // S comes first: it is no access letter here, and it must act whatever
    // has the focus
    platform::AddKeyPreview(this, [this](QWidget*, QKeyEvent* event) { return FormKeyDown(event); });
    platform::EnableAccessKeysAlone(this);

    FormCreate();
}

TfrmTrain_a0_1_VnS::~TfrmTrain_a0_1_VnS()
{
    if (frmTrain_a0_1_VnS == this)
        frmTrain_a0_1_VnS = nullptr;
}

void TfrmTrain_a0_1_VnS::FormCreate()
{
    cmdNext->setText(QString::fromUtf8("&Nächste"));
    cmdNext2->setText(QStringLiteral("&Behalten"));
    cmdClose->setText(QStringLiteral("&Abbrechen"));
    mnuCmdNext->setText(QString::fromUtf8("&Nächste"));
    mnuCmdNext2->setText(QStringLiteral("Behalten"));
    mnuBackupSession->setText(QStringLiteral("Sitzung sichern"));
    mnuSchliessen1->setText(QStringLiteral("Abbrechen"));
    SetPanelText(pnlVokabel, QString());
    SetPanelText(pnlUebersetzung, QString());
    SetStatusText(QString());
    pnlVokabel->setAccessibleName(SpokenWord(QString()));
    pnlUebersetzung->setAccessibleName(SpokenTranslations(QString()));
    lblStatus->setAccessibleName(QStringLiteral("Verbleibende Karten"));
}

void TfrmTrain_a0_1_VnS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // a window shown again (restored, say) goes on with its training
    if (event->spontaneous() || started_)
        return;
    started_ = true;
    building_ = true;
    FormShow();
    building_ = false;
    if (closeWhenBuilt_)  // now the modal loop runs, and the close ends it
        QMetaObject::invokeMethod(this, &TfrmTrain_a0_1_VnS::reject, Qt::QueuedConnection);
}

void TfrmTrain_a0_1_VnS::reject()
{
    // Every close comes here. While the pool is built, inside show() and
    // before the window's modal loop runs, closing would hide the window for
    // good and leave that loop running with nothing on the screen: the close
    // waits until the pool is built.
    if (building_) {
        closeWhenBuilt_ = true;
        return;
    }
    QDialog::reject();
}

void TfrmTrain_a0_1_VnS::FormShow()
{
    // Nothing may act on the pool while it is built: a card index left from
    // the last training would name a row of the new pool.
    CurrentIndex = -1;
    SetTrainingEnabled(false);
    if (!uFormat::BuildTrainingSet(Pool)) {
        // no training set: only "&Abbrechen" acts
        cmdClose->setFocus();
        return;
    }
    SetTrainingEnabled(true);
    TotalCount = static_cast<int>(Pool.size());
    ShowNextCard();
}

void TfrmTrain_a0_1_VnS::SetStatusText(const QString& text)
{
    // sized to its text, narrowed where it would run past the window's edge
    lblStatus->setText(text);
    platform::FitLabelWidth(lblStatus, ClientWidth - StatusMargin, 11);
}

void TfrmTrain_a0_1_VnS::SetTrainingEnabled(bool enabled)
{
    cmdNext->setEnabled(enabled);
    mnuCmdNext->setEnabled(enabled);
    cmdNext2->setEnabled(enabled);
    mnuCmdNext2->setEnabled(enabled);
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
        SetPanelText(pnlVokabel, QString());
        SetPanelText(pnlUebersetzung, QStringLiteral("Das wars ..."));
        SetStatusText(QStringLiteral("0 / 0 verbleiben"));
        Announce(pnlVokabel, SpokenWord(QString()));
        Announce(pnlUebersetzung, SpokenTranslations(pnlUebersetzung->text()));
        Announce(lblStatus, QStringLiteral("Keine Karten mehr"));
        cmdClose->setFocus();
        return;
    }

    const std::size_t drawn = DrawCard(Pool, platform::ToAnsi(pnlVokabel->text()), platform::Random());
    const TStrArray& row = Pool[drawn];
    HiddenText = JoinTranslations(row);
    SetPanelText(pnlVokabel, platform::FromAnsi(row.empty() ? std::string() : row.front()));
    const std::size_t translations = row.empty() ? 0 : row.size() - 1;
    SetPanelText(pnlUebersetzung, QStringLiteral("****  [%1]").arg(translations));
    SetStatusText(QStringLiteral("%1 / %2 verbleiben").arg(Pool.size()).arg(TotalCount));
    Announce(pnlVokabel, SpokenWord(pnlVokabel->text()));
    Announce(pnlUebersetzung, SpokenTranslations(pnlUebersetzung->text()));
    Announce(lblStatus, QStringLiteral("Noch %1 von %2 %3")
                            .arg(Pool.size())
                            .arg(TotalCount)
                            .arg(TotalCount == 1 ? QStringLiteral("Karte") : QStringLiteral("Karten")));
    CurrentIndex = static_cast<int>(drawn);
    cmdNext->setFocus();
}

bool TfrmTrain_a0_1_VnS::FormKeyDown(const QKeyEvent* event)
{
    if (event->key() != Qt::Key_S)
        return false;
    const QString shown = pnlUebersetzung->text();
    SetPanelText(pnlUebersetzung, platform::FromAnsi(HiddenText));
    HiddenText = platform::ToAnsi(shown);  // the panel only ever shows such bytes
    Announce(pnlUebersetzung, SpokenTranslations(pnlUebersetzung->text()));
    return true;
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

void TfrmTrain_a0_1_VnS::cmdCloseClick()
{
    close();
}

void TfrmTrain_a0_1_VnS::mnuBackupSessionClick()
{
    std::string name;  // the folder to start in: the platform's default
    uDialogs::SaveVocabularyAs(name, Pool, ".lum.backup", QString::fromUtf8(uDialogs::SessionBackupFilter));
}

void TfrmTrain_a0_1_VnS::keyPressEvent(QKeyEvent* event)
{
    // Esc presses "&Abbrechen"
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
