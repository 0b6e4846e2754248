#include "platform/MessageBoxes.h"

namespace platform {
namespace {

class SilentMessageBoxes final : public MessageBoxes {
public:
    MsgAnswer show(const MessageRequest& request) override
    {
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

void ShowError(const QString& caption, const QString& text)
{
    ShowMessage({caption, text, MsgIcon::Error, MsgButtons::Ok, MsgAnswer::Ok});
}

void SetMessageBoxes(MessageBoxes* impl)
{
    current = impl ? impl : &silent;
}

}  // namespace platform
