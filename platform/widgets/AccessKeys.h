#pragma once
// Keys that a window sees before the control that has the focus (its key
// preview), and training by keys alone: while a button of a window has the
// focus, the access letter of any enabled, visible button of that window
// pressed without a modifier presses that button, as Alt with the letter does.
// So a learner reveals a card with S and goes on with N or B, never reaching
// for the mouse.

#include <QChar>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

// Called with every key press meant for a widget of the window (the window
// itself included) before that widget sees it; true takes the key, and no
// widget sees it then.
using KeyPreviewHandler = std::function<bool(QWidget* receiver, QKeyEvent* event)>;

// Adds a handler to the window's key preview. Handlers run in the order they
// were added, until one takes the key. They live as long as the window.
void AddKeyPreview(QWidget* window, KeyPreviewHandler handler);

// The access letter of a caption ("&Nächste" gives N), upper case; a null
// character when the caption marks none ("&&" is a plain "&").
QChar AccessLetter(const QString& caption);

// Lets the access letters of the window's buttons (check boxes included) act
// without Alt while a button of the window has the focus. Of several buttons
// with one letter, the first in the window's focus order is pressed.
void EnableAccessKeysAlone(QWidget* window);

}  // namespace platform
