#pragma once
// The Karteikasten's progress, kept across runs in one SQLite database file
// in the user's data folder: opened, upgraded and written through Qt SQL
// (QSQLITE); the passes over all cards read it through a read-only
// connection of SQLite's own (uLernstandLesen).
//
// A card is kept by its direction and its question text (its UTF-8 bytes,
// stored as a BLOB; an older database kept Windows-1252 bytes, which its
// upgrade turns into UTF-8), so the same word in two lists shares its progress;
// cards never answered are not kept at all, unless the learner set them aside
// (then a row marked new keeps the mark). Per card: Fach, due day and the
// memory the scheduler keeps (stability, difficulty, day of the last answer),
// and whether it is set aside.
//
// The history (uLernstandVerlauf): every answer given in a sitting is one
// row, kept in the same transaction as the card's new Stand; an answer taken
// back takes its row with it, in the same transaction as the card's Stand
// before. The learner's actions on cards (Eingreifen) have a table of their
// own beside it, each row kept with the card's new Stand. Both are indexed
// by card, so that one card's history (KartenVerlauf) reads a few pages.
//
// Durability: the database runs with a WAL journal and synchronous=NORMAL, and
// every answer is one transaction (the card and its history row), committed
// before Speichern returns. A committed transaction sits in the WAL file (written to
// the kernel) before the commit returns, so the death of the process, kill -9
// included, loses nothing answered; only a crash of the whole machine or a
// power cut may lose the last answers, never the database.
//
// Shared through a synced folder (Abgleich, uJournal, uLernstandAbgleich):
// every row of the history that goes to this installation's journal keeps
// its number there and its question, rows taken in from another
// installation's journal keep where they came from, and an answer taken
// back after it went to a journal leaves a record of its own (widerruf).
//
// Nothing is ever deleted: a damaged or unreadable database (it cannot be
// opened, is not a database, fails SQLite's quick check of its cards or of
// its history (run when the history is first read), or holds a schema this
// program does not know; a sitting's start reads every page of its
// direction's cards and walks every page of the history in the background
// instead, see FuerSitzung) is renamed
// to "<name>.beschaedigt-<yyyyMMdd-hhmmss>" beside itself (the time by
// platform::clock(), with "-2", "-3"... when that name is taken) and a new one
// starts. A database whose cards are sound but whose history table is gone
// keeps its cards and begins a new history (NeuerVerlauf). A data folder that cannot be
// created or written, or a database of a newer program, leaves the store
// without keeping: it answers "new" for every card and keeps nothing.
//
// The store tells nobody anything itself: Geoeffnet() and Grund() say what
// the opening (or a later failure) found, and the trainer window and the
// command line each say it in their own words.
//
// Opened NurLesen (for counting), the store creates, renames and changes no
// file: a missing database counts every card as new, a damaged one, a newer
// one or a folder in its place is Unbrauchbar or Neuer and stays as it is, and
// one of an older schema (or without its history) is read from a copy in
// memory brought up to date by the same steps. It reads the file as it lies
// (immutable, without the -shm file SQLite would create) only when no journal
// of a writer lies beside it; a writer that died inside a transaction left a
// journal that only a writing opening may roll back: then it is Unterbrochen.
//
// The schema and its upgrade steps are uLernstandSchema's, the reading
// passes uLernstandLesen's; this unit opens the file, keeps a damaged one
// aside and starts anew, and keeps the answers.

#include "training/progress/uJournal.h"
#include "training/progress/uLernstandVerlauf.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/scheduler/uRichtung.h"
#include "training/set/uKartensatz.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QSqlError;

namespace uLernstandLesen {
struct Faellige;
}

