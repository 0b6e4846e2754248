#include "app/uAbout.h"

#include "platform/widgets/WindowLook.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <algorithm>

TfrmAbout* frmAbout = nullptr;

namespace {

const QSize kOuterSize(338, 214);  // frame included
const int kContentRight = 329;     // where the name, version and credit labels end
const int kEdgeMargin = 8;         // room kept free at the window's right edge
const int kFirstLinePixels = 13;
const int kSettleMilliseconds = 2000;  // how long a window manager may take to frame the window

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("frmAbout"));
    resize(kOuterSize);  // the frame is taken off when the window shows
    setSizeGripEnabled(false);

    platform::ApplyFormLook(this, platform::Navy);

    using platform::FixLabel;
    using platform::MakeLabel;
    lblAusgabe = MakeLabel(this, "lblAusgabe", platform::Green, kFirstLinePixels, true);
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
    platform::FitLabelWidth(lblAusgabe, kContentRight, kFirstLinePixels);
    lblAppName->setText(QStringLiteral("Lumerix"));
    lblAppVers->setText(QStringLiteral("Alpha 0.2.03"));
    lblBy->setText(QStringLiteral("Lumerix-Team\nkontakt@example.org\nwww.example.org"));
}

QPoint TfrmAbout::CentredFramePosition() const
{
    const QScreen* where = screen();
    if (!where)
        return pos();
    const QRect area = where->geometry();
    return QPoint(area.x() + (area.width() - kOuterSize.width()) / 2,
                  area.y() + (area.height() - kOuterSize.height()) / 2);
}

void TfrmAbout::FitToFrame()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(kOuterSize.shrunkBy(frame));
    platform::FitLabelWidth(lblAusgabe, std::min(kContentRight, width() - kEdgeMargin), kFirstLinePixels);
    // centred with the outer size it asked for, which the window system may
    // not have reported back yet
    if (windowHandle() && isVisible())
        windowHandle()->setFramePosition(CentredFramePosition());  // even where the widget thinks it is there
    else
        move(CentredFramePosition());
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager may draw its frame only after the window has shown, and
    // may miss a request made while it takes the window over. Until the window
    // has its frame and fits it (or for a moment after showing, where it never
    // gets one), each move, exposure or activation checks the fit again: the
    // outer size stays, the inner area gives way. Later sizes are the user's.
    const QEvent::Type type = event->type();
    const bool news =
        (watched == windowHandle() && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose))
        || (watched == this && type == QEvent::WindowActivate);
    if (news && settling_ && !fitQueued_ && windowHandle()) {
        const QMargins frame = windowHandle()->frameMargins();
        const bool fits = size() == kOuterSize.shrunkBy(frame) && frameGeometry().topLeft() == CentredFramePosition();
        if (sinceShown_.elapsed() > kSettleMilliseconds || (fits && !frame.isNull())) {
            settling_ = false;
        } else if (!fits) {
            fitQueued_ = true;
            // once the window system's event is through, so the widget knows its place
            QMetaObject::invokeMethod(
                this,
                [this] {
                    fitQueued_ = false;
                    FitToFrame();
                },
                Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        for (QObject* watched : {static_cast<QObject*>(windowHandle()), static_cast<QObject*>(this)}) {
            watched->removeEventFilter(this);
            watched->installEventFilter(this);
        }
        settling_ = true;
        sinceShown_.start();
        FitToFrame();
    }
}
