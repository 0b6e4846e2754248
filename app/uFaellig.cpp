#include "app/uFaellig.h"

#include "platform/MessageBoxes.h"
#include "storage/uVokabeldatei.h"
#include "training/uFormat.h"
#include "training/uLernstand.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <iterator>

namespace uFaellig {

namespace {

// The program's message boxes as lines on standard error: there is no one to
// click a box, so OK boxes are told and questions answered No.
class StandardError : public platform::MessageBoxes {
public:
    platform::MsgAnswer show(const platform::MessageRequest& request) override
    {
        Print(stderr, request.caption + QStringLiteral(" ") + request.text);
        return request.buttons == platform::MsgButtons::Ok ? platform::MsgAnswer::Ok : platform::MsgAnswer::No;
    }

    static void Print(std::FILE* stream, const QString& line)
    {
        std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stream);
        std::fflush(stream);
    }
};

QString Zeile(const QString& name, const uKarteikasten::Statistik& statistik)
{
    return QString::fromUtf8("%1: %2 fällig, %3 Karten").arg(name).arg(statistik.FaelligHeute()).arg(statistik.karten);
}

}  // namespace

int RunDue(const QStringList& files)
{
    StandardError boxes;
    platform::SetMessageBoxes(&boxes);
    struct Restore {
        ~Restore() { platform::SetMessageBoxes(nullptr); }
    } restore;

    if (files.isEmpty()) {
        StandardError::Print(stderr, QString::fromUtf8("Aufruf: lumerix --due DATEI...\n"
                                                       "Es wurde keine Vokabeldatei angegeben."));
        return 2;
    }
    // the database of the program, whatever the name this process was started by
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    uLernstand::Lernstand lernstand;
    const qint64 heute = uKarteikasten::Heute();

    int exitCode = 0;
    TStrArray2D alle;
    for (const QString& file : files) {
        TStrArray2D rows;
        if (!uVokabeldatei::LoadByExtension(QFile::encodeName(file).toStdString(), rows)) {
            StandardError::Print(stderr, QString::fromUtf8("%1: Die Datei konnte nicht gelesen werden.").arg(file));
            exitCode = 1;
            continue;
        }
        // the comment and blank lines the editor keeps are no cards
        uFormat::MergeEntries(rows, uFormat::MergeOptions{});
        StandardError::Print(stdout, Zeile(file, uLernstand::Zaehlen(lernstand, uLernstand::Richtung::Hin, rows, heute)));
        alle.insert(alle.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    StandardError::Print(stdout, Zeile(QStringLiteral("Gesamt"),
                                       uLernstand::Zaehlen(lernstand, uLernstand::Richtung::Hin, alle, heute)));
    return exitCode;
}

}  // namespace uFaellig