namespace uLernstand {

using uLernstandVerlauf::KartenSchluessel;

// What the opening found, or a later failure changed.
enum class Zustand {
    Bereit,          // the database is open and keeps answers (NurLesen: is open for counting)
    NeuerVerlauf,    // as Bereit, but its history table was gone: its cards are kept and a new history begun
    Neu,             // there was none: a new one was created (NurLesen: none exists, every card is new,
                     // nothing was created)
    Beiseitegelegt,  // the file was damaged: it is kept as Aufbewahrt(), and a new one was created
    Unbrauchbar,     // it cannot be used (Grund() says why): nothing is kept, every card is new
    Neuer,           // a newer program wrote it: it stays as it is, nothing is kept, every card is new
};

// Why the store is Unbrauchbar.
enum class Ursache {
    Keine,
    KeinDatenordner,      // the platform names no data folder
    OrdnerNichtAnlegbar,  // the data folder cannot be created
    KeineDatei,           // a folder, a pipe or a device stands in the database's place
    Beschaedigt,          // damaged or no database of ours (writing: and it cannot be put aside)
    Veraltet,             // NurLesen: an older schema whose copy in memory could not be brought up to date
    NichtAnlegbar,        // the database cannot be created, opened or written at the opening
    Fehlgeschlagen,       // reading or writing failed after the opening
    Unterbrochen,         // NurLesen: a writer died inside a transaction; its journal awaits a writing opening
};

enum class Modus { Schreiben, NurLesen };

// The schema versions this program reads; NiedrigsteVersion is the empty database.
int NiedrigsteVersion();
int HoechsteVersion();

// The cards of a set a sitting asks, in the order of the cards, each with its Stand.
struct Gefragt {
    std::vector<std::uint32_t> karten;
    std::vector<uKarteikasten::Stand> staende;
};

// Progress shared with other installations through a folder the learner
// syncs (uJournal): every answer and action kept here also goes to this
// installation's journal there, and the others' journals are taken in.
struct Abgleich {
    QString ordner;            // the folder chosen by the learner
    std::uint64_t geraet = 0;  // this installation's id
    // schedules the cards replayed from their whole history
    std::shared_ptr<const uKarteikasten::Planer> planer;
};

// What a pass over the folder found.
struct Abgleichsbericht {
    bool erreichbar = true;       // the folder could be read and this installation's journal written
    std::size_t aufgenommen = 0;  // records of other installations taken in
    std::size_t karten = 0;       // cards whose Stand was replayed
    QStringList neuere;           // journals of a newer program, left alone (file names)
    // damaged records skipped, each named once: the journal's file name and the line
    std::vector<std::pair<QString, qint64>> beschaedigt;
    // this installation's id was another's too (a copied home folder): it took this one
    std::optional<std::uint64_t> neueKennung;
    std::size_t ohneFrage = 0;  // answers of this installation's past whose card is kept no more: not in the journal
};

// The database of the run: "lernstand.sqlite" in QStandardPaths::AppDataLocation
// (empty when the platform names no such folder).
QString StandardDatei();

class Lernstand {
public:
    // Opens the database file; Schreiben creates it (with its folder) when it
    // is missing and brings an older schema up to date, NurLesen changes nothing.
    explicit Lernstand(const QString& datei = StandardDatei(), Modus modus = Modus::Schreiben);
    // Opens the database for a sitting in the direction richtung on day
    // heute (Schreiben) and starts reading in the background what the
    // sitting asks while the caller builds its set: in one walk over the
    // direction's cards the Kennung of every card kept and the question and
    // Stand of the cards due by then, and a walk over every page of the
    // history (uLernstandSchema::SeitenPruefung), which finds a damaged page
    // there in a small part of the quick check's time; the next LadenGefragt of that direction and day waits for them.
    // A damaged file then shows, and is put aside, in that LadenGefragt rather than here.
    static std::unique_ptr<Lernstand> FuerSitzung(const QString& datei, Richtung richtung, qint64 heute);
    // Opens the database (Schreiben) for a caller that reads every card
    // first (LadenBeide, the card list): the opening does not check the
    // cards' table, as that pass reads every page of it and meets any damage
    // there (the file is then put aside as at the opening).
    static std::unique_ptr<Lernstand> FuerAlleKarten(const QString& datei);
    ~Lernstand();
    Lernstand(const Lernstand&) = delete;
    Lernstand& operator=(const Lernstand&) = delete;

