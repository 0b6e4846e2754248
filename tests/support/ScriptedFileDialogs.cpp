/*
 * Records each request before looking for an answer; queued answers are used up in order, one per
 * dialog.
 */
#include "support/ScriptedFileDialogs.h"

using namespace platform;

ScriptedFileDialogs::ScriptedFileDialogs()
{
    SetFileDialogs(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    SetFileDialogs(nullptr);
}

QStringList ScriptedFileDialogs::show(const FileDialogRequest& request)
{
    requests.append(request);
    return answers.isEmpty() ? QStringList() : answers.takeFirst();
}
