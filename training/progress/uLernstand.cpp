#include "training/progress/uLernstand.h"

#include "platform/Clock.h"
#include "training/progress/uLernstandIntern.h"
#include "training/progress/uLernstandLesen.h"
#include "training/progress/uLernstandSchema.h"
#include "training/progress/uNachspielen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <future>
#include <optional>

namespace uLernstand {

namespace {

using uLernstandSchema::IstBeschaedigt;
using uLernstandSchema::PrimaererCode;

// Up to this many cards are looked up one by one; more are matched against
// one pass over the cards kept.
constexpr std::size_t kEinzeln = 2000;

QString naechsteVerbindung()
{
    static std::atomic<int> zaehler{0};
    return QStringLiteral("lumerix-lernstand-%1").arg(++zaehler);
}

// The system's error number behind SQLite's primary result code (-1: none)
// on db (may be null) for the database datei: a full disk from SQLite's own
// code, the errno of the open, read or write that failed, or else what the
// file system says of the file and its folder (mounted read-only, not
// writable); 0 when none of them tells.
int systemfehler(const QString& datei, int code, sqlite3* db)
{
    if (code == SQLITE_FULL)
        return ENOSPC;
    if (db && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR))
        if (const int fehler = sqlite3_system_errno(db); fehler != 0 && fehler != ENOENT)
            return fehler;  // ENOENT: SQLite's second try, read-only, at a file not there
    // the file, or the nearest folder above it that exists
    QString ort = QFileInfo(datei).absoluteFilePath();
    while (!QFileInfo::exists(ort) && ort != QFileInfo(ort).absolutePath())
        ort = QFileInfo(ort).absolutePath();
    const QByteArray pfad = QFile::encodeName(ort);
    struct statvfs dateisystem { };
    if (::statvfs(pfad.constData(), &dateisystem) == 0 && (dateisystem.f_flag & ST_RDONLY) != 0)
        return EROFS;
    if (::access(pfad.constData(), W_OK) != 0)
        return errno;
    // a journal of SQLite's and a new name beside the file need its folder
    const QByteArray ordner = QFile::encodeName(QFileInfo(ort).absolutePath());
    if (QFileInfo(ort).isFile() && ::access(ordner.constData(), W_OK) != 0)
        return errno;
    return 0;
}

}  // namespace

int NiedrigsteVersion()
{
    return uLernstandSchema::NiedrigsteVersion();
}

int HoechsteVersion()
{
    return uLernstandSchema::HoechsteVersion();
}

QString StandardDatei()
{
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return ordner.isEmpty() ? QString() : QDir(ordner).filePath(QStringLiteral("lernstand.sqlite"));
}

Lernstand::Lernstand(const QString& datei, Modus modus)
    : datei_(datei), modus_(modus), verbindung_(naechsteVerbindung())
{
    Anfangen();
}

Lernstand::Lernstand(const QString& datei, Spaeter)
    : datei_(datei), modus_(Modus::Schreiben), verbindung_(naechsteVerbindung()), pruefen_(false)
{
    Anfangen();
}

std::unique_ptr<Lernstand> Lernstand::FuerSitzung(const QString& datei, Richtung richtung, qint64 heute)
{
    std::unique_ptr<Lernstand> lernstand(new Lernstand(datei, Spaeter{}));
    lernstand->VorausLesen(richtung, heute);
    // the history, read when the sitting counts the day's new cards, has its pages walked meanwhile
    if (lernstand->lesbar_ && !lernstand->verlaufGeprueft_)
        lernstand->verlaufPruefung_ = std::async(
            std::launch::async,
            [](const QString& uri, const std::atomic<bool>& abbrechen) {
                return uLernstandLesen::Leser(uri).SeitenPruefen("verlauf", &abbrechen);
            },
            lernstand->LeseUri(), std::cref(lernstand->abbrechen_));
    return lernstand;
}

std::unique_ptr<Lernstand> Lernstand::FuerAlleKarten(const QString& datei)
{
    return std::unique_ptr<Lernstand>(new Lernstand(datei, Spaeter{}));
}

