#pragma once
// Stand-in for the file dialogs: records every request and returns the answers
// queued for it (when none is queued: cancelled). Installs itself for its
// lifetime.

#include "platform/FileDialogs.h"

#include <QList>

class ScriptedFileDialogs final : public platform::FileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    QStringList show(const platform::FileDialogRequest& request) override;

    QList<platform::FileDialogRequest> requests;
    QList<QStringList> answers;  // one list of chosen paths per dialog; empty: cancel
};
