#include "training/progress/uLernstandVerlauf.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <tuple>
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

namespace {

// The answer of the row q is on, its columns in the order of the INSERT:
// zeit, richtung, karte, gewusst, vorher, nachher, note, abfrage.
Antwort antwortAus(const QSqlQuery& q)
{
    const QVariant vorher = q.value(4);
    return Antwort{q.value(0).toLongLong(),
                   q.value(1).toInt() == int(Richtung::Umgekehrt) ? Richtung::Umgekehrt : Richtung::Hin,
                   NoteVon(q.value(6), q.value(3).toInt() != 0),
                   vorher.isNull() ? std::nullopt : std::optional<int>(vorher.toInt()),
                   q.value(5).toInt(),
                   q.value(2).toLongLong(),
                   AbfrageVon(q.value(7).toInt())};
}

}  // namespace

namespace {

// Binds herkunft (or NULLs) from column erste on: geraet, nummer, tag, frage.
void herkunftBinden(QSqlQuery& q, int erste, std::string_view frage, const Herkunft* herkunft)
{
    const QVariant nichts{QMetaType(QMetaType::LongLong)};
    q.bindValue(erste, herkunft && herkunft->geraet ? QVariant(qint64(*herkunft->geraet)) : nichts);
    q.bindValue(erste + 1, herkunft ? QVariant(herkunft->nummer) : nichts);
    q.bindValue(erste + 2, herkunft && herkunft->tag ? QVariant(*herkunft->tag) : nichts);
    q.bindValue(erste + 3, herkunft ? QVariant(QByteArray(frage.data(), qsizetype(frage.size())))
                                    : QVariant(QMetaType(QMetaType::QByteArray)));
}

}  // namespace

bool Schreiben(QSqlQuery& q, std::string_view frage, const Antwort& antwort, const Herkunft* herkunft)
{
    q.bindValue(0, antwort.zeit);
    q.bindValue(1, int(antwort.richtung));
    q.bindValue(2, qint64(KartenSchluessel(frage)));
    q.bindValue(3, int(antwort.Gewusst()));
    q.bindValue(4, antwort.vorher ? QVariant(*antwort.vorher) : QVariant(QMetaType(QMetaType::Int)));
    q.bindValue(5, antwort.nachher);
    q.bindValue(6, int(antwort.note));
    q.bindValue(7, int(antwort.abfrage));
    herkunftBinden(q, 8, frage, herkunft);
    return q.exec();
}

bool Lesen(QSqlQuery& q, qint64 seit, std::vector<Antwort>& antworten)
{
    if (q.exec()) {
        while (q.next()) {
            if (q.value(0).toLongLong() < seit) {
                if (q.value(10).isNull())
                    break;  // given here: every row before it is older
                continue;   // taken in from a journal, after rows given here later than it
            }
            antworten.push_back(antwortAus(q));
        }
    }
    const bool gelesen = !q.lastError().isValid();
    q.finish();
    std::reverse(antworten.begin(), antworten.end());
    return gelesen;
}

bool Schreiben(QSqlQuery& q, std::string_view frage, Richtung richtung, uLernstand::Eingriff eingriff, qint64 zeit,
               const Herkunft* herkunft)
{
    q.bindValue(0, zeit);
    q.bindValue(1, int(richtung));
    q.bindValue(2, qint64(KartenSchluessel(frage)));
    q.bindValue(3, int(eingriff));
    herkunftBinden(q, 4, frage, herkunft);
    return q.exec();
}

bool KarteLesen(QSqlQuery& q, Richtung richtung, std::string_view frage, std::vector<uLernstand::Ereignis>& ereignisse)
{
    // the answers' columns, the action (NULL for an answer), the row's number
    struct Zeile {
        uLernstand::Ereignis ereignis;
        qint64 nummer;
    };
    std::vector<Zeile> zeilen;
    for (int i = 0; i < 4; i += 2) {
        q.bindValue(i, qint64(KartenSchluessel(frage)));
        q.bindValue(i + 1, int(richtung));
    }
    if (q.exec()) {
        while (q.next()) {
            Zeile zeile{{antwortAus(q), std::nullopt, std::uint64_t(q.value(8).toLongLong())},
                        q.value(13).toLongLong()};
            if (const QVariant aktion = q.value(12); !aktion.isNull()) {
                const int wert = aktion.toInt();
                if (wert < int(uLernstand::Eingriff::Zurueckstellen) || wert > int(uLernstand::Eingriff::HeuteFaellig))
                    continue;  // no action this program knows
                zeile.ereignis.eingriff = uLernstand::Eingriff(wert);
                Antwort nur;  // its time and direction alone
                nur.zeit = zeile.ereignis.antwort.zeit;
                nur.richtung = zeile.ereignis.antwort.richtung;
                zeile.ereignis.antwort = nur;
            }
            zeilen.push_back(zeile);
        }
    }
    const bool gelesen = !q.lastError().isValid();
    q.finish();
    // by time; at the same second, answers before actions, each in the order they came
    std::sort(zeilen.begin(), zeilen.end(), [](const Zeile& a, const Zeile& b) {
        return std::tuple(a.ereignis.antwort.zeit, a.ereignis.eingriff.has_value(), a.nummer)
               < std::tuple(b.ereignis.antwort.zeit, b.ereignis.eingriff.has_value(), b.nummer);
    });
    for (const Zeile& zeile : zeilen)
        ereignisse.push_back(zeile.ereignis);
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
