#pragma once
// The one way the program lets the user pick files: open one, open several,
// name a file to save, or choose a folder. The program installs Qt's file dialog at start-up,
// tests install a scripted one. Until one is installed, every dialog counts as
// cancelled.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

enum class FileDialogKind { OpenOne, OpenMany, Save, Folder };

// One entry of a dialog's filter list: the label the user sees and its name
// patterns, several separated by ";".
struct FileFilter {
    QString label;
    QString patterns;
};

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::OpenOne;
    QString startFolder;        // empty: the platform's default folder
    QList<FileFilter> filters;  // the first one is selected when the dialog opens
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen full paths in the dialog's order; empty when cancelled.
    virtual QStringList show(const FileDialogRequest& request) = 0;
};

// Shows a modal file dialog and returns the chosen full paths (none: cancelled).
QStringList ShowFileDialog(const FileDialogRequest& request);

// Installs the implementation; nullptr restores the default that cancels.
// The caller keeps ownership.
void SetFileDialogs(FileDialogs* impl);

// A filter list written as the platform takes it: label, "|", patterns, "|",
// next label, and so on.
QList<FileFilter> ParseFilterList(const QString& joined);

}  // namespace platform
