/*
 * Walks card and history rows on read-only SQLite connections and turns them into Stand values,
 * lookup tables or per-card counts; single cards are looked up through a Qt SQL query instead. A
 * Leser keeps its first failure in rc_, so callers just loop on Schritt and examine the code that
 * ended the loop. Row text lives only until the next step, so it is copied into one growing string
 * with end offsets before it is matched or indexed. The hash tables have power-of-two sizes and
 * always keep free slots, which is what ends a probe.
 */
#include "training/progress/uLernstandLesen.h"

#include "platform/HugePages.h"
#include "training/progress/uLernstandSchema.h"
#include "training/progress/uLernstandVerlauf.h"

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

// The header sets both codes to a literal 1 because it does not include sqlite3.h; this ties that
// literal to SQLite's constant.
static_assert(SQLITE_ERROR == 1, "Leser and Faellige start at SQLITE_ERROR");

uKarteikasten::Stand standAus(int fach, qint64 faellig, double stabilitaet, double schwierigkeit, qint64 letzter,
                              bool zurueckgestellt, bool neu)
{
    // A fach outside the range is pulled to its nearest end, so a stored 0 becomes 1. The
    // initialisers follow the field order of Stand, in which neu comes before the doubles, unlike
    // the parameters.
    return uKarteikasten::Stand{std::clamp(fach, 1, uKarteikasten::kFaecher),
                                faellig,
                                neu,
                                stabilitaet,
                                schwierigkeit,
                                letzter,
                                zurueckgestellt};
}

// Matches this many rows at once: enough for the lookups to overlap.
constexpr std::size_t kStapel = 256;

}  // namespace

QString LeseUri(const QString& datei, bool unveraenderlich)
{
    const QByteArray pfad = QFile::encodeName(QFileInfo(datei).absoluteFilePath());
    // Percent-encoding keeps characters such as ? and # in a file name from being taken for URI
    // syntax, while slashes stay as they are: /a b?.db becomes file:/a%20b%3F.db?mode=ro.
    return QStringLiteral("file:") + QString::fromLatin1(pfad.toPercentEncoding("/")) + QStringLiteral("?mode=ro")
           + (unveraenderlich ? QStringLiteral("&immutable=1") : QString());
}

bool MitJournal(const QString& datei)
{
    return QFileInfo::exists(datei + QStringLiteral("-journal"));
}

QString NurLesenUri(const QString& datei)
{
    // Either file rules immutable out: SQLite then looks for neither, and would miss answers still
    // in the WAL or read pages that a journal has yet to restore.
    return LeseUri(datei, !QFileInfo::exists(datei + QStringLiteral("-wal")) && !MitJournal(datei));
}

// A bis without nur has no effect: the statement for all cards is chosen and nothing is bound.
// With both, parameter 1 is the direction and parameter 2 the day.
Leser::Leser(const QString& uri, std::optional<uLernstand::Richtung> nur, std::optional<qint64> bis)
    : Leser(uri,
            nur && bis ? uLernstandSchema::KennungenUndFaelligeLesen() : uLernstandSchema::KartenLesen(nur.has_value()))
{
    if (rc_ == SQLITE_OK && nur)
        rc_ = sqlite3_bind_int(abfrage_, 1, int(*nur));
    if (rc_ == SQLITE_OK && nur && bis)
        rc_ = sqlite3_bind_int64(abfrage_, 2, *bis);
}

Leser::Leser(const QString& uri, const QString& abfrage)
{
    // NOMUTEX leaves out SQLite's own locking, so a Leser may be used by only one thread at a
    // time. Even a failed open can leave a handle in db_, which the destructor closes.
    rc_ = sqlite3_open_v2(uri.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                          nullptr);
    if (rc_ == SQLITE_OK)
        rc_ = sqlite3_busy_timeout(db_, 5000);
    if (rc_ == SQLITE_OK)
        rc_ = sqlite3_prepare_v2(db_, abfrage.toUtf8().constData(), -1, &abfrage_, nullptr);
}

Leser::~Leser()
{
    // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still open,
    // and the connection would leak. Both calls accept null, so a half-built Leser is destroyed
    // correctly.
    sqlite3_finalize(abfrage_);
    sqlite3_close(db_);
}