void Lernstand::Anfangen()
{
    if (datei_.isEmpty()) {
        Aufgeben(Ursache::KeinDatenordner);
        return;
    }
    const QFileInfo info(datei_);
    if (info.exists() && !info.isFile()) {
        Aufgeben(Ursache::KeineDatei);
        return;
    }
    if (modus_ == Modus::NurLesen && !info.exists()) {
        zustand_ = Zustand::Neu;  // nothing to read, and nothing is created
        return;
    }
    if (modus_ == Modus::Schreiben && !QDir().mkpath(info.absolutePath())) {
        Aufgeben(Ursache::OrdnerNichtAnlegbar);
        systemfehler_ = systemfehler(datei_, -1, nullptr);
        return;
    }
    Oeffnen(info.exists());
    pruefen_ = true;  // a later opening (after damage was met) checks at once
}

Lernstand::~Lernstand()
{
    abbrechen_ = true;
    if (faellige_.valid())
        faellige_.wait();
    if (verlaufPruefung_.valid())
        verlaufPruefung_.wait();
    Trennen();
}

void Lernstand::VorausLesen(Richtung richtung, qint64 heute)
{
    if (!lesbar_)
        return;
    faelligeRichtung_ = richtung;
    faellige_ = std::async(std::launch::async, &uLernstandLesen::FaelligeLesen, LeseUri(), richtung, heute,
                           std::cref(abbrechen_));
}

QString Lernstand::LeseUri() const
{
    return !kopie_.isEmpty()           ? kopie_
           : modus_ == Modus::NurLesen ? uLernstandLesen::NurLesenUri(datei_)
                                       : uLernstandLesen::LeseUri(datei_, false);
}

bool Lernstand::KartenPruefen()
{
    if (geprueft_)
        return true;
    if (const std::optional<QSqlError> fehler = uLernstandLesen::SchnellPruefen(verbindung_, "karte")) {
        Fehlgeschlagen(*fehler);
        return false;
    }
    geprueft_ = true;
    return true;
}

bool Lernstand::VerlaufPruefen()
{
    if (verlaufGeprueft_)
        return true;
    std::optional<QSqlError> fehler;
    if (verlaufPruefung_.valid()) {
        if (const int rc = verlaufPruefung_.get(); rc != SQLITE_OK)
            fehler = uLernstandLesen::AlsFehler(rc);
    } else {
        fehler = uLernstandLesen::SchnellPruefen(verbindung_, "verlauf");
    }
    if (fehler) {
        Fehlgeschlagen(*fehler);
        return false;
    }
    verlaufGeprueft_ = true;
    return true;
}

int Lernstand::SystemfehlerVon(int code) const
{
    sqlite3* db = HandleVon(verbindung_);
    return systemfehler(datei_, code >= 0 || !db ? code : sqlite3_errcode(db) & 0xff, db);
}

void Lernstand::Aufgeben(Ursache ursache)
{
    Trennen();
    bewahrt_ = false;
    lesbar_ = false;
    zustand_ = Zustand::Unbrauchbar;
    ursache_ = ursache;
    if (ursache == Ursache::Keine)
        systemfehler_ = 0;
}

void Lernstand::Oeffnen(bool vorhanden, bool beschaedigt)
{
    // damage met after the opening may lie where the opening's check does not look (the history)
    Verbindung verbindung = beschaedigt && modus_ == Modus::Schreiben ? Verbindung::Beschaedigt : Verbinden();
    bool beiseitegelegt = false;
    if (verbindung == Verbindung::Beschaedigt && vorhanden && modus_ == Modus::Schreiben) {
        // an existing file that is no sound database of ours is kept aside
        Trennen();
        if (!BeiseiteLegen()) {
            Aufgeben(Ursache::Beschaedigt);
            systemfehler_ = systemfehler(datei_, -1, nullptr);
            return;
        }
        beiseitegelegt = true;
        verbindung = Verbinden();
    }
    if (verbindung == Verbindung::Veraltet) {
        // an older schema is counted from an upgraded copy in memory; the file stays as it is
        Trennen();
        verbindung = KopieVerbinden();
    }
    switch (verbindung) {
    case Verbindung::Bereit:
    case Verbindung::Leer:
        lesbar_ = verbindung == Verbindung::Bereit;
        bewahrt_ = modus_ == Modus::Schreiben;
        ursache_ = Ursache::Keine;
        systemfehler_ = 0;
        zustand_ = beiseitegelegt                                 ? Zustand::Beiseitegelegt
                   : verbindung == Verbindung::Leer || !vorhanden ? Zustand::Neu
                   : verlaufNeu_                                  ? Zustand::NeuerVerlauf
                                                                  : Zustand::Bereit;
        return;
    case Verbindung::Neuer:
        Aufgeben(Ursache::Keine);
        zustand_ = Zustand::Neuer;
        return;
    case Verbindung::Veraltet:
        Aufgeben(Ursache::Veraltet);  // only a copy's upgrade could fail this way
        return;
    case Verbindung::Unterbrochen:
        Aufgeben(Ursache::Unterbrochen);
        return;
    case Verbindung::Beschaedigt:
    case Verbindung::Fehler: {
        const int systemfehler = SystemfehlerVon(fehlercode_);
        Aufgeben(modus_ == Modus::NurLesen
                     ? (verbindung == Verbindung::Beschaedigt ? Ursache::Beschaedigt : Ursache::Fehlgeschlagen)
                     : Ursache::NichtAnlegbar);
        systemfehler_ = systemfehler;
        return;
    }
    }
}

