/*
 * Answers message boxes from a queue and formats them as text; both describe overloads end in one
 * formatter, so recorded and expected boxes compare as strings.
 */
#include "support/ScriptedMessageBoxes.h"

using namespace platform;

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    SetMessageBoxes(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    SetMessageBoxes(nullptr);
}

MsgAnswer ScriptedMessageBoxes::show(const MessageRequest& request)
{
    shown.append(request);
    // A queued answer is returned as it stands, whether or not it fits the box's buttons.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

QString describe(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons)
{
    // Indexed by the value of MsgIcon, so the order here must follow that enum.
    static const char* const icons[] = {"error", "warning", "information", "question"};
    return QStringLiteral("[%1] %2 (%3, %4)")
        .arg(caption, text, QString::fromLatin1(icons[int(icon)]),
             buttons == MsgButtons::Ok ? QStringLiteral("OK") : QStringLiteral("Yes/No"));
}

QString describe(const MessageRequest& request)
{
    return describe(request.caption, request.text, request.icon, request.buttons);
}
