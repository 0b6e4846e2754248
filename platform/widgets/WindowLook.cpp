/*
 * Gives windows, labels, buttons and lists a common look and makes texts fit the room they have.
 * Fitting goes by trial: a font is set on the widget, the text is measured in it, and the font is
 * reduced a step until the text fits or a lower limit is reached. FitLabelWidth and FitListEntries
 * share NarrowFont and differ in what they measure, while FitWrappedText asks TextFits after each
 * step. Text and geometry must be set before fitting, as later changes are not followed.
 */
#include "platform/widgets/WindowLook.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace platform {
namespace {

QFont formFont(int pixelSize)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    return font;
}

// Replaces only the height of the size hint; the width still comes from the entry itself.
class FixedHeightItems final : public QStyledItemDelegate {
public:
    FixedHeightItems(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) { }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// The widest line of the label's text in its font.
int TextWidth(const QLabel* label)
{
    // Built anew on each call, because NarrowFont changes the label's font between two
    // measurements.
    const QFontMetrics metrics(label->font());
    int width = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// Gives the widget its font at pixelSize, narrowed (and, where narrowing is
// not enough, made smaller) until width() is at most room.
void NarrowFont(QWidget* widget, int pixelSize, int room, const std::function<int()>& width)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    // Undoes the narrowing of an earlier call, so that fitting the same widget again starts from
    // the full width.
    font.setStretch(QFont::Unstretched);
    widget->setFont(font);
    // The stretch is a percentage of the normal width, tried from 99 down to 75. The width is
    // measured before each step, so a text that fits at once stays unstretched.
    for (int stretch = 99; width() > room && stretch >= 75; --stretch) {
        font.setStretch(stretch);
        widget->setFont(font);
    }
    // The narrowest stretch is kept while the size shrinks: from 11 pixels it tries 10, 9 and 8.
    // At 8 it stops even if the text is still too wide.
    for (int size = pixelSize - 1; width() > room && size >= 8; --size) {
        font.setPixelSize(size);
        widget->setFont(font);
    }
}

}  // namespace

void FitLabelWidth(QLabel* label, int right, int pixelSize)
{
    // The room runs from the label's present left edge, so the label must be in place already: at
    // x = 20 with right = 200 it has 180 pixels.
    NarrowFont(label, pixelSize, right - label->x(), [label] { return TextWidth(label); });
    label->adjustSize();
}

void FitListEntries(QListWidget* list, int pixelSize)
{
    // measured from the texts: a list of uniform entries takes every entry's
    // width from its first one and cuts the others short
    const auto widest = [list] {
        const QFontMetrics metrics(list->font());
        int width = 0;
        for (int i = 0; i < list->count(); ++i)
            width = std::max(width, metrics.horizontalAdvance(list->item(i)->text()));
        return width;
    };
    // Item views keep the focus frame margin plus one pixel free on both sides of a text; a margin
    // of 2 takes 2 * (2 + 1) = 6 pixels.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    NarrowFont(list, pixelSize, list->viewport()->width() - margins, widest);
}

bool TextFits(const QLabel* label)
{
    if (label->text().isEmpty())
        return true;
    const QRect room = label->contentsRect();
    int flags = int(label->alignment());
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // The rectangle needed may reach beyond the room. A single word wider than the label cannot be
    // wrapped, so it sticks out at the side and the test fails.
    const QRect needed = QFontMetrics(label->font()).boundingRect(room, flags, label->text());
    return room.contains(needed);
}

void FitWrappedText(QLabel* label, int pixelSize, int smallestPixelSize)
{
    // Wrapping has to be on before the first TextFits, which reads it from the label.
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    // Ends at smallestPixelSize whether or not the text fits by then; TextFits tells the caller
    // which it was.
    for (int size = pixelSize - 1; !TextFits(label) && size >= smallestPixelSize; --size) {
        font.setPixelSize(size);
        label->setFont(font);
    }
}

void ApplyFormLook(QWidget* window, const QColor& background)
{
    window->setFont(formFont(11));
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, background);
    window->setPalette(colours);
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
    QFont font = formFont(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int left, int top)
{
    auto* button = new QPushButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, 75, 25);
    // Qt turns this on by itself only for buttons with a dialog as parent; set here, it holds in
    // other windows too.
    button->setAutoDefault(true);
    return button;
}

void FixLabel(QLabel* label, const QRect& geometry)
{
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAutoFillBackground(false);
}

void FixItemHeight(QAbstractItemView* list, int height)
{
    // The view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    list->setItemDelegate(new FixedHeightItems(height, list));
}

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    window->move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

}  // namespace platform
