#include "training/uLernstand.h"

#include "platform/MessageBoxes.h"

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

#include <algorithm>
#include <atomic>
#include <optional>

namespace uLernstand {

namespace {

// The schema this program writes; PRAGMA user_version holds it.
constexpr int kSchema = 1;

// The key is the direction (0 or 1, which SQLite stores in no byte at all)
// and the question's bytes; without a rowid the row is the key's b-tree entry
// itself, a handful of bytes beside the text.
const char* const kSchemaSql = "CREATE TABLE karte ("
                               " richtung INTEGER NOT NULL,"
                               " frage BLOB NOT NULL,"
                               " fach INTEGER NOT NULL,"
                               " faellig INTEGER NOT NULL,"
                               " PRIMARY KEY (richtung, frage)"
                               ") WITHOUT ROWID";

// Up to this many cards are looked up one by one; more are matched against
// one pass over the direction's cards.
constexpr std::size_t kEinzeln = 2000;

// SQLite's primary result codes that mean the file is no (sound) database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

const QString kTitel = QString::fromUtf8("Lernstand");
const QString kOhneBehalten = QString::fromUtf8("Das Training geht weiter, aber der Lernstand wird nicht gespeichert.");

void melden(const QString& text)
{
    platform::MessageRequest request;
    request.caption = kTitel;
    request.text = text;
    request.icon = platform::MsgIcon::Warning;
    platform::ShowMessage(request);
}

QString naechsteVerbindung()
{
    static std::atomic<int> zaehler{0};
    return QStringLiteral("lumerix-lernstand-%1").arg(++zaehler);
}

QByteArray blob(std::string_view text)
{
    // a null QByteArray would be bound as NULL; the empty question is an empty BLOB
    return text.empty() ? QByteArray("") : QByteArray(text.data(), qsizetype(text.size()));
}

// Runs the prepared INSERT for one card.
bool schreiben(QSqlQuery& q, Richtung richtung, std::string_view frage, const uKarteikasten::Stand& stand)
{
    q.bindValue(0, int(richtung));
    q.bindValue(1, blob(frage));
    q.bindValue(2, stand.fach);
    q.bindValue(3, stand.faellig);
    return q.exec();
}

uKarteikasten::Stand standAus(int fach, qint64 faellig)
{
    return uKarteikasten::Stand{std::clamp(fach, 1, uKarteikasten::kFaecher), faellig, false};
}

// Matches every card kept in the direction against karten in one pass and
// returns SQLite's result code (SQLITE_DONE when all went well). This one
// loop runs on SQLite's own interface, through the connection's handle (the
// driver and this program share the system's libsqlite3): Qt SQL turns every
// column of every row into a QVariant and copies each BLOB, which takes
// several times as long as the scan itself when a sitting's set holds a
// million cards.
int alleLesen(const QSqlDatabase& db, Richtung richtung, const uKarteikasten::Kartensatz& karten,
              std::vector<uKarteikasten::Stand>& staende)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return SQLITE_MISUSE;
    sqlite3* verbindung = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_stmt* abfrage = nullptr;
    int rc = sqlite3_prepare_v2(verbindung, "SELECT frage, fach, faellig FROM karte WHERE richtung = ?", -1, &abfrage,
                                nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_int(abfrage, 1, int(richtung));
    // the rows come in batches, their texts copied, so that the lookups overlap
    constexpr std::size_t kStapel = 256;
    std::string texte;
    std::vector<std::size_t> enden;
    std::vector<std::string_view> fragen(kStapel);
    std::vector<std::size_t> gefunden(kStapel);
    std::vector<uKarteikasten::Stand> gelesen;
    const auto zuordnen = [&] {
        std::size_t anfang = 0;
        for (std::size_t i = 0; i < enden.size(); ++i) {
            fragen[i] = std::string_view(texte).substr(anfang, enden[i] - anfang);
            anfang = enden[i];
        }
        karten.FindeViele(std::span(fragen).first(enden.size()), gefunden);
        for (std::size_t i = 0; i < enden.size(); ++i)
            if (gefunden[i] != uKarteikasten::Kartensatz::npos)
                staende[gefunden[i]] = gelesen[i];
        texte.clear();
        enden.clear();
        gelesen.clear();
    };
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(abfrage)) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(abfrage, 0));
            texte.append(bytes ? bytes : "", bytes ? std::size_t(sqlite3_column_bytes(abfrage, 0)) : 0);
            enden.push_back(texte.size());
            gelesen.push_back(standAus(sqlite3_column_int(abfrage, 1), sqlite3_column_int64(abfrage, 2)));
            if (enden.size() == kStapel)
                zuordnen();
        }
        zuordnen();
    }
    sqlite3_finalize(abfrage);
    return rc;
}

