#include "training/progress/uLernstandSchema.h"

#include "platform/Ansi.h"
#include "training/progress/uLernstandVerlauf.h"
#include "training/scheduler/uKarteikasten.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace uLernstandSchema {

namespace {

// The columns of the card table and of the history, in the order every
// statement lists them.
const char* const kKartenSpalten[] = {"richtung",      "frage",   "fach",    "faellig",         "stabilitaet",
                                      "schwierigkeit", "letzter", "kennung", "zurueckgestellt", "neu"};
const char* const kVerlaufSpalten[] = {"zeit", "richtung", "karte",  "gewusst", "vorher", "nachher",
                                       "note", "abfrage",  "geraet", "nummer",  "tag",    "frage"};
const char* const kEingriffSpalten[] = {"zeit", "richtung", "karte", "aktion", "geraet", "nummer", "tag", "frage"};
static_assert(std::size(kKartenSpalten) == NeuSpalte + 1);

// "a, b, c" of spalten from erste on, each after vor ("k." names a table's alias).
template <std::size_t N>
QString liste(const char* const (&spalten)[N], std::size_t erste = 0, const QString& vor = QString())
{
    QStringList namen;
    for (std::size_t i = erste; i < N; ++i)
        namen.push_back(vor + QLatin1String(spalten[i]));
    return namen.join(QStringLiteral(", "));
}

// "?, ?, ?" for every column of spalten.
template <std::size_t N>
QString platzhalter(const char* const (&)[N])
{
    QStringList zeichen;
    for (std::size_t i = 0; i < N; ++i)
        zeichen.push_back(QStringLiteral("?"));
    return zeichen.join(QStringLiteral(", "));
}

// The key is the direction (0 or 1, which SQLite stores in no byte at all)
// and the question's bytes; without a rowid the row is the key's b-tree entry
// itself, a handful of bytes beside the text.
bool schema1(QSqlQuery& q)
{
    return q.exec(QStringLiteral("CREATE TABLE karte ("
                                 " richtung INTEGER NOT NULL,"
                                 " frage BLOB NOT NULL,"
                                 " fach INTEGER NOT NULL,"
                                 " faellig INTEGER NOT NULL,"
                                 " PRIMARY KEY (richtung, frage)"
                                 ") WITHOUT ROWID"));
}

// The memory of each card (uKarteikasten::Stand): its stability and
// difficulty and the day of its last answer. A card kept before knew only its
// Fach and due day: it keeps its due day, and its memory is the one
// uKarteikasten::Gedaechtnis gives such a card (stability from its Fach's
// interval, the starting difficulty, the last answer that interval before the
// due day; in Fach 1, not known last time, the memory of a lapse on its due
// day).
bool schema2(QSqlQuery& q)
{
    for (const char* spalte : {"stabilitaet REAL NOT NULL DEFAULT 0", "schwierigkeit REAL NOT NULL DEFAULT 0",
                               "letzter INTEGER NOT NULL DEFAULT 0"})
        if (!q.exec(QStringLiteral("ALTER TABLE karte ADD COLUMN ") + QLatin1String(spalte)))
            return false;
    if (!q.prepare(QStringLiteral("UPDATE karte SET stabilitaet = ?, schwierigkeit = ?, letzter = faellig + ?"
                                  " WHERE max(1, min(%1, fach)) = ?")
                       .arg(uKarteikasten::kFaecher)))
        return false;
    for (int fach = 1; fach <= uKarteikasten::kFaecher; ++fach) {
        // the memory of a card of this Fach due on day 0: its last day is the offset
        const uFSRS::Gedaechtnis g = uKarteikasten::Gedaechtnis(uKarteikasten::Stand{fach, 0, false});
        q.bindValue(0, g.stabilitaet);
        q.bindValue(1, g.schwierigkeit);
        q.bindValue(2, g.letzterTag);
        q.bindValue(3, fach);
        if (!q.exec())
            return false;
    }
    return VerlaufAnlegen(q, 2);
}

// Cards were kept by their question's Windows-1252 bytes; now by its UTF-8
// text. Every key with a byte beyond ASCII becomes the UTF-8 of the text it
// stood for, so each card keeps its Fach and due day. The way is one to one,
// so no two cards meet; a key's UTF-8 is always longer than the key, so the
// longest keys go first and a key never takes a place that another still
// holds (a key "Ã¤" that stands for itself moves before "ä" takes its bytes).
// The history names its cards by a hash of the key: it follows the key.
bool schema3(QSqlQuery& q)
{
    if (!q.exec(QStringLiteral("SELECT richtung, frage FROM karte")))
        return false;
    std::vector<std::pair<int, QByteArray>> alte;
    while (q.next()) {
        QByteArray frage = q.value(1).toByteArray();
        if (std::any_of(frage.cbegin(), frage.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            alte.emplace_back(q.value(0).toInt(), std::move(frage));
    }
    if (q.lastError().isValid())
        return false;
    q.finish();
    std::stable_sort(alte.begin(), alte.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    std::vector<std::string> neue;
    neue.reserve(alte.size());
    if (!q.prepare(QStringLiteral("UPDATE karte SET frage = ? WHERE richtung = ? AND frage = ?")))
        return false;
    for (const auto& [richtung, frage] : alte) {
        neue.push_back(platform::Utf8FromAnsi(frage.toStdString()));
        q.bindValue(0, QByteArray(neue.back().data(), qsizetype(neue.back().size())));
        q.bindValue(1, richtung);
        q.bindValue(2, frage);
        if (!q.exec())
            return false;
    }
    if (!q.prepare(QStringLiteral("UPDATE verlauf SET karte = ? WHERE richtung = ? AND karte = ?")))
        return false;
    for (std::size_t i = 0; i < alte.size(); ++i) {
        const QByteArray& frage = alte[i].second;
        q.bindValue(0, qint64(uLernstandVerlauf::KartenSchluessel(neue[i])));
        q.bindValue(1, alte[i].first);
        q.bindValue(2, qint64(uLernstandVerlauf::KartenSchluessel(
                           std::string_view(frage.constData(), std::size_t(frage.size())))));
        if (!q.exec())
            return false;
    }
    return true;
}

// The history keeps each answer's grade (uFSRS::Note, 1 to 4) and how its
// card was asked (uLernstand::Abfrage). A row kept before has no grade (NULL:
// Good or Again, as its gewusst says) and was asked by revealing (0); adding
// the columns so rewrites none of the rows.
bool verlauf4(QSqlQuery& q)
{
    return q.exec(QStringLiteral("ALTER TABLE verlauf ADD COLUMN note INTEGER"))
           && q.exec(QStringLiteral("ALTER TABLE verlauf ADD COLUMN abfrage INTEGER NOT NULL DEFAULT 0"));
}

bool schema4(QSqlQuery& q)
{
    return verlauf4(q);
}

// SQLite's function kennung(frage): uLernstandVerlauf::Kennung of the question's bytes.
void kennungVonFrage(sqlite3_context* kontext, int, sqlite3_value** werte)
{
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(werte[0]));
    const std::string_view frage(bytes ? bytes : "", std::size_t(sqlite3_value_bytes(werte[0])));
    sqlite3_result_int64(kontext, uLernstandVerlauf::Kennung(frage));
}

// A sitting's start reads only what it asks: one walk over its direction's
// cards takes the Kennung of every card kept, a number beside the question,
// and the Stand and question of the due ones alone, so that the texts of the
// cards not due are not read. (An index on the due day would copy every
// question, as every index of a table without rowid holds its key.)
bool schema5(QSqlQuery& q)
{
    const QVariant handle = q.driver() ? q.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    if (sqlite3_create_function(db, "kennung", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &kennungVonFrage,
                                nullptr, nullptr)
        != SQLITE_OK)
        return false;
    return q.exec(QStringLiteral("ALTER TABLE karte ADD COLUMN kennung INTEGER NOT NULL DEFAULT 0"))
           && q.exec(QStringLiteral("UPDATE karte SET kennung = kennung(frage)"));
}

// The learner's actions on a card, one row each in the order they came,
// naming the card as the answers' rows do.
bool eingriffAnlegen(QSqlQuery& q)
{
    return q.exec(QStringLiteral("CREATE TABLE eingriff ("
                                 " zeit INTEGER NOT NULL,"
                                 " richtung INTEGER NOT NULL,"
                                 " karte INTEGER NOT NULL,"
                                 " aktion INTEGER NOT NULL)"))
           && q.exec(QStringLiteral("CREATE INDEX eingriff_karte ON eingriff (karte)"));
}

// One card's answers are found without a scan of the whole history.
bool verlauf6(QSqlQuery& q)
{
    return q.exec(QStringLiteral("CREATE INDEX verlauf_karte ON verlauf (karte)"));
}

// The learner's hand on a card: a card set aside keeps its row (marked),
// and one set aside before it was ever answered gets a row (marked new) so
// that the mark is kept; the actions have a history of their own beside
// the answers'. Every card kept so far was answered and is not set aside.
bool schema6(QSqlQuery& q)
{
    return q.exec(QStringLiteral("ALTER TABLE karte ADD COLUMN zurueckgestellt INTEGER NOT NULL DEFAULT 0"))
           && q.exec(QStringLiteral("ALTER TABLE karte ADD COLUMN neu INTEGER NOT NULL DEFAULT 0")) && verlauf6(q)
           && eingriffAnlegen(q);
}

// Where a row came from, for the journals of a synced folder: the
// installation that wrote it (NULL: this one), its number there (NULL for a
// row of this one not yet written to a journal), the day it counted for
// (NULL for a row kept here when it was given: the day of its time) and the
// card's question (kept with every row that goes to a journal). A record
// is taken in once: its installation and number are unique.
bool herkunft7(QSqlQuery& q, const char* tabelle)
{
    const QString t = QLatin1String(tabelle);
    for (const char* spalte : {"geraet INTEGER", "nummer INTEGER", "tag INTEGER", "frage BLOB"})
        if (!q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, QLatin1String(spalte))))
            return false;
    return q.exec(
        QStringLiteral("CREATE UNIQUE INDEX %1_herkunft ON %1 (geraet, nummer) WHERE nummer IS NOT NULL").arg(t));
}

// The answers and actions taken back after they went to a journal, each a
// record of its own there; how far the rows of this installation are
// numbered (abgleich: "verlauf" and "eingriff" to the rowid); and how far
// each journal of the folder was read.
bool abgleichAnlegen(QSqlQuery& q)
{
    return q.exec(QStringLiteral("CREATE TABLE widerruf ("
                                 " geraet INTEGER,"
                                 " nummer INTEGER NOT NULL,"
                                 " ziel INTEGER NOT NULL,"
                                 " zeit INTEGER NOT NULL,"
                                 " tag INTEGER NOT NULL,"
                                 " richtung INTEGER NOT NULL,"
                                 " frage BLOB NOT NULL)"))
           && q.exec(QStringLiteral("CREATE UNIQUE INDEX widerruf_herkunft ON widerruf (geraet, nummer)"))
           && q.exec(QStringLiteral("CREATE INDEX widerruf_ziel ON widerruf (geraet, ziel)"))
           && q.exec(QStringLiteral("CREATE TABLE abgleich (schluessel TEXT PRIMARY KEY, wert INTEGER NOT NULL)"
                                    " WITHOUT ROWID"))
           && q.exec(QStringLiteral("CREATE TABLE journal ("
                                    " datei TEXT PRIMARY KEY,"
                                    " groesse INTEGER NOT NULL,"
                                    " geaendert INTEGER NOT NULL,"
                                    " gelesen INTEGER NOT NULL)"
                                    " WITHOUT ROWID"));
}

bool verlauf7(QSqlQuery& q)
{
    return herkunft7(q, "verlauf");
}

bool eingriff7(QSqlQuery& q)
{
    return herkunft7(q, "eingriff");
}

// Progress shared through the journals of a synced folder.
bool schema7(QSqlQuery& q)
{
    return verlauf7(q) && eingriff7(q) && abgleichAnlegen(q);
}

// Whether the database lacks the table name; nullopt when that cannot be read.
std::optional<bool> ohneTabelle(QSqlQuery& q, const char* name)
{
    if (!q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?")))
        return std::nullopt;
    q.addBindValue(QString::fromLatin1(name));
    if (!q.exec() || !q.next())
        return std::nullopt;
    const bool ohne = q.value(0).toInt() == 0;
    q.finish();
    return ohne;
}

// One upgrade step: brings a database of version nach - 1 to version nach.
// It runs inside a transaction that also sets the version; a failing step
// leaves the database as it was.
struct Schritt {
    int nach;
    bool (*ausfuehren)(QSqlQuery& q);
};

// Version 0 is the empty database. A new version is one more step here.
constexpr Schritt kSchritte[] = {
    {1, &schema1}, {2, &schema2}, {3, &schema3}, {4, &schema4}, {5, &schema5}, {6, &schema6}, {7, &schema7},
};
constexpr int kNiedrigste = 0;
constexpr int kHoechste = kSchritte[std::size(kSchritte) - 1].nach;

Fehlschlag fehlschlag(const QSqlError& fehler)
{
    return Fehlschlag{PrimaererCode(fehler), IstBeschaedigt(fehler)};
}

}  // namespace

int NiedrigsteVersion()
{
    return kNiedrigste;
}

int HoechsteVersion()
{
    return kHoechste;
}

QString KarteSchreiben()
{
    return QStringLiteral("INSERT OR REPLACE INTO karte (%1) VALUES (%2)")
        .arg(liste(kKartenSpalten), platzhalter(kKartenSpalten));
}

QString KarteLesen()
{
    return QStringLiteral("SELECT %1 FROM karte WHERE %2 = ? AND %3 = ?")
        .arg(liste(kKartenSpalten, StandSpalte), QLatin1String(kKartenSpalten[0]), QLatin1String(kKartenSpalten[1]));
}

QString KarteLoeschen()
{
    return QStringLiteral("DELETE FROM karte WHERE %1 = ? AND %2 = ?")
        .arg(QLatin1String(kKartenSpalten[0]), QLatin1String(kKartenSpalten[1]));
}

QString KartenLesen(bool eineRichtung)
{
    return QStringLiteral("SELECT %1 FROM karte").arg(liste(kKartenSpalten))
           + (eineRichtung ? QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(kKartenSpalten[0])) : QString());
}