Lernstand::Verbindung Lernstand::Verbinden()
{
    verlaufNeu_ = false;
    fehlercode_ = -1;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung_);
    // a second program (the due count of a script) may be reading meanwhile
    if (modus_ == Modus::NurLesen) {
        db.setDatabaseName(uLernstandLesen::NurLesenUri(datei_));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setDatabaseName(datei_);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    const auto nach = [this](const QSqlError& fehler) {
        fehlercode_ = PrimaererCode(fehler);
        if (modus_ == Modus::NurLesen && PrimaererCode(fehler) == SQLITE_READONLY
            && uLernstandLesen::MitJournal(datei_))
            return Verbindung::Unterbrochen;  // a hot journal that only a writer may roll back
        return IstBeschaedigt(fehler) ? Verbindung::Beschaedigt : Verbindung::Fehler;
    };
    if (!db.open())
        return nach(db.lastError());

    QSqlQuery q(db);
    // the first statement reads the header: "file is not a database" shows here
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return nach(q.lastError());
    const int version = q.value(0).toInt();
    if (version > uLernstandSchema::HoechsteVersion())
        return Verbindung::Neuer;
    if (version < uLernstandSchema::NiedrigsteVersion())
        return Verbindung::Beschaedigt;
    // The cards are checked whole at every opening; the history, far larger
    // and only ever appended to, is not read here (a damaged page of it shows
    // when an answer or a look back reaches it, and the file is put aside then).
    // A sitting's store leaves the cards of a current schema to the pass over
    // its direction's cards in the background (VorausLesen), which meets any
    // damaged page among them.
    const bool mitVerlauf = version >= uLernstandSchema::ErsteMitVerlauf;
    if (pruefen_ || version != uLernstandSchema::HoechsteVersion() || modus_ == Modus::NurLesen) {
        if (!q.exec(QString::fromLatin1(uLernstandSchema::SchnellPruefung(mitVerlauf ? "karte" : nullptr)))
            || !q.next())
            return mitVerlauf && PrimaererCode(q.lastError()) == SQLITE_ERROR ? Verbindung::Beschaedigt
                                                                              : nach(q.lastError());
        if (q.value(0).toString() != QLatin1String("ok"))
            return Verbindung::Beschaedigt;
        geprueft_ = true;
    }
    // cards whose history table is gone keep their progress: a writing
    // opening begins a new history, a reading one reads a copy that has one
    if (mitVerlauf) {
        const std::optional<bool> fehlt = uLernstandSchema::OhneVerlauf(q, version);
        if (!fehlt)
            return nach(q.lastError());
        if (*fehlt && modus_ == Modus::NurLesen)
            return Verbindung::Veraltet;
        if (*fehlt) {
            if (!db.transaction())
                return nach(db.lastError());
            if (!uLernstandSchema::VerlaufAnlegen(q, version)) {
                const QSqlError fehler = q.lastError();
                q.finish();
                db.rollback();
                return nach(fehler);
            }
            if (!db.commit()) {
                const QSqlError fehler = db.lastError();
                db.rollback();
                return nach(fehler);
            }
            verlaufNeu_ = true;
        }
    }
    // nothing is changed before the file is known to be ours, or new
    if (version == 0) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) || !q.next())
            return nach(q.lastError());
        if (q.value(0).toInt() != 0)
            return Verbindung::Beschaedigt;  // tables of something else, without our version
    } else if (version == uLernstandSchema::HoechsteVersion() && !q.exec(uLernstandSchema::Pruefung())) {
        return Verbindung::Beschaedigt;  // our version, but not our table
    }
    q.finish();

    if (modus_ == Modus::NurLesen) {
        if (version == 0)
            return Verbindung::Leer;
        if (version < uLernstandSchema::HoechsteVersion())
            return Verbindung::Veraltet;  // to be counted from an upgraded copy
    } else {
        // the upgrade first: a step that fails leaves the file exactly as it was
        if (const Verbindung aufgeruestet = Aufruesten(version); aufgeruestet != Verbindung::Bereit)
            return aufgeruestet;
        if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next())
            return nach(q.lastError());
        if (q.value(0).toString().toLower() != QLatin1String("wal"))
            return Verbindung::Fehler;
        if (!q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
            return nach(q.lastError());
        q.finish();
    }
    return AbfragenVorbereiten();
}