int Leser::Einzeln(const QByteArray& sql, const std::atomic<bool>* abbrechen, std::string* ergebnis)
{
    if (rc_ != SQLITE_OK)
        return rc_;
    // SQLite calls the handler about every 10000 virtual machine steps, and a non-zero return
    // makes the running step end with SQLITE_INTERRUPT. The flag is only read, the const_cast
    // merely fits the void* parameter.
    if (abbrechen)
        sqlite3_progress_handler(
            db_, 10000, [](void* flag) { return int(static_cast<const std::atomic<bool>*>(flag)->load()); },
            const_cast<std::atomic<bool>*>(abbrechen));
    sqlite3_stmt* abfrage = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.constData(), -1, &abfrage, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(abfrage);
    if (rc == SQLITE_ROW) {
        // The text belongs to the statement and must be copied before the finalize below.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(abfrage, 0));
        if (ergebnis)
            *ergebnis = text ? text : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(abfrage);
    // The handler is removed because it holds the caller's flag, which need not outlive this call.
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    return rc;
}

int Leser::Pruefen(const char* tabelle, const std::atomic<bool>* abbrechen)
{
    std::string ergebnis;
    int rc = Einzeln(uLernstandSchema::SchnellPruefung(tabelle), abbrechen, &ergebnis);
    if (rc == SQLITE_OK && ergebnis != "ok")
        rc = SQLITE_CORRUPT;
    // The result replaces rc_, so after a failed check Schritt returns that code and reads no
    // rows.
    return rc_ = rc;
}

int Leser::SeitenPruefen(const char* tabelle, const std::atomic<bool>* abbrechen)
{
    return rc_ = Einzeln(uLernstandSchema::SeitenPruefung(tabelle), abbrechen, nullptr);
}

int Leser::Schritt()
{
    // The end and errors stick: stepping again after SQLITE_DONE would restart the statement and
    // deliver its rows a second time.
    return rc_ == SQLITE_OK || rc_ == SQLITE_ROW ? (rc_ = sqlite3_step(abfrage_)) : rc_;
}

int Leser::Richtung() const
{
    return sqlite3_column_int(abfrage_, 0);
}

std::string_view Leser::Frage() const
{
    // SQLite returns a null pointer for an empty BLOB, which becomes an empty view here. The
    // length is asked for after the bytes, the order SQLite recommends.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(abfrage_, 1));
    return bytes ? std::string_view(bytes, std::size_t(sqlite3_column_bytes(abfrage_, 1))) : std::string_view();
}

qint64 Leser::Faellig() const
{
    return sqlite3_column_int64(abfrage_, uLernstandSchema::StandSpalte + 1);
}

std::uint64_t Leser::Kennung() const
{
    return std::uint64_t(sqlite3_column_int64(abfrage_, uLernstandSchema::KennungSpalte));
}

bool Leser::Zurueckgestellt() const
{
    return sqlite3_column_int(abfrage_, uLernstandSchema::ZurueckgestelltSpalte) != 0;
}

std::int64_t Leser::Zahl(int spalte) const
{
    return sqlite3_column_int64(abfrage_, spalte);
}

uKarteikasten::Stand Leser::Stand() const
{
    constexpr int s = uLernstandSchema::StandSpalte;
    // Five columns follow one another from StandSpalte on: fach, due day, stability, difficulty
    // and last day. The two flags have positions of their own.
    return standAus(sqlite3_column_int(abfrage_, s), sqlite3_column_int64(abfrage_, s + 1),
                    sqlite3_column_double(abfrage_, s + 2), sqlite3_column_double(abfrage_, s + 3),
                    sqlite3_column_int64(abfrage_, s + 4), Zurueckgestellt(),
                    sqlite3_column_int(abfrage_, uLernstandSchema::NeuSpalte) != 0);
}

Zuordnung::Zuordnung(const uKartensatz::Kartensatz& karten, std::vector<uKarteikasten::Stand>& staende)
    : karten_(karten), staende_(staende), fragen_(kStapel), gefunden_(kStapel)
{
}

void Zuordnung::Hinzu(std::string_view frage, const uKarteikasten::Stand& stand)
{
    // Only end offsets are kept while rows come in, because a growing texte_ may move its memory
    // and leave views into it dangling.
    texte_.append(frage);
    enden_.push_back(texte_.size());
    gelesen_.push_back(stand);
    if (enden_.size() == kStapel)
        Abschliessen();
}

void Zuordnung::Abschliessen()
{
    // With "ab" and "c" buffered, texte_ is "abc" and enden_ is 2, 3, which gives the views (0, 2)
    // and (2, 1). The buffers are emptied afterwards, so a further call without new rows does
    // nothing.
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
    // gefunden_ has room for kStapel results, so longer input is cut up: 600 rows go as 256, 256
    // and 88. A row whose question is not in the set is dropped, and a card without a row keeps
    // the Stand it had.
    for (std::size_t anfang = 0; anfang < fragen.size(); anfang += kStapel) {
        const std::size_t n = std::min(kStapel, fragen.size() - anfang);
        karten_.FindeViele(fragen.subspan(anfang, n), gefunden_);
        for (std::size_t i = 0; i < n; ++i)
            if (gefunden_[i] != uKartensatz::Kartensatz::npos)
                staende_[gefunden_[i]] = staende[anfang + i];
    }
}

namespace {

// The slot of kennung in a table of groesse slots (a power of two).
std::size_t platzVon(std::uint64_t kennung, std::size_t groesse)
{
    // the upper bits: FNV-1a's lower bits mix less
    return std::size_t((kennung * 0x9e3779b97f4a7c15ull) >> 32) & (groesse - 1);
}

// Room for anzahl entries, at most half full.
std::size_t tabellenGroesse(std::size_t anzahl)
{
    // For 100 entries the size doubles from 16 to 256, since 128 is still below 200. Even for no
    // entries there are 16 slots, so the mask is valid and a probe meets a free slot.
    std::size_t groesse = 16;
    while (groesse < 2 * anzahl)
        groesse *= 2;
    return groesse;
}

}  // namespace

std::size_t Faellige::Zeile(std::uint64_t kennung, const uKartensatz::Kartensatz& karten, std::size_t karte) const
{
    // Needs the tables that FaelligeLesen builds after a complete walk; with an empty table the
    // mask would wrap around. Different questions can share a Kennung, so the text decides and the
    // probe goes on after a mismatch.
    const std::size_t maske = zeilen.size() - 1;
    for (std::size_t s = platzVon(kennung, zeilen.size()); zeilen[s] != 0; s = (s + 1) & maske) {
        const std::size_t i = zeilen[s] - 1;
        if (kennungen[i] == kennung && Frage(i) == karten.Frage(karte))
            return i;
    }
    return npos;
}

bool Faellige::Bekannt(std::uint64_t kennung) const
{
    // 0 marks a free slot in bekannt, so a Kennung of 0 can't be stored there and has its own
    // flag.
    if (kennung == 0)
        return nullBekannt;
    const std::size_t maske = bekannt.size() - 1;
    for (std::size_t s = platzVon(kennung, bekannt.size()); bekannt[s] != 0; s = (s + 1) & maske)
        if (bekannt[s] == kennung)
            return true;
    return false;
}

void Faellige::Vorausholen(std::uint64_t kennung) const
{
    // Only the first slot of each probe is requested. This is a mere hint and changes no result.
    __builtin_prefetch(&zeilen[platzVon(kennung, zeilen.size())]);
    __builtin_prefetch(&bekannt[platzVon(kennung, bekannt.size())]);
}

std::unique_ptr<Faellige> FaelligeLesen(const QString& uri, Richtung richtung, qint64 bis,
                                        const std::atomic<bool>& abbrechen)
{
    auto faellige = std::make_unique<Faellige>();
    faellige->bis = bis;
    // one walk over the direction's cards: the Kennung of each, and the
    // question and Stand of the due ones alone (a column not asked for is
    // not decoded)
    Leser lesen(uri, richtung, bis);
    std::vector<std::uint64_t> alle;
    int rc;
    while ((rc = lesen.Schritt()) == SQLITE_ROW) {
        // The flag is looked at whenever the count of collected Kennungen is a multiple of 4096.
        // The break leaves rc at SQLITE_ROW, which is how the code after the loop tells a
        // cancelled walk and reports SQLITE_INTERRUPT.
        if ((alle.size() & 0xfff) == 0 && abbrechen.load(std::memory_order_relaxed))
            break;
        // Recorded before the due test, so that Bekannt also finds cards that are set aside or not
        // due yet.
        const std::uint64_t kennung = lesen.Kennung();
        if (kennung == 0)
            faellige->nullBekannt = true;
        else
            alle.push_back(kennung);
        if (lesen.Faellig() > bis || lesen.Zurueckgestellt())
            continue;  // kept, and not asked
        faellige->texte.append(lesen.Frage());
        faellige->enden.push_back(faellige->texte.size());
        faellige->staende.push_back(lesen.Stand());
        faellige->kennungen.push_back(kennung);
    }
    if (rc != SQLITE_DONE) {
        faellige->rc = rc == SQLITE_ROW ? SQLITE_INTERRUPT : rc;
        return faellige;
    }
    // A slot holds the row index plus one because 0 means free. Rows with the same Kennung each
    // take a slot of their own further along the probe, where Zeile reaches them.
    faellige->zeilen.assign(tabellenGroesse(faellige->kennungen.size()), 0);
    for (std::size_t i = 0; i < faellige->kennungen.size(); ++i) {
        std::size_t s = platzVon(faellige->kennungen[i], faellige->zeilen.size());
        while (faellige->zeilen[s] != 0)
            s = (s + 1) & (faellige->zeilen.size() - 1);
        faellige->zeilen[s] = std::uint32_t(i + 1);
    }
    faellige->bekannt.assign(tabellenGroesse(alle.size()), 0);
    const std::size_t maske = faellige->bekannt.size() - 1;
    for (const std::uint64_t kennung : alle) {
        std::size_t s = platzVon(kennung, faellige->bekannt.size());
        // A Kennung already in the table is written over itself, so duplicates take one slot.
        while (faellige->bekannt[s] != 0 && faellige->bekannt[s] != kennung)
            s = (s + 1) & maske;
        faellige->bekannt[s] = kennung;
    }
    // A cancel that came while the tables were being built still counts as an interruption.
    faellige->rc = abbrechen ? SQLITE_INTERRUPT : SQLITE_DONE;
    return faellige;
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
        // Any direction other than Hin picks zuUmgekehrt here, so the next condition checks the
        // value again and skips rows with an unknown direction.
        std::optional<Zuordnung>& zu = leser.Richtung() == int(Richtung::Hin) ? zuHin : zuUmgekehrt;
        if (zu && (leser.Richtung() == int(Richtung::Hin) || leser.Richtung() == int(Richtung::Umgekehrt)))
            zu->Hinzu(leser.Frage(), leser.Stand());
    }
    // Up to 255 rows per direction may still be buffered; without this they would never reach
    // staende. It also runs after an error, so the rows read until then are matched.
    if (zuHin)
        zuHin->Abschliessen();
    if (zuUmgekehrt)
        zuUmgekehrt->Abschliessen();
    return rc;
}