uKarteikasten::Stand standAus(const QVariant& fach, const QVariant& faellig)
{
    return standAus(fach.toInt(), faellig.toLongLong());
}

}  // namespace

struct Lernstand::Abfragen {
    explicit Abfragen(const QSqlDatabase& db) : schreiben(db), lesen(db)
    {
        schreiben.prepare(
            QStringLiteral("INSERT OR REPLACE INTO karte (richtung, frage, fach, faellig) VALUES (?, ?, ?, ?)"));
        lesen.prepare(QStringLiteral("SELECT fach, faellig FROM karte WHERE richtung = ? AND frage = ?"));
        lesen.setForwardOnly(true);
    }
    QSqlQuery schreiben;
    QSqlQuery lesen;
};

QString StandardDatei()
{
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return ordner.isEmpty() ? QString() : QDir(ordner).filePath(QStringLiteral("lernstand.sqlite"));
}

Lernstand::Lernstand(const QString& datei) : datei_(datei), verbindung_(naechsteVerbindung())
{
    if (datei_.isEmpty()) {
        melden(QString::fromUtf8("Für den Lernstand gibt es keinen Datenordner.\n\n") + kOhneBehalten);
        return;
    }
    const QFileInfo info(datei_);
    const QString ordner = info.absolutePath();
    if (!QDir().mkpath(ordner)) {
        melden(QString::fromUtf8("Der Ordner für den Lernstand kann nicht angelegt werden:\n%1\n\n").arg(ordner)
               + kOhneBehalten);
        return;
    }
    Oeffnen(info.exists());
}

Lernstand::~Lernstand()
{
    Trennen();
}

void Lernstand::Oeffnen(bool vorhanden)
{
    Zustand zustand = Verbinden();
    if (zustand == Zustand::Beschaedigt && vorhanden) {
        // an existing file that is no sound database of ours is kept aside
        Trennen();
        if (!BeiseiteLegen()) {
            melden(QString::fromUtf8("Die Datei des Lernstands ist beschädigt oder nicht lesbar und kann nicht "
                                     "beiseitegelegt werden:\n%1\n\n")
                       .arg(datei_)
                   + kOhneBehalten);
            return;
        }
        melden(QString::fromUtf8("Die Datei des Lernstands ist beschädigt oder nicht lesbar:\n%1\n\n"
                                 "Sie wird nicht gelöscht, sondern bleibt erhalten als:\n%2\n\n"
                                 "Ein neuer Lernstand wird angelegt.")
                   .arg(datei_, aufbewahrt_));
        zustand = Verbinden();
    }
    switch (zustand) {
    case Zustand::Bereit:
        bewahrt_ = true;
        return;
    case Zustand::Neuer:
        Trennen();
        melden(QString::fromUtf8("Der Lernstand stammt von einer neueren Version des Programms:\n%1\n\n"
                                 "Die Datei bleibt unverändert. ")
                   .arg(datei_)
               + kOhneBehalten);
        return;
    case Zustand::Beschaedigt:
    case Zustand::Fehler:
        Trennen();
        melden(QString::fromUtf8("Der Lernstand kann nicht angelegt oder beschrieben werden:\n%1\n\n").arg(datei_)
               + kOhneBehalten);
        return;
    }
}

bool Lernstand::IstBeschaedigt(const QSqlError& fehler) const
{
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok) & 0xff;  // the primary code of an extended one
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

Lernstand::Zustand Lernstand::Verbinden()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung_);
    db.setDatabaseName(datei_);
    // a second program (the due count of a script) may be reading meanwhile
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return IstBeschaedigt(db.lastError()) ? Zustand::Beschaedigt : Zustand::Fehler;

    QSqlQuery q(db);
    const auto zustandNach = [&](const QSqlError& fehler) {
        return IstBeschaedigt(fehler) ? Zustand::Beschaedigt : Zustand::Fehler;
    };
    // the first statement reads the header: "file is not a database" shows here
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return zustandNach(q.lastError());
    const int version = q.value(0).toInt();
    if (version > kSchema)
        return Zustand::Neuer;
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
        return zustandNach(q.lastError());
    if (q.value(0).toString() != QLatin1String("ok"))
        return Zustand::Beschaedigt;
    // nothing is changed before the file is known to be ours, or new
    if (version == 0) {
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) || !q.next())
            return zustandNach(q.lastError());
        if (q.value(0).toInt() != 0)
            return Zustand::Beschaedigt;  // tables of something else, without our version
    } else if (!q.exec(QStringLiteral("SELECT richtung, frage, fach, faellig FROM karte LIMIT 0"))) {
        return Zustand::Beschaedigt;  // our version, but not our table
    }

    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next())
        return zustandNach(q.lastError());
    if (q.value(0).toString().toLower() != QLatin1String("wal"))
        return Zustand::Fehler;
    if (!q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return zustandNach(q.lastError());
    if (version == 0) {
        if (!db.transaction())
            return zustandNach(db.lastError());
        if (!q.exec(QLatin1String(kSchemaSql)) || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchema))) {
            const QSqlError fehler = q.lastError();
            db.rollback();
            return zustandNach(fehler);
        }
        if (!db.commit())
            return zustandNach(db.lastError());
    }
    q.finish();
    abfragen_ = std::make_unique<Abfragen>(db);
    return Zustand::Bereit;
}

