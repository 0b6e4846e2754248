#pragma once
// Stand-in for the message boxes: records every box and returns the answers
// queued for it (when none is queued: Ok for OK boxes, No for questions).
// Installs itself for its lifetime.

#include "platform/MessageBoxes.h"

#include <QList>

class ScriptedMessageBoxes final : public platform::MessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    platform::MsgAnswer show(const platform::MessageRequest& request) override;

    QList<platform::MessageRequest> shown;
    QList<platform::MsgAnswer> answers;
};

// Fields of a box as one line, for readable comparisons in tests.
QString describe(const platform::MessageRequest& request);
// The same line for what a test expects.
QString describe(const QString& caption, const QString& text, platform::MsgIcon icon,
                 platform::MsgButtons buttons = platform::MsgButtons::Ok);