namespace {

// Runs q (KarteLesen) for one card: stand := its Stand when it is kept.
bool karteLesen(QSqlQuery& q, Richtung richtung, std::string_view frage, uKarteikasten::Stand& stand)
{
    // the columns from StandSpalte on
    constexpr int z = uLernstandSchema::ZurueckgestelltSpalte - uLernstandSchema::StandSpalte;
    constexpr int n = uLernstandSchema::NeuSpalte - uLernstandSchema::StandSpalte;
    q.bindValue(0, int(richtung));
    q.bindValue(1, Blob(frage));
    if (!q.exec())
        return false;
    // Without a row stand stays untouched, so the caller's starting value serves as the answer for
    // a card not kept. next() is also false on an error, which only lastError() tells apart.
    if (q.next())
        stand = standAus(q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toDouble(), q.value(3).toDouble(),
                         q.value(4).toLongLong(), q.value(z).toInt() != 0, q.value(n).toInt() != 0);
    return !q.lastError().isValid();
}

}  // namespace

std::optional<QSqlError> EinzelnLesen(QSqlQuery& q, Richtung richtung, const uKartensatz::Kartensatz& karten,
                                      std::vector<uKarteikasten::Stand>& staende)
{
    std::optional<QSqlError> fehler;
    // staende must already have an element for each card. The first failure ends the loop and
    // leaves the earlier results in place; it is copied because finish() clears the query's error.
    for (std::size_t k = 0; k < karten.Anzahl() && !fehler; ++k)
        if (!karteLesen(q, richtung, karten.Frage(k), staende[k]))
            fehler = q.lastError();
    q.finish();
    return fehler;
}

