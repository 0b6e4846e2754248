#include "training/uFaellig.h"

#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "storage/uVokabeldatei.h"
#include "training/set/uFormat.h"
#include "training/uAbgleich.h"
#include "training/uEinstellungen.h"

#include <QCoreApplication>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

namespace uFaellig {

namespace {

void printLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString zahlen(const uKarteikasten::Statistik& statistik)
{
    return QString::fromUtf8("%1 fällig, %2")
        .arg(statistik.FaelligHeute())
        .arg(uKarteikasten::AnzahlKarten(statistik.karten));
}

// The cards of every file in one direction, in one table: each file's
// distinct questions one after the other, file d's from beginn[d] up to
// beginn[d + 1]. A question of two files stands once in each file's range;
// the Kartensatz over the table makes them one card.
struct Fragen {
    TStrArray fragen;
    std::vector<std::size_t> beginn{0};

    // Takes a file's questions (repeats and all) as the next file's range.
    void Anhaengen(TStrArray& neue)
    {
        std::sort(neue.begin(), neue.end());
        neue.erase(std::unique(neue.begin(), neue.end()), neue.end());
        fragen.insert(fragen.end(), std::make_move_iterator(neue.begin()), std::make_move_iterator(neue.end()));
        beginn.push_back(fragen.size());
        TStrArray().swap(neue);
    }
};

// The figures of file d's cards, each card's Stand taken from the states of
// the cards of all files (karten: the Kartensatz of fragen.fragen).
uKarteikasten::Statistik zaehlen(const Fragen& fragen, std::size_t d, const uKartensatz::Kartensatz& karten,
                                 const std::vector<uKarteikasten::Stand>& staende, qint64 heute,
                                 const uKarteikasten::NeueKarten& neue)
{
    const std::size_t anfang = fragen.beginn[d];
    const std::size_t ende = fragen.beginn[d + 1];
    std::vector<uKarteikasten::Stand> eigene;
    eigene.reserve(ende - anfang);
    // in batches: the lookups of a batch overlap
    constexpr std::size_t kStapel = 256;
    std::array<std::string_view, kStapel> stapel;
    std::array<std::size_t, kStapel> gefunden;
    for (std::size_t z = anfang; z < ende; z += kStapel) {
        const std::size_t n = std::min(kStapel, ende - z);
        for (std::size_t i = 0; i < n; ++i)
            stapel[i] = fragen.fragen[z + i];
        karten.FindeViele(std::span(stapel).first(n), gefunden);
        for (std::size_t i = 0; i < n; ++i)
            eigene.push_back(staende[gefunden[i]]);
    }
    return uKarteikasten::Auswerten(eigene, heute, neue);
}

}  // namespace

QString Zeile(const QString& name, const uKarteikasten::Statistik& hin, const uKarteikasten::Statistik& umgekehrt)
{
    return QStringLiteral("%1: %2; umgekehrt: %3").arg(name, zahlen(hin), zahlen(umgekehrt));
}

QString Name(const std::string& pfad)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string geschrieben;
    geschrieben.reserve(pfad.size());
    const auto alsByte = [&](unsigned char c) {
        geschrieben += "\\x";
        geschrieben += kHex[c >> 4];
        geschrieben += kHex[c & 0xF];
    };
    std::size_t i = 0;
    while (i < pfad.size()) {
        // the well-formed UTF-8 up to the next byte that begins no character
        const std::size_t gut = platform::FirstNonUtf8(std::string_view(pfad).substr(i));
        const std::size_t ende = gut == std::string_view::npos ? pfad.size() : i + gut;
        for (; i < ende; ++i) {
            const unsigned char c = static_cast<unsigned char>(pfad[i]);
            if (c == '\\')
                geschrieben += "\\\\";
            else if (c == '\n')
                geschrieben += "\\n";
            else if (c == '\r')
                geschrieben += "\\r";
            else if (c == '\t')
                geschrieben += "\\t";
            else if (c < 0x20 || c == 0x7F)
                alsByte(c);
            else
                geschrieben += char(c);
        }
        if (i < pfad.size())
            alsByte(static_cast<unsigned char>(pfad[i++]));
    }
    return QString::fromStdString(geschrieben);
}

