#include "storage/uDialogs.h"

#include "storage/uDelimited.h"

#include "platform/FileDialogs.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "platform/Progress.h"
#include "storage/uVokabeldatei.h"

#include <QFile>
#include <QFileInfo>

namespace uDialogs {
namespace {

// The program's own files first; the formats of other programs (such as
// "Tabellen"), each under its label from the table of formats, just before all
// files. An open dialog offers every extension a format is read by, the save
// dialog only those a save keeps.
QString filterList(const char* ownFiles, bool saving)
{
    QString filter = QString::fromUtf8(ownFiles);
    for (const uVokabeldatei::FormatRow& format : uVokabeldatei::Formats()) {
        if (format.filterLabel == nullptr)
            continue;
        QStringList patterns;
        for (const std::string& extension : saving ? format.kept : format.extensions)
            patterns << QLatin1Char('*') + QString::fromStdString(extension);
        filter += QString::fromUtf8(format.filterLabel) + QStringLiteral(" (") + patterns.join(QStringLiteral(", "))
                  + QStringLiteral(")|") + patterns.join(QLatin1Char(';')) + QLatin1Char('|');
    }
    return filter + QStringLiteral("Alle Dateien (*.*)|*.*");
}

const char* const kSelectOwn = "Lum-Dateien (*.lum, *.ini)|*.lum;*.ini|Lum-Backup-Dateien (*.lum.backup)|*.lum.backup|";
const char* const kOpenOwn = "Lum-Dateien (*.lum, *.ini)|*.lum;*.ini|";
const char* const kSaveOwn = "Lum-Dateien (*.lum)|*.lum|alte Lum-Dateien (*.ini)|*.ini|";

// Shows the dialog, starting in the folder that name holds; name is emptied.
// A path whose bytes are no text in the system's encoding reaches the dialog
// with stand-in characters and would name another file: it is refused with a
// box. Of several files the others are kept; a single one refused counts as a
// cancelled dialog.
QStringList askForFiles(platform::FileDialogKind kind, std::string& name, const QString& filter)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.startFolder = platform::DisplayName(name);
    request.filters = platform::ParseFilterList(filter);
    name.clear();
    QStringList kept;
    QStringList refused;
    for (const QString& path : platform::ShowFileDialog(request))
        (platform::ShownNameIsExact(path) ? kept : refused) << path;
    if (refused.isEmpty())
        return kept;
    const char* why =
        kind != platform::FileDialogKind::OpenMany
            ? "Der Name dieser Datei oder ihres Ordners enthält Zeichen, die das Programm nicht lesen kann. Bitte "
              "benennen Sie die Datei um oder wählen Sie einen anderen Namen."
        : refused.size() == 1
            ? "Der Name dieser Datei oder ihres Ordners enthält Zeichen, die das Programm nicht lesen kann. Sie "
              "wurde nicht übernommen; bitte benennen Sie sie um."
            : "Die Namen dieser Dateien oder ihrer Ordner enthalten Zeichen, die das Programm nicht lesen kann. Sie "
              "wurden nicht übernommen; bitte benennen Sie sie um.";
    platform::Tell("Fehler!", refused.join(QLatin1Char('\n')) + QLatin1Char('\n') + QString::fromUtf8(why),
                   platform::MsgIcon::Error);
    return kept;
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
// same treatment here. A refusal ends the save as a cancelled dialog does;
// nichtGespeichert says what was not written then.
bool mayWrite(const std::string& chosen, const std::string& target,
              const char* nichtGespeichert = " Die Vokabeln wurden nicht gespeichert.")
{
    const QString shown = platform::DisplayName(target);
    if (const QString why = platform::ReplacingRefusal(target); !why.isEmpty()) {
        platform::Tell("Speichern unter", shown + QLatin1Char('\n') + why + QString::fromUtf8(nichtGespeichert),
                       platform::MsgIcon::Warning);
        return false;
    }
    const QFileInfo info(shown);
    if (target == chosen || !info.exists() || info.isDir())
        return true;
    return platform::Ask("Speichern unter",
                         shown + QString::fromUtf8(" existiert bereits.\nMöchten Sie die Datei ersetzen?"),
                         platform::MsgIcon::Question, platform::MsgAnswer::No);
}

}  // namespace

std::string SaveName(const std::string& chosen, const std::string& defaultExtension)
{
    for (const uVokabeldatei::FormatRow& format : uVokabeldatei::Formats())
        if (uVokabeldatei::HasExtension(chosen, format.kept, format.anyCase))
            return chosen;
    return chosen + defaultExtension;
}

bool SelectFiles(std::string& name, TStrArray& files)
{
    const QStringList chosen = askForFiles(platform::FileDialogKind::OpenMany, name, filterList(kSelectOwn, false));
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
    const QStringList chosen = askForFiles(platform::FileDialogKind::OpenOne, name, filterList(kOpenOwn, false));
    if (chosen.isEmpty())
        return false;
    const std::string fileName = pathOf(chosen.first());

    prepareProgress("Vokabeln werden eingelesen...");
    const bool read = uVokabeldatei::LoadByExtension(fileName, table);
    if (read)
        name = fileName;
    else
        platform::Tell("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."),
                       platform::MsgIcon::Error);
    platform::progress().SetShown(false);
    return read;
}

void SaveVocabulary(std::string& name, TStrArray2D& table, const std::string& defaultExtension)
{
    SaveVocabularyAs(name, table, defaultExtension, filterList(kSaveOwn, true));
}

bool SaveVocabularyAs(std::string& name, TStrArray2D& table, const std::string& defaultExtension, const QString& filter)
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
        platform::Tell("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."),
                       platform::MsgIcon::Error);
    }
    platform::progress().SetShown(false);
    return written;
}

bool ExportTable(std::string& name, const TStrArray2D& table)
{
    const QStringList chosen = askForFiles(platform::FileDialogKind::Save, name,
                                           QStringLiteral("CSV-Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*"));
    if (chosen.isEmpty())
        return false;
    const std::string typed = pathOf(chosen.first());
    const std::string target = uVokabeldatei::HasExtension(typed, {".csv"}, true) ? typed : typed + std::string(".csv");
    if (!mayWrite(typed, target, " Die Tabelle wurde nicht exportiert."))
        return false;
    const bool written = uDelimited::SaveTable(target, table, ';');
    if (written) {
        name = target;
        platform::Tell("Hinweis.", QString::fromUtf8("Die Tabelle wurde erfolgreich exportiert."),
                       platform::MsgIcon::Information);
    }
    return written;
}

}  // namespace uDialogs
