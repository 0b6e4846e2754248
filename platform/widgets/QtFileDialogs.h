#pragma once
// The program's file dialogs: Qt's own dialog (not the desktop's), so it looks
// and behaves the same everywhere, speaks German with the program's Qt
// translations, writes sizes and dates as the program's locale does (German
// where the user set none) and can be driven by keys. Hidden files are
// listed; the save dialog asks before replacing a file and refuses one that
// may not be written. A dialog starts in the folder it is given (the user's
// home folder when none is given) and nothing of it is kept, neither for the
// run nor in the user's settings.
// The program installs one at start-up with platform::SetFileDialogs.

#include "platform/FileDialogs.h"

namespace platform {

class QtFileDialogs final : public FileDialogs {
public:
    QStringList show(const FileDialogRequest& request) override;
};

// A filter as Qt's dialog takes it: the label, then the patterns in
// parentheses, which the dialog keeps out of sight. "*.*" means every file.
QString QtNameFilter(const FileFilter& filter);

}  // namespace platform
