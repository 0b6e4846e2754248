#pragma once
// The reading passes over the progress database's cards: a read-only
// connection of SQLite's own interface that reads every card in one pass
// (Qt SQL turns every column of every row into a QVariant and copies each
// BLOB, which takes several times as long as the scan itself when a set holds
// a million cards), the matching of the rows read against a set's cards
// through the set's own hash table, the background read of one direction's
// cards while a sitting builds its set, and the lookup of a few cards one at
// a time on the store's Qt SQL connection.
//
// Internal to the progress store: the rest of the program goes through
// uLernstand.

#include "training/progress/uLernstandVerlauf.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/scheduler/uRichtung.h"
#include "training/set/uKartensatz.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QSqlError;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace uLernstandLesen {

using uLernstand::Richtung;

// The database as a read-only URI; unveraenderlich (immutable) reads
// without any -wal or -shm file, which SQLite would otherwise create.
QString LeseUri(const QString& datei, bool unveraenderlich);
// Whether a rollback journal of a writer lies beside the database.
bool MitJournal(const QString& datei);
// The URI a NurLesen store reads: immutable when no journal of a writer lies
// beside the database (a writer that starts meanwhile writes its answers
// into a journal of its own, which this reading does not see). Beside a
// rollback journal, the file may hold half-written pages: SQLite reads past
// them while their writer lives and refuses with SQLITE_READONLY when it died
// (only a writing connection may roll its journal back).
QString NurLesenUri(const QString& datei);

// A read-only connection of SQLite's own interface over the cards, a
// connection of its own, never the Qt SQL one's handle.
class Leser {
public:
    // Every card, or (nur) those of one direction; with bis, only the due
    // day and Kennung of those not due on or before the day bis
    // (uLernstandSchema::KennungenUndFaelligeLesen).
    explicit Leser(const QString& uri, std::optional<uLernstand::Richtung> nur = std::nullopt,
                   std::optional<qint64> bis = std::nullopt);
    // The rows of the statement abfrage (one of uLernstandSchema's), read by Zahl.
    Leser(const QString& uri, const QString& abfrage);
    ~Leser();
    Leser(const Leser&) = delete;
    Leser& operator=(const Leser&) = delete;

    // SQLite's quick check of the cards' table (or of tabelle), as the
    // opening runs it: SQLITE_OK when it passed, SQLITE_CORRUPT when it found
    // damage, SQLITE_INTERRUPT when abbrechen was set meanwhile.
    int Pruefen(const char* tabelle = "karte", const std::atomic<bool>* abbrechen = nullptr);
    // The walk over every page of tabelle (uLernstandSchema::SeitenPruefung):
    // SQLITE_OK, or what it met.
    int SeitenPruefen(const char* tabelle, const std::atomic<bool>* abbrechen = nullptr);
    // SQLITE_ROW with a row to read, SQLITE_DONE at the end, or an error.
    int Schritt();
    int Richtung() const;
    // The row's question, valid until the next Schritt.
    std::string_view Frage() const;
    uKarteikasten::Stand Stand() const;
    qint64 Faellig() const;
    std::uint64_t Kennung() const;
    // Whether the row's card is set aside.
    bool Zurueckgestellt() const;
    // The row's column spalte as a number.
    std::int64_t Zahl(int spalte) const;
    int Code() const { return rc_; }

private:
    // Runs the one-row statement sql: its text in ergebnis (may be null).
    int Einzeln(const QByteArray& sql, const std::atomic<bool>* abbrechen, std::string* ergebnis);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* abfrage_ = nullptr;
    int rc_ = 1;  // SQLITE_ERROR until the connection is open
};

// Rows of one direction matched against its set's cards in batches through
// the set's hash table (uKartensatz::Kartensatz::FindeViele), so that the
// lookups overlap: staende[k] := the Stand of the row whose question is card k's.
class Zuordnung {
public:
    Zuordnung(const uKartensatz::Kartensatz& karten, std::vector<uKarteikasten::Stand>& staende);
    // A row whose question is valid only now: its text is copied.
    void Hinzu(std::string_view frage, const uKarteikasten::Stand& stand);
    // Matches the rows added and not yet matched.
    void Abschliessen();
    // Matches rows whose questions outlive the call, without copying them.
    void Zuordnen(std::span<const std::string_view> fragen, std::span<const uKarteikasten::Stand> staende);

private:
    const uKartensatz::Kartensatz& karten_;
    std::vector<uKarteikasten::Stand>& staende_;
    std::string texte_;
    std::vector<std::size_t> enden_;
    std::vector<std::string_view> fragen_;
    std::vector<std::size_t> gefunden_;
    std::vector<uKarteikasten::Stand> gelesen_;
};