QString Ohne(std::size_t nichtGezaehlt)
{
    if (nichtGezaehlt == 0)
        return {};
    return QString::fromUtf8(" (ohne %1)")
        .arg(nichtGezaehlt == 1 ? QString::fromUtf8("1 nicht gezählte Datei")
                                : QString::fromUtf8("%1 nicht gezählte Dateien").arg(nichtGezaehlt));
}

QString Hindernis(const uLernstand::Lernstand& lernstand)
{
    const QString datei = QString::fromUtf8("„%1“").arg(lernstand.Datei());
    const QString nichts = QString::fromUtf8(" Es wurde nichts gezählt.");
    switch (lernstand.Geoeffnet()) {
    case uLernstand::Zustand::Bereit:
    case uLernstand::Zustand::Neu:
    case uLernstand::Zustand::NeuerVerlauf:    // a reading opening begins no history
    case uLernstand::Zustand::Beiseitegelegt:  // a reading opening puts nothing aside
        return {};
    case uLernstand::Zustand::Neuer:
        return QString::fromUtf8("Der Lernstand %1 stammt von einer neueren Version des Programms und bleibt "
                                 "unverändert.")
                   .arg(datei)
               + nichts;
    case uLernstand::Zustand::Unbrauchbar:
        break;
    }
    switch (lernstand.Grund()) {
    case uLernstand::Ursache::KeinDatenordner:
        return QString::fromUtf8("Für den Lernstand gibt es keinen Datenordner.") + nichts;
    case uLernstand::Ursache::KeineDatei:
        return QString::fromUtf8("An der Stelle des Lernstands %1 steht keine Datei, sondern ein Ordner, eine Pipe "
                                 "oder ein Gerät.")
                   .arg(datei)
               + nichts;
    case uLernstand::Ursache::Beschaedigt:
        return QString::fromUtf8("Der Lernstand %1 ist beschädigt oder keine Datenbank dieses Programms. Er bleibt "
                                 "unverändert; das nächste Training im Karteikasten legt ihn beiseite und beginnt "
                                 "einen neuen.")
                   .arg(datei)
               + nichts;
    case uLernstand::Ursache::Veraltet:
        return QString::fromUtf8("Der Lernstand %1 stammt von einer älteren Version des Programms. Das nächste "
                                 "Training im Karteikasten bringt ihn auf den neuen Stand; dann kann gezählt werden.")
                   .arg(datei)
               + nichts;
    case uLernstand::Ursache::Unterbrochen:
        return QString::fromUtf8("Der Lernstand %1 wurde mitten in einer Änderung unterbrochen; sein Journal liegt "
                                 "noch daneben. Er bleibt unverändert; das nächste Training im Karteikasten stellt "
                                 "den letzten vollständigen Stand wieder her.")
                   .arg(datei)
               + nichts;
    case uLernstand::Ursache::Keine:
    case uLernstand::Ursache::OrdnerNichtAnlegbar:
    case uLernstand::Ursache::NichtAnlegbar:
    case uLernstand::Ursache::Fehlgeschlagen:
        break;
    }
    return QString::fromUtf8("Der Lernstand %1 kann nicht gelesen werden.").arg(datei) + nichts;
}