    // Whether answers are kept. False when the store could not be opened or
    // created, or a write failed: then it keeps nothing and loads every card as new.
    bool Bewahrt() const { return bewahrt_; }
    // What the opening found; after a failed Laden or Speichern what that
    // failure left (Unbrauchbar, or Beiseitegelegt when the file turned out
    // damaged and a new one was started).
    Zustand Geoeffnet() const { return zustand_; }
    Ursache Grund() const { return ursache_; }
    // The system's error number behind an Unbrauchbar store (ENOSPC, EROFS,
    // EACCES...), as SQLite or the file system tell it; 0 when none is known.
    int Systemfehler() const { return systemfehler_; }
    const QString& Datei() const { return datei_; }
    // The name a damaged database was kept under when it was put aside at the
    // opening (empty when none was).
    const QString& Aufbewahrt() const { return aufbewahrt_; }

    // The Stand of every card of karten in the direction; cards not kept come
    // back as uKarteikasten::Neu(heute).
    std::vector<uKarteikasten::Stand> Laden(Richtung richtung, const uKartensatz::Kartensatz& karten, qint64 heute);

    // The cards of karten a sitting in the direction asks on day heute, in
    // the order of the cards: every card kept that is due, and of the cards
    // not kept the first neuHeute, as new. Reads only those cards' rows and
    // the Kennung of every card kept (uLernstandVerlauf::Kennung; two
    // questions that share one, a chance of about 10^-7 for a million cards
    // against a million kept, make the new one look kept); the Stand of the
    // cards not due stays in the store for Laden.
    Gefragt LadenGefragt(Richtung richtung, const uKartensatz::Kartensatz& karten, qint64 heute, std::size_t neuHeute);

    // The Stand of every card of hin (word to translation) and of umgekehrt
    // (the reversed set), from one pass over the database.
    std::pair<std::vector<uKarteikasten::Stand>, std::vector<uKarteikasten::Stand>>
    LadenBeide(const uKartensatz::Kartensatz& hin, const uKartensatz::Kartensatz& umgekehrt, qint64 heute);

    // Keeps the Stand of one card, committed before it returns. False when
    // nothing is kept (see Geoeffnet() for why).
    bool Speichern(Richtung richtung, std::string_view frage, const uKarteikasten::Stand& stand);

    // Keeps the Stand of one card and the answer that gave it (a history
    // row), both in one transaction committed before it returns; nummer (when
    // given) gets the row's number, for Zuruecknehmen. statt: the number of a
    // row the answer takes the place of (the same answer judged anew), which
    // goes in the same transaction.
    bool Speichern(std::string_view frage, const uKarteikasten::Stand& stand, const Antwort& antwort,
                   qint64* nummer = nullptr, std::optional<qint64> statt = std::nullopt);

    // Takes an answer back in one transaction committed before it returns:
    // the card of frage in the direction gets its Stand vorher again (a card
    // that was new is no longer kept) and the history row of that number goes.
    bool Zuruecknehmen(Richtung richtung, std::string_view frage, const uKarteikasten::Stand& vorher, qint64 nummer);

    // The answers of the history given at seit (seconds since 1970) or later,
    // oldest first; empty when there are none or they cannot be read. The
    // first reading checks the whole history, a sitting's store by the walk
    // over its pages begun at its opening (a damaged one is then met as any
    // damage is, see Geoeffnet()).
    std::vector<Antwort> Verlauf(qint64 seit);
    // The cards of the direction answered for the first time at seit or later.
    std::size_t NeuSeit(Richtung richtung, qint64 seit);

    // Applies eingriff to the cards of the direction named by fragen, all in one
    // transaction committed before it returns, each with a row in the history of
    // actions (time zeit, seconds since 1970); returns each card's Stand after it
    // (in the order of fragen), or nullopt when nothing was kept (Geoeffnet() says why).
    // Zurueckstellen sets a card aside (a card never answered is kept for it,
    // marked new), Zurueckholen brings it back as it was (a card never
    // answered is no longer kept), NeuLernen makes a card answered before new
    // again on day heute (its mark stays; its answers stay in the history),
    // HeuteFaellig makes a card answered before due on day heute. A card the
    // action does not change gets no row.
    std::optional<std::vector<uKarteikasten::Stand>> Eingreifen(Eingriff eingriff, Richtung richtung,
                                                                std::span<const std::string_view> fragen, qint64 heute,
                                                                qint64 zeit);

