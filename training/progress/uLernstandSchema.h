#pragma once
// The progress database's schema: the card table and the history, their
// columns named once here in the statements that list them, and the upgrade
// steps that bring a database of every version this program reads up to the
// newest, each in a transaction of its own.
//
// PRAGMA user_version holds the version. The program reads every version from
// NiedrigsteVersion up to HoechsteVersion. A new version is one step function
// and one row of kSchritte in uLernstandSchema.cpp (and a fixture of the
// version before it in tests/data/lernstand/).
//
// Internal to the progress store: the rest of the program goes through
// uLernstand.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace uLernstandSchema {

// The schema versions this program reads; NiedrigsteVersion is the empty database.
int NiedrigsteVersion();
int HoechsteVersion();
// The first version that keeps a history.
inline constexpr int ErsteMitVerlauf = 2;

// A row of the card table as the statements below list it: richtung, frage,
// then the Stand's columns from StandSpalte on (fach, faellig, stabilitaet,
// schwierigkeit, letzter), then the question's uLernstandVerlauf::Kennung,
// then whether the card is set aside and whether it is new (a card set
// aside before it was ever answered).
inline constexpr int StandSpalte = 2;
inline constexpr int KennungSpalte = 7;
inline constexpr int ZurueckgestelltSpalte = 8;
inline constexpr int NeuSpalte = 9;

// INSERT OR REPLACE of one card, its columns bound in the order of a row.
QString KarteSchreiben();
// The Stand's columns of the card bound as richtung and frage.
QString KarteLesen();
// DELETE of the card bound as richtung and frage.
QString KarteLoeschen();
// Every row of the card table, or (eineRichtung) those of the richtung bound.
QString KartenLesen(bool eineRichtung);
// The rows of the richtung bound first, in the places of KartenLesen's, with
// the question and the Stand only of those due on or before the day bound
// second and not set aside (NULL for the others; their due day, Kennung and
// set-aside mark are always there).
QString KennungenUndFaelligeLesen();
// INSERT of one history row, bound as zeit, richtung, karte, gewusst, vorher,
// nachher, note, abfrage, then where it came from (uLernstandVerlauf::Herkunft:
// geraet, nummer, tag, frage); its rowid is the answer's number.
QString VerlaufSchreiben();
// The same as VerlaufSchreiben and EingriffSchreiben (with the columns of
// where a row came from: geraet, nummer, tag, frage) for a record taken in
// from another installation's journal: a record taken in before is left out.
QString VerlaufAufnehmen();
QString EingriffAufnehmen();
// INSERT of a record that takes back an answer, bound as geraet (NULL: this
// installation), nummer, ziel (the number of the answer's record), zeit,
// tag, richtung, frage; one taken in before is left out.
QString WiderrufSchreiben();
// DELETE of the history row whose rowid is bound.
QString VerlaufLoeschen();
// Every history row, newest first, its columns in the order of VerlaufSchreiben.
QString VerlaufLesen();
// INSERT of one row of the learner's actions, bound as zeit, richtung,
// karte, aktion (uLernstand::Eingriff), geraet, nummer, tag, frage.
QString EingriffSchreiben();
// One card's answers and actions, bound as karte and richtung, then as karte
// and richtung again:
// the answers' columns in the order of VerlaufSchreiben (an action's row
// has only zeit, richtung and karte of them), then the action (NULL for an
// answer), then the row's number in its table. In no particular order.
QString KartenVerlaufLesen();
// richtung, karte, gewusst and zeit of every answer, in one pass over the
// history's table in the order of its rows.
QString KennzahlenLesen();
// A statement that runs when the database holds the tables and columns this
// program's statements use.
QString Pruefung();
// SQLite's quick check of one table ("karte", "verlauf"), or of the whole
// file (nullptr): a single row "ok" when it found nothing wrong.
QByteArray SchnellPruefung(const char* tabelle);
// A walk over every page of one table's b-tree that reads no row: it finds a
// page that is no page of the table (damage SQLite meets whenever it reads
// there), in a small part of the quick check's time.
QByteArray SeitenPruefung(const char* tabelle);

// Creates the empty history tables (the answers', and from version 6 the
// actions') of the shape a database of version keeps (ErsteMitVerlauf or
// later), those that are gone.
bool VerlaufAnlegen(QSqlQuery& q, int version);
// Whether the database of a version that keeps a history lacks one of its
// tables; nullopt when that cannot be read.
std::optional<bool> OhneVerlauf(QSqlQuery& q, int version);

// Why an upgrade stopped: SQLite's primary result code (-1: none known), and
// whether the file is damaged (or its schema is not what its version says)
// rather than unwritable.
struct Fehlschlag {
    int code = -1;
    bool beschaedigt = false;
};
// Brings the database on db from version up to HoechsteVersion, one step per
// version; a step that fails is rolled back and leaves the database at the
// version before it. Nothing when the database then holds the schema.
std::optional<Fehlschlag> Aufruesten(QSqlDatabase& db, int version);

// SQLite's primary result code behind a Qt SQL error (-1 when there is none).
int PrimaererCode(const QSqlError& fehler);
// Whether the error says the file is damaged or no database.
bool IstBeschaedigt(const QSqlError& fehler);

}  // namespace uLernstandSchema
