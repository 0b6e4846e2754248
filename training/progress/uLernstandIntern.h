/*
 * Compiles the store's statements together for one Qt SQL connection and runs groups of them as a
 * transaction that is either committed whole or rolled back. The caller's callable executes its
 * steps and returns the query that failed, or null when they went through. An error is copied
 * before the rollback and only then handed to Fehlgeschlagen.
 */
#pragma once
// What the store's two source files share: its prepared statements and its
// transactions. Internal to uLernstand.

#include "training/progress/uLernstand.h"
#include "training/progress/uLernstandLesen.h"
#include "training/progress/uLernstandSchema.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

struct sqlite3;

namespace uLernstand {

// The SQLite connection behind a Qt SQL one (null when it is not open).
inline sqlite3* HandleVon(const QString& verbindung)
{
    if (!QSqlDatabase::contains(verbindung))
        return nullptr;
    // The false keeps database() from opening a closed connection as a side effect.
    const QSqlDatabase db = QSqlDatabase::database(verbindung, false);
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The variant holds the pointer itself, so constData() points to a sqlite3*; the type name is
    // compared first because another driver's handle must not be cast to it.
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.constData())
               : nullptr;
}

// Runs the prepared INSERT for one card.
inline bool KarteSchreiben(QSqlQuery& q, Richtung richtung, std::string_view frage, const uKarteikasten::Stand& stand)
{
    q.bindValue(0, int(richtung));
    q.bindValue(1, uLernstandLesen::Blob(frage));
    q.bindValue(2, stand.fach);
    q.bindValue(3, stand.faellig);
    q.bindValue(4, stand.stabilitaet);
    q.bindValue(5, stand.schwierigkeit);
    q.bindValue(6, stand.letzterTag);
    // SQLite integers are signed: the cast keeps all 64 bits, and Leser::Kennung casts them back.
    q.bindValue(7, qint64(uLernstandVerlauf::Kennung(frage)));
    q.bindValue(8, int(stand.zurueckgestellt));
    q.bindValue(9, int(stand.neu));
    return q.exec();
}

struct Lernstand::Abfragen {
    explicit Abfragen(const QSqlDatabase& db)
        : schreiben(db), lesen(db), verlauf(db), loeschen(db), verlaufLoeschen(db), eingriff(db), karteVerlauf(db),
          widerruf(db)
    {
        lesen.setForwardOnly(true);
        karteVerlauf.setForwardOnly(true);
        // The chain stops at the first statement that fails to compile and leaves the later ones
        // unprepared, so none may be used unless bereit is true.
        bereit = schreiben.prepare(uLernstandSchema::KarteSchreiben()) && lesen.prepare(uLernstandSchema::KarteLesen())
                 && verlauf.prepare(uLernstandSchema::VerlaufSchreiben())
                 && loeschen.prepare(uLernstandSchema::KarteLoeschen())
                 && verlaufLoeschen.prepare(uLernstandSchema::VerlaufLoeschen())
                 && eingriff.prepare(uLernstandSchema::EingriffSchreiben())
                 && karteVerlauf.prepare(uLernstandSchema::KartenVerlaufLesen())
                 && widerruf.prepare(uLernstandSchema::WiderrufSchreiben());
    }
    QSqlQuery schreiben;
    QSqlQuery lesen;
    QSqlQuery verlauf;
    QSqlQuery loeschen;
    QSqlQuery verlaufLoeschen;
    QSqlQuery eingriff;
    QSqlQuery karteVerlauf;
    QSqlQuery widerruf;
    bool bereit = false;
};

template <typename Schritte>
bool Lernstand::InTransaktion(Schritte schritte)
{
    if (!bewahrt_)
        return false;
    QSqlDatabase db = QSqlDatabase::database(verbindung_, false);
    if (!db.transaction()) {
        Fehlgeschlagen(db.lastError());
        return false;
    }
    if (QSqlQuery* gescheitert = schritte()) {
        const QSqlError fehler = gescheitert->lastError();
        db.rollback();
        Fehlgeschlagen(fehler);
        return false;
    }
    // A commit can fail with the transaction still open, for instance while another connection is
    // reading the file; the rollback ends it so that a later transaction can begin.
    if (!db.commit()) {
        const QSqlError fehler = db.lastError();
        db.rollback();
        Fehlgeschlagen(fehler);
        return false;
    }
    return true;
}

}  // namespace uLernstand
