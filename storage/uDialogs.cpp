#include "storage/uDialogs.h"

#include "platform/FileDialogs.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "storage/uVokabeldatei.h"

#include <QFile>
#include <QFileInfo>

namespace uDialogs {
namespace {

const char* const kSelectFilter =
    "Lum-Dateien (*.lum, *.ini)|*.lum;*.ini|Lum-Backup-Dateien (*.lum.backup)|*.lum.backup|Alle Dateien (*.*)|*.*";
const char* const kOpenFilter = "Lum-Dateien (*.lum, *.ini)|*.lum;*.ini|Alle Dateien (*.*)|*.*";
const char* const kSaveFilter =
    "Lum-Dateien (*.lum)|*.lum|alte Lum-Dateien (*.ini)|*.ini|Alle Dateien (*.*)|*.*";

// Shows the dialog, starting in the folder that name holds; name is emptied.
// A path whose bytes are no text in the system's encoding reaches the dialog
// with stand-in characters and would name another file: it is refused, and
// the dialog counts as cancelled.
QStringList askForFiles(platform::FileDialogKind kind, std::string& name, const QString& filter)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.startFolder = platform::DisplayName(name);
    request.filters = platform::ParseFilterList(filter);
    name.clear();
    const QStringList chosen = platform::ShowFileDialog(request);
    for (const QString& path : chosen) {
        if (path.contains(QChar::ReplacementCharacter)) {
            platform::Tell("Fehler!", path + QString::fromUtf8("\nDer Name dieser Datei oder ihres Ordners enthält Zeichen, die "
                                                        "das Programm nicht lesen kann. Bitte benennen Sie die Datei "
                                                        "um oder wählen Sie einen anderen Namen."),
                    platform::MsgIcon::Error);
            return {};
        }
    }
    return chosen;
}

std::string pathOf(const QString& chosen)
{
    return QFile::encodeName(chosen).toStdString();
}

void prepareProgress(const char* title)
{
    platform::Progress& progress = platform::progress();
    progress.Restart();
    progress.SetMaximum(3);
    progress.SetTitle(QString::fromUtf8(title));
    progress.SetShown(true);
}

// Whether the save may go on to write target. The dialog asked about the name
// as typed and refused read-only names; a name extended afterwards gets the
// same treatment here. A refusal ends the save as a cancelled dialog does.
bool mayWrite(const std::string& chosen, const std::string& target)
{
    const QString shown = platform::DisplayName(target);
    if (!platform::PermissionsAllowReplacing(target)) {
        platform::Tell("Speichern unter", shown + QString::fromUtf8("\nDie Datei ist schreibgeschützt oder der Ordner darf "
                                                             "nicht beschrieben werden. Die Vokabeln wurden nicht "
                                                             "gespeichert."),
                platform::MsgIcon::Warning);
        return false;
    }
    const QFileInfo info(shown);
    if (target == chosen || !info.exists() || info.isDir())
        return true;
    return platform::Ask("Speichern unter", shown + QString::fromUtf8(" existiert bereits.\nMöchten Sie die Datei ersetzen?"),
                         platform::MsgIcon::Question, platform::MsgAnswer::No);
}

}  // namespace

std::string SaveName(const std::string& chosen, const std::string& defaultExtension)
{
    const std::string extension = uVokabeldatei::ExtractExtension(chosen);
    if (extension == ".ini" || extension == ".lum" || extension == ".backup")
        return chosen;
    return chosen + defaultExtension;
}

bool SelectFiles(std::string& name, TStrArray& files)
{
    const QStringList chosen =
        askForFiles(platform::FileDialogKind::OpenMany, name, QString::fromUtf8(kSelectFilter));
    if (chosen.isEmpty())
        return false;
    files.clear();
    for (const QString& path : chosen) {
        files.push_back(pathOf(path));
        name += files.back() + ';';
    }
    return true;
}

bool OpenVocabulary(std::string& name, TStrArray2D& table)
{
    const QStringList chosen =
        askForFiles(platform::FileDialogKind::OpenOne, name, QString::fromUtf8(kOpenFilter));
    if (chosen.isEmpty())
        return false;
    const std::string fileName = pathOf(chosen.first());

    prepareProgress("Vokabeln werden eingelesen...");
    const bool read = uVokabeldatei::LoadByExtension(fileName, table);
    if (read)
        name = fileName;
    else
        platform::Tell("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."), platform::MsgIcon::Error);
    platform::progress().SetShown(false);
    return read;
}

void SaveVocabulary(std::string& name, TStrArray2D& table, const std::string& defaultExtension)
{
    SaveVocabularyAs(name, table, defaultExtension, QString::fromUtf8(kSaveFilter));
}

bool SaveVocabularyAs(std::string& name, TStrArray2D& table, const std::string& defaultExtension,
                      const QString& filter)
{
    const QStringList chosen = askForFiles(platform::FileDialogKind::Save, name, filter);
    if (chosen.isEmpty())
        return false;
    const std::string typed = pathOf(chosen.first());
    const std::string target = SaveName(typed, defaultExtension);
    if (!mayWrite(typed, target))
        return false;

    prepareProgress("Vokabeln werden geschrieben...");
    const bool written = uVokabeldatei::SaveByExtension(target, table);
    if (written) {
        name = target;
        platform::Tell("Hinweis.", QString::fromUtf8("Die Vokabeln wurden erfolgreich gespeichert."),
                platform::MsgIcon::Information);
    } else {
        platform::Tell("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."), platform::MsgIcon::Error);
    }
    platform::progress().SetShown(false);
    return written;
}

}  // namespace uDialogs