int RunDue(const std::vector<std::string>& dateien, std::FILE* out, std::FILE* err, const QString& datei)
{
    uLernstand::Lernstand lernstand(datei, uLernstand::Modus::NurLesen);
    if (const QString hindernis = Hindernis(lernstand); !hindernis.isEmpty()) {
        printLine(err, hindernis);
        return 1;
    }
    const qint64 heute = platform::Today();
    // the other installations' answers are counted too; nothing is written
    uAbgleich::Anschliessen(lernstand, heute);
    if (uAbgleich::Fehlt(lernstand))
        printLine(err, QString::fromUtf8("Der Abgleichsordner ist nicht erreichbar; gezählt wird ohne die "
                                         "Antworten, die von dort noch nicht übernommen sind."));
    if (const QString hinweise = uAbgleich::Hinweise(lernstand); !hinweise.isEmpty())
        for (const QString& hinweis : hinweise.split(QLatin1Char('\n')))
            printLine(err, hinweis);

    int exitCode = 0;
    std::vector<QString> gezaehlt;  // the names of the files read
    Fragen alleHin;
    Fragen alleUmgekehrt;
    std::size_t nichtGezaehlt = 0;
    for (const std::string& pfad : dateien) {
        const QString name = Name(pfad);
        TStrArray2D tabelle;
        // a folder, a pipe or a device is no list; the reader would only call it missing
        struct stat status { };
        const bool keineDatei = ::stat(pfad.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
        if (keineDatei || !uVokabeldatei::LoadByExtension(pfad, tabelle)) {
            printLine(err, keineDatei ? QString::fromUtf8("%1: keine gewöhnliche Datei (sondern ein Ordner, eine Pipe "
                                                          "oder ein Gerät); sie wird nicht gelesen.")
                                            .arg(name)
                                      : QString::fromUtf8("%1: Die Datei konnte nicht gelesen werden.").arg(name));
            exitCode = 1;
            ++nichtGezaehlt;
            continue;
        }
        // the comment and blank lines the editor keeps are no cards
        uFormat::MergeEntries(tabelle, uFormat::MergeOptions{});
        // Only the questions are kept: a row's word asks in one direction,
        // and each of its translations that is not empty in the other (the
        // cards uUmkehrung::Umkehren turns the rows into). Each row is let go
        // once read, so that the file's table and its questions are not held
        // whole side by side.
        TStrArray hin;
        TStrArray umgekehrt;
        hin.reserve(tabelle.size());
        for (TStrArray& zeile : tabelle) {
            for (std::size_t t = 1; t < zeile.size(); ++t)
                if (!zeile[t].empty())
                    umgekehrt.push_back(std::move(zeile[t]));
            hin.push_back(std::move(zeile[0]));
            TStrArray().swap(zeile);
        }
        TStrArray2D().swap(tabelle);
        alleHin.Anhaengen(hin);
        alleUmgekehrt.Anhaengen(umgekehrt);
        gezaehlt.push_back(name);
    }

    // the progress of every file's cards, read once
    const uKartensatz::Kartensatz hin(alleHin.fragen);
    const uKartensatz::Kartensatz umgekehrt(alleUmgekehrt.fragen);
    const auto [staendeHin, staendeUmgekehrt] = lernstand.LadenBeide(hin, umgekehrt, heute);
    if (const QString hindernis = Hindernis(lernstand); !hindernis.isEmpty()) {
        printLine(err, hindernis);
        return 1;
    }

    // the new cards a sitting may still bring in today, per direction
    const std::size_t neuProTag = std::size_t(uEinstellungen::Lesen().neuProTag);
    const uKarteikasten::NeueKarten neuHin =
        uLernstand::NeueKartenAb(lernstand, uLernstand::Richtung::Hin, heute, neuProTag);
    const uKarteikasten::NeueKarten neuUmgekehrt =
        uLernstand::NeueKartenAb(lernstand, uLernstand::Richtung::Umgekehrt, heute, neuProTag);
    for (std::size_t d = 0; d < gezaehlt.size(); ++d)
        printLine(out, Zeile(gezaehlt[d], zaehlen(alleHin, d, hin, staendeHin, heute, neuHin),
                             zaehlen(alleUmgekehrt, d, umgekehrt, staendeUmgekehrt, heute, neuUmgekehrt)));
    printLine(out, Zeile(QStringLiteral("Gesamt"), uKarteikasten::Auswerten(staendeHin, heute, neuHin),
                         uKarteikasten::Auswerten(staendeUmgekehrt, heute, neuUmgekehrt))
                       + Ohne(nichtGezaehlt));
    return exitCode;
}

}  // namespace uFaellig