Lernstand::Verbindung Lernstand::AbfragenVorbereiten()
{
    abfragen_ = std::make_unique<Abfragen>(QSqlDatabase::database(verbindung_, false));
    if (abfragen_->bereit)
        return Verbindung::Bereit;
    const QSqlError fehler =
        abfragen_->schreiben.lastError().isValid() ? abfragen_->schreiben.lastError() : abfragen_->lesen.lastError();
    return IstBeschaedigt(fehler) ? Verbindung::Beschaedigt : Verbindung::Fehler;
}

Lernstand::Verbindung Lernstand::KopieVerbinden()
{
    // a database in memory that the one pass's own connection finds by its name
    kopie_ = QStringLiteral("file:%1?mode=memory&cache=shared").arg(verbindung_);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung_);
    db.setDatabaseName(kopie_);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open())
        return Verbindung::Fehler;
    QSqlQuery q(db);
    const auto fehler = [&q] { return IstBeschaedigt(q.lastError()) ? Verbindung::Beschaedigt : Verbindung::Fehler; };
    if (!QFileInfo::exists(datei_)) {
        // none yet: an empty one of the newest schema
        q.finish();
        if (const Verbindung aufgeruestet = Aufruesten(0); aufgeruestet != Verbindung::Bereit)
            return aufgeruestet;
        return AbfragenVorbereiten();
    }
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS quelle")))
        return fehler();
    q.addBindValue(uLernstandLesen::NurLesenUri(datei_));
    if (!q.exec() || !q.exec(QStringLiteral("PRAGMA quelle.user_version")) || !q.next())
        return fehler();
    const int version = q.value(0).toInt();
    // the tables first, then what refers to them, each as the file defines it
    if (!q.exec(QStringLiteral("SELECT type, name, sql FROM quelle.sqlite_schema WHERE sql IS NOT NULL"
                               " AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY type <> 'table'")))
        return fehler();
    std::vector<std::pair<QString, QString>> objekte;  // a table's name (empty for the rest) and its SQL
    while (q.next())
        objekte.emplace_back(q.value(0).toString() == QLatin1String("table") ? q.value(1).toString() : QString(),
                             q.value(2).toString());
    const auto zurueck = [&] {
        const Verbindung ergebnis = fehler();
        q.finish();
        db.rollback();
        return ergebnis;
    };
    if (!db.transaction())
        return Verbindung::Fehler;
    for (const auto& [tabelle, sql] : objekte) {
        QString name = tabelle;
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!q.exec(sql)
            || (!tabelle.isEmpty()
                && !q.exec(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM quelle.\"%1\"").arg(name))))
            return zurueck();
    }
    if (!q.exec(QStringLiteral("PRAGMA main.user_version = %1").arg(version)))
        return zurueck();
    // a history table that is gone starts empty in the copy
    if (version >= uLernstandSchema::ErsteMitVerlauf) {
        const std::optional<bool> fehlt = uLernstandSchema::OhneVerlauf(q, version);
        if (!fehlt || (*fehlt && !uLernstandSchema::VerlaufAnlegen(q, version)))
            return zurueck();
    }
    q.finish();
    if (!db.commit() || !q.exec(QStringLiteral("DETACH DATABASE quelle")))
        return Verbindung::Fehler;
    q.finish();
    if (const Verbindung aufgeruestet = Aufruesten(version); aufgeruestet != Verbindung::Bereit)
        return aufgeruestet;
    return AbfragenVorbereiten();
}