std::optional<QSqlError> KarteLesen(QSqlQuery& q, Richtung richtung, std::string_view frage, qint64 heute,
                                    uKarteikasten::Stand& stand)
{
    stand = uKarteikasten::Neu(heute);
    if (!karteLesen(q, richtung, frage, stand))
        return q.lastError();  // q keeps it for its caller
    q.finish();
    return std::nullopt;
}

namespace {

// The entries of KennzahlenLesen by (richtung, karte), open addressing in
// one table of the entries themselves (a free slot has no answers). A
// history's cards are spread over the whole table, so rows are added in
// batches whose slots are asked for first, and the table's memory comes in
// huge pages where the kernel has them.
class Zaehlung {
public:
    Zaehlung() { Anlegen(4096); }

    // One row of the history.
    struct Zeile {
        uLernstand::Richtung richtung;
        std::int64_t karte;
        bool gewusst;
        qint64 zeit;
    };

    // If the table grows in the middle of a batch, these requests point at old slots; that costs
    // only time, as Hinzu works out the slot afresh.
    void Vorausholen(const Zeile& zeile) const { __builtin_prefetch(&eintraege_[platz(zeile.richtung, zeile.karte)]); }

    void Hinzu(const Zeile& zeile)
    {
        uLernstand::Kennzahlen& k = eintrag(zeile.richtung, zeile.karte);
        // No answers means the slot was free: the key is written before the count rises and marks
        // it as taken. letzte starts at this row's time rather than 0, so the maximum below
        // compares real times only.
        if (k.antworten == 0) {
            k.richtung = zeile.richtung;
            k.karte = zeile.karte;
            k.letzte = zeile.zeit;
            ++belegt_;
        }
        ++k.antworten;
        k.nichtGewusst += zeile.gewusst ? 0 : 1;
        k.letzte = std::max(k.letzte, zeile.zeit);
        // Growth sets in above three quarters: 4096 slots hold 3072 entries, and the 3073rd
        // doubles the table. This keeps a slot free, without which the search in eintrag would not
        // end.
        if (belegt_ * 4 > eintraege_.size() * 3)
            Wachsen();  // k is gone with the old table
    }

