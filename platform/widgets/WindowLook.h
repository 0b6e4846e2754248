#pragma once
// The look every window of the program shares: the form font ("MS Sans Serif"
// at 11 pixels, which fontconfig maps to a sans face), colours set through the
// palette, labels that show their text as plain text, and centring on screen.

#include <QColor>
#include <QRect>

class QAbstractItemView;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace platform {

inline const QColor Navy(0, 0, 128);
inline const QColor Red(255, 0, 0);
inline const QColor Green(0, 128, 0);

// The form defaults: the form font and a filled background of this colour.
void ApplyFormLook(QWidget* window, const QColor& background);

// The system's button-face colour.
QColor ButtonFace(const QWidget* widget);

// A label named `name` that shows plain text (never markup) in `colour`, in
// the form font at `pixelSize` pixels, bold when asked.
QLabel* MakeLabel(QWidget* parent, const char* name, const QColor& colour, int pixelSize, bool bold);

// A 75 x 25 button named `name` at (left, top). Enter presses the button that
// has the focus, as in any dialog of the program.
QPushButton* MakeButton(QWidget* parent, const char* name, int left, int top);

// Gives a label a fixed place and size, its text centred at the top, and lets
// the window's background show through.
void FixLabel(QLabel* label, const QRect& geometry);

// Narrows the label's font until the label, sized to its text, ends at or
// before `right`: the face that stands in for the form font is wider than the
// one the layout was made for. The height stays where narrowing suffices; a
// face that cannot be narrowed enough is made smaller instead.
void FitLabelWidth(QLabel* label, int right, int pixelSize);

// Narrows the list's font, as FitLabelWidth does, until its widest entry fits
// the list's width without scrolling.
void FitListEntries(QListWidget* list, int pixelSize);

// Shows the text of a label of fixed size whole: wrapped at spaces onto as
// many lines as the label holds, and, only where wrapping is not enough, in a
// smaller face (from `pixelSize` down to `smallestPixelSize` pixels).
void FitWrappedText(QLabel* label, int pixelSize, int smallestPixelSize);

// Whether the label's text, laid out as the label lays out plain text, lies
// whole within the label's contents.
bool TextFits(const QLabel* label);

// Keeps every entry of a list at the same height in pixels.
void FixItemHeight(QAbstractItemView* list, int height);

// Moves a window that is about to show to the centre of its screen (with its
// frame, where the window system has told it already).
void CentreOnScreen(QWidget* window);

}  // namespace platform
