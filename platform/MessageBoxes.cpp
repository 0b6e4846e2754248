/*
 * Routes every message box through one replaceable implementation; Tell and Ask only build the
 * request and leave the display to ShowMessage.
 */
#include "platform/MessageBoxes.h"

namespace platform {
namespace {

class SilentMessageBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
        // Ignores defaultButton: a question preselecting Yes still gets No, so nothing is
        // confirmed without a user.
        return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
};

SilentMessageBoxes silent;
MessageBoxes* current = &silent;

}  // namespace

MsgAnswer ShowMessage(const MessageRequest& request)
{
    return current->show(request);
}

void Tell(const QString& caption, const QString& text, MsgIcon icon, bool topmost)
{
    ShowMessage({caption, text, icon, MsgButtons::Ok, MsgAnswer::Ok, topmost});
}

bool Ask(const QString& caption, const QString& text, MsgIcon icon, MsgAnswer defaultAnswer)
{
    return ShowMessage({caption, text, icon, MsgButtons::YesNo, defaultAnswer}) == MsgAnswer::Yes;
}

void SetMessageBoxes(MessageBoxes* impl)
{
    // Never null, so ShowMessage can call through it unchecked.
    current = impl ? impl : &silent;
}

}  // namespace platform
