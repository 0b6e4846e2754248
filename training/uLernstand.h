#pragma once
// The Karteikasten's progress, kept across runs in one SQLite database file
// (Qt SQL, QSQLITE) in the user's data folder.
//
// A card is kept by its direction and its question text (the Windows-1252
// bytes, stored as a BLOB), so the same word in two lists shares its progress;
// cards never answered are not kept at all. Per card: Fach and due day.
//
// Durability: the database runs with a WAL journal and synchronous=NORMAL, and
// every answer is one statement in its own transaction, committed before
// Speichern returns. A committed transaction sits in the WAL file (written to
// the kernel) before the commit returns, so the death of the process, kill -9
// included, loses nothing answered; only a crash of the whole machine or a
// power cut may lose the last answers, never the database.
//
// Nothing is ever deleted: a damaged or unreadable database (it cannot be
// opened, is not a database, fails SQLite's quick check or holds a schema
// this program does not know) is renamed to "<name>.beschaedigt-<yyyyMMdd-
// hhmmss>" beside itself, the user is told in German, and a new one starts.
// A data folder that cannot be created or written, or a database of a newer
// program, leaves the store without keeping: it answers "new" for every card
// and keeps nothing, after a German message, and the sitting goes on.

#include "training/uKarteikasten.h"
#include "training/uRichtung.h"

#include <QString>

#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class QSqlError;

namespace uLernstand {

// The database of the run: "lernstand.sqlite" in QStandardPaths::AppDataLocation
// (empty when the platform names no such folder).
QString StandardDatei();

class Lernstand {
public:
    // Opens the database file (or creates it, with its folder); every problem
    // is told to the user before the constructor returns.
    explicit Lernstand(const QString& datei = StandardDatei());
    ~Lernstand();
    Lernstand(const Lernstand&) = delete;
    Lernstand& operator=(const Lernstand&) = delete;

    // Whether answers are kept. False when the store could not be opened or
    // created, or a write failed: then it keeps nothing and loads every card as new.
    bool Bewahrt() const { return bewahrt_; }
    const QString& Datei() const { return datei_; }
    // The name a damaged database was kept under when it was put aside at the
    // opening (empty when none was).
    const QString& Aufbewahrt() const { return aufbewahrt_; }

    // The Stand of every card of karten in the direction; cards not kept come
    // back as uKarteikasten::Neu(heute).
    std::vector<uKarteikasten::Stand> Laden(Richtung richtung, const uKarteikasten::Kartensatz& karten, qint64 heute);

    // Keeps the Stand of one card, committed before it returns. False when
    // nothing is kept (the user was told when the write failed).
    bool Speichern(Richtung richtung, std::string_view frage, const uKarteikasten::Stand& stand);

    // Keeps many cards in one transaction (an import, a test's or a
    // benchmark's fixture).
    bool SpeichernAlle(Richtung richtung, std::span<const std::pair<std::string_view, uKarteikasten::Stand>> karten);

private:
    enum class Zustand { Bereit, Beschaedigt, Neuer, Fehler };

    Zustand Verbinden();
    void Trennen();
    bool BeiseiteLegen();
    bool IstBeschaedigt(const QSqlError& fehler) const;
    // A statement failed: a damaged database is put aside and a new one
    // started, any other failure stops the keeping; the user is told.
    void Fehlgeschlagen(const QSqlError& fehler);
    void Oeffnen(bool vorhanden);

    QString datei_;
    QString verbindung_;
    QString aufbewahrt_;
    bool bewahrt_ = false;
    struct Abfragen;
    std::unique_ptr<Abfragen> abfragen_;
};

// The figures of the statistics window or of one file's due count: the cards
// of set (its distinct words) in the direction, as kept now.
uKarteikasten::Statistik Zaehlen(Lernstand& lernstand, Richtung richtung, const TStrArray2D& set, qint64 heute);

}  // namespace uLernstand
