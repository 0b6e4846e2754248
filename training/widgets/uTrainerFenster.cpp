#include "training/widgets/uTrainerFenster.h"

#include "platform/widgets/AccessKeys.h"
#include "platform/widgets/WindowLook.h"
#include "training/uEinstellungen.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>

#include <algorithm>

namespace uTrainerFenster {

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

QString SpokenWord(const QString& word)
{
    return word.isEmpty() ? QStringLiteral("Keine Vokabel") : QStringLiteral("Vokabel: ") + word;
}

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

void Announce(QWidget* widget, const QString& name)
{
    // the platform's accessibility bridge passes a name change on; a name
    // that stays the same (the same card drawn again) is told all the same
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);  // tells of the change itself
        return;
    }
    QAccessibleEvent changed(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

}  // namespace uTrainerFenster

using namespace uTrainerFenster;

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

// The area beneath the menu bar, in which the controls are placed.
constexpr int kClientWidth = 459;
constexpr int kClientHeight = 209;
// The status label ends this far before the window's right edge.
constexpr int kStatusMargin = 8;
// The smallest face the panels take for a text that wrapping alone cannot fit.
constexpr int kSmallestPanelPixels = 6;

}  // namespace

TTrainerFenster::TTrainerFenster(const char* name, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      schrift_(uEinstellungen::Schriftgroesse())
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromLatin1(name));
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
    N2 = NamedAction(Datei1->addSeparator(), "N2");
    mnuSchliessen1 = NamedAction(Datei1->addAction(QStringLiteral("mnuSchliessen1")), "mnuSchliessen1");
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, kClientWidth, menuHeight);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(0, menuHeight, kClientWidth, kClientHeight);
    // the size never changes
    setFixedSize(kClientWidth, menuHeight + kClientHeight);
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
    // show (see ShowCard and FormKeyDown), the frames are named as what they are
    pnlVokabel->setAccessibleDescription(QStringLiteral("Das Wort der Karte"));
    pnlUebersetzung->setAccessibleDescription(
        QString::fromUtf8("Die Taste S zeigt die Übersetzungen und verdeckt sie wieder"));
    Label1->setAccessibleName(QString::fromUtf8("Grüner Rahmen um „Nächste“"));
    Label2->setAccessibleName(QString::fromUtf8("Roter Rahmen um „Behalten“"));
    cmdClose->setAccessibleDescription(QStringLiteral("Beendet das Training"));

    connect(cmdClose, &QPushButton::clicked, this, &TTrainerFenster::cmdCloseClick);
    connect(mnuSchliessen1, &QAction::triggered, this, &TTrainerFenster::cmdCloseClick);
    // A menu closed with Esc leaves the menu bar holding the keys, to walk
    // along its titles: N, B and A would reach no button. As soon as the menu
    // has closed, the keys go back where they were.
    connect(Datei1, &QMenu::aboutToShow, this, [this] {
        if (focusWidget() != MainMenu1)
            focusBeforeMenu_ = focusWidget();
    });
    connect(Datei1, &QMenu::aboutToHide, this,
            [this] { QMetaObject::invokeMethod(this, &TTrainerFenster::FocusAfterMenu, Qt::QueuedConnection); });

    // S comes first: it is no access letter here, and it must act whatever
    // has the focus
    platform::AddKeyPreview(this, [this](QWidget*, QKeyEvent* event) { return FormKeyDown(event); });
    platform::EnableAccessKeysAlone(this);
}

TTrainerFenster::~TTrainerFenster() = default;

QAction* TTrainerFenster::AddMenuItem(const char* name)
{
    auto* item = new QAction(QString::fromLatin1(name), Datei1);
    item->setObjectName(QString::fromLatin1(name));
    Datei1->insertAction(N2, item);
    return item;
}

void TTrainerFenster::SetCommonCaptions()
{
    cmdNext->setText(QString::fromUtf8("&Nächste"));
    cmdNext2->setText(QStringLiteral("&Behalten"));
    cmdClose->setText(QStringLiteral("&Abbrechen"));
    mnuCmdNext->setText(QString::fromUtf8("&Nächste"));
    mnuCmdNext2->setText(QStringLiteral("Behalten"));
    mnuSchliessen1->setText(QStringLiteral("Abbrechen"));
    SetPanel(pnlVokabel, QString());
    SetPanel(pnlUebersetzung, QString());
    SetStatusText(QString());
    pnlVokabel->setAccessibleName(SpokenWord(QString()));
    pnlUebersetzung->setAccessibleName(SpokenTranslations(QString()));
}

void TTrainerFenster::SetPanel(QLabel* panel, const QString& text)
{
    // shown whole: wrapped onto more lines and, only when that is not
    // enough, in a smaller face (the window keeps its size: a text too long
    // for the size chosen is shown whole in the largest face that fits)
    panel->setText(text);
    platform::FitWrappedText(panel, schrift_, std::min(kSmallestPanelPixels, schrift_));
}