QString KennungenUndFaelligeLesen()
{
    // the columns of a row in their places; those a card not due does not
    // need are NULL for it, and SQLite does not decode them
    QStringList spalten;
    for (const char* spalte : kKartenSpalten) {
        const QLatin1String name(spalte);
        const bool immer = name == QLatin1String(kKartenSpalten[0]) || name == QLatin1String(kKartenSpalten[3])
                           || name == QLatin1String(kKartenSpalten[KennungSpalte])
                           || name == QLatin1String(kKartenSpalten[ZurueckgestelltSpalte]);
        spalten << (immer ? QString(name)
                          : QStringLiteral("CASE WHEN %1 <= ?2 AND %2 = 0 THEN %3 END")
                                .arg(QLatin1String(kKartenSpalten[3]),
                                     QLatin1String(kKartenSpalten[ZurueckgestelltSpalte]), name));
    }
    return QStringLiteral("SELECT %1 FROM karte WHERE %2 = ?1")
        .arg(spalten.join(QStringLiteral(", ")), QLatin1String(kKartenSpalten[0]));
}

QString VerlaufSchreiben()
{
    return QStringLiteral("INSERT INTO verlauf (%1) VALUES (%2)")
        .arg(liste(kVerlaufSpalten), platzhalter(kVerlaufSpalten));
}