Lernstand::Verbindung Lernstand::Aufruesten(int version)
{
    QSqlDatabase db = QSqlDatabase::database(verbindung_, false);
    const std::optional<uLernstandSchema::Fehlschlag> fehlschlag = uLernstandSchema::Aufruesten(db, version);
    if (!fehlschlag)
        return Verbindung::Bereit;
    fehlercode_ = fehlschlag->code;
    return fehlschlag->beschaedigt ? Verbindung::Beschaedigt : Verbindung::Fehler;
}

void Lernstand::Trennen()
{
    abfragen_.reset();
    kopie_.clear();
    // a check of the history speaks of this connection's file alone
    verlaufPruefung_ = {};
    verlaufGeprueft_ = false;
    if (QSqlDatabase::contains(verbindung_)) {
        QSqlDatabase::database(verbindung_, false).close();
        QSqlDatabase::removeDatabase(verbindung_);
    }
}

bool Lernstand::BeiseiteLegen()
{
    const QString stempel = platform::clock().Now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString ziel = datei_ + QStringLiteral(".beschaedigt-") + stempel;
    for (int n = 2; QFileInfo::exists(ziel) || QFileInfo::exists(ziel + QStringLiteral("-wal")); ++n)
        ziel = datei_ + QStringLiteral(".beschaedigt-") + stempel + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(datei_, ziel))
        return false;
    // its journal belongs to it: SQLite finds it again beside the new name
    for (const QLatin1String endung : {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")})
        if (QFileInfo::exists(datei_ + endung))
            QFile::rename(datei_ + endung, ziel + endung);
    aufbewahrt_ = ziel;
    return true;
}

void Lernstand::Fehlgeschlagen(const QSqlError& fehler)
{
    const int systemfehler = SystemfehlerVon(PrimaererCode(fehler));
    Trennen();
    bewahrt_ = false;
    lesbar_ = false;
    if (IstBeschaedigt(fehler) && modus_ == Modus::Schreiben) {
        Oeffnen(true, true);
        return;
    }
    Aufgeben(IstBeschaedigt(fehler) ? Ursache::Beschaedigt : Ursache::Fehlgeschlagen);
    systemfehler_ = systemfehler;
}

bool Lernstand::AlleLesen(const uKartensatz::Kartensatz* hin, std::vector<uKarteikasten::Stand>* hinStaende,
                          const uKartensatz::Kartensatz* umgekehrt, std::vector<uKarteikasten::Stand>* umgekehrtStaende)
{
    const int rc = uLernstandLesen::AlleLesen(LeseUri(), hin, hinStaende, umgekehrt, umgekehrtStaende);
    if (rc == SQLITE_DONE) {
        geprueft_ = true;  // the pass read every card
        return true;
    }
    Fehlgeschlagen(uLernstandLesen::AlsFehler(rc));
    return false;
}

std::vector<uKarteikasten::Stand> Lernstand::Laden(Richtung richtung, const uKartensatz::Kartensatz& karten,
                                                   qint64 heute)
{
    std::vector<uKarteikasten::Stand> staende = uLernstandLesen::AlleNeu(karten.Anzahl(), heute);
    if (!lesbar_)
        return staende;
    bool gelesen = true;
    if (karten.Anzahl() <= kEinzeln) {
        if (!KartenPruefen())
            return staende;
        if (const std::optional<QSqlError> fehler =
                uLernstandLesen::EinzelnLesen(abfragen_->lesen, richtung, karten, staende)) {
            Fehlgeschlagen(*fehler);
            gelesen = false;
        }
    } else {
        gelesen = richtung == Richtung::Hin ? AlleLesen(&karten, &staende, nullptr, nullptr)
                                            : AlleLesen(nullptr, nullptr, &karten, &staende);
    }
    if (!gelesen)
        std::fill(staende.begin(), staende.end(), uKarteikasten::Neu(heute));
    return staende;
}

Gefragt Lernstand::LadenGefragt(Richtung richtung, const uKartensatz::Kartensatz& karten, qint64 heute,
                                std::size_t neuHeute)
{
    std::unique_ptr<uLernstandLesen::Faellige> faellige;
    if (faellige_.valid()) {
        faellige = faellige_.get();
        if (faelligeRichtung_ != richtung || faellige->bis != heute)
            faellige.reset();  // read for another sitting: read again
    }
    if (!faellige && lesbar_)
        faellige = uLernstandLesen::FaelligeLesen(LeseUri(), richtung, heute, abbrechen_);
    if (faellige && faellige->rc != SQLITE_DONE) {
        // a damaged file is put aside here and a new one started, which keeps no card yet
        if (lesbar_)
            Fehlgeschlagen(uLernstandLesen::AlsFehler(faellige->rc));
        faellige.reset();
    } else if (faellige) {
        geprueft_ = true;  // every page of the direction's cards was read
    }

    Gefragt gefragt;
    std::size_t neu = 0;
    const auto ansehen = [&](std::size_t k, std::uint64_t kennung) {
        if (faellige) {
            if (const std::size_t zeile = faellige->Zeile(kennung, karten, k);
                zeile != uLernstandLesen::Faellige::npos) {
                gefragt.karten.push_back(std::uint32_t(k));
                gefragt.staende.push_back(faellige->staende[zeile]);
                return;
            }
            if (faellige->Bekannt(kennung))
                return;  // kept, and not due
        }
        if (neu < neuHeute) {
            gefragt.karten.push_back(std::uint32_t(k));
            gefragt.staende.push_back(uKarteikasten::Neu(heute));
            ++neu;
        }
    };
    // batch by batch, the first pass asking early for the slots the second one reads
    constexpr std::size_t kStapel = 32;
    std::array<std::uint64_t, kStapel> kennungen{};
    for (std::size_t anfang = 0; anfang < karten.Anzahl(); anfang += kStapel) {
        const std::size_t n = std::min(kStapel, karten.Anzahl() - anfang);
        for (std::size_t j = 0; j < n; ++j) {
            kennungen[j] = std::uint64_t(karten.StreuwertVon(anfang + j));  // its Kennung
            if (faellige)
                faellige->Vorausholen(kennungen[j]);
        }
        for (std::size_t j = 0; j < n; ++j)
            ansehen(anfang + j, kennungen[j]);
    }
    return gefragt;
}

std::pair<std::vector<uKarteikasten::Stand>, std::vector<uKarteikasten::Stand>>
Lernstand::LadenBeide(const uKartensatz::Kartensatz& hin, const uKartensatz::Kartensatz& umgekehrt, qint64 heute)
{
    std::pair<std::vector<uKarteikasten::Stand>, std::vector<uKarteikasten::Stand>> staende{
        uLernstandLesen::AlleNeu(hin.Anzahl(), heute), uLernstandLesen::AlleNeu(umgekehrt.Anzahl(), heute)};
    if (lesbar_ && !AlleLesen(&hin, &staende.first, &umgekehrt, &staende.second)) {
        std::fill(staende.first.begin(), staende.first.end(), uKarteikasten::Neu(heute));
        std::fill(staende.second.begin(), staende.second.end(), uKarteikasten::Neu(heute));
    }
    return staende;
}

bool Lernstand::Speichern(Richtung richtung, std::string_view frage, const uKarteikasten::Stand& stand)
{
    if (!bewahrt_)
        return false;
    QSqlQuery& q = abfragen_->schreiben;
    if (!KarteSchreiben(q, richtung, frage, stand)) {
        Fehlgeschlagen(q.lastError());
        return false;
    }
    return true;
}

bool Lernstand::Speichern(std::string_view frage, const uKarteikasten::Stand& stand, const Antwort& antwort,
                          qint64* nummer, std::optional<qint64> statt)
{
    std::vector<uJournal::Satz> saetze;
    qint64 naechste = naechsteNummer_;
    const bool behalten = InTransaktion([&]() -> QSqlQuery* {
        saetze.clear();
        naechste = naechsteNummer_;
        if (statt) {
            // the answer it takes the place of is taken back in the journal too
            if (const std::optional<qint64> alt = EigeneNummer("verlauf", *statt)) {
                saetze.push_back(uJournal::Zuruecknahme(naechste++, *alt, antwort.richtung, frage, antwort.zeit));
                if (!WiderrufSchreiben(saetze.back()))
                    return &abfragen_->verlaufLoeschen;
            }
            if (!VerlaufLoeschen(*statt))
                return &abfragen_->verlaufLoeschen;
        }
        if (!KarteSchreiben(abfragen_->schreiben, antwort.richtung, frage, stand))
            return &abfragen_->schreiben;
        const uLernstandVerlauf::Herkunft herkunft{std::nullopt, naechste, std::nullopt};
        if (!uLernstandVerlauf::Schreiben(abfragen_->verlauf, frage, antwort, abgleich_ ? &herkunft : nullptr))
            return &abfragen_->verlauf;
        if (abgleich_)
            saetze.push_back(uJournal::AusAntwort(naechste++, frage, antwort));
        if (nummer)
            *nummer = abfragen_->verlauf.lastInsertId().toLongLong();
        return nullptr;
    });
    if (behalten && abgleich_) {
        naechsteNummer_ = naechste;
        Eintragen(std::move(saetze));
    }
    return behalten;
}

bool Lernstand::Zuruecknehmen(Richtung richtung, std::string_view frage, const uKarteikasten::Stand& vorher,
                              qint64 nummer)
{
    std::vector<uJournal::Satz> saetze;
    const bool behalten = InTransaktion([&]() -> QSqlQuery* {
        saetze.clear();
        if (const std::optional<qint64> alt = EigeneNummer("verlauf", nummer)) {
            saetze.push_back(uJournal::Zuruecknahme(naechsteNummer_, *alt, richtung, frage,
                                                    platform::clock().Now().toSecsSinceEpoch()));
            if (!WiderrufSchreiben(saetze.back()))
                return &abfragen_->verlaufLoeschen;
        }
        QSqlQuery& karte = vorher.neu ? abfragen_->loeschen : abfragen_->schreiben;
        if (vorher.neu) {
            karte.bindValue(0, int(richtung));
            karte.bindValue(1, uLernstandLesen::Blob(frage));
            if (!karte.exec())
                return &karte;
        } else if (!KarteSchreiben(karte, richtung, frage, vorher)) {
            return &karte;
        }
        if (!VerlaufLoeschen(nummer))
            return &abfragen_->verlaufLoeschen;
        return nullptr;
    });
    if (behalten && !saetze.empty()) {
        ++naechsteNummer_;
        Eintragen(std::move(saetze));
    }
    return behalten;
}

bool Lernstand::VerlaufLoeschen(qint64 nummer)
{
    abfragen_->verlaufLoeschen.bindValue(0, nummer);
    return abfragen_->verlaufLoeschen.exec();
}

bool Lernstand::SpeichernAlle(Richtung richtung,
                              std::span<const std::pair<std::string_view, uKarteikasten::Stand>> karten)
{
    return InTransaktion([&]() -> QSqlQuery* {
        for (const auto& [frage, stand] : karten)
            if (!KarteSchreiben(abfragen_->schreiben, richtung, frage, stand))
                return &abfragen_->schreiben;
        return nullptr;
    });
}

std::optional<std::vector<uKarteikasten::Stand>> Lernstand::Eingreifen(Eingriff eingriff, Richtung richtung,
                                                                       std::span<const std::string_view> fragen,
                                                                       qint64 heute, qint64 zeit)
{
    if (!bewahrt_)
        return std::nullopt;
    std::vector<uKarteikasten::Stand> staende;
    staende.reserve(fragen.size());
    std::vector<uJournal::Satz> saetze;
    qint64 naechste = naechsteNummer_;
    const bool behalten = InTransaktion([&]() -> QSqlQuery* {
        saetze.clear();
        staende.clear();
        naechste = naechsteNummer_;
        for (const std::string_view frage : fragen) {
            uKarteikasten::Stand vorher;
            if (uLernstandLesen::KarteLesen(abfragen_->lesen, richtung, frage, heute, vorher))
                return &abfragen_->lesen;
            uKarteikasten::Stand nachher = uNachspielen::Anwenden(vorher, eingriff, heute);
            if (nachher != vorher) {
                // a new card is kept only while it is set aside
                if (nachher.neu && !nachher.zurueckgestellt) {
                    QSqlQuery& loeschen = abfragen_->loeschen;
                    loeschen.bindValue(0, int(richtung));
                    loeschen.bindValue(1, uLernstandLesen::Blob(frage));
                    if (!loeschen.exec())
                        return &loeschen;
                    nachher = uKarteikasten::Neu(heute);  // as every card not kept reads
                } else if (!KarteSchreiben(abfragen_->schreiben, richtung, frage, nachher)) {
                    return &abfragen_->schreiben;
                }
                // a row that goes to a journal keeps its day: the action's, which the
                // caller may have read at another moment than its time
                const uLernstandVerlauf::Herkunft herkunft{std::nullopt, naechste, heute};
                if (!uLernstandVerlauf::Schreiben(abfragen_->eingriff, frage, richtung, eingriff, zeit,
                                                  abgleich_ ? &herkunft : nullptr))
                    return &abfragen_->eingriff;
                if (abgleich_)
                    saetze.push_back(uJournal::AusEingriff(naechste++, frage, richtung, eingriff, zeit, heute));
            }
            staende.push_back(nachher);
        }
        return nullptr;
    });
    if (!behalten)
        return std::nullopt;
    if (abgleich_) {
        naechsteNummer_ = naechste;
        Eintragen(std::move(saetze));
    }
    return staende;
}

std::vector<Ereignis> Lernstand::KartenVerlauf(Richtung richtung, std::string_view frage)
{
    std::vector<Ereignis> ereignisse;
    if (!lesbar_)
        return ereignisse;
    if (!uLernstandVerlauf::KarteLesen(abfragen_->karteVerlauf, richtung, frage, ereignisse)) {
        Fehlgeschlagen(abfragen_->karteVerlauf.lastError());
        return {};
    }
    return ereignisse;
}

std::optional<std::vector<Kennzahlen>> Lernstand::KennzahlenLesen(const std::atomic<bool>& abbrechen) const
{
    if (!lesbar_)
        return zustand_ == Zustand::Neu ? std::optional(std::vector<Kennzahlen>()) : std::nullopt;
    std::vector<Kennzahlen> kennzahlen;
    const int rc = uLernstandLesen::KennzahlenLesen(LeseUri(), abbrechen, kennzahlen);
    if (rc != SQLITE_DONE && rc != SQLITE_INTERRUPT)
        return std::nullopt;
    return kennzahlen;
}

std::vector<Antwort> Lernstand::Verlauf(qint64 seit)
{
    std::vector<Antwort> antworten;
    if (!lesbar_ || !VerlaufPruefen())
        return antworten;
    std::optional<QSqlError> fehler;
    {
        QSqlQuery q(QSqlDatabase::database(verbindung_, false));
        q.setForwardOnly(true);
        if (!q.prepare(uLernstandSchema::VerlaufLesen()) || !uLernstandVerlauf::Lesen(q, seit, antworten))
            fehler = q.lastError();
    }
    if (fehler) {
        // a damaged history is a damaged database: a writing store puts it aside
        Fehlgeschlagen(*fehler);
        return {};
    }
    return antworten;
}

std::size_t Lernstand::NeuSeit(Richtung richtung, qint64 seit)
{
    return uLernstandVerlauf::NeuSeit(Verlauf(seit), richtung);
}

uKarteikasten::Statistik Zaehlen(Lernstand& lernstand, Richtung richtung, const TStrArray2D& set, qint64 heute)
{
    const uKartensatz::Kartensatz karten(set);
    return uKarteikasten::Auswerten(lernstand.Laden(richtung, karten, heute), heute);
}

uKarteikasten::NeueKarten NeueKartenAb(Lernstand& lernstand, Richtung richtung, qint64 heute, std::size_t neuProTag)
{
    return uLernstandVerlauf::NeueKartenAb(lernstand.NeuSeit(richtung, uKarteikasten::Tagesbeginn(heute)), neuProTag);
}

Rueckblick Zurueckblicken(Lernstand& lernstand, Richtung richtung, const uKartensatz::Kartensatz& karten, qint64 heute)
{
    return uLernstandVerlauf::Zurueckblicken(lernstand.Verlauf(uLernstandVerlauf::RueckblickAb(heute)), richtung,
                                             karten, heute);
}

}  // namespace uLernstand
