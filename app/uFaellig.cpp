/*
 * Loads each vocabulary file in turn, merges its rows into cards, prints the file's count and then
 * moves the rows into one common table, which is counted at the end for the total. One learning
 * state and one value for today, both fetched before the loop, serve all the counts, so a run
 * across midnight does not mix two days.
 */
#include "app/uFaellig.h"

#include "storage/uVokabeldatei.h"
#include "training/uFormat.h"
#include "training/uLernstand.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <iterator>

namespace uFaellig {

namespace {

void printLine(std::FILE* stream, const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stream);
    // Flushed per line, so a script reading through a pipe gets each result as soon as it is
    // counted.
    std::fflush(stream);
}

QString zeile(const QString& name, const uKarteikasten::Statistik& statistik)
{
    return QString::fromUtf8("%1: %2 fällig, %3 Karten").arg(name).arg(statistik.FaelligHeute()).arg(statistik.karten);
}

}  // namespace

int RunDue(const QStringList& files, std::FILE* out, std::FILE* err)
{
    // the database of the program, whatever the name this process was started by
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    uLernstand::Lernstand lernstand;
    const qint64 heute = uKarteikasten::Heute();

    int exitCode = 0;
    TStrArray2D alle;
    for (const QString& file : files) {
        TStrArray2D rows;
        if (!uVokabeldatei::LoadByExtension(QFile::encodeName(file).toStdString(), rows)) {
            printLine(err, QString::fromUtf8("%1: Die Datei konnte nicht gelesen werden.").arg(file));
            exitCode = 1;
            // The remaining files are still counted; only the exit code keeps the failure.
            continue;
        }
        // the comment and blank lines the editor keeps are no cards
        uFormat::MergeEntries(rows, uFormat::MergeOptions{});
        printLine(out, zeile(file, uLernstand::Zaehlen(lernstand, uLernstand::Richtung::Hin, rows, heute)));
        // Moving hollows out rows, so the file's own count has to come first.
        alle.insert(alle.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    printLine(out,
              zeile(QStringLiteral("Gesamt"), uLernstand::Zaehlen(lernstand, uLernstand::Richtung::Hin, alle, heute)));
    return exitCode;
}

}  // namespace uFaellig