QString VerlaufAufnehmen()
{
    return QStringLiteral("INSERT OR IGNORE INTO verlauf (%1) VALUES (%2)")
        .arg(liste(kVerlaufSpalten), platzhalter(kVerlaufSpalten));
}

QString EingriffAufnehmen()
{
    return QStringLiteral("INSERT OR IGNORE INTO eingriff (%1) VALUES (%2)")
        .arg(liste(kEingriffSpalten), platzhalter(kEingriffSpalten));
}

QString WiderrufSchreiben()
{
    return QStringLiteral("INSERT OR IGNORE INTO widerruf (geraet, nummer, ziel, zeit, tag, richtung, frage)"
                          " VALUES (?, ?, ?, ?, ?, ?, ?)");
}

QString VerlaufLoeschen()
{
    return QStringLiteral("DELETE FROM verlauf WHERE rowid = ?");
}

QString VerlaufLesen()
{
    return QStringLiteral("SELECT %1 FROM verlauf ORDER BY rowid DESC").arg(liste(kVerlaufSpalten));
}

QString EingriffSchreiben()
{
    return QStringLiteral("INSERT INTO eingriff (%1) VALUES (%2)")
        .arg(liste(kEingriffSpalten), platzhalter(kEingriffSpalten));
}

QString KartenVerlaufLesen()
{
    // the answers' columns in their places, an action's after them (NULL for
    // an answer), then the table's own row order
    QStringList eingriffe;
    for (const char* spalte : kVerlaufSpalten) {
        const bool da = std::find_if(std::begin(kEingriffSpalten), std::end(kEingriffSpalten),
                                     [spalte](const char* e) { return qstrcmp(e, spalte) == 0; })
                        != std::end(kEingriffSpalten);
        eingriffe << (da ? QString::fromLatin1(spalte) : QStringLiteral("NULL"));
    }
    return QStringLiteral("SELECT %1, NULL, rowid FROM verlauf WHERE karte = ? AND richtung = ?"
                          " UNION ALL SELECT %2, aktion, rowid FROM eingriff WHERE karte = ? AND richtung = ?")
        .arg(liste(kVerlaufSpalten), eingriffe.join(QStringLiteral(", ")));
}

