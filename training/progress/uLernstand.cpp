#include "training/progress/uLernstand.h"

#include "platform/Ansi.h"
#include "platform/HugePages.h"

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
#include <atomic>
#include <cerrno>
#include <future>
#include <iterator>
#include <optional>
#include <unordered_set>

namespace uLernstand {

namespace {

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

// The history, one row per answer, a table with a rowid in the order the
// rows came: a row holds its own few numbers (about 25 bytes with the
// b-tree's own), and names its card by a hash of the question, never by its
// text. Version 2 brings it, and it has kept its shape since: a database
// whose history table is gone gets an empty one of this shape (a version
// that changes the shape makes its own here).
bool verlaufAnlegen(QSqlQuery& q)
{
    return q.exec(QStringLiteral("CREATE TABLE verlauf ("
                                 " zeit INTEGER NOT NULL,"
                                 " richtung INTEGER NOT NULL,"
                                 " karte INTEGER NOT NULL,"
                                 " gewusst INTEGER NOT NULL,"
                                 " vorher INTEGER,"
                                 " nachher INTEGER NOT NULL)"));
}
constexpr int kMitVerlauf = 2;  // the first version with the history

// Whether the database of a version that keeps a history lacks its table;
// nullopt when that cannot be read.
std::optional<bool> ohneVerlauf(QSqlQuery& q)
{
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'verlauf'"))
        || !q.next())
        return std::nullopt;
    const bool ohne = q.value(0).toInt() == 0;
    q.finish();
    return ohne;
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
    return verlaufAnlegen(q);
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
        q.bindValue(0, qint64(KartenSchluessel(neue[i])));
        q.bindValue(1, alte[i].first);
        q.bindValue(2, qint64(KartenSchluessel(std::string_view(frage.constData(), std::size_t(frage.size())))));
        if (!q.exec())
            return false;
    }
    return true;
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
    {1, &schema1},
    {2, &schema2},
    {3, &schema3},
};
constexpr int kNiedrigste = 0;
constexpr int kHoechste = kSchritte[std::size(kSchritte) - 1].nach;

// A statement that shows the database holds the table and columns this
// program's queries use.
const char* const kPruefung =
    "SELECT k.richtung, k.frage, k.fach, k.faellig, k.stabilitaet, k.schwierigkeit, k.letzter, v.zeit,"
    " v.richtung, v.karte, v.gewusst, v.vorher, v.nachher FROM karte k, verlauf v LIMIT 0";

// Up to this many cards are looked up one by one; more are matched against
// one pass over the cards kept.
constexpr std::size_t kEinzeln = 2000;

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
    q.bindValue(4, stand.stabilitaet);
    q.bindValue(5, stand.schwierigkeit);
    q.bindValue(6, stand.letzterTag);
    return q.exec();
}

// Runs the prepared INSERT of one history row.
bool verlaufSchreiben(QSqlQuery& q, std::string_view frage, const Antwort& antwort)
{
    q.bindValue(0, antwort.zeit);
    q.bindValue(1, int(antwort.richtung));
    q.bindValue(2, qint64(KartenSchluessel(frage)));
    q.bindValue(3, int(antwort.gewusst));
    q.bindValue(4, antwort.vorher ? QVariant(*antwort.vorher) : QVariant(QMetaType(QMetaType::Int)));
    q.bindValue(5, antwort.nachher);
    return q.exec();
}

uKarteikasten::Stand standAus(int fach, qint64 faellig, double stabilitaet, double schwierigkeit, qint64 letzter)
{
    return uKarteikasten::Stand{
        std::clamp(fach, 1, uKarteikasten::kFaecher), faellig, false, stabilitaet, schwierigkeit, letzter};
}