    // Every entry, sorted by (richtung, karte).
    std::vector<uLernstand::Kennzahlen> Ergebnis() const
    {
        std::vector<uLernstand::Kennzahlen> ergebnis;
        platform::ReserveLarge(ergebnis, belegt_);
        for (const uLernstand::Kennzahlen& k : eintraege_)
            if (k.antworten != 0)
                ergebnis.push_back(k);
        // a card's key has 47 bits: the direction goes above them
        const auto schluessel = [](const uLernstand::Kennzahlen& k) {
            // Card 5 in a direction of value 1 gets the key 2^47 + 5, so a single comparison sorts
            // by direction first and card second.
            return std::uint64_t(k.richtung) << 47 | (std::uint64_t(k.karte) & ((std::uint64_t(1) << 47) - 1));
        };
        std::sort(ergebnis.begin(), ergebnis.end(), [&](const auto& a, const auto& b) {
            const std::uint64_t sa = schluessel(a), sb = schluessel(b);
            return sa != sb ? sa < sb : a.karte < b.karte;  // a key beyond 47 bits in the plain order
        });
        return ergebnis;
    }

private:
    void Anlegen(std::size_t groesse)
    {
        std::vector<uLernstand::Kennzahlen> neu;
        platform::ReserveLarge(neu, groesse);
        // The table relies on a value-initialised entry having antworten 0, which marks it as
        // free.
        neu.resize(groesse);
        eintraege_.swap(neu);
    }