    // What the history knows of every card answered: one entry per direction and
    // card key, sorted by (richtung, karte). Reads the history in one pass on a
    // read-only connection of its own (uLernstandLesen style, raw SQLite), so it may
    // run on a worker thread while the store is used on its own thread; stops early,
    // returning what it has, when abbrechen becomes true. nullopt when it cannot be read.
    std::optional<std::vector<Kennzahlen>> KennzahlenLesen(const std::atomic<bool>& abbrechen) const;
    // One card's history, answers and actions, oldest first (by time, then row order).
    std::vector<Ereignis> KartenVerlauf(Richtung richtung, std::string_view frage);

    // From now on every answer, action and answer taken back is also
    // appended to this installation's journal in abgleich.ordner, each after it
    // is committed here. Abgleichen then brings the folder and the store
    // together.
    void AbgleichSetzen(const Abgleich& abgleich);
    // Brings the folder and the store together on day heute: this
    // installation's journal gets what it lacks (the first time: the whole
    // history), the records of the other journals not yet taken in go into
    // the history, and each card they touch gets the Stand its whole history
    // gives (uNachspielen), all in one transaction. Opened NurLesen, the
    // journal is not written and the records are taken into a copy of the
    // store in memory, which the counts then read; the file stays as it is.
    Abgleichsbericht Abgleichen(qint64 heute);
    // Whether the last write to this installation's journal reached it (the
    // records not written then follow with the next one or the next Abgleichen).
    bool JournalErreichbar() const { return !journalRueckstand_; }
    // What the last Abgleichen found (nothing: it did not run).
    const std::optional<Abgleichsbericht>& Bericht() const { return bericht_; }
    // This installation's id as the journals know it now (0: no folder).
    std::uint64_t Geraet() const { return abgleich_ ? abgleich_->geraet : 0; }

    // Keeps many cards in one transaction (an import, a test's or a
    // benchmark's fixture).
    bool SpeichernAlle(Richtung richtung, std::span<const std::pair<std::string_view, uKarteikasten::Stand>> karten);

private:
    enum class Verbindung { Bereit, Leer, Beschaedigt, Neuer, Veraltet, Unterbrochen, Fehler };
    struct Spaeter { };  // opened without checking the cards: the background read does
    Lernstand(const QString& datei, Spaeter);
    void Anfangen();
    // Starts reading in the background what a sitting in richtung asks on day heute.
    void VorausLesen(Richtung richtung, qint64 heute);
    // The URI the passes over the cards read.
    QString LeseUri() const;
    // Checks the cards' table now, when no pass has: false (after
    // Fehlgeschlagen) when it is damaged or cannot be read.
    bool KartenPruefen();
    // Deletes the history row of that number (inside a transaction).
    bool VerlaufLoeschen(qint64 nummer);
    // Checks the history table whole the first time it is read: false (after
    // Fehlgeschlagen) when it is damaged or cannot be read.
    bool VerlaufPruefen();
    // The system's error number behind code (SQLite's primary result code;
    // -1: the connection's last) on the connection, if it is still open.
    int SystemfehlerVon(int code) const;

    Verbindung Verbinden();
    Verbindung Aufruesten(int version);
    // NurLesen, an older schema: an upgraded copy of the file in memory (an
    // empty one when there is no file).
    Verbindung KopieVerbinden();
    // Prepares the statements that keep and look up cards and keep answers.
    Verbindung AbfragenVorbereiten();
    void Trennen();
    bool BeiseiteLegen();
    // A statement failed: a damaged database is put aside and a new one
    // started, any other failure stops the keeping.
    void Fehlgeschlagen(const QSqlError& fehler);
    // Opens the file (vorhanden: it exists); beschaedigt: damage was met in
    // it, so that a writing opening puts it aside at once.
    void Oeffnen(bool vorhanden, bool beschaedigt = false);
    void Aufgeben(Ursache ursache);
    // Runs schritte (the failing query, or nullptr when all went well) in one
    // transaction; a failure rolls it back and counts as Fehlgeschlagen.
    template <typename Schritte>
    bool InTransaktion(Schritte schritte);
    // Matches the cards kept in both directions (or in one, the other null)
    // against the sets in one pass (false, after Fehlgeschlagen, when it failed).
    bool AlleLesen(const uKartensatz::Kartensatz* hin, std::vector<uKarteikasten::Stand>* hinStaende,
                   const uKartensatz::Kartensatz* umgekehrt, std::vector<uKarteikasten::Stand>* umgekehrtStaende);

