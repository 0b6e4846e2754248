#include "training/progress/uLernstandLesen.h"

#include "platform/HugePages.h"
#include "training/progress/uLernstandSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <array>

namespace uLernstandLesen {

namespace {

static_assert(SQLITE_ERROR == 1, "Leser and Vorrat start at SQLITE_ERROR");

uKarteikasten::Stand standAus(int fach, qint64 faellig, double stabilitaet, double schwierigkeit, qint64 letzter)
{
    return uKarteikasten::Stand{
        std::clamp(fach, 1, uKarteikasten::kFaecher), faellig, false, stabilitaet, schwierigkeit, letzter};
}

// Matches this many rows at once: enough for the lookups to overlap.
constexpr std::size_t kStapel = 256;

}  // namespace

QString LeseUri(const QString& datei, bool unveraenderlich)
{
    const QByteArray pfad = QFile::encodeName(QFileInfo(datei).absoluteFilePath());
    return QStringLiteral("file:") + QString::fromLatin1(pfad.toPercentEncoding("/")) + QStringLiteral("?mode=ro")
           + (unveraenderlich ? QStringLiteral("&immutable=1") : QString());
}

bool MitJournal(const QString& datei)
{
    return QFileInfo::exists(datei + QStringLiteral("-journal"));
}

QString NurLesenUri(const QString& datei)
{
    return LeseUri(datei, !QFileInfo::exists(datei + QStringLiteral("-wal")) && !MitJournal(datei));
}

Leser::Leser(const QString& uri, std::optional<uLernstand::Richtung> nur)
{
    rc_ = sqlite3_open_v2(uri.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                          nullptr);
    if (rc_ == SQLITE_OK)
        rc_ = sqlite3_busy_timeout(db_, 5000);
    if (rc_ == SQLITE_OK)
        rc_ = sqlite3_prepare_v2(db_, uLernstandSchema::KartenLesen(nur.has_value()).toUtf8().constData(), -1,
                                 &abfrage_, nullptr);
    if (rc_ == SQLITE_OK && nur)
        rc_ = sqlite3_bind_int(abfrage_, 1, int(*nur));
}

Leser::~Leser()
{
    sqlite3_finalize(abfrage_);
    sqlite3_close(db_);
}

int Leser::Pruefen(const char* tabelle, const std::atomic<bool>* abbrechen)
{
    if (rc_ != SQLITE_OK)
        return rc_;
    if (abbrechen)
        sqlite3_progress_handler(
            db_, 10000, [](void* flag) { return int(static_cast<const std::atomic<bool>*>(flag)->load()); },
            const_cast<std::atomic<bool>*>(abbrechen));
    sqlite3_stmt* pruefung = nullptr;
    int rc = sqlite3_prepare_v2(db_, uLernstandSchema::SchnellPruefung(tabelle).constData(), -1, &pruefung, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(pruefung);
    if (rc == SQLITE_ROW) {
        const auto* ergebnis = reinterpret_cast<const char*>(sqlite3_column_text(pruefung, 0));
        rc = ergebnis && std::string_view(ergebnis) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(pruefung);
    return rc_ = rc;
}

std::size_t Leser::Anzahl() const
{
    sqlite3_stmt* zaehlen = nullptr;
    std::size_t anzahl = 0;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM karte", -1, &zaehlen, nullptr) == SQLITE_OK
        && sqlite3_step(zaehlen) == SQLITE_ROW)
        anzahl = std::size_t(std::max<sqlite3_int64>(0, sqlite3_column_int64(zaehlen, 0)));
    sqlite3_finalize(zaehlen);
    return anzahl;
}

int Leser::Schritt()
{
    return rc_ == SQLITE_OK || rc_ == SQLITE_ROW ? (rc_ = sqlite3_step(abfrage_)) : rc_;
}

int Leser::Richtung() const
{
    return sqlite3_column_int(abfrage_, 0);
}

std::string_view Leser::Frage() const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(abfrage_, 1));
    return bytes ? std::string_view(bytes, std::size_t(sqlite3_column_bytes(abfrage_, 1))) : std::string_view();
}

uKarteikasten::Stand Leser::Stand() const
{
    constexpr int s = uLernstandSchema::StandSpalte;
    return standAus(sqlite3_column_int(abfrage_, s), sqlite3_column_int64(abfrage_, s + 1),
                    sqlite3_column_double(abfrage_, s + 2), sqlite3_column_double(abfrage_, s + 3),
                    sqlite3_column_int64(abfrage_, s + 4));
}

Zuordnung::Zuordnung(const uKartensatz::Kartensatz& karten, std::vector<uKarteikasten::Stand>& staende)
    : karten_(karten), staende_(staende), fragen_(kStapel), gefunden_(kStapel)
{
}

