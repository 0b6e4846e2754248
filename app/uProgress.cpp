#include "app/uProgress.h"

#include "platform/widgets/WindowLook.h"

#include <QApplication>
#include <QProgressBar>
#include <QWindow>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(465, 33);
    move(531, 123);

    platform::ApplyFormLook(this, platform::ButtonFace(this));

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 8, 449, 17);
    ProgressBar1->setOrientation(Qt::Horizontal);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("Fortschritt"));

    platform::SetProgress(this);
}

TForm1::~TForm1()
{
    if (&platform::progress() == this)
        platform::SetProgress(nullptr);
    if (Form1 == this)
        Form1 = nullptr;
}

bool TForm1::SetMaximum(int value)
{
    if (value <= 0)
        return false;
    // a bar never stands past its end: a position above the new maximum is
    // brought down to it, as the system's progress control does
    if (ProgressBar1->value() > value)
        ProgressBar1->setValue(value);
    ProgressBar1->setMaximum(value);
    return true;
}

void TForm1::Advance()
{
    if (ProgressBar1->value() >= ProgressBar1->maximum())
        return;
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    ProcessPendingEvents();
}

void TForm1::Restart()
{
    ProgressBar1->setValue(0);
    ProcessPendingEvents();
}

void TForm1::SetShown(bool value)
{
    if (value)
        StayAbove(Starter());
    setVisible(value);
    ProcessPendingEvents();
}

QWidget* TForm1::Starter() const
{
    // the modal window on top takes the input, so the work came from it; a
    // file dialog that has just closed has left that stack already
    QWidget* starter = QApplication::activeModalWidget();
    if (!starter || starter == this)
        starter = QApplication::activeWindow();
    // a window that is hidden (or not shown yet) can hold nothing above it
    return starter == this || !starter || !starter->isVisible() ? nullptr : starter;
}

void TForm1::StayAbove(QWidget* starter)
{
    // A window transient for another is kept above it by every window
    // manager; the parent has to be set before the window shows.
    if (isVisible())
        return;
    QWindow* above = starter ? starter->window()->windowHandle() : nullptr;
    if (!above && !windowHandle())
        return;
    create();                                   // a native window of its own, which takes the parent
    windowHandle()->setTransientParent(above);  // none: the window system's default
}

void TForm1::SetTitle(const QString& text)
{
    setWindowTitle(text);
}

void TForm1::ProcessPendingEvents()
{
    // One pass that repaints the windows; clicks and keys stay queued until the
    // operation has finished, so none of them can start a second one midway.
    ++eventPasses_;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
