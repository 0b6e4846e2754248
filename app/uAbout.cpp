#include "app/uAbout.h"

#include "platform/WindowLook.h"

#include <QFontMetrics>
#include <QLabel>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

TfrmAbout* frmAbout = nullptr;

namespace {

const QSize OuterSize(338, 214);  // frame included
const int ContentRight = 329;  // where the name, version and credit labels end
const int EdgeMargin = 8;  // room kept free at the window's right edge

// The widest line of the label's text in its font.
int TextWidth(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    int width = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// Narrows the label's font (its height stays) until the label, sized to its
// text, ends at or before `right`: the face that stands in for the form font
// is wider than the one the layout was made for.
void FitLabelWidth(QLabel* label, int right)
{
    QFont font = label->font();
    font.setStretch(QFont::Unstretched);
    label->setFont(font);
    const int room = right - label->x();
    for (int stretch = 99; TextWidth(label) > room && stretch >= 75; --stretch) {
        font.setStretch(stretch);
        label->setFont(font);
    }
    label->adjustSize();
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("frmAbout"));
    resize(OuterSize);  // the frame is taken off when the window shows
    setSizeGripEnabled(false);

    platform::ApplyFormLook(this, platform::Navy);

    using platform::FixLabel;
    using platform::MakeLabel;
    lblAusgabe = MakeLabel(this, "lblAusgabe", platform::Green, 13, true);
    lblAusgabe->move(31, 16);
    lblAppName = MakeLabel(this, "lblAppName", platform::Red, 24, true);
    FixLabel(lblAppName, QRect(8, 64, 321, 25));
    lblAppVers = MakeLabel(this, "lblAppVers", platform::Green, 13, true);
    FixLabel(lblAppVers, QRect(8, 96, 321, 17));
    lblBy = MakeLabel(this, "lblBy", platform::Red, 13, true);
    FixLabel(lblBy, QRect(7, 128, 322, 57));

    FormCreate();
}

TfrmAbout::~TfrmAbout()
{
    if (frmAbout == this)
        frmAbout = nullptr;
}

void TfrmAbout::FormCreate()
{
    setWindowTitle(QString::fromUtf8("Über ..."));
    // the line feed and carriage return between the two parts show as one line
    // break: a carriage return inside a label would show as a stray blank
    lblAusgabe->setText(QString::fromUtf8("Was zum Henker hast du erwartet ? ...^^\nne, also ...:"));
    FitLabelWidth(lblAusgabe, ContentRight);
    lblAppName->setText(QStringLiteral("Lumerix"));
    lblAppVers->setText(QStringLiteral("Alpha 0.2.03"));
    lblBy->setText(QStringLiteral("Lumerix-Team\nkontakt@example.org\nwww.example.org"));
}

void TfrmAbout::FitToFrame()
{
    fittedFrame_ = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(OuterSize.shrunkBy(fittedFrame_));
    FitLabelWidth(lblAusgabe, std::min(ContentRight, width() - EdgeMargin));
    platform::CentreOnScreen(this);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager may add its frame only after the window has shown, and
    // tells so by moving the window; the outer size then stays, and the inner
    // area gives way.
    if (watched == windowHandle() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && windowHandle()->frameMargins() != fittedFrame_)
        FitToFrame();
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        windowHandle()->removeEventFilter(this);
        windowHandle()->installEventFilter(this);
        FitToFrame();
    }
}
