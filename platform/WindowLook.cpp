/*
 * Dresses plain widgets through their font, palette and geometry. A label gets its text, font and
 * colour in MakeLabel and its place in FixLabel, while ApplyFormLook does the window itself.
 * CentreOnScreen works from the window's size at the call, so the size has to be settled first.
 */
#include "platform/WindowLook.h"

#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace platform {
namespace {

QFont FormFont(int pixelSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

void ApplyFormLook(QWidget* window, const QColor& background)
{
    window->setFont(FormFont(11));
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, background);
    window->setPalette(colours);
    // A child widget does not paint its Window colour by itself; without this flag the background
    // would show only on a top-level window.
    window->setAutoFillBackground(true);
}

QColor ButtonFace(const QWidget* widget)
{
    return widget->palette().color(QPalette::Button);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QColor& colour, int pixelSize, bool bold)
{
    auto* label = new QLabel(QString::fromLatin1(name), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QFont font = FormFont(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

void FixLabel(QLabel* label, const QRect& geometry)
{
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAutoFillBackground(false);
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    // The screen's own origin is added so that a second screen works too: a 400 pixel wide window
    // on a 1920 wide screen starting at 1920 goes to 1920 + 760 = 2680.
    window->move(area.x() + (area.width() - outer.width()) / 2,
                 area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace platform