void Zuordnung::Hinzu(std::string_view frage, const uKarteikasten::Stand& stand)
{
    texte_.append(frage);
    enden_.push_back(texte_.size());
    gelesen_.push_back(stand);
    if (enden_.size() == kStapel)
        Abschliessen();
}

void Zuordnung::Abschliessen()
{
    std::size_t anfang = 0;
    for (std::size_t i = 0; i < enden_.size(); ++i) {
        fragen_[i] = std::string_view(texte_).substr(anfang, enden_[i] - anfang);
        anfang = enden_[i];
    }
    Zuordnen(std::span(fragen_).first(enden_.size()), gelesen_);
    texte_.clear();
    enden_.clear();
    gelesen_.clear();
}

void Zuordnung::Zuordnen(std::span<const std::string_view> fragen, std::span<const uKarteikasten::Stand> staende)
{
    for (std::size_t anfang = 0; anfang < fragen.size(); anfang += kStapel) {
        const std::size_t n = std::min(kStapel, fragen.size() - anfang);
        karten_.FindeViele(fragen.subspan(anfang, n), gefunden_);
        for (std::size_t i = 0; i < n; ++i)
            if (gefunden_[i] != uKartensatz::Kartensatz::npos)
                staende_[gefunden_[i]] = staende[anfang + i];
    }
}

void Vorrat::Zuordnen(const uKartensatz::Kartensatz& karten, std::vector<uKarteikasten::Stand>& ziel) const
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

std::unique_ptr<Vorrat> VorausLesen(const QString& uri, Richtung richtung, bool pruefen,
                                    const std::atomic<bool>& abbrechen)
{
    auto vorrat = std::make_unique<Vorrat>();
    Leser lesen(uri, richtung);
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
        vorrat->plaetze[s] = (i + 1) | Vorrat::Marke(streuwerte[i]);
    }
    vorrat->rc = SQLITE_DONE;
    return vorrat;
}

int AlleLesen(const QString& uri, const uKartensatz::Kartensatz* hin, std::vector<uKarteikasten::Stand>* hinStaende,
              const uKartensatz::Kartensatz* umgekehrt, std::vector<uKarteikasten::Stand>* umgekehrtStaende)
{
    Leser leser(uri);
    std::optional<Zuordnung> zuHin;
    std::optional<Zuordnung> zuUmgekehrt;
    if (hin)
        zuHin.emplace(*hin, *hinStaende);
    if (umgekehrt)
        zuUmgekehrt.emplace(*umgekehrt, *umgekehrtStaende);
    int rc;
    while ((rc = leser.Schritt()) == SQLITE_ROW) {
        std::optional<Zuordnung>& zu = leser.Richtung() == int(Richtung::Hin) ? zuHin : zuUmgekehrt;
        if (zu && (leser.Richtung() == int(Richtung::Hin) || leser.Richtung() == int(Richtung::Umgekehrt)))
            zu->Hinzu(leser.Frage(), leser.Stand());
    }
    if (zuHin)
        zuHin->Abschliessen();
    if (zuUmgekehrt)
        zuUmgekehrt->Abschliessen();
    return rc;
}

std::optional<QSqlError> EinzelnLesen(QSqlQuery& q, Richtung richtung, const uKartensatz::Kartensatz& karten,
                                      std::vector<uKarteikasten::Stand>& staende)
{
    std::optional<QSqlError> fehler;
    for (std::size_t k = 0; k < karten.Anzahl() && !fehler; ++k) {
        q.bindValue(0, int(richtung));
        q.bindValue(1, Blob(karten.Frage(k)));
        if (!q.exec())
            fehler = q.lastError();
        else if (q.next())
            staende[k] = standAus(q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toDouble(),
                                  q.value(3).toDouble(), q.value(4).toLongLong());
    }
    q.finish();
    return fehler;
}

std::optional<QSqlError> SchnellPruefen(const QString& verbindung, const char* tabelle)
{
    QSqlQuery q(QSqlDatabase::database(verbindung, false));
    if (!q.exec(QString::fromLatin1(uLernstandSchema::SchnellPruefung(tabelle))) || !q.next())
        return q.lastError();
    if (q.value(0).toString() != QLatin1String("ok"))
        return AlsFehler(SQLITE_CORRUPT);
    return std::nullopt;
}

QSqlError AlsFehler(int rc)
{
    return QSqlError(QString(), QString(), QSqlError::StatementError, QString::number(rc));
}

std::vector<uKarteikasten::Stand> AlleNeu(std::size_t anzahl, qint64 heute)
{
    std::vector<uKarteikasten::Stand> staende;
    platform::ReserveLarge(staende, anzahl);
    staende.assign(anzahl, uKarteikasten::Neu(heute));
    return staende;
}

QByteArray Blob(std::string_view text)
{
    // a null QByteArray would be bound as NULL; the empty question is an empty BLOB
    return text.empty() ? QByteArray("") : QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace uLernstandLesen
