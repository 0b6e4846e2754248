#include "platform/widgets/QtFileDialogs.h"

#include "platform/Collation.h"
#include "platform/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QSettings>

namespace platform {
namespace {

// The save dialog refuses a file that is read-only, lies in a folder that may
// not be written or is a link the save would not follow, as it refuses a
// missing folder: the user stays in it.
class VocabularyFileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        if (acceptMode() == QFileDialog::AcceptSave) {
            const QStringList chosen = selectedFiles();
            if (!chosen.isEmpty()) {
                const QString why = ReplacingRefusal(QFile::encodeName(chosen.first()).toStdString());
                if (!QFileInfo(chosen.first()).isDir() && !why.isEmpty()) {
                    // part of the file dialog, as its own refusals are: owned
                    // by it and shown over it, so not through the message-box
                    // seam, whose boxes have no owner and which the tests
                    // script while they drive this real dialog
                    QMessageBox box(QMessageBox::Warning, windowTitle(),
                                    chosen.first() + QLatin1Char('\n') + why
                                        + QString::fromUtf8(" Bitte wählen Sie einen anderen Namen."),
                                    QMessageBox::Ok, this);
                    box.setTextFormat(Qt::PlainText);
                    box.exec();
                    return;
                }
            }
        }
        QFileDialog::accept();
    }
};

// Qt's dialog writes a file's size and date in the system's locale, which is
// C where the user set none ("79 bytes", "15 Dec 2026"); they are written in
// the program's locale (German there), as the rest of the program writes them.
class SizesAndDatesInProgramLocale final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || (index.column() != kSize && index.column() != kDate))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale = ProgramLocale();
        if (index.column() == kSize)
            return files->isDir(source) ? QString() : locale.formattedDataSize(files->size(source));
        return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    }

private:
    // the columns of Qt's file system model
    static constexpr int kSize = 1;
    static constexpr int kDate = 3;
};

// Qt's dialog keeps a history and its last folder in the user's settings
// ("QtProject") and reads them back when the next dialog opens. The program
// keeps no settings: that store points at a place below /dev/null, which can
// never be made, so the dialog reads nothing from it and writes nothing. The
// program itself keeps no settings of its own that this could touch.
void KeepNoDialogSettings()
{
    static const bool done = [] {
        const QString nowhere = QStringLiteral("/dev/null/lumerix-keeps-no-settings");
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, nowhere);
        return true;
    }();
    (void)done;
}

// Where a dialog starts: the folder asked for, or the user's home folder when
// none is asked for or it is gone. Never left to Qt, which would start where
// the last dialog of the run was.
QString StartFolder(const QString& asked)
{
    if (!asked.isEmpty() && QFileInfo(asked).isDir())
        return QFileInfo(asked).absoluteFilePath();
    return QDir::homePath();
}

}  // namespace

QString QtNameFilter(const FileFilter& filter)
{
    QStringList patterns = filter.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns)
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");  // every file, with or without a dot
    return filter.label + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList QtFileDialogs::show(const FileDialogRequest& request)
{
    KeepNoDialogSettings();
    VocabularyFileDialog dialog(nullptr, QString(), StartFolder(request.startFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new SizesAndDatesInProgramLocale(&dialog));  // the dialog's own
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    switch (request.kind) {
    case FileDialogKind::OpenOne:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::OpenMany:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case FileDialogKind::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        break;
    case FileDialogKind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << QtNameFilter(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());

    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

}  // namespace platform