// SQLite's primary result code behind a Qt SQL error (-1 when there is none).
int primaererCode(const QSqlError& fehler)
{
    bool ok = false;
    const int code = fehler.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

bool istBeschaedigt(const QSqlError& fehler)
{
    const int code = primaererCode(fehler);
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The database as a read-only URI; unveraenderlich (immutable) reads
// without any -wal or -shm file, which SQLite would otherwise create.
QString leseUri(const QString& datei, bool unveraenderlich)
{
    const QByteArray pfad = QFile::encodeName(QFileInfo(datei).absoluteFilePath());
    return QStringLiteral("file:") + QString::fromLatin1(pfad.toPercentEncoding("/")) + QStringLiteral("?mode=ro")
           + (unveraenderlich ? QStringLiteral("&immutable=1") : QString());
}

bool mitJournal(const QString& datei)
{
    return QFileInfo::exists(datei + QStringLiteral("-journal"));
}

// The URI a NurLesen store reads: immutable when no journal of a writer lies
// beside the database (a writer that starts meanwhile writes its answers
// into a journal of its own, which this reading does not see). Beside a
// rollback journal, the file may hold half-written pages: SQLite reads past
// them while their writer lives and refuses with SQLITE_READONLY when it died
// (only a writing connection may roll its journal back).
QString nurLesenUri(const QString& datei)
{
    return leseUri(datei, !QFileInfo::exists(datei + QStringLiteral("-wal")) && !mitJournal(datei));
}

// The SQLite connection behind a Qt SQL one (null when it is not open).
sqlite3* handleVon(const QString& verbindung)
{
    if (!QSqlDatabase::contains(verbindung))
        return nullptr;
    const QSqlDatabase db = QSqlDatabase::database(verbindung, false);
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
               ? *static_cast<sqlite3* const*>(handle.constData())
               : nullptr;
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

// A read-only connection of SQLite's own interface, for the one pass over all
// cards: Qt SQL turns every column of every row into a QVariant and copies
// each BLOB, which takes several times as long as the scan itself when a
// set holds a million cards. It is a connection of its own, never the Qt SQL
// one's handle.
class Lesen {
public:
    // Every card, or (nur) those of one direction.
    explicit Lesen(const QString& uri, std::optional<Richtung> nur = std::nullopt)
    {
        rc_ = sqlite3_open_v2(uri.toUtf8().constData(), &db_,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_busy_timeout(db_, 5000);
        if (rc_ == SQLITE_OK)
            rc_ = sqlite3_prepare_v2(
                db_,
                nur ? "SELECT richtung, frage, fach, faellig, stabilitaet, schwierigkeit, letzter FROM karte"
                      " WHERE richtung = ?"
                    : "SELECT richtung, frage, fach, faellig, stabilitaet, schwierigkeit, letzter FROM karte",
                -1, &abfrage_, nullptr);
        if (rc_ == SQLITE_OK && nur)
            rc_ = sqlite3_bind_int(abfrage_, 1, int(*nur));
    }
    ~Lesen()
    {
        sqlite3_finalize(abfrage_);
        sqlite3_close(db_);
    }
    Lesen(const Lesen&) = delete;
    Lesen& operator=(const Lesen&) = delete;

    // SQLite's quick check of the cards' table (or of the one pruefung
    // names), as the opening runs it: SQLITE_OK when it passed,
    // SQLITE_CORRUPT when it found damage, SQLITE_INTERRUPT when abbrechen
    // was set meanwhile.
    int Pruefen(const char* pragma = "PRAGMA quick_check(karte)", const std::atomic<bool>* abbrechen = nullptr)
    {
        if (rc_ != SQLITE_OK)
            return rc_;
        if (abbrechen)
            sqlite3_progress_handler(
                db_, 10000, [](void* flag) { return int(static_cast<const std::atomic<bool>*>(flag)->load()); },
                const_cast<std::atomic<bool>*>(abbrechen));
        sqlite3_stmt* pruefung = nullptr;
        int rc = sqlite3_prepare_v2(db_, pragma, -1, &pruefung, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(pruefung);
        if (rc == SQLITE_ROW) {
            const auto* ergebnis = reinterpret_cast<const char*>(sqlite3_column_text(pruefung, 0));
            rc = ergebnis && std::string_view(ergebnis) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
        sqlite3_finalize(pruefung);
        return rc_ = rc;
    }
    // The cards kept in both directions (0 when they cannot be counted).
    std::size_t Anzahl() const
    {
        sqlite3_stmt* zaehlen = nullptr;
        std::size_t anzahl = 0;
        if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM karte", -1, &zaehlen, nullptr) == SQLITE_OK
            && sqlite3_step(zaehlen) == SQLITE_ROW)
            anzahl = std::size_t(std::max<sqlite3_int64>(0, sqlite3_column_int64(zaehlen, 0)));
        sqlite3_finalize(zaehlen);
        return anzahl;
    }
    // SQLITE_ROW with a row to read, SQLITE_DONE at the end, or an error.
    int Schritt() { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW ? (rc_ = sqlite3_step(abfrage_)) : rc_; }
    int Richtung() const { return sqlite3_column_int(abfrage_, 0); }
    std::string_view Frage() const
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(abfrage_, 1));
        return bytes ? std::string_view(bytes, std::size_t(sqlite3_column_bytes(abfrage_, 1))) : std::string_view();
    }
    uKarteikasten::Stand Stand() const
    {
        return standAus(sqlite3_column_int(abfrage_, 2), sqlite3_column_int64(abfrage_, 3),
                        sqlite3_column_double(abfrage_, 4), sqlite3_column_double(abfrage_, 5),
                        sqlite3_column_int64(abfrage_, 6));
    }
    int Code() const { return rc_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* abfrage_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

// Every card of a set of anzahl cards as new on day heute.
std::vector<uKarteikasten::Stand> alleNeu(std::size_t anzahl, qint64 heute)
{
    std::vector<uKarteikasten::Stand> staende;
    platform::ReserveLarge(staende, anzahl);
    staende.assign(anzahl, uKarteikasten::Neu(heute));
    return staende;
}

// A failed step of a connection of SQLite's own, as the Qt SQL errors that
// Fehlgeschlagen judges.
QSqlError alsFehler(int rc)
{
    return QSqlError(QString(), QString(), QSqlError::StatementError, QString::number(rc));
}

// The rows of one direction, matched against its set in batches, their texts
// copied, so that the lookups overlap.
class Zuordnung {
public:
    Zuordnung(const uKartensatz::Kartensatz& karten, std::vector<uKarteikasten::Stand>& staende)
        : karten_(karten), staende_(staende), fragen_(kStapel), gefunden_(kStapel)
    {
    }
    void Hinzu(std::string_view frage, const uKarteikasten::Stand& stand)
    {
        texte_.append(frage);
        enden_.push_back(texte_.size());
        gelesen_.push_back(stand);
        if (enden_.size() == kStapel)
            Abschliessen();
    }
    void Abschliessen()
    {
        std::size_t anfang = 0;
        for (std::size_t i = 0; i < enden_.size(); ++i) {
            fragen_[i] = std::string_view(texte_).substr(anfang, enden_[i] - anfang);
            anfang = enden_[i];
        }
        karten_.FindeViele(std::span(fragen_).first(enden_.size()), gefunden_);
        for (std::size_t i = 0; i < enden_.size(); ++i)
            if (gefunden_[i] != uKartensatz::Kartensatz::npos)
                staende_[gefunden_[i]] = gelesen_[i];
        texte_.clear();
        enden_.clear();
        gelesen_.clear();
    }

private:
    static constexpr std::size_t kStapel = 256;
    const uKartensatz::Kartensatz& karten_;
    std::vector<uKarteikasten::Stand>& staende_;
    std::string texte_;
    std::vector<std::size_t> enden_;
    std::vector<std::string_view> fragen_;
    std::vector<std::size_t> gefunden_;
    std::vector<uKarteikasten::Stand> gelesen_;
};

// A row read through Qt SQL from its column erste on.
uKarteikasten::Stand standAus(const QSqlQuery& q, int erste)
{
    return standAus(q.value(erste).toInt(), q.value(erste + 1).toLongLong(), q.value(erste + 2).toDouble(),
                    q.value(erste + 3).toDouble(), q.value(erste + 4).toLongLong());
}

}  // namespace

// Every card of one direction as one pass read it, with a table of them by
// question for the cards of a set to be looked up in.
struct Lernstand::Vorrat {
    int rc = SQLITE_ERROR;  // SQLITE_DONE when every card was read; else what stopped the pass
    std::string texte;      // the questions one after the other
    std::vector<std::size_t> enden;
    std::vector<uKarteikasten::Stand> staende;
    // open addressing: card + 1 (0: free) and above it the upper half of its question's hash
    std::vector<std::uint64_t> plaetze;

    std::size_t Anfang(std::size_t i) const { return i == 0 ? 0 : enden[i - 1]; }
    std::string_view Frage(std::size_t i) const
    {
        return std::string_view(texte).substr(Anfang(i), enden[i] - Anfang(i));
    }
    static std::uint64_t Marke(std::size_t h) { return std::uint64_t(h) >> 32 << 32; }
    static std::size_t Zeile(std::uint64_t platz) { return std::size_t(platz & 0xffffffffu) - 1; }

    // Reads the cards of richtung from uri, checking them first (pruefen) as
    // the opening would have; gives up, with nothing read, as soon as
    // abbrechen is set (the store is closing).
    static std::unique_ptr<Vorrat> Lesen(const QString& uri, Richtung richtung, bool pruefen,
                                         const std::atomic<bool>& abbrechen)
    {
        auto vorrat = std::make_unique<Vorrat>();
        uLernstand::Lesen lesen(uri, richtung);
        if (const int rc = pruefen ? lesen.Pruefen() : lesen.Code(); rc != SQLITE_OK) {
            vorrat->rc = rc;
            return vorrat;
        }
        // room for every card kept (both directions: an upper bound), so that nothing is copied as it grows
        const std::size_t karten = lesen.Anzahl();
        std::vector<std::size_t> streuwerte;
        platform::ReserveLarge(streuwerte, karten);
        platform::ReserveLarge(vorrat->enden, karten);
        platform::ReserveLarge(vorrat->staende, karten);
        vorrat->texte.reserve(karten * 16);
        platform::AdviseHugePages(vorrat->texte.data(), vorrat->texte.capacity());
        int rc;
        while ((rc = lesen.Schritt()) == SQLITE_ROW) {
            if ((streuwerte.size() & 0xfff) == 0 && abbrechen.load(std::memory_order_relaxed))
                return vorrat;
            const std::string_view frage = lesen.Frage();
            vorrat->texte.append(frage);
            vorrat->enden.push_back(vorrat->texte.size());
            vorrat->staende.push_back(lesen.Stand());
            streuwerte.push_back(uKartensatz::Kartensatz::Streuwert(frage));
        }
        if (rc != SQLITE_DONE) {
            vorrat->rc = rc;
            return vorrat;
        }
        std::size_t groesse = 16;
        while (groesse < 2 * streuwerte.size())
            groesse *= 2;
        platform::ReserveLarge(vorrat->plaetze, groesse);
        vorrat->plaetze.resize(groesse);
        const std::size_t maske = groesse - 1;
        for (std::size_t i = 0; i < streuwerte.size(); ++i) {
            std::size_t s = streuwerte[i] & maske;
            while (vorrat->plaetze[s] != 0)
                s = (s + 1) & maske;
            vorrat->plaetze[s] = (i + 1) | Marke(streuwerte[i]);
        }
        vorrat->rc = SQLITE_DONE;
        return vorrat;
    }

    // ziel[k] := the Stand kept of card k of karten, for every card kept.
    void Zuordnen(const uKartensatz::Kartensatz& karten, std::vector<uKarteikasten::Stand>& ziel) const
    {
        // batch by batch, each pass asking early for what the next one reads:
        // the slots and the cards' questions, then the texts the slots name
        constexpr std::size_t kStapel = 32;
        const std::size_t maske = plaetze.size() - 1;
        std::array<std::string_view, kStapel> fragen;
        for (std::size_t anfang = 0; anfang < karten.Anzahl(); anfang += kStapel) {
            const std::size_t n = std::min(kStapel, karten.Anzahl() - anfang);
            for (std::size_t j = 0; j < n; ++j) {
                __builtin_prefetch(&plaetze[karten.StreuwertVon(anfang + j) & maske]);
                fragen[j] = karten.Frage(anfang + j);
                __builtin_prefetch(fragen[j].data());
            }
            for (std::size_t j = 0; j < n; ++j) {
                const std::uint64_t platz = plaetze[karten.StreuwertVon(anfang + j) & maske];
                if (platz != 0)
                    __builtin_prefetch(texte.data() + Anfang(Zeile(platz)));
            }
            for (std::size_t j = 0; j < n; ++j) {
                const std::size_t h = karten.StreuwertVon(anfang + j);
                for (std::size_t s = h & maske; plaetze[s] != 0; s = (s + 1) & maske) {
                    const std::uint64_t platz = plaetze[s];
                    const std::size_t i = Zeile(platz);
                    if ((platz & ~std::uint64_t(0xffffffffu)) == Marke(h) && Frage(i) == fragen[j]) {
                        ziel[anfang + j] = staende[i];
                        break;
                    }
                }
            }
        }
    }
};

struct Lernstand::Abfragen {
    explicit Abfragen(const QSqlDatabase& db) : schreiben(db), lesen(db), verlauf(db)
    {
        bereit =
            schreiben.prepare(QStringLiteral(
                "INSERT OR REPLACE INTO karte (richtung, frage, fach, faellig, stabilitaet, schwierigkeit, letzter)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)"))
            && lesen.prepare(QStringLiteral("SELECT fach, faellig, stabilitaet, schwierigkeit, letzter FROM karte"
                                            " WHERE richtung = ? AND frage = ?"))
            && verlauf.prepare(QStringLiteral("INSERT INTO verlauf (zeit, richtung, karte, gewusst, vorher, nachher)"
                                              " VALUES (?, ?, ?, ?, ?, ?)"));
        lesen.setForwardOnly(true);
    }
    QSqlQuery schreiben;
    QSqlQuery lesen;
    QSqlQuery verlauf;
    bool bereit = false;
};

int NiedrigsteVersion()
{
    return kNiedrigste;
}

int HoechsteVersion()
{
    return kHoechste;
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

std::unique_ptr<Lernstand> Lernstand::FuerSitzung(const QString& datei, Richtung richtung)
{
    std::unique_ptr<Lernstand> lernstand(new Lernstand(datei, Spaeter{}));
    lernstand->VorausLesen(richtung);
    // the history, read when the sitting counts the day's new cards, is checked meanwhile too
    if (lernstand->lesbar_ && !lernstand->verlaufGeprueft_)
        lernstand->verlaufPruefung_ = std::async(
            std::launch::async,
            [](const QString& uri, const std::atomic<bool>& abbrechen) {
                return Lesen(uri).Pruefen("PRAGMA quick_check(verlauf)", &abbrechen);
            },
            lernstand->LeseUri(), std::cref(lernstand->abbrechen_));
    return lernstand;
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
    if (vorrat_.valid())
        vorrat_.wait();
    if (verlaufPruefung_.valid())
        verlaufPruefung_.wait();
    Trennen();
}

void Lernstand::VorausLesen(Richtung richtung)
{
    if (!lesbar_)
        return;
    vorratRichtung_ = richtung;
    vorrat_ = std::async(std::launch::async, &Vorrat::Lesen, LeseUri(), richtung, !geprueft_, std::cref(abbrechen_));
}

QString Lernstand::LeseUri() const
{
    return !kopie_.isEmpty() ? kopie_ : modus_ == Modus::NurLesen ? nurLesenUri(datei_) : leseUri(datei_, false);
}

namespace {

// SQLite's quick check of one table on the connection: what it found wrong, if anything.
std::optional<QSqlError> schnellPruefen(const QString& verbindung, const QString& tabelle)
{
    QSqlQuery q(QSqlDatabase::database(verbindung, false));
    if (!q.exec(QStringLiteral("PRAGMA quick_check(%1)").arg(tabelle)) || !q.next())
        return q.lastError();
    if (q.value(0).toString() != QLatin1String("ok"))
        return alsFehler(SQLITE_CORRUPT);
    return std::nullopt;
}

}  // namespace

bool Lernstand::KartenPruefen()
{
    if (geprueft_)
        return true;
    if (const std::optional<QSqlError> fehler = schnellPruefen(verbindung_, QStringLiteral("karte"))) {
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
            fehler = alsFehler(rc);
    } else {
        fehler = schnellPruefen(verbindung_, QStringLiteral("verlauf"));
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
    sqlite3* db = handleVon(verbindung_);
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
        db.setDatabaseName(nurLesenUri(datei_));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setDatabaseName(datei_);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    const auto nach = [this](const QSqlError& fehler) {
        fehlercode_ = primaererCode(fehler);
        if (modus_ == Modus::NurLesen && primaererCode(fehler) == SQLITE_READONLY && mitJournal(datei_))
            return Verbindung::Unterbrochen;  // a hot journal that only a writer may roll back
        return istBeschaedigt(fehler) ? Verbindung::Beschaedigt : Verbindung::Fehler;
    };
    if (!db.open())
        return nach(db.lastError());

    QSqlQuery q(db);
    // the first statement reads the header: "file is not a database" shows here
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return nach(q.lastError());
    const int version = q.value(0).toInt();
    if (version > kHoechste)
        return Verbindung::Neuer;
    if (version < kNiedrigste)
        return Verbindung::Beschaedigt;
    // The cards are checked whole at every opening; the history, far larger
    // and only ever appended to, is not read here (a damaged page of it shows
    // when an answer or a look back reaches it, and the file is put aside then).
    // A sitting's store leaves the cards of a current schema to the pass that
    // reads them all in the background (VorausLesen), which checks them first.
    const bool mitVerlauf = version >= kMitVerlauf;
    if (pruefen_ || version != kHoechste || modus_ == Modus::NurLesen) {
        if (!q.exec(mitVerlauf ? QStringLiteral("PRAGMA quick_check(karte)") : QStringLiteral("PRAGMA quick_check"))
            || !q.next())
            return mitVerlauf && primaererCode(q.lastError()) == SQLITE_ERROR ? Verbindung::Beschaedigt
                                                                              : nach(q.lastError());
        if (q.value(0).toString() != QLatin1String("ok"))
            return Verbindung::Beschaedigt;
        geprueft_ = true;
    }
    // cards whose history table is gone keep their progress: a writing
    // opening begins a new history, a reading one reads a copy that has one
    if (mitVerlauf) {
        const std::optional<bool> fehlt = ohneVerlauf(q);
        if (!fehlt)
            return nach(q.lastError());
        if (*fehlt && modus_ == Modus::NurLesen)
            return Verbindung::Veraltet;
        if (*fehlt) {
            if (!db.transaction())
                return nach(db.lastError());
            if (!verlaufAnlegen(q)) {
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
    } else if (version == kHoechste && !q.exec(QLatin1String(kPruefung))) {
        return Verbindung::Beschaedigt;  // our version, but not our table
    }
    q.finish();

    if (modus_ == Modus::NurLesen) {
        if (version == 0)
            return Verbindung::Leer;
        if (version < kHoechste)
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
    return Vorbereiten();
}

Lernstand::Verbindung Lernstand::Vorbereiten()
{
    abfragen_ = std::make_unique<Abfragen>(QSqlDatabase::database(verbindung_, false));
    if (abfragen_->bereit)
        return Verbindung::Bereit;
    const QSqlError fehler =
        abfragen_->schreiben.lastError().isValid() ? abfragen_->schreiben.lastError() : abfragen_->lesen.lastError();
    return istBeschaedigt(fehler) ? Verbindung::Beschaedigt : Verbindung::Fehler;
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
    const auto fehler = [&q] { return istBeschaedigt(q.lastError()) ? Verbindung::Beschaedigt : Verbindung::Fehler; };
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS quelle")))
        return fehler();
    q.addBindValue(nurLesenUri(datei_));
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
    if (version >= kMitVerlauf) {
        const std::optional<bool> fehlt = ohneVerlauf(q);
        if (!fehlt || (*fehlt && !verlaufAnlegen(q)))
            return zurueck();
    }
    q.finish();
    if (!db.commit() || !q.exec(QStringLiteral("DETACH DATABASE quelle")))
        return Verbindung::Fehler;
    q.finish();
    if (const Verbindung aufgeruestet = Aufruesten(version); aufgeruestet != Verbindung::Bereit)
        return aufgeruestet;
    return Vorbereiten();
}

Lernstand::Verbindung Lernstand::Aufruesten(int version)
{
    QSqlDatabase db = QSqlDatabase::database(verbindung_, false);
    for (const Schritt& schritt : kSchritte) {
        if (schritt.nach <= version)
            continue;
        if (!db.transaction()) {
            fehlercode_ = primaererCode(db.lastError());
            return istBeschaedigt(db.lastError()) ? Verbindung::Beschaedigt : Verbindung::Fehler;
        }
        QSqlQuery q(db);
        if (!schritt.ausfuehren(q) || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(schritt.nach))) {
            // a schema that is not what its version says fails with SQLite's
            // plain error (no such table or column): damaged, not a full disk
            const QSqlError fehler = q.lastError();
            q.finish();
            db.rollback();
            const int code = primaererCode(fehler);
            fehlercode_ = code;
            return code == SQLITE_ERROR || istBeschaedigt(fehler) ? Verbindung::Beschaedigt : Verbindung::Fehler;
        }
        q.finish();
        if (!db.commit()) {
            const QSqlError fehler = db.lastError();
            db.rollback();
            fehlercode_ = primaererCode(fehler);
            return istBeschaedigt(fehler) ? Verbindung::Beschaedigt : Verbindung::Fehler;
        }
    }
    QSqlQuery q(db);
    if (!q.exec(QLatin1String(kPruefung)))
        return Verbindung::Beschaedigt;
    return Verbindung::Bereit;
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
    const QString stempel = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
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
    const int systemfehler = SystemfehlerVon(primaererCode(fehler));
    Trennen();
    bewahrt_ = false;
    lesbar_ = false;
    if (istBeschaedigt(fehler) && modus_ == Modus::Schreiben) {
        Oeffnen(true, true);
        return;
    }
    Aufgeben(istBeschaedigt(fehler) ? Ursache::Beschaedigt : Ursache::Fehlgeschlagen);
    systemfehler_ = systemfehler;
}

bool Lernstand::AlleLesen(const uKartensatz::Kartensatz* hin, std::vector<uKarteikasten::Stand>* hinStaende,
                          const uKartensatz::Kartensatz* umgekehrt,
                          std::vector<uKarteikasten::Stand>* umgekehrtStaende)
{
    Lesen lesen(LeseUri());
    std::optional<Zuordnung> zuHin;
    std::optional<Zuordnung> zuUmgekehrt;
    if (hin)
        zuHin.emplace(*hin, *hinStaende);
    if (umgekehrt)
        zuUmgekehrt.emplace(*umgekehrt, *umgekehrtStaende);
    int rc;
    while ((rc = lesen.Schritt()) == SQLITE_ROW) {
        std::optional<Zuordnung>& zu = lesen.Richtung() == int(Richtung::Hin) ? zuHin : zuUmgekehrt;
        if (zu && (lesen.Richtung() == int(Richtung::Hin) || lesen.Richtung() == int(Richtung::Umgekehrt)))
            zu->Hinzu(lesen.Frage(), lesen.Stand());
    }
    if (zuHin)
        zuHin->Abschliessen();
    if (zuUmgekehrt)
        zuUmgekehrt->Abschliessen();
    if (rc == SQLITE_DONE) {
        geprueft_ = true;  // the pass read every card
        return true;
    }
    Fehlgeschlagen(alsFehler(rc));
    return false;
}

std::vector<uKarteikasten::Stand> Lernstand::Laden(Richtung richtung, const uKartensatz::Kartensatz& karten,
                                                   qint64 heute)
{
    std::vector<uKarteikasten::Stand> staende = alleNeu(karten.Anzahl(), heute);
    if (vorrat_.valid() && vorratRichtung_ == richtung) {
        const std::unique_ptr<Vorrat> vorrat = vorrat_.get();
        if (lesbar_ && vorrat->rc == SQLITE_DONE) {
            geprueft_ = true;
            vorrat->Zuordnen(karten, staende);
            return staende;
        }
        if (lesbar_)
            Fehlgeschlagen(alsFehler(vorrat->rc));
        return staende;
    }
    if (!lesbar_)
        return staende;
    bool gelesen = true;
    if (karten.Anzahl() <= kEinzeln) {
        if (!KartenPruefen())
            return staende;
        QSqlQuery& q = abfragen_->lesen;
        std::optional<QSqlError> fehler;
        for (std::size_t k = 0; k < karten.Anzahl() && !fehler; ++k) {
            q.bindValue(0, int(richtung));
            q.bindValue(1, blob(karten.Frage(k)));
            if (!q.exec())
                fehler = q.lastError();
            else if (q.next())
                staende[k] = standAus(q, 0);
        }
        q.finish();
        if (fehler) {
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

std::pair<std::vector<uKarteikasten::Stand>, std::vector<uKarteikasten::Stand>>
Lernstand::LadenBeide(const uKartensatz::Kartensatz& hin, const uKartensatz::Kartensatz& umgekehrt, qint64 heute)
{
    std::pair<std::vector<uKarteikasten::Stand>, std::vector<uKarteikasten::Stand>> staende{
        alleNeu(hin.Anzahl(), heute), alleNeu(umgekehrt.Anzahl(), heute)};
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
    if (!schreiben(q, richtung, frage, stand)) {
        Fehlgeschlagen(q.lastError());
        return false;
    }
    return true;
}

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
    if (!db.commit()) {
        const QSqlError fehler = db.lastError();
        db.rollback();
        Fehlgeschlagen(fehler);
        return false;
    }
    return true;
}

bool Lernstand::Speichern(std::string_view frage, const uKarteikasten::Stand& stand, const Antwort& antwort)
{
    return InTransaktion([&]() -> QSqlQuery* {
        if (!schreiben(abfragen_->schreiben, antwort.richtung, frage, stand))
            return &abfragen_->schreiben;
        if (!verlaufSchreiben(abfragen_->verlauf, frage, antwort))
            return &abfragen_->verlauf;
        return nullptr;
    });
}

bool Lernstand::SpeichernAlle(Richtung richtung,
                              std::span<const std::pair<std::string_view, uKarteikasten::Stand>> karten)
{
    return InTransaktion([&]() -> QSqlQuery* {
        for (const auto& [frage, stand] : karten)
            if (!schreiben(abfragen_->schreiben, richtung, frage, stand))
                return &abfragen_->schreiben;
        return nullptr;
    });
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
        if (q.exec(QStringLiteral(
                "SELECT zeit, richtung, gewusst, vorher, nachher, karte FROM verlauf ORDER BY rowid DESC"))) {
            while (q.next()) {
                const qint64 zeit = q.value(0).toLongLong();
                if (zeit < seit)
                    break;
                const QVariant vorher = q.value(3);
                antworten.push_back(Antwort{
                    zeit, q.value(1).toInt() == int(Richtung::Umgekehrt) ? Richtung::Umgekehrt : Richtung::Hin,
                    q.value(2).toInt() != 0, vorher.isNull() ? std::nullopt : std::optional<int>(vorher.toInt()),
                    q.value(4).toInt(), q.value(5).toLongLong()});
            }
        }
        if (q.lastError().isValid())
            fehler = q.lastError();
    }
    if (fehler) {
        // a damaged history is a damaged database: a writing store puts it aside
        Fehlgeschlagen(*fehler);
        return {};
    }
    std::reverse(antworten.begin(), antworten.end());
    return antworten;
}

std::size_t Lernstand::NeuSeit(Richtung richtung, qint64 seit)
{
    const std::vector<Antwort> antworten = Verlauf(seit);
    return std::size_t(std::count_if(antworten.begin(), antworten.end(),
                                     [richtung](const Antwort& a) { return a.richtung == richtung && !a.vorher; }));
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

uKarteikasten::Statistik Zaehlen(Lernstand& lernstand, Richtung richtung, const TStrArray2D& set, qint64 heute)
{
    const uKartensatz::Kartensatz karten(set);
    return uKarteikasten::Auswerten(lernstand.Laden(richtung, karten, heute), heute);
}

uKarteikasten::NeueKarten NeueKartenAb(Lernstand& lernstand, Richtung richtung, qint64 heute, std::size_t neuProTag)
{
    const std::size_t schonNeu = lernstand.NeuSeit(richtung, uKarteikasten::Tagesbeginn(heute));
    return uKarteikasten::NeueKarten{neuProTag - std::min(neuProTag, schonNeu), neuProTag};
}

Rueckblick Zurueckblicken(Lernstand& lernstand, Richtung richtung, const uKartensatz::Kartensatz& karten,
                          qint64 heute)
{
    Rueckblick rueckblick;
    const qint64 erster = heute - (Rueckblick::kTage - 1);
    const std::vector<Antwort> antworten = lernstand.Verlauf(uKarteikasten::Tagesbeginn(erster));
    if (antworten.empty())
        return rueckblick;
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
        ++(antwort.gewusst ? rueckblick.gewusst : rueckblick.nichtGewusst)[std::size_t(tag - erster)];
    }
    return rueckblick;
}

}  // namespace uLernstand