QString KennzahlenLesen()
{
    // the table's own order: one sequential pass, no index
    return QStringLiteral("SELECT richtung, karte, gewusst, zeit FROM verlauf NOT INDEXED");
}

QString Pruefung()
{
    return QStringLiteral("SELECT %1, %2, %3, w.ziel, j.gelesen FROM karte k, verlauf v, eingriff e, widerruf w,"
                          " journal j, abgleich a LIMIT 0")
        .arg(liste(kKartenSpalten, 0, QStringLiteral("k.")), liste(kVerlaufSpalten, 0, QStringLiteral("v.")),
             liste(kEingriffSpalten, 0, QStringLiteral("e.")));
}

QByteArray SchnellPruefung(const char* tabelle)
{
    return tabelle ? QByteArray("PRAGMA quick_check(") + tabelle + ')' : QByteArray("PRAGMA quick_check");
}

QByteArray SeitenPruefung(const char* tabelle)
{
    return QByteArray("SELECT count(*) FROM ") + tabelle + " NOT INDEXED";
}

// The history, one row per answer, a table with a rowid in the order the
// rows came: a row holds its own few numbers (about 25 bytes with the
// b-tree's own), and names its card by a hash of the question, never by its
// text. Version 2 brings it; version 4 adds the grade and how the card was
// asked, version 6 an index by card and the table of the learner's actions.
// Of the two tables only the one that is gone is created.
bool VerlaufAnlegen(QSqlQuery& q, int version)
{
    const std::optional<bool> ohneVerlauf = ohneTabelle(q, "verlauf");
    if (!ohneVerlauf)
        return false;
    if (*ohneVerlauf
        && !(q.exec(QStringLiteral("CREATE TABLE verlauf ("
                                   " zeit INTEGER NOT NULL,"
                                   " richtung INTEGER NOT NULL,"
                                   " karte INTEGER NOT NULL,"
                                   " gewusst INTEGER NOT NULL,"
                                   " vorher INTEGER,"
                                   " nachher INTEGER NOT NULL)"))
             && (version < 4 || verlauf4(q)) && (version < 6 || verlauf6(q)) && (version < 7 || verlauf7(q))))
        return false;
    if (version < 6)
        return true;
    const std::optional<bool> ohneEingriff = ohneTabelle(q, "eingriff");
    return ohneEingriff && (!*ohneEingriff || (eingriffAnlegen(q) && (version < 7 || eingriff7(q))));
}