    // The records of this installation's rows in the order of their numbers
    // from ab to bis (those of its whole history from 1 on).
    std::optional<std::vector<uJournal::Satz>> EigeneSaetze(qint64 ab, qint64 bis = std::numeric_limits<qint64>::max());
    // The next number of this installation's records.
    std::optional<qint64> NaechsteNummer();
    // Gives the rows of this installation's history not yet in a journal their numbers.
    bool Nummerieren(Abgleichsbericht& bericht);
    // Appends to this installation's journal what it lacks.
    bool JournalNachtragen();
    // Rewrites this installation's journal with its own records alone.
    bool JournalNeuSchreiben();
    // Two installations under one id: the first record of it that differs
    // from this installation's own, and whether this one takes a new id.
    struct Konflikt {
        qint64 nummer;
        bool wechseln;
    };
    std::optional<Konflikt> KonfliktSuchen(const std::vector<uJournal::Satz>& saetze);
    // Takes a new id (the past before the record that differs stays under
    // the old one), or keeps the id and makes the journal this one's again.
    bool KonfliktLoesen(const Konflikt& konflikt);
    // Appends saetze (just committed) to this installation's journal, after
    // what it lacked when a write before failed.
    void Eintragen(std::vector<uJournal::Satz> saetze);
    // The history row of this installation of that rowid as a record of its
    // own, when it went to a journal (a Widerruf is due when it goes).
    std::optional<qint64> EigeneNummer(const char* tabelle, qint64 rowid);
    // Keeps this installation's record satz that takes back an answer (in a transaction).
    bool WiderrufSchreiben(const uJournal::Satz& satz);
    // Takes the records of the other journals in and replays the cards they touch.
    bool Aufnehmen(Abgleichsbericht& bericht, qint64 heute);

    QString datei_;
    Modus modus_;
    std::optional<Abgleich> abgleich_;
    qint64 naechsteNummer_ = 0;
    bool journalRueckstand_ = false;
    std::optional<Abgleichsbericht> bericht_;
    QString verbindung_;
    QString aufbewahrt_;
    QString kopie_;         // the URI of the copy in memory (empty: none)
    bool bewahrt_ = false;  // Speichern keeps
    bool lesbar_ = false;   // Laden reads the database
    Zustand zustand_ = Zustand::Unbrauchbar;
    Ursache ursache_ = Ursache::Keine;
    bool geprueft_ = false;         // the cards' table was checked (at the opening or by a whole pass)
    bool pruefen_ = true;           // the next opening checks the cards
    bool verlaufGeprueft_ = false;  // the history table was checked whole
    bool verlaufNeu_ = false;       // the opening began a new history in place of a missing one
    int systemfehler_ = 0;
    int fehlercode_ = -1;  // SQLite's primary result code of the opening's failure (-1: none known)
    struct Abfragen;
    std::unique_ptr<Abfragen> abfragen_;
    // the background read of a sitting's start, until LadenGefragt takes it
    std::future<std::unique_ptr<uLernstandLesen::Faellige>> faellige_;
    Richtung faelligeRichtung_ = Richtung::Hin;
    std::future<int> verlaufPruefung_;    // a sitting's walk over the history's pages in the background
    std::atomic<bool> abbrechen_{false};  // tells the background read to stop early
};

// The look back on day heute over the answers in the direction to the cards
// of karten.
Rueckblick Zurueckblicken(Lernstand& lernstand, Richtung richtung, const uKartensatz::Kartensatz& karten, qint64 heute);

// The figures of the statistics window or of one file's due count: the cards
// of set (its distinct words) in the direction, as kept now.
uKarteikasten::Statistik Zaehlen(Lernstand& lernstand, Richtung richtung, const TStrArray2D& set, qint64 heute);

// The new cards sittings in the direction bring in from day heute on at
// neuProTag a day: on day heute what the limit leaves after the cards the
// history shows were answered for the first time that day.
uKarteikasten::NeueKarten NeueKartenAb(Lernstand& lernstand, Richtung richtung, qint64 heute, std::size_t neuProTag);

}  // namespace uLernstand
