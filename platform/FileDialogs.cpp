/*
 * Passes dialog requests to whichever implementation is installed and turns a joined filter string
 * into label and pattern pairs.
 */
#include "platform/FileDialogs.h"

namespace platform {
namespace {

FileDialogs* installed = nullptr;

}  // namespace

QStringList ShowFileDialog(const FileDialogRequest& request)
{
    return installed ? installed->show(request) : QStringList();
}

void SetFileDialogs(FileDialogs* impl)
{
    installed = impl;
}

QList<FileFilter> ParseFilterList(const QString& joined)
{
    const QStringList parts = joined.split(QLatin1Char('|'));
    QList<FileFilter> filters;
    // A last part without a partner is dropped: "A|*.a|B" yields one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append({parts[i], parts[i + 1]});
    return filters;
}

}  // namespace platform