void Lernstand::Trennen()
{
    abfragen_.reset();
    if (QSqlDatabase::contains(verbindung_)) {
        QSqlDatabase::database(verbindung_, false).close();
        QSqlDatabase::removeDatabase(verbindung_);
    }
}

bool Lernstand::BeiseiteLegen()
{
    const QString stempel = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString ziel = datei_ + QStringLiteral(".beschaedigt-") + stempel;
    for (int n = 2; QFileInfo::exists(ziel) || QFileInfo::exists(ziel + QStringLiteral("-wal")); ++n)
        ziel = datei_ + QStringLiteral(".beschaedigt-") + stempel + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(datei_, ziel))
        return false;
    // its journal belongs to it: SQLite finds it again beside the new name
    for (const QLatin1String endung : {QLatin1String("-wal"), QLatin1String("-shm")})
        if (QFileInfo::exists(datei_ + endung))
            QFile::rename(datei_ + endung, ziel + endung);
    aufbewahrt_ = ziel;
    return true;
}

void Lernstand::Fehlgeschlagen(const QSqlError& fehler)
{
    Trennen();
    bewahrt_ = false;
    if (IstBeschaedigt(fehler)) {
        Oeffnen(true);
        return;
    }
    melden(QString::fromUtf8("Der Lernstand kann nicht gelesen oder geschrieben werden:\n%1\n\n").arg(datei_)
           + kOhneBehalten);
}

std::vector<uKarteikasten::Stand> Lernstand::Laden(Richtung richtung, const uKarteikasten::Kartensatz& karten,
                                                   qint64 heute)
{
    std::vector<uKarteikasten::Stand> staende(karten.Anzahl(), uKarteikasten::Neu(heute));
    if (!bewahrt_)
        return staende;
    std::optional<QSqlError> fehler;
    if (karten.Anzahl() <= kEinzeln) {
        QSqlQuery& q = abfragen_->lesen;
        for (std::size_t k = 0; k < karten.Anzahl() && !fehler; ++k) {
            q.bindValue(0, int(richtung));
            q.bindValue(1, blob(karten.Frage(k)));
            if (!q.exec())
                fehler = q.lastError();
            else if (q.next())
                staende[k] = standAus(q.value(0), q.value(1));
        }
        q.finish();
    } else if (const auto rc = alleLesen(QSqlDatabase::database(verbindung_, false), richtung, karten, staende);
               rc != SQLITE_DONE) {
        fehler = QSqlError(QString(), QString(), QSqlError::StatementError, QString::number(rc));
    }
    if (fehler) {
        Fehlgeschlagen(*fehler);
        std::fill(staende.begin(), staende.end(), uKarteikasten::Neu(heute));
    }
    return staende;
}

bool Lernstand::Speichern(Richtung richtung, std::string_view frage, const uKarteikasten::Stand& stand)
{
    if (!bewahrt_)
        return false;
    QSqlQuery& q = abfragen_->schreiben;
    if (!schreiben(q, richtung, frage, stand)) {
        Fehlgeschlagen(q.lastError());
        return false;
    }
    return true;
}

bool Lernstand::SpeichernAlle(Richtung richtung,
                              std::span<const std::pair<std::string_view, uKarteikasten::Stand>> karten)
{
    if (!bewahrt_)
        return false;
    QSqlDatabase db = QSqlDatabase::database(verbindung_, false);
    if (!db.transaction()) {
        Fehlgeschlagen(db.lastError());
        return false;
    }
    QSqlQuery& q = abfragen_->schreiben;
    for (const auto& [frage, stand] : karten) {
        if (!schreiben(q, richtung, frage, stand)) {
            const QSqlError fehler = q.lastError();
            db.rollback();
            Fehlgeschlagen(fehler);
            return false;
        }
    }
    if (!db.commit()) {
        const QSqlError fehler = db.lastError();
        db.rollback();
        Fehlgeschlagen(fehler);
        return false;
    }
    return true;
}

uKarteikasten::Statistik Zaehlen(Lernstand& lernstand, Richtung richtung, const TStrArray2D& set, qint64 heute)
{
    const uKarteikasten::Kartensatz karten(set);
    return uKarteikasten::Auswerten(lernstand.Laden(richtung, karten, heute), heute);
}

}  // namespace uLernstand
