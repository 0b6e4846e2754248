#pragma once
// The program's message boxes: a modal QMessageBox without an owner window.
// Texts are always shown as plain text, so data never turns into markup.
// The program installs one at start-up with platform::SetMessageBoxes.

#include "platform/MessageBoxes.h"

namespace platform {

class QtMessageBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const MessageRequest& request) override;
};

}  // namespace platform
