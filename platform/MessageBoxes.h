#pragma once
// The one way the program asks or tells the user something in a message box.
// The code calls Tell() and Ask(); the program installs a QMessageBox-based
// implementation at start-up, tests install a scripted one. Until one is
// installed, a silent default answers Ok to OK boxes and No to questions.

#include <QString>

namespace platform {

enum class MsgIcon { Error, Warning, Information, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct MessageRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::Error;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultButton = MsgAnswer::Ok;
    bool topmost = false;  // brought to the foreground and kept on top
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgAnswer show(const MessageRequest& request) = 0;
};

// Shows a modal box without an owner window and returns the answer.
MsgAnswer ShowMessage(const MessageRequest& request);

// What every window needs, in one call each (texts given as char strings are
// read as UTF-8):
// Tells the user something in a box with one OK button; topmost brings it to
// the foreground and keeps it on top.
void Tell(const QString& caption, const QString& text, MsgIcon icon, bool topmost = false);

// Asks with Yes and No, defaultAnswer (Yes or No) preselected; true when the
// user answers Yes.
bool Ask(const QString& caption, const QString& text, MsgIcon icon, MsgAnswer defaultAnswer);

// Installs the implementation; nullptr restores the silent default.
// The caller keeps ownership.
void SetMessageBoxes(MessageBoxes* impl);

}  // namespace platform