// What a sitting's start reads of one direction's cards: the rows due on or
// before a day (their questions and Stand), found by their Kennung, and the
// Kennung of every card kept, so that the cards not kept (the new ones) are
// told apart without reading the texts of the cards not due.
struct Faellige {
    int rc = 1;         // SQLITE_DONE when everything was read; else what stopped it
    qint64 bis = 0;     // the day the rows are due by
    std::string texte;  // the due rows' questions one after the other
    std::vector<std::size_t> enden;
    std::vector<uKarteikasten::Stand> staende;
    std::vector<std::uint64_t> kennungen;
    // open addressing by Kennung: the due rows (row + 1, 0: free), and the
    // Kennung of every card kept (0: free; a Kennung 0 is nullBekannt)
    std::vector<std::uint32_t> zeilen;
    std::vector<std::uint64_t> bekannt;
    bool nullBekannt = false;

    static constexpr std::size_t npos = std::size_t(-1);
    std::string_view Frage(std::size_t i) const
    {
        const std::size_t anfang = i == 0 ? 0 : enden[i - 1];
        return std::string_view(texte).substr(anfang, enden[i] - anfang);
    }
    // The due row of card karte of karten (its Kennung kennung), or npos;
    // the card's text is read only when a due row has its Kennung.
    std::size_t Zeile(std::uint64_t kennung, const uKartensatz::Kartensatz& karten, std::size_t karte) const;
    // Whether a card of this Kennung is kept.
    bool Bekannt(std::uint64_t kennung) const;
    // Requests the memory the lookups of kennung read.
    void Vorausholen(std::uint64_t kennung) const;
};

// Reads from uri the rows of richtung due on or before bis and the Kennung
// of every card of richtung kept; gives up, with nothing read, as soon as
// abbrechen is set (the store is closing). Every page of the card table is
// read on the way, so that damage there shows here.
std::unique_ptr<Faellige> FaelligeLesen(const QString& uri, Richtung richtung, qint64 bis,
                                        const std::atomic<bool>& abbrechen);

// Reads every card kept from uri in one pass and matches those of each
// direction against its set (a null set: that direction is not read).
// SQLITE_DONE when every card was read, else what stopped the pass.
int AlleLesen(const QString& uri, const uKartensatz::Kartensatz* hin, std::vector<uKarteikasten::Stand>* hinStaende,
              const uKartensatz::Kartensatz* umgekehrt, std::vector<uKarteikasten::Stand>* umgekehrtStaende);

// Looks the cards of karten up one at a time with q, prepared with
// uLernstandSchema::KarteLesen; staende[k] := the Stand kept of card k. What
// failed, if anything.
std::optional<QSqlError> EinzelnLesen(QSqlQuery& q, Richtung richtung, const uKartensatz::Kartensatz& karten,
                                      std::vector<uKarteikasten::Stand>& staende);

// Looks the card of frage up with q, prepared with uLernstandSchema::KarteLesen:
// stand := the Stand kept, or uKarteikasten::Neu(heute) for a card not kept.
// What failed, if anything.
std::optional<QSqlError> KarteLesen(QSqlQuery& q, Richtung richtung, std::string_view frage, qint64 heute,
                                    uKarteikasten::Stand& stand);

// Reads from uri what the history knows of every card answered, in one pass
// over its rows (uLernstandSchema::KennzahlenLesen), into kennzahlen sorted by
// (richtung, karte); stops early (SQLITE_INTERRUPT), with what it has, when
// abbrechen is set. SQLITE_DONE when every row was read, else what stopped it.
int KennzahlenLesen(const QString& uri, const std::atomic<bool>& abbrechen,
                    std::vector<uLernstand::Kennzahlen>& kennzahlen);

// SQLite's quick check of one table on the Qt SQL connection named
// verbindung: what it found wrong, if anything.
std::optional<QSqlError> SchnellPruefen(const QString& verbindung, const char* tabelle);

// A failed step of a connection of SQLite's own, as the Qt SQL errors the
// store judges.
QSqlError AlsFehler(int rc);

// Every card of a set of anzahl cards as new on day heute.
std::vector<uKarteikasten::Stand> AlleNeu(std::size_t anzahl, qint64 heute);

// The question as a BLOB to bind: the empty question is an empty BLOB, never NULL.
QByteArray Blob(std::string_view text);

}  // namespace uLernstandLesen
