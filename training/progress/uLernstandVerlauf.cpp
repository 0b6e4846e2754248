#include "training/progress/uLernstandVerlauf.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <unordered_set>

namespace uLernstandVerlauf {

std::int64_t Kennung(std::string_view frage)
{
    return std::int64_t(uKartensatz::Kartensatz::Streuwert(frage));
}

std::int64_t KartenSchluessel(std::string_view frage)
{
    // FNV-1a over the bytes: the same on every platform and in every run
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : frage) {
        h ^= std::uint8_t(c);
        h *= 1099511628211ull;
    }
    return std::int64_t(h & ((std::uint64_t(1) << 47) - 1));
}

namespace {

// The grade of a row: its own, or for a row kept before grades were (or one
// out of range) the self-judged grade its gewusst says.
uFSRS::Note NoteVon(const QVariant& wert, bool gewusst)
{
    bool zahl = false;
    const int note = wert.toInt(&zahl);
    if (wert.isNull() || !zahl || note < int(uFSRS::Note::Again) || note > int(uFSRS::Note::Easy)
        || uKarteikasten::Gewusst(uFSRS::Note(note)) != gewusst)
        return uKarteikasten::NoteVon(gewusst);
    return uFSRS::Note(note);
}

uLernstand::Abfrage AbfrageVon(int wert)
{
    return wert == int(uLernstand::Abfrage::Schreiben)    ? uLernstand::Abfrage::Schreiben
           : wert == int(uLernstand::Abfrage::Auswaehlen) ? uLernstand::Abfrage::Auswaehlen
                                                          : uLernstand::Abfrage::Aufdecken;
}

}  // namespace

bool Schreiben(QSqlQuery& q, std::string_view frage, const Antwort& antwort)
{
    q.bindValue(0, antwort.zeit);
    q.bindValue(1, int(antwort.richtung));
    q.bindValue(2, qint64(KartenSchluessel(frage)));
    q.bindValue(3, int(antwort.Gewusst()));
    q.bindValue(4, antwort.vorher ? QVariant(*antwort.vorher) : QVariant(QMetaType(QMetaType::Int)));
    q.bindValue(5, antwort.nachher);
    q.bindValue(6, int(antwort.note));
    q.bindValue(7, int(antwort.abfrage));
    return q.exec();
}

bool Lesen(QSqlQuery& q, qint64 seit, std::vector<Antwort>& antworten)
{
    // the columns in the order of the INSERT: zeit, richtung, karte, gewusst, vorher, nachher, note, abfrage
    if (q.exec()) {
        while (q.next()) {
            const qint64 zeit = q.value(0).toLongLong();
            if (zeit < seit)
                break;
            const QVariant vorher = q.value(4);
            antworten.push_back(Antwort{
                zeit, q.value(1).toInt() == int(Richtung::Umgekehrt) ? Richtung::Umgekehrt : Richtung::Hin,
                NoteVon(q.value(6), q.value(3).toInt() != 0),
                vorher.isNull() ? std::nullopt : std::optional<int>(vorher.toInt()), q.value(5).toInt(),
                q.value(2).toLongLong(), AbfrageVon(q.value(7).toInt())});
        }
    }
    const bool gelesen = !q.lastError().isValid();
    q.finish();
    std::reverse(antworten.begin(), antworten.end());
    return gelesen;
}

std::size_t NeuSeit(std::span<const Antwort> antworten, Richtung richtung)
{
    return std::size_t(std::count_if(antworten.begin(), antworten.end(),
                                     [richtung](const Antwort& a) { return a.richtung == richtung && !a.vorher; }));
}

qint64 RueckblickAb(qint64 heute)
{
    return uKarteikasten::Tagesbeginn(heute - (Rueckblick::kTage - 1));
}

Rueckblick Zurueckblicken(std::span<const Antwort> antworten, Richtung richtung, const uKartensatz::Kartensatz& karten,
                          qint64 heute)
{
    Rueckblick rueckblick;
    if (antworten.empty())
        return rueckblick;
    const qint64 erster = heute - (Rueckblick::kTage - 1);
    std::unordered_set<std::int64_t> schluessel;
    schluessel.reserve(karten.Anzahl());
    for (std::size_t k = 0; k < karten.Anzahl(); ++k)
        schluessel.insert(KartenSchluessel(karten.Frage(k)));
    for (const Antwort& antwort : antworten) {
        const qint64 tag = QDateTime::fromSecsSinceEpoch(antwort.zeit).date().toJulianDay();
        if (antwort.richtung != richtung || tag < erster || tag > heute)
            continue;
        // a history row names its card by the hash of its question: ours when the hash is one of our cards'
        const auto gefunden = schluessel.find(antwort.karte);
        if (gefunden == schluessel.end())
            continue;
        ++(antwort.Gewusst() ? rueckblick.gewusst : rueckblick.nichtGewusst)[std::size_t(tag - erster)];
    }
    return rueckblick;
}

uKarteikasten::NeueKarten NeueKartenAb(std::size_t schonNeu, std::size_t neuProTag)
{
    return uKarteikasten::NeueKarten{neuProTag - std::min(neuProTag, schonNeu), neuProTag};
}

}  // namespace uLernstandVerlauf
