// The store's side of the journals in a synced folder: this installation's
// rows numbered and written to its journal, the others' records taken into
// the history, and the cards they touch replayed from their whole history.

#include "training/progress/uLernstandIntern.h"
#include "training/progress/uNachspielen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace uLernstand {

namespace {

using uJournal::Satz;

const QVariant kNichts{QMetaType(QMetaType::LongLong)};

std::string text(const QVariant& wert)
{
    const QByteArray bytes = wert.toByteArray();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

Richtung richtungVon(const QVariant& wert)
{
    return wert.toInt() == int(Richtung::Umgekehrt) ? Richtung::Umgekehrt : Richtung::Hin;
}

QString eigenerPfad(const Abgleich& abgleich)
{
    return QDir(uJournal::Ordner(abgleich.ordner)).filePath(uJournal::Dateiname(abgleich.geraet));
}

// A file's size and time of change (nanoseconds), to see that it changed.
std::pair<qint64, qint64> dateiStand(const QString& pfad)
{
    struct stat status { };
    if (::stat(QFile::encodeName(pfad).constData(), &status) != 0)
        return {-1, -1};
    return {qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// The last whole line of a journal's tail (nullopt when the tail ends in a
// line cut off or holds no whole line).
std::optional<Satz> letzterSatz(QByteArrayView ende)
{
    if (ende.isEmpty() || ende.back() != '\n')
        return std::nullopt;
    const qsizetype anfang = ende.first(ende.size() - 1).lastIndexOf('\n');
    if (anfang < 0)
        return std::nullopt;
    return uJournal::SatzAus(ende.sliced(anfang + 1, ende.size() - anfang - 2));
}

// A record as two installations compare it: without its intervals, which a
// replay may have changed since it was written.
QByteArray vergleichbar(Satz satz)
{
    satz.vorher.reset();
    satz.nachher = 0;
    return uJournal::Zeile(satz);
}

QString frueher(std::uint64_t geraet)
{
    return QStringLiteral("frueher ") + QString::fromLatin1(uJournal::KennungText(geraet));
}

// A statement of SQLite's own interface on the store's connection, for the
// passes that write many rows (Qt SQL costs more than the writing itself).
class Anweisung {
public:
    Anweisung(sqlite3* db, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        rc_ = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &anweisung_, nullptr);
    }
    ~Anweisung() { sqlite3_finalize(anweisung_); }
    Anweisung(const Anweisung&) = delete;
    Anweisung& operator=(const Anweisung&) = delete;

    int Code() const { return rc_; }
    Anweisung& Zahl(int stelle, qint64 wert)
    {
        sqlite3_bind_int64(anweisung_, stelle, wert);
        return *this;
    }
    Anweisung& Kommazahl(int stelle, double wert)
    {
        sqlite3_bind_double(anweisung_, stelle, wert);
        return *this;
    }
    Anweisung& Blob(int stelle, std::string_view wert)
    {
        sqlite3_bind_blob(anweisung_, stelle, wert.empty() ? "" : wert.data(), int(wert.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Anweisung& Text(int stelle, const QString& wert)
    {
        const QByteArray text = wert.toUtf8();
        sqlite3_bind_text(anweisung_, stelle, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int Schritt() { return sqlite3_step(anweisung_); }
    // Ready for the next values; the ones not bound then are NULL.
    void Zuruecksetzen()
    {
        sqlite3_reset(anweisung_);
        sqlite3_clear_bindings(anweisung_);
    }
    bool Null(int spalte) const { return sqlite3_column_type(anweisung_, spalte) == SQLITE_NULL; }
    qint64 Spalte(int spalte) const { return sqlite3_column_int64(anweisung_, spalte); }
    std::string_view BlobSpalte(int spalte) const
    {
        const void* daten = sqlite3_column_blob(anweisung_, spalte);
        return daten ? std::string_view(static_cast<const char*>(daten),
                                        std::size_t(sqlite3_column_bytes(anweisung_, spalte)))
                     : std::string_view();
    }

private:
    sqlite3_stmt* anweisung_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Replays cards from their whole history (uNachspielen) and keeps each
// one's Stand and its answers' intervals, inside the caller's transaction.
class Nachspieler {
public:
    Nachspieler(sqlite3* db, std::uint64_t geraet, const uKarteikasten::Planer& planer, qint64 heute)
        : lesen_(db, QStringLiteral(
                         "SELECT zeit, note, gewusst, geraet, nummer, tag, frage, NULL, 0, rowid, vorher, nachher"
                         " FROM verlauf WHERE karte = ?1 AND richtung = ?2"
                         " UNION ALL SELECT zeit, NULL, NULL, geraet, nummer, tag, frage, aktion, 1, rowid, NULL, NULL"
                         " FROM eingriff WHERE karte = ?1 AND richtung = ?2")),
          intervalle_(db, QStringLiteral("UPDATE verlauf SET vorher = ?, nachher = ? WHERE rowid = ?")),
          schreiben_(db, uLernstandSchema::KarteSchreiben()), loeschen_(db, uLernstandSchema::KarteLoeschen()),
          geraet_(geraet), planer_(planer), heute_(heute)
    {
    }
    int Code() const
    {
        for (const Anweisung* a : {&lesen_, &intervalle_, &schreiben_, &loeschen_})
            if (a->Code() != SQLITE_OK)
                return a->Code();
        return SQLITE_OK;
    }

    // Replays the card of frage in the direction (its Stand and its answers'
    // intervals are kept by Schreiben): SQLITE_OK, or SQLite's error.
    int Karte(Richtung richtung, const std::string& frage)
    {
        zeilen_.clear();
        lesen_.Zahl(1, uLernstandVerlauf::KartenSchluessel(frage)).Zahl(2, int(richtung));
        int rc = SQLITE_ROW;
        while ((rc = lesen_.Schritt()) == SQLITE_ROW) {
            if (!lesen_.Null(6) && lesen_.BlobSpalte(6) != frage)
                continue;  // another card whose question has the same hash
            uNachspielen::Schritt schritt;
            schritt.zeit = lesen_.Spalte(0);
            schritt.geraet = lesen_.Null(3) ? geraet_ : std::uint64_t(lesen_.Spalte(3));
            // a row given here that went to no journal comes before the numbered ones of its second
            schritt.nummer = lesen_.Null(4) ? 0 : lesen_.Spalte(4);
            schritt.tag = lesen_.Null(5) ? uJournal::TagVon(schritt.zeit) : lesen_.Spalte(5);
            if (lesen_.Null(7)) {
                schritt.note = uLernstandVerlauf::NoteVon(lesen_.Null(1) ? QVariant() : QVariant(int(lesen_.Spalte(1))),
                                                          lesen_.Spalte(2) != 0);
            } else {
                const qint64 aktion = lesen_.Spalte(7);
                if (aktion < int(Eingriff::Zurueckstellen) || aktion > int(Eingriff::HeuteFaellig))
                    continue;
                schritt.eingriff = Eingriff(aktion);
            }
            const uNachspielen::Intervalle intervalle{
                lesen_.Null(10) ? std::nullopt : std::optional<int>(int(lesen_.Spalte(10))), int(lesen_.Spalte(11))};
            zeilen_.push_back(Zeile{schritt, int(lesen_.Spalte(8)), lesen_.Spalte(9), intervalle});
        }
        lesen_.Zuruecksetzen();
        if (rc != SQLITE_DONE)
            return rc;
        std::sort(zeilen_.begin(), zeilen_.end(), [](const Zeile& a, const Zeile& b) {
            if (uNachspielen::Vor(a.schritt, b.schritt) || uNachspielen::Vor(b.schritt, a.schritt))
                return uNachspielen::Vor(a.schritt, b.schritt);
            return std::tie(a.tabelle, a.rowid) < std::tie(b.tabelle, b.rowid);
        });
        schritte_.clear();
        for (const Zeile& zeile : zeilen_)
            schritte_.push_back(zeile.schritt);
        const uKarteikasten::Stand stand = uNachspielen::Nachspielen(schritte_, planer_, heute_, &intervalle_neu_);
        // each answer's intervals as the whole history gives them, which an answer
        // given before another installation's earlier one was taken in did not know
        for (std::size_t i = 0; i < zeilen_.size(); ++i)
            if (zeilen_[i].tabelle == 0 && zeilen_[i].intervalle != intervalle_neu_[i])
                aenderungen_.emplace_back(zeilen_[i].rowid, intervalle_neu_[i]);
        staende_.push_back(Ergebnis{richtung, &frage, stand});
        return SQLITE_OK;
    }

    // Keeps what Karte found, in the order of the tables (pages written one
    // after the other): SQLITE_OK, or SQLite's error. The questions must
    // live until then.
    int Schreiben()
    {
        std::sort(aenderungen_.begin(), aenderungen_.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [rowid, intervalle] : aenderungen_) {
            if (intervalle.vorher)
                intervalle_.Zahl(1, *intervalle.vorher);
            const int rc = intervalle_.Zahl(2, intervalle.nachher).Zahl(3, rowid).Schritt();
            intervalle_.Zuruecksetzen();
            if (rc != SQLITE_DONE)
                return rc;
        }
        std::sort(staende_.begin(), staende_.end(), [](const Ergebnis& a, const Ergebnis& b) {
            return std::tie(a.richtung, *a.frage) < std::tie(b.richtung, *b.frage);
        });
        for (const Ergebnis& e : staende_) {
            int rc = SQLITE_DONE;
            if (e.stand.neu && !e.stand.zurueckgestellt) {
                rc = loeschen_.Zahl(1, int(e.richtung)).Blob(2, *e.frage).Schritt();
                loeschen_.Zuruecksetzen();
            } else {
                rc = schreiben_.Zahl(1, int(e.richtung))
                         .Blob(2, *e.frage)
                         .Zahl(3, e.stand.fach)
                         .Zahl(4, e.stand.faellig)
                         .Kommazahl(5, e.stand.stabilitaet)
                         .Kommazahl(6, e.stand.schwierigkeit)
                         .Zahl(7, e.stand.letzterTag)
                         .Zahl(8, uLernstandVerlauf::Kennung(*e.frage))
                         .Zahl(9, int(e.stand.zurueckgestellt))
                         .Zahl(10, int(e.stand.neu))
                         .Schritt();
                schreiben_.Zuruecksetzen();
            }
            if (rc != SQLITE_DONE)
                return rc;
        }
        return SQLITE_OK;
    }

private:
    struct Zeile {
        uNachspielen::Schritt schritt;
        int tabelle;  // 0: an answer, 1: an action
        qint64 rowid;
        uNachspielen::Intervalle intervalle;  // as the row keeps them
    };
    Anweisung lesen_;
    Anweisung intervalle_;
    Anweisung schreiben_;
    Anweisung loeschen_;
    std::uint64_t geraet_;
    const uKarteikasten::Planer& planer_;
    qint64 heute_;
    std::vector<Zeile> zeilen_;
    std::vector<uNachspielen::Schritt> schritte_;
    std::vector<uNachspielen::Intervalle> intervalle_neu_;
    struct Ergebnis {
        Richtung richtung;
        const std::string* frage;
        uKarteikasten::Stand stand;
    };
    std::vector<Ergebnis> staende_;
    std::vector<std::pair<qint64, uNachspielen::Intervalle>> aenderungen_;
};

}  // namespace

void Lernstand::AbgleichSetzen(const Abgleich& abgleich)
{
    abgleich_ = abgleich;
    // an id this installation gave up (it was another's too) is followed by the one it took
    if (bewahrt_) {
        QSqlQuery q(QSqlDatabase::database(verbindung_, false));
        q.prepare(QStringLiteral("SELECT wert FROM abgleich WHERE schluessel = ? AND EXISTS"
                                 " (SELECT 1 FROM abgleich WHERE schluessel = ?)"));
        q.addBindValue(QStringLiteral("geraet"));
        q.addBindValue(frueher(abgleich.geraet));
        if (q.exec() && q.next())
            abgleich_->geraet = std::uint64_t(q.value(0).toLongLong());
    }
    // the journal is known whole only after Abgleichen has looked at it
    journalRueckstand_ = true;
    naechsteNummer_ = 1;
    if (bewahrt_)
        if (const std::optional<qint64> naechste = NaechsteNummer())
            naechsteNummer_ = *naechste;
}

std::optional<qint64> Lernstand::NaechsteNummer()
{
    QSqlQuery q(QSqlDatabase::database(verbindung_, false));
    if (!q.exec(QStringLiteral("SELECT max(m) FROM ("
                               " SELECT max(nummer) AS m FROM verlauf WHERE geraet IS NULL AND nummer IS NOT NULL"
                               " UNION ALL SELECT max(nummer) FROM eingriff WHERE geraet IS NULL AND nummer IS NOT NULL"
                               " UNION ALL SELECT max(nummer) FROM widerruf WHERE geraet IS NULL)"))
        || !q.next()) {
        Fehlgeschlagen(q.lastError());
        return std::nullopt;
    }
    return q.value(0).toLongLong() + 1;
}

std::optional<qint64> Lernstand::EigeneNummer(const char* tabelle, qint64 rowid)
{
    if (!abgleich_)
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(verbindung_, false));
    q.prepare(QStringLiteral("SELECT nummer FROM %1 WHERE rowid = ? AND geraet IS NULL").arg(QLatin1String(tabelle)));
    q.addBindValue(rowid);
    if (!q.exec() || !q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toLongLong();
}

bool Lernstand::WiderrufSchreiben(const Satz& satz)
{
    QSqlQuery& q = abfragen_->widerruf;
    q.bindValue(0, kNichts);  // this installation's
    q.bindValue(1, satz.nummer);
    q.bindValue(2, qint64(satz.wert));
    q.bindValue(3, satz.zeit);
    q.bindValue(4, satz.tag);
    q.bindValue(5, int(satz.richtung));
    q.bindValue(6, uLernstandLesen::Blob(satz.frage));
    return q.exec();
}

std::optional<std::vector<Satz>> Lernstand::EigeneSaetze(qint64 ab, qint64 bis)
{
    std::vector<Satz> saetze;
    QSqlQuery q(QSqlDatabase::database(verbindung_, false));
    q.setForwardOnly(true);
    const auto lesen = [&](const QString& sql, auto satzAus) {
        if (!q.prepare(sql))
            return false;
        q.addBindValue(ab);
        q.addBindValue(bis);
        if (!q.exec())
            return false;
        while (q.next())
            saetze.push_back(satzAus());
        return !q.lastError().isValid();
    };
    const bool gelesen =
        lesen(
            QStringLiteral("SELECT nummer, zeit, richtung, gewusst, vorher, nachher, note, abfrage, frage FROM verlauf"
                           " WHERE geraet IS NULL AND nummer BETWEEN ? AND ? AND frage IS NOT NULL"),
            [&q] {
                Satz satz;
                satz.nummer = q.value(0).toLongLong();
                satz.art = uJournal::Art::Antwort;
                satz.zeit = q.value(1).toLongLong();
                satz.tag = uJournal::TagVon(satz.zeit);
                satz.richtung = richtungVon(q.value(2));
                satz.wert = int(uLernstandVerlauf::NoteVon(q.value(6), q.value(3).toInt() != 0));
                if (!q.value(4).isNull())
                    satz.vorher = q.value(4).toInt();
                satz.nachher = q.value(5).toInt();
                satz.abfrage = q.value(7).toInt();
                satz.frage = text(q.value(8));
                return satz;
            })
        && lesen(QStringLiteral("SELECT nummer, zeit, richtung, aktion, tag, frage FROM eingriff"
                                " WHERE geraet IS NULL AND nummer BETWEEN ? AND ? AND frage IS NOT NULL"),
                 [&q] {
                     const qint64 zeit = q.value(1).toLongLong();
                     return Satz{q.value(0).toLongLong(),
                                 uJournal::Art::Eingriff,
                                 zeit,
                                 q.value(4).isNull() ? uJournal::TagVon(zeit) : q.value(4).toLongLong(),
                                 richtungVon(q.value(2)),
                                 q.value(3).toInt(),
                                 0,
                                 std::nullopt,
                                 0,
                                 text(q.value(5))};
                 })
        && lesen(QStringLiteral("SELECT nummer, zeit, tag, richtung, ziel, frage FROM widerruf"
                                " WHERE geraet IS NULL AND nummer BETWEEN ? AND ?"),
                 [&q] {
                     return Satz{q.value(0).toLongLong(),
                                 uJournal::Art::Widerruf,
                                 q.value(1).toLongLong(),
                                 q.value(2).toLongLong(),
                                 richtungVon(q.value(3)),
                                 q.value(4).toInt(),
                                 0,
                                 std::nullopt,
                                 0,
                                 text(q.value(5))};
                 });
    if (!gelesen) {
        Fehlgeschlagen(q.lastError());
        return std::nullopt;
    }
    std::sort(saetze.begin(), saetze.end(), [](const Satz& a, const Satz& b) { return a.nummer < b.nummer; });
    return saetze;
}

bool Lernstand::Nummerieren(Abgleichsbericht& bericht)
{
    QSqlQuery q(QSqlDatabase::database(verbindung_, false));
    q.setForwardOnly(true);
    // the rows given here while no folder was chosen: those after the rows looked at before
    struct Zeile {
        qint64 zeit;
        int tabelle;  // 0: verlauf, 1: eingriff
        qint64 rowid;
        Richtung richtung;
        qint64 karte;
    };
    const char* const tabellen[] = {"verlauf", "eingriff"};
    std::vector<Zeile> zeilen;
    qint64 bis[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        const QString tabelle = QLatin1String(tabellen[t]);
        if (!q.prepare(QStringLiteral("SELECT coalesce((SELECT wert FROM abgleich WHERE schluessel = ?), 0),"
                                      " coalesce((SELECT max(rowid) FROM %1), 0)")
                           .arg(tabelle)))
            break;
        q.addBindValue(tabelle);
        if (!q.exec() || !q.next())
            break;
        const qint64 von = q.value(0).toLongLong();
        bis[t] = q.value(1).toLongLong();
        if (bis[t] <= von)
            continue;
        if (!q.prepare(QStringLiteral("SELECT zeit, rowid, richtung, karte FROM %1"
                                      " WHERE rowid > ? AND geraet IS NULL AND nummer IS NULL")
                           .arg(tabelle)))
            break;
        q.addBindValue(von);
        if (!q.exec())
            break;
        while (q.next())
            zeilen.push_back(Zeile{q.value(0).toLongLong(), t, q.value(1).toLongLong(), richtungVon(q.value(2)),
                                   q.value(3).toLongLong()});
    }
    if (q.lastError().isValid()) {
        Fehlgeschlagen(q.lastError());
        return false;
    }
    // the cards' questions, which the rows name by their hash only
    std::unordered_map<qint64, std::string> fragen;  // (karte << 1 | richtung) to the question
    if (!zeilen.empty()) {
        std::unordered_set<qint64> gesucht;
        for (const Zeile& zeile : zeilen)
            gesucht.insert(zeile.karte << 1 | int(zeile.richtung));
        if (!q.exec(QStringLiteral("SELECT richtung, frage FROM karte"))) {
            Fehlgeschlagen(q.lastError());
            return false;
        }
        while (q.next()) {
            std::string frage = text(q.value(1));
            const qint64 schluessel = uLernstandVerlauf::KartenSchluessel(frage) << 1 | q.value(0).toInt();
            if (gesucht.contains(schluessel))
                fragen.emplace(schluessel, std::move(frage));
        }
        q.finish();
    }
    std::sort(zeilen.begin(), zeilen.end(), [](const Zeile& a, const Zeile& b) {
        return std::tie(a.zeit, a.tabelle, a.rowid) < std::tie(b.zeit, b.tabelle, b.rowid);
    });
    qint64 naechste = naechsteNummer_;
    std::size_t ohneFrage = 0;
    QSqlQuery nummerieren[2] = {QSqlQuery(QSqlDatabase::database(verbindung_, false)),
                                QSqlQuery(QSqlDatabase::database(verbindung_, false))};
    const bool behalten = InTransaktion([&]() -> QSqlQuery* {
        naechste = naechsteNummer_;
        ohneFrage = 0;
        for (int t = 0; t < 2; ++t)
            if (!nummerieren[t].prepare(QStringLiteral("UPDATE %1 SET nummer = ?, frage = ? WHERE rowid = ?")
                                            .arg(QLatin1String(tabellen[t]))))
                return &nummerieren[t];
        for (const Zeile& zeile : zeilen) {
            const auto frage = fragen.find(zeile.karte << 1 | int(zeile.richtung));
            if (frage == fragen.end()) {
                ++ohneFrage;  // its card is kept no more: its question is known nowhere
                continue;
            }
            QSqlQuery& u = nummerieren[zeile.tabelle];
            u.bindValue(0, naechste++);
            u.bindValue(1, uLernstandLesen::Blob(frage->second));
            u.bindValue(2, zeile.rowid);
            if (!u.exec())
                return &u;
        }
        for (int t = 0; t < 2; ++t) {
            q.prepare(QStringLiteral("INSERT OR REPLACE INTO abgleich (schluessel, wert) VALUES (?, ?)"));
            q.addBindValue(QString::fromLatin1(tabellen[t]));
            q.addBindValue(bis[t]);
            if (!q.exec())
                return &q;
        }
        return nullptr;
    });
    if (!behalten)
        return false;
    naechsteNummer_ = naechste;
    bericht.ohneFrage += ohneFrage;
    return true;
}

bool Lernstand::JournalNachtragen()
{
    // a folder that is away (a stick not plugged in) is not created in its place
    const QString ordner = uJournal::Ordner(abgleich_->ordner);
    if (!QFileInfo(abgleich_->ordner).isDir() || !QDir().mkpath(ordner))
        return false;
    const QString pfad = eigenerPfad(*abgleich_);
    const qint64 letzte = naechsteNummer_ - 1;
    QFile datei(pfad);
    qint64 ab = 1;  // the first of this installation's records the journal lacks
    if (datei.exists()) {
        if (!datei.open(QIODevice::ReadOnly))
            return false;
        // most often the journal is whole: its last line is the last record kept here
        constexpr qint64 kEnde = 1 << 16;
        const qint64 groesse = datei.size();
        if (groesse > kEnde)
            datei.seek(groesse - kEnde);
        const std::optional<Satz> letzter = letzterSatz(datei.readAll());
        if (letzte == 0 && groesse == uJournal::Kopf(abgleich_->geraet).size())
            return true;
        if (letzter && letzter->nummer == letzte) {
            const std::optional<std::vector<Satz>> eigener = EigeneSaetze(letzte, letzte);
            if (!eigener)
                return false;
            if (eigener->empty() || vergleichbar(eigener->front()) == vergleichbar(*letzter))
                return true;
        }
        datei.seek(0);
        const uJournal::Gelesen gelesen = uJournal::Lesen(datei.readAll());
        datei.close();
        // another installation under this id wrote here (a copied home folder and a sync tool's choice)
        if (const std::optional<Konflikt> konflikt = KonfliktSuchen(gelesen.saetze))
            return KonfliktLoesen(*konflikt) && JournalNachtragen();
        std::set<qint64> da;
        for (const Satz& satz : gelesen.saetze)
            da.insert(satz.nummer);
        // the records follow one another from 1: the journal lacks those after its last
        // whole run from the start
        while (da.contains(ab))
            ++ab;
        if (!gelesen.kopf || gelesen.geraet != abgleich_->geraet)
            return JournalNeuSchreiben();
    }
    std::optional<std::vector<Satz>> fehlend = EigeneSaetze(ab);
    if (!fehlend)
        return false;
    return uJournal::Anhaengen(pfad, abgleich_->geraet, *fehlend);
}

bool Lernstand::JournalNeuSchreiben()
{
    const std::optional<std::vector<Satz>> eigene = EigeneSaetze(1);
    if (!eigene)
        return false;
    QSaveFile datei(eigenerPfad(*abgleich_));
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    datei.write(uJournal::Kopf(abgleich_->geraet));
    for (const Satz& satz : *eigene)
        datei.write(uJournal::Zeile(satz));
    return datei.commit();
}

std::optional<Lernstand::Konflikt> Lernstand::KonfliktSuchen(const std::vector<Satz>& saetze)
{
    std::optional<Konflikt> erster;
    for (const Satz& satz : saetze) {
        if (erster && satz.nummer >= erster->nummer)
            continue;
        const std::optional<std::vector<Satz>> eigener = EigeneSaetze(satz.nummer, satz.nummer);
        if (!eigener)
            return std::nullopt;
        if (eigener->empty()) {
            // one not kept here (an answer taken back) unless its number was never given here
            if (satz.nummer >= naechsteNummer_)
                erster = Konflikt{satz.nummer, true};
            continue;
        }
        // both installations see the same two records, and one and the same of them gives way
        const QByteArray mein = vergleichbar(eigener->front());
        const QByteArray dein = vergleichbar(satz);
        if (mein != dein)
            erster = Konflikt{satz.nummer, std::pair(uJournal::Pruefsumme(mein), mein)
                                               > std::pair(uJournal::Pruefsumme(dein), dein)};
    }
    return erster;
}

bool Lernstand::KonfliktLoesen(const Konflikt& konflikt)
{
    if (!konflikt.wechseln)
        return JournalNeuSchreiben();  // the other installation takes a new id; this journal holds this one's alone
    // the records before the first that differs are the past both installations share, kept
    // under the old id (the other one goes on writing them); the later ones go on under a new one
    const std::uint64_t alt = abgleich_->geraet;
    const std::uint64_t neu = uJournal::NeueKennung();
    QSqlQuery q(QSqlDatabase::database(verbindung_, false));
    const bool gewechselt = InTransaktion([&]() -> QSqlQuery* {
        for (const char* tabelle : {"verlauf", "eingriff", "widerruf"}) {
            q.prepare(QStringLiteral("UPDATE %1 SET geraet = ? WHERE geraet IS NULL AND nummer < ?")
                          .arg(QLatin1String(tabelle)));
            q.addBindValue(qint64(alt));
            q.addBindValue(konflikt.nummer);
            if (!q.exec())
                return &q;
        }
        for (const auto& [schluessel, wert] :
             {std::pair(frueher(alt), konflikt.nummer), std::pair(QStringLiteral("geraet"), qint64(neu))}) {
            q.prepare(QStringLiteral("INSERT OR REPLACE INTO abgleich (schluessel, wert) VALUES (?, ?)"));
            q.addBindValue(schluessel);
            q.addBindValue(wert);
            if (!q.exec())
                return &q;
        }
        // every journal is read anew: the old id's records are another installation's now
        if (!q.exec(QStringLiteral("DELETE FROM journal")))
            return &q;
        return nullptr;
    });
    if (!gewechselt)
        return false;
    abgleich_->geraet = neu;
    if (bericht_)
        bericht_->neueKennung = neu;
    return true;
}

void Lernstand::Eintragen(std::vector<Satz> saetze)
{
    if (!abgleich_)
        return;
    if (journalRueckstand_) {
        // the records now kept are among those the journal lacks
        journalRueckstand_ = !JournalNachtragen();
        return;
    }
    if (!uJournal::Anhaengen(eigenerPfad(*abgleich_), abgleich_->geraet, saetze))
        journalRueckstand_ = true;
}

Abgleichsbericht Lernstand::Abgleichen(qint64 heute)
{
    if (!abgleich_)
        return Abgleichsbericht();
    bericht_ = Abgleichsbericht();
    Abgleichsbericht& bericht = *bericht_;
    if (modus_ == Modus::Schreiben) {
        if (!bewahrt_ || !Nummerieren(bericht))
            return bericht;
        journalRueckstand_ = !JournalNachtragen();
        bericht.erreichbar = !journalRueckstand_;
    } else {
        bericht.erreichbar = QFileInfo(abgleich_->ordner).isDir();
        journalRueckstand_ = false;  // a store opened for counting writes no journal
    }
    // counting on a machine that never kept anything takes the others' records in too
    if (lesbar_ || bewahrt_ || (modus_ == Modus::NurLesen && zustand_ == Zustand::Neu))
        Aufnehmen(bericht, heute);
    return bericht;
}

bool Lernstand::Aufnehmen(Abgleichsbericht& bericht, qint64 heute)
{
    const QString ordner = uJournal::Ordner(abgleich_->ordner);
    if (!QFileInfo(ordner).isDir())
        return true;
    if (modus_ == Modus::NurLesen && !lesbar_) {
        // counted on a machine that kept nothing yet: an empty store in memory takes the records in
        if (KopieVerbinden() != Verbindung::Bereit) {
            Aufgeben(Ursache::Fehlgeschlagen);
            return false;
        }
        lesbar_ = true;
    }
    // how far each journal was read
    struct Gelesen {
        qint64 groesse = -1;
        qint64 geaendert = -1;
        qint64 gelesen = 0;
    };
    std::map<QString, Gelesen> bekannt;
    {
        QSqlQuery q(QSqlDatabase::database(verbindung_, false));
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT datei, groesse, geaendert, gelesen FROM journal"))) {
            Fehlgeschlagen(q.lastError());
            return false;
        }
        while (q.next())
            bekannt[q.value(0).toString()] =
                Gelesen{q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()};
    }
    struct Journal {
        QString name;
        Gelesen stand;
        uJournal::Gelesen inhalt;
    };
    std::vector<Journal> journale;
    const QString eigener = eigenerPfad(*abgleich_);
    // the ids this installation gave up, each with the number from which on its records were its own
    std::map<std::uint64_t, qint64> aufgegeben;
    {
        QSqlQuery q(QSqlDatabase::database(verbindung_, false));
        if (!q.exec(QStringLiteral("SELECT schluessel, wert FROM abgleich WHERE schluessel LIKE 'frueher %'"))) {
            Fehlgeschlagen(q.lastError());
            return false;
        }
        while (q.next())
            if (const auto geraet = uJournal::KennungAus(q.value(0).toString().toLatin1().mid(8)))
                aufgegeben[*geraet] = q.value(1).toLongLong();
    }
    for (const QString& pfad : uJournal::Dateien(ordner)) {
        if (pfad == eigener)
            continue;
        const QString name = QFileInfo(pfad).fileName();
        const auto [groesse, geaendert] = dateiStand(pfad);
        const auto vorher = bekannt.find(name);
        if (groesse < 0
            || (vorher != bekannt.end() && vorher->second.groesse == groesse && vorher->second.geaendert == geaendert))
            continue;  // nothing new since it was read
        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly))
            continue;  // it is read when it can be
        const QByteArray bytes = datei.readAll();
        // a copy that replaced the journal goes on where the last reading stopped
        const qint64 ab =
            vorher != bekannt.end() && vorher->second.gelesen <= bytes.size() ? vorher->second.gelesen : 0;
        uJournal::Gelesen inhalt = uJournal::Lesen(bytes, ab);
        if (!inhalt.kopf)
            continue;  // not (yet) a journal: a copy that has not got its first line
        if (inhalt.version > uJournal::kVersion) {
            bericht.neuere << name;
            inhalt.ende = 0;
        } else if (inhalt.geraet == abgleich_->geraet) {
            // a copy of this installation's journal, or of another's that has the same id
            if (modus_ == Modus::Schreiben)
                if (const std::optional<Konflikt> konflikt = KonfliktSuchen(inhalt.saetze)) {
                    const std::uint64_t vorher = abgleich_->geraet;
                    if (!KonfliktLoesen(*konflikt))
                        return false;
                    if (abgleich_->geraet != vorher)
                        return JournalNachtragen() && Aufnehmen(bericht, heute);  // every journal read anew
                }
            inhalt.saetze.clear();  // nothing in it to take in
            inhalt.beschaedigt.clear();
        }
        for (const qint64 zeile : inhalt.beschaedigt)
            bericht.beschaedigt.emplace_back(name, zeile);
        journale.push_back(Journal{name, Gelesen{groesse, geaendert, inhalt.ende}, std::move(inhalt)});
    }
    if (journale.empty())
        return true;

    if (modus_ == Modus::NurLesen && kopie_.isEmpty()) {
        // counted from a copy in memory that takes the records in; the file stays as it is
        Trennen();
        if (KopieVerbinden() != Verbindung::Bereit) {
            Aufgeben(Ursache::Fehlgeschlagen);
            return false;
        }
        lesbar_ = true;
    }

    sqlite3* db = HandleVon(verbindung_);
    QSqlDatabase verbindung = QSqlDatabase::database(verbindung_, false);
    if (!db)
        return false;
    std::set<std::pair<Richtung, std::string>> beruehrt;
    std::size_t aufgenommen = 0;
    const auto uebernehmen = [&]() -> int {
        Anweisung verlauf(db, uLernstandSchema::VerlaufAufnehmen());
        Anweisung eingriff(db, uLernstandSchema::EingriffAufnehmen());
        Anweisung widerruf(db, uLernstandSchema::WiderrufSchreiben());
        Anweisung widerrufen(db, QStringLiteral("SELECT 1 FROM widerruf WHERE geraet = ? AND ziel = ?"));
        Anweisung loeschen(db, QStringLiteral("DELETE FROM verlauf WHERE geraet = ? AND nummer = ?"));
        Anweisung gelesen(db, QStringLiteral("INSERT OR REPLACE INTO journal (datei, groesse, geaendert, gelesen)"
                                             " VALUES (?, ?, ?, ?)"));
        for (const Anweisung* a : {&verlauf, &eingriff, &widerruf, &widerrufen, &loeschen, &gelesen})
            if (a->Code() != SQLITE_OK)
                return a->Code();
        // the records of every journal in the order of the index by card (a card's own in
        // the order they came), so that the rows go in where the ones before them went
        std::vector<std::tuple<qint64, std::uint64_t, const Satz*>> saetze;
        for (const Journal& journal : journale)
            for (const Satz& satz : journal.inhalt.saetze)
                saetze.emplace_back(uLernstandVerlauf::KartenSchluessel(satz.frage) << 1 | int(satz.richtung),
                                    journal.inhalt.geraet, &satz);
        std::stable_sort(saetze.begin(), saetze.end(),
                         [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
        // the installations that took answers back (most never do: no lookup for theirs)
        std::set<std::uint64_t> mitWiderruf;
        {
            Anweisung welche(db, QStringLiteral("SELECT DISTINCT geraet FROM widerruf WHERE geraet IS NOT NULL"));
            int rc = welche.Code();
            while (rc == SQLITE_OK || rc == SQLITE_ROW) {
                if ((rc = welche.Schritt()) == SQLITE_ROW)
                    mitWiderruf.insert(std::uint64_t(welche.Spalte(0)));
            }
            if (rc != SQLITE_DONE)
                return rc;
        }
        for (const auto& [schluessel, geraet, zeiger] : saetze) {
            const Satz& satz = *zeiger;
            if (const auto alt = aufgegeben.find(geraet); alt != aufgegeben.end() && satz.nummer >= alt->second) {
                // written here under an id given up since: kept here under the new one
                const std::optional<std::vector<Satz>> eigener = EigeneSaetze(satz.nummer, satz.nummer);
                if (!eigener)
                    return SQLITE_ERROR;
                if (!eigener->empty() && vergleichbar(eigener->front()) == vergleichbar(satz))
                    continue;
            }
            Anweisung* ziel = nullptr;
            switch (satz.art) {
            case uJournal::Art::Antwort: {
                // an answer taken back stays taken back when its journal is read again
                if (mitWiderruf.contains(geraet)) {
                    const int rc = widerrufen.Zahl(1, qint64(geraet)).Zahl(2, satz.nummer).Schritt();
                    widerrufen.Zuruecksetzen();
                    if (rc == SQLITE_ROW)
                        continue;
                    if (rc != SQLITE_DONE)
                        return rc;
                }
                const uFSRS::Note note =
                    uFSRS::Note(std::clamp(satz.wert, int(uFSRS::Note::Again), int(uFSRS::Note::Easy)));
                verlauf.Zahl(1, satz.zeit)
                    .Zahl(2, int(satz.richtung))
                    .Zahl(3, uLernstandVerlauf::KartenSchluessel(satz.frage))
                    .Zahl(4, int(uKarteikasten::Gewusst(note)))
                    .Zahl(6, satz.nachher)
                    .Zahl(7, int(note))
                    .Zahl(8, int(uLernstandVerlauf::AbfrageVon(satz.abfrage)))
                    .Zahl(9, qint64(geraet))
                    .Zahl(10, satz.nummer)
                    .Zahl(11, satz.tag)
                    .Blob(12, satz.frage);
                if (satz.vorher)
                    verlauf.Zahl(5, *satz.vorher);
                ziel = &verlauf;
                break;
            }
            case uJournal::Art::Eingriff:
                if (satz.wert < int(Eingriff::Zurueckstellen) || satz.wert > int(Eingriff::HeuteFaellig))
                    continue;  // an action this program does not know
                eingriff.Zahl(1, satz.zeit)
                    .Zahl(2, int(satz.richtung))
                    .Zahl(3, uLernstandVerlauf::KartenSchluessel(satz.frage))
                    .Zahl(4, satz.wert)
                    .Zahl(5, qint64(geraet))
                    .Zahl(6, satz.nummer)
                    .Zahl(7, satz.tag)
                    .Blob(8, satz.frage);
                ziel = &eingriff;
                break;
            case uJournal::Art::Widerruf:
                widerruf.Zahl(1, qint64(geraet))
                    .Zahl(2, satz.nummer)
                    .Zahl(3, satz.wert)
                    .Zahl(4, satz.zeit)
                    .Zahl(5, satz.tag)
                    .Zahl(6, int(satz.richtung))
                    .Blob(7, satz.frage);
                ziel = &widerruf;
                break;
            }
            if (const int rc = ziel->Schritt(); rc != SQLITE_DONE)
                return rc;
            ziel->Zuruecksetzen();
            if (sqlite3_changes(db) != 1)
                continue;  // taken in before
            if (satz.art == uJournal::Art::Widerruf) {
                mitWiderruf.insert(geraet);
                const int rc = loeschen.Zahl(1, qint64(geraet)).Zahl(2, satz.wert).Schritt();
                loeschen.Zuruecksetzen();
                if (rc != SQLITE_DONE)
                    return rc;
            }
            beruehrt.emplace(satz.richtung, satz.frage);
            ++aufgenommen;
        }
        for (const Journal& journal : journale) {
            const int rc = gelesen.Text(1, journal.name)
                               .Zahl(2, journal.stand.groesse)
                               .Zahl(3, journal.stand.geaendert)
                               .Zahl(4, journal.stand.gelesen)
                               .Schritt();
            gelesen.Zuruecksetzen();
            if (rc != SQLITE_DONE)
                return rc;
        }
        // in the order of the index by card, so that neighbours share its pages
        std::vector<std::pair<qint64, const std::pair<Richtung, std::string>*>> reihe;
        reihe.reserve(beruehrt.size());
        for (const auto& karte : beruehrt)
            reihe.emplace_back(uLernstandVerlauf::KartenSchluessel(karte.second), &karte);
        std::sort(reihe.begin(), reihe.end());
        Nachspieler nachspieler(db, abgleich_->geraet, *abgleich_->planer, heute);
        if (nachspieler.Code() != SQLITE_OK)
            return nachspieler.Code();
        for (const auto& [schluessel, karte] : reihe)
            if (const int rc = nachspieler.Karte(karte->first, karte->second); rc != SQLITE_OK)
                return rc;
        return nachspieler.Schreiben();
    };
    // the cards' histories lie scattered over the table: its pages read in place (mapped, not
    // copied), and a cache that holds the pages met and changed on the way (taken only as
    // pages are: a few MiB for the records of a day, some 200 MiB for 100,000)
    Anweisung(db, QStringLiteral("PRAGMA mmap_size = 1073741824")).Schritt();
    Anweisung(db, QStringLiteral("PRAGMA cache_size = -262144")).Schritt();
    bool behalten = false;
    if (!verbindung.transaction()) {
        Fehlgeschlagen(verbindung.lastError());
    } else if (const int rc = uebernehmen(); rc != SQLITE_OK) {
        verbindung.rollback();
        Fehlgeschlagen(uLernstandLesen::AlsFehler(rc));
    } else if (!verbindung.commit()) {
        const QSqlError fehler = verbindung.lastError();
        verbindung.rollback();
        Fehlgeschlagen(fehler);
    } else {
        behalten = true;
        // SQLite's own again
        Anweisung(db, QStringLiteral("PRAGMA cache_size = -2000")).Schritt();
        Anweisung(db, QStringLiteral("PRAGMA mmap_size = 0")).Schritt();
    }
    if (!behalten)
        return false;
    bericht.aufgenommen += aufgenommen;
    bericht.karten += beruehrt.size();
    if (!beruehrt.empty() && faellige_.valid()) {
        // the background read of the sitting's cards saw them before: read again
        faellige_.wait();
        faellige_ = {};
    }
    return true;
}

}  // namespace uLernstand