void TTrainerFenster::SetStatusText(const QString& text)
{
    // sized to its text, narrowed where it would run past the window's edge
    lblStatus->setText(text);
    platform::FitLabelWidth(lblStatus, kClientWidth - kStatusMargin, 11);
}

void TTrainerFenster::SetAnswersEnabled(bool enabled)
{
    cmdNext->setEnabled(enabled);
    mnuCmdNext->setEnabled(enabled);
    cmdNext2->setEnabled(enabled);
    mnuCmdNext2->setEnabled(enabled);
}

QString TTrainerFenster::ShownWord() const
{
    return pnlVokabel->text();
}

void TTrainerFenster::ShowCard(const TStrArray& row)
{
    Verdeckt() = JoinTranslations(row);
    SetPanel(pnlVokabel, row.empty() ? QString() : QString::fromUtf8(row.front()));
    const std::size_t translations = row.empty() ? 0 : row.size() - 1;
    SetPanel(pnlUebersetzung, QStringLiteral("****  [%1]").arg(translations));
    Announce(pnlVokabel, SpokenWord(pnlVokabel->text()));
    Announce(pnlUebersetzung, SpokenTranslations(pnlUebersetzung->text()));
    cmdNext->setFocus();
}

void TTrainerFenster::ShowEnd(const QString& message, const QString& status)
{
    // HiddenText keeps the last card's translations
    SetPanel(pnlVokabel, QString());
    SetPanel(pnlUebersetzung, message);
    SetStatusText(status);
    Announce(pnlVokabel, SpokenWord(QString()));
    Announce(pnlUebersetzung, message == QLatin1String("Das wars ...") ? SpokenTranslations(message) : message);
    Announce(lblStatus, QStringLiteral("Keine Karten mehr"));
    cmdClose->setFocus();
}

void TTrainerFenster::AnnounceStatus(const QString& spoken)
{
    Announce(lblStatus, spoken);
}

void TTrainerFenster::showEvent(QShowEvent* event)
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
        QMetaObject::invokeMethod(this, &TTrainerFenster::reject, Qt::QueuedConnection);
}

void TTrainerFenster::reject()
{
    // Every close comes here. While the cards are built, inside show() and
    // before the window's modal loop runs, closing would hide the window for
    // good and leave that loop running with nothing on the screen: the close
    // waits until the cards are built.
    if (building_) {
        closeWhenBuilt_ = true;
        return;
    }
    QDialog::reject();
}

namespace {

void SetPixelSize(QWidget* widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

}  // namespace

void TTrainerFenster::ZeigtKartentext(QWidget* widget, int hoechstens)
{
    kartentext_.emplace_back(widget, hoechstens);
    SetPixelSize(widget, std::min(schrift_, hoechstens));
}

void TTrainerFenster::SetSchriftgroesse(int pixels)
{
    schrift_ = pixels;
    SetPanel(pnlVokabel, pnlVokabel->text());
    SetPanel(pnlUebersetzung, pnlUebersetzung->text());
    for (const auto& [widget, hoechstens] : kartentext_)
        if (widget)
            SetPixelSize(widget, std::min(pixels, hoechstens));
    uEinstellungen::SchriftgroesseSchreiben(pixels);  // not kept: this window shows it all the same
}

bool TTrainerFenster::FormKeyDown(const QKeyEvent* event)
{
    // Ctrl with +, - or 0, on the main keys or the keypad (Shift may be needed
    // for + on some layouts, and = is + on the same key on others)
    if ((event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            SetSchriftgroesse(uEinstellungen::SchriftStufe(schrift_, +1));
            return true;
        case Qt::Key_Minus:
            SetSchriftgroesse(uEinstellungen::SchriftStufe(schrift_, -1));
            return true;
        case Qt::Key_0:
            SetSchriftgroesse(uEinstellungen::kSchriftStandard);
            return true;
        default:
            break;
        }
    }
    // S swaps the translations while they are on show; a line to type in gets its s
    if (event->key() != Qt::Key_S || !pnlUebersetzung->isVisible()
        || qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return false;
    std::string& hidden = Verdeckt();
    const QString shown = pnlUebersetzung->text();
    SetPanel(pnlUebersetzung, QString::fromUtf8(hidden));
    hidden = shown.toStdString();  // UTF-8, as the cells it came from
    Announce(pnlUebersetzung, SpokenTranslations(pnlUebersetzung->text()));
    return true;
}

void TTrainerFenster::FocusAfterMenu()
{
    // the menu bar takes the keys only after the menu has gone (an item
    // chosen has taken them elsewhere by then, or left them where they were)
    if (focusWidget() != MainMenu1 || Datei1->isVisible())
        return;
    QWidget* back = focusBeforeMenu_;
    if (!back || !back->isVisible() || !back->isEnabled())
        back = cmdNext->isEnabled() ? static_cast<QWidget*>(cmdNext) : cmdClose;
    back->setFocus(Qt::OtherFocusReason);
}

void TTrainerFenster::cmdCloseClick()
{
    close();
}

void TTrainerFenster::keyPressEvent(QKeyEvent* event)
{
    // Esc presses "&Abbrechen"
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