    std::size_t platz(uLernstand::Richtung richtung, std::int64_t karte) const
    {
        // The direction goes into the number being hashed, so the two entries of one card are
        // hashed from different values.
        const std::uint64_t h = (std::uint64_t(karte) * 2 + std::uint64_t(richtung)) * 0x9e3779b97f4a7c15ull;
        return std::size_t(h >> 32) & (eintraege_.size() - 1);
    }

    // The slot of the card's entry, or the free one where it goes.
    uLernstand::Kennzahlen& eintrag(uLernstand::Richtung richtung, std::int64_t karte)
    {
        const std::size_t maske = eintraege_.size() - 1;
        for (std::size_t s = platz(richtung, karte);; s = (s + 1) & maske) {
            uLernstand::Kennzahlen& k = eintraege_[s];
            if (k.antworten == 0 || (k.karte == karte && k.richtung == richtung))
                return k;
        }
    }

    void Wachsen()
    {
        std::vector<uLernstand::Kennzahlen> alte;
        alte.swap(eintraege_);
        Anlegen(alte.size() * 2);
        // The mask has changed, so each entry is placed anew. Keys are unique, so eintrag returns
        // a free slot each time, and belegt_ stays as it was.
        for (const uLernstand::Kennzahlen& k : alte)
            if (k.antworten != 0)
                eintrag(k.richtung, k.karte) = k;
    }

    std::vector<uLernstand::Kennzahlen> eintraege_;
    std::size_t belegt_ = 0;
};

}  // namespace

int KennzahlenLesen(const QString& uri, const std::atomic<bool>& abbrechen,
                    std::vector<uLernstand::Kennzahlen>& kennzahlen)
{
    Leser leser(uri, uLernstandSchema::KennzahlenLesen());
    Zaehlung zaehlung;
    constexpr std::size_t kStapel = 64;
    std::array<Zaehlung::Zeile, kStapel> stapel;
    int rc = SQLITE_ROW;
    std::size_t zeilen = 0;
    while (rc == SQLITE_ROW) {
        // Until the last batch zeilen grows by 64, so it meets a multiple of 4096 after every 64
        // full batches.
        if ((zeilen & 0xfff) == 0 && abbrechen.load(std::memory_order_relaxed)) {
            rc = SQLITE_INTERRUPT;
            break;
        }
        // a batch of rows (the columns: richtung, karte, gewusst, zeit), their slots asked for, then added
        std::size_t n = 0;
        // A full batch leaves rc at SQLITE_ROW and the outer loop goes on. At the end or on an
        // error the rows already in stapel are still added below.
        for (; n < kStapel && (rc = leser.Schritt()) == SQLITE_ROW; ++n) {
            stapel[n] = {leser.Zahl(0) == int(Richtung::Umgekehrt) ? Richtung::Umgekehrt : Richtung::Hin, leser.Zahl(1),
                         leser.Zahl(2) != 0, leser.Zahl(3)};
            zaehlung.Vorausholen(stapel[n]);
        }
        for (std::size_t i = 0; i < n; ++i)
            zaehlung.Hinzu(stapel[i]);
        zeilen += n;
    }
    kennzahlen = zaehlung.Ergebnis();
    return rc;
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
    // The result code travels as the native error code, in decimal text; both message texts stay
    // empty.
    return QSqlError(QString(), QString(), QSqlError::StatementError, QString::number(rc));
}

std::vector<uKarteikasten::Stand> AlleNeu(std::size_t anzahl, qint64 heute)
{
    std::vector<uKarteikasten::Stand> staende;
    platform::ReserveLarge(staende, anzahl);
    // Neu is called once and its result copied, so all cards start with the same Stand.
    staende.assign(anzahl, uKarteikasten::Neu(heute));
    return staende;
}

// Both constructors copy the bytes, so the result may outlive the view it was made from.
QByteArray Blob(std::string_view text)
{
    // a null QByteArray would be bound as NULL; the empty question is an empty BLOB
    return text.empty() ? QByteArray("") : QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace uLernstandLesen