std::optional<bool> OhneVerlauf(QSqlQuery& q, int version)
{
    const std::optional<bool> ohneVerlauf = ohneTabelle(q, "verlauf");
    if (!ohneVerlauf || *ohneVerlauf || version < 6)
        return ohneVerlauf;
    return ohneTabelle(q, "eingriff");
}

std::optional<Fehlschlag> Aufruesten(QSqlDatabase& db, int version)
{
    for (const Schritt& schritt : kSchritte) {
        if (schritt.nach <= version)
            continue;
        if (!db.transaction())
            return fehlschlag(db.lastError());
        QSqlQuery q(db);
        if (!schritt.ausfuehren(q) || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(schritt.nach))) {
            // a schema that is not what its version says fails with SQLite's
            // plain error (no such table or column): damaged, not a full disk
            const QSqlError fehler = q.lastError();
            q.finish();
            db.rollback();
            const int code = PrimaererCode(fehler);
            return Fehlschlag{code, code == SQLITE_ERROR || IstBeschaedigt(fehler)};
        }
        q.finish();
        if (!db.commit()) {
            const QSqlError fehler = db.lastError();
            db.rollback();
            return fehlschlag(fehler);
        }
    }
    QSqlQuery q(db);
    if (!q.exec(Pruefung()))
        return Fehlschlag{-1, true};
    return std::nullopt;
}

int PrimaererCode(const QSqlError& fehler)
{
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

bool IstBeschaedigt(const QSqlError& fehler)
{
    const int code = PrimaererCode(fehler);
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

}  // namespace uLernstandSchema
