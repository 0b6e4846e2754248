#include "training/uKartenliste.h"

#include "training/answers/uAntwortPruefung.h"
#include "training/progress/uLernstand.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <thread>
#include <unordered_map>
#include <utility>

namespace uKartenliste {

namespace {

using uKarteikasten::Stand;

constexpr std::uint64_t kOhneWert = std::numeric_limits<std::uint64_t>::max();

// Appends the folding of text to out (UTF-8): plain ASCII folded here, letter
// by letter as the comparison folds it, anything else through Falten.
void faltenAnhaengen(std::string& out, std::string_view text)
{
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        out += uAntwortPruefung::Falten(QString::fromUtf8(text.data(), qsizetype(text.size()))).toStdString();
        return;
    }
    // spaces trimmed and each run made one, as Normalisieren does
    const std::size_t start = out.size();
    bool leer = false;
    for (const char c : text) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            leer = out.size() > start;
            continue;
        }
        if (leer)
            out += ' ';
        leer = false;
        const char32_t k = uAntwortPruefung::Faltschluessel(char32_t(c));
        if (k != 0)
            out += char(k);  // the folding keeps ASCII in ASCII
    }
}

// The date of a day number as German readers write it.
QString datum(qint64 tag)
{
    return QDate::fromJulianDay(tag).toString(QStringLiteral("dd.MM.yyyy"));
}

// A number with one decimal and a decimal comma.
QString dezimal(float wert)
{
    QLocale deutsch(QLocale::German, QLocale::Germany);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return deutsch.toString(double(wert), 'f', 1);
}

// Sort keys that order as their values: a signed number, a float.
std::uint64_t geordnet(qint64 wert)
{
    return std::uint64_t(wert) ^ (std::uint64_t(1) << 63);
}

std::uint64_t geordnet(float wert)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &wert, sizeof bits);
    return (bits & 0x80000000u) ? ~bits & 0xffffffffu : bits | 0x80000000u;
}

// Eight bytes of a folded text from ab on, big-endian, as a key; never
// kOhneWert (UTF-8 holds no byte 0xff).
std::uint64_t praefix(std::string_view text, std::size_t ab = 0)
{
    std::uint64_t k = 0;
    for (std::size_t i = ab; i < ab + 8; ++i)
        k = (k << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return k;
}

// The key after praefix(text) and praefix(text, 8): bytes 16 to 22, then the
// length while it is under 24 (kGanz and more: longer). Two texts of equal
// keys under kGanz bytes are equal; a text that is the start of another comes
// first.
constexpr std::uint64_t kGanz = 24;
std::uint64_t drittesNach(std::string_view text)
{
    return (praefix(text, 16) & ~std::uint64_t(0xff)) | std::min<std::uint64_t>(text.size(), kGanz);
}

// The first bytes of folded cells (as many as puffer holds), each ended by a
// zero byte, one after the other.
std::string_view anfangDerZellen(const std::vector<std::string_view>& zellen, char (&puffer)[kGanz])
{
    std::size_t n = 0;
    for (const std::string_view zelle : zellen) {
        for (std::size_t i = 0; i < zelle.size() && n < sizeof puffer; ++i)
            puffer[n++] = zelle[i];
        if (n == sizeof puffer)
            break;
        puffer[n++] = '\0';
        if (n == sizeof puffer)
            break;
    }
    return {puffer, n};
}

// Compares folded cells as their texts each ended by a zero byte and put one
// after the other: a cell ends before any letter, so cell by cell.
int vergleichen(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (const int c = a[i].compare(b[i]); c != 0)
            return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

const char* const kUeberschriften[Spalten] = {
    "Frage",
    "Antworten",
    "Richtung",
    "Fach",
    "Fällig",
    "Letzte Antwort",
    "Antworten gegeben",
    "Nicht gewusst",
    "Stabilität (Tage)",
    "Schwierigkeit",
    "Zurückgestellt",
};

}  // namespace

std::string Falten(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    faltenAnhaengen(s, text);
    return s;
}

Bestand::Bestand(TStrArray2D hin, const uFormat::MergeOptions& optionen)
    : optionen_(optionen), hin_(std::move(hin)),
      umgekehrtBau_(
          std::async(std::launch::async, [this] { return uKartensatz::Kartensatz::Umgekehrt(hin_, optionen_); })),
      kartenHin_(hin_), kartenUmgekehrt_(umgekehrtBau_.get())
{
}

std::unique_ptr<Bestand> Bestand::Bauen(TStrArray2D hin, const uFormat::MergeOptions& optionen)
{
    return std::make_unique<Bestand>(std::move(hin), optionen);
}

TStrArray Bestand::AntwortenVon(Richtung richtung, std::size_t karte) const
{
    TStrArray eintrag = uKartensatz::Eintrag(hin_, Karten(richtung), karte, optionen_);
    eintrag.erase(eintrag.begin());
    return eintrag;
}

Kartenliste::Kartenliste(std::unique_ptr<Bestand> bestand, const std::vector<Stand>& staendeHin,
                         const std::vector<Stand>& staendeUmgekehrt, qint64 heute, QObject* parent)
    : QAbstractTableModel(parent), bestand_(std::move(bestand)), heute_(heute)
{
    anzahlHin_ = std::uint32_t(bestand_->Karten(Richtung::Hin).Anzahl());
    zeilen_.reserve(anzahlHin_ + bestand_->Karten(Richtung::Umgekehrt).Anzahl());
    Aufnehmen(staendeHin, anzahlHin_);
    Aufnehmen(staendeUmgekehrt, bestand_->Karten(Richtung::Umgekehrt).Anzahl());
    Ordnen();
}

std::unique_ptr<Kartenliste> Kartenliste::Aufbauen(TStrArray2D hin, const uFormat::MergeOptions& optionen,
                                                   uLernstand::Lernstand& lernstand, qint64 heute)
{
    std::unique_ptr<Bestand> bestand = Bestand::Bauen(std::move(hin), optionen);
    auto [staendeHin, staendeUmgekehrt] =
        lernstand.LadenBeide(bestand->Karten(Richtung::Hin), bestand->Karten(Richtung::Umgekehrt), heute);
    return std::make_unique<Kartenliste>(std::move(bestand), std::move(staendeHin), std::move(staendeUmgekehrt), heute);
}

Kartenliste::Kartenliste(std::unique_ptr<Bestand> bestand, std::vector<Stand>&& staendeHin,
                         std::vector<Stand>&& staendeUmgekehrt, qint64 heute, QObject* parent)
    : QAbstractTableModel(parent), bestand_(std::move(bestand)), heute_(heute)
{
    anzahlHin_ = std::uint32_t(bestand_->Karten(Richtung::Hin).Anzahl());
    zeilen_.reserve(anzahlHin_ + bestand_->Karten(Richtung::Umgekehrt).Anzahl());
    Aufnehmen(staendeHin, anzahlHin_);
    std::vector<Stand>().swap(staendeHin);
    Aufnehmen(staendeUmgekehrt, bestand_->Karten(Richtung::Umgekehrt).Anzahl());
    std::vector<Stand>().swap(staendeUmgekehrt);
    Ordnen();
}

void Kartenliste::Aufnehmen(const std::vector<Stand>& staende, std::size_t n)
{
    // a card the store gave no Stand for is new
    const Stand neu = uKarteikasten::Neu(heute_);
    for (std::size_t k = 0; k < n; ++k)
        zeilen_.push_back(Verdichten(k < staende.size() ? staende[k] : neu));
}

void Kartenliste::Ordnen()
{
    ordnung_.resize(zeilen_.size());
    std::iota(ordnung_.begin(), ordnung_.end(), 0u);
    sichtbar_ = ordnung_;
}

Kartenliste::~Kartenliste() = default;

Kartenliste::Zeile Kartenliste::Verdichten(const Stand& stand)
{
    Zeile z;
    z.faellig = std::int32_t(stand.faellig);
    z.letzterTag = std::int32_t(stand.letzterTag);
    z.stabilitaet = float(stand.stabilitaet);
    z.schwierigkeit = float(stand.schwierigkeit);
    z.fach = std::uint8_t(std::clamp(stand.fach, 1, uKarteikasten::kFaecher));
    z.flags = std::uint8_t((stand.neu ? kNeu : 0) | (stand.zurueckgestellt ? kZurueckgestellt : 0));
    return z;
}

int Kartenliste::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sichtbar_.size());
}

int Kartenliste::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Spalten;
}

QString Kartenliste::Text(std::uint32_t id, int spalte) const
{
    const Zeile& z = zeilen_[id];
    const Richtung richtung = RichtungVon(id);
    const bool neu = z.flags & kNeu;
    switch (spalte) {
    case SpalteFrage: {
        const std::string_view frage = bestand_->Karten(richtung).Frage(KarteVon(id));
        return QString::fromUtf8(frage.data(), qsizetype(frage.size()));
    }
    case SpalteAntworten: {
        QStringList antworten;
        for (const std::string& a : bestand_->AntwortenVon(richtung, KarteVon(id)))
            antworten << QString::fromStdString(a);
        return antworten.join(QStringLiteral(", "));
    }
    case SpalteRichtung:
        return richtung == Richtung::Hin ? QStringLiteral("Wort → Übersetzung") : QStringLiteral("Übersetzung → Wort");
    case SpalteFach:
        return neu ? QStringLiteral("neu") : QString::number(z.fach);
    case SpalteFaellig:
        return neu ? QString() : datum(z.faellig);
    case SpalteLetzteAntwort:
        return z.letzte == 0 ? QString()
                             : QDateTime::fromSecsSinceEpoch(qint64(z.letzte))
                                   .toLocalTime()
                                   .date()
                                   .toString(QStringLiteral("dd.MM.yyyy"));
    case SpalteAntwortenGegeben:
        return QString::number(z.antworten);
    case SpalteNichtGewusst:
        return QString::number(z.nichtGewusst);
    case SpalteStabilitaet:
        return neu ? QString() : dezimal(z.stabilitaet);
    case SpalteSchwierigkeit:
        return neu ? QString() : dezimal(z.schwierigkeit);
    case SpalteZurueckgestellt:
        return (z.flags & kZurueckgestellt) ? QStringLiteral("ja") : QString();
    default:
        return {};
    }
}

QVariant Kartenliste::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(sichtbar_.size()) || index.column() >= Spalten)
        return {};
    const std::uint32_t id = sichtbar_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return Text(id, index.column());
    case Qt::ToolTipRole:
        // the view cuts long questions and answers; the tip shows them whole
        if (index.column() == SpalteFrage || index.column() == SpalteAntworten)
            return Text(id, index.column());
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() >= SpalteAntwortenGegeben && index.column() <= SpalteSchwierigkeit)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    default:
        return {};
    }
}

QVariant Kartenliste::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < Spalten ? QString::fromUtf8(kUeberschriften[section]) : QVariant();
}

Suchindex Kartenliste::SuchindexBauen() const
{
    // Only folding, never the entries' cleaning: that sorts with the
    // collation, which belongs to the GUI thread.
    Suchindex index;
    const TStrArray2D& hin = bestand_->Hin();
    index.anfang.reserve(hin.size() + 1);
    index.ersteZelle.reserve(hin.size() + 1);
    // folding seldom makes a text longer: room for the texts as they are and
    // a little more, so that the buffer is not grown (and copied) as it fills
    std::size_t roh = 0;
    for (const TStrArray& zeile : hin)
        for (const std::string& zelle : zeile)
            roh += zelle.size() + 1;
    index.text.reserve(roh + roh / 16);
    std::uint32_t zellen = 0;
    for (const TStrArray& zeile : hin) {
        index.anfang.push_back(index.text.size());
        index.ersteZelle.push_back(zellen);
        for (const std::string& zelle : zeile) {
            faltenAnhaengen(index.text, zelle);
            index.text += '\0';
        }
        zellen += std::uint32_t(zeile.size());
    }
    index.anfang.push_back(index.text.size());
    index.ersteZelle.push_back(zellen);
    if (index.text.capacity() > index.text.size() + index.text.size() / 4)
        index.text.shrink_to_fit();
    return index;
}

void Kartenliste::SuchindexSetzen(Suchindex index)
{
    if (index.anfang.size() == bestand_->Hin().size() + 1)
        index_ = std::move(index);
}

const Suchindex& Kartenliste::Index()
{
    if (index_.Leer())
        index_ = SuchindexBauen();
    return index_;
}

std::string_view Kartenliste::Gefaltet(std::size_t zeile, std::size_t spalte) const
{
    if (spalte >= index_.ersteZelle[zeile + 1] - index_.ersteZelle[zeile])
        return {};  // a row without cells asks the empty question
    std::string_view rest(index_.text.data() + index_.anfang[zeile], index_.anfang[zeile + 1] - index_.anfang[zeile]);
    for (; spalte > 0; --spalte)
        rest.remove_prefix(rest.find('\0') + 1);
    return rest.substr(0, rest.find('\0'));
}

std::string_view Kartenliste::GefalteteFrage(std::uint32_t id) const
{
    const uKartensatz::Kartensatz& karten = bestand_->Karten(RichtungVon(id));
    const std::uint32_t z = karten.Zeilen(KarteVon(id)).front();
    if (!karten.IstUmgekehrt())
        return Gefaltet(z, 0);
    const uKartensatz::Kartensatz::Ort ort = karten.OrtVon(z);
    return Gefaltet(ort.zeile, ort.spalte);
}

void Kartenliste::GefalteteAntworten(std::uint32_t id, std::vector<std::string_view>& antworten) const
{
    antworten.clear();
    const uKartensatz::Kartensatz& karten = bestand_->Karten(RichtungVon(id));
    const auto zeilen = karten.Zeilen(KarteVon(id));
    for (const std::uint32_t z : zeilen) {
        if (karten.IstUmgekehrt()) {
            antworten.push_back(Gefaltet(karten.OrtVon(z).zeile, 0));
            continue;
        }
        // the row's cells after its word, one after the other
        std::string_view rest(index_.text.data() + index_.anfang[z], index_.anfang[z + 1] - index_.anfang[z]);
        for (bool wort = true; !rest.empty(); wort = false) {
            const std::size_t ende = rest.find('\0');
            if (!wort)
                antworten.push_back(rest.substr(0, ende));
            rest.remove_prefix(ende + 1);
        }
    }
    // one row was cleaned with the set already; the rows of several are
    // cleaned as the entry shown
    const uFormat::MergeOptions& optionen = bestand_->Optionen();
    if (zeilen.size() < 2)
        return;
    if (optionen.removeDuplicateTranslations) {
        // the answers' cells of hin, to tell duplicates by their bytes as the
        // cleaning does; with merged words no two rows hold the same word
        const TStrArray2D& hin = bestand_->Hin();
        thread_local std::vector<uKartensatz::Kartensatz::Ort> zellen;
        zellen.clear();
        for (const std::uint32_t z : zeilen) {
            if (karten.IstUmgekehrt())
                zellen.push_back({karten.OrtVon(z).zeile, 0});
            else
                for (std::uint32_t t = 1; t < hin[z].size(); ++t)
                    zellen.push_back({z, t});
        }
        const bool wortJeZeile = karten.IstUmgekehrt() && optionen.mergeWords;
        const auto text = [&](const uKartensatz::Kartensatz::Ort& o) -> const std::string& {
            return hin[o.zeile][o.spalte];
        };
        const auto gleich = [&](const uKartensatz::Kartensatz::Ort& x, const uKartensatz::Kartensatz::Ort& y) {
            if (x.zeile == y.zeile && x.spalte == y.spalte)
                return true;
            return !wortJeZeile && text(x) == text(y);
        };
        // as the cleaning does it: while a copy stands later, the last
        // answer takes this one's place
        const auto entfernen = [&](std::size_t a) {
            zellen[a] = zellen.back();
            antworten[a] = antworten.back();
            zellen.pop_back();
            antworten.pop_back();
        };
        if (zellen.size() <= 8) {
            for (std::size_t a = 0; a < zellen.size(); ++a)
                while (std::any_of(zellen.begin() + std::ptrdiff_t(a) + 1, zellen.end(),
                                   [&](const uKartensatz::Kartensatz::Ort& o) { return gleich(o, zellen[a]); }))
                    entfernen(a);
        } else {
            std::unordered_map<std::string_view, std::size_t> anzahl;
            for (const uKartensatz::Kartensatz::Ort& o : zellen)
                ++anzahl[text(o)];
            for (std::size_t a = 0; a < zellen.size(); ++a)
                while (anzahl[text(zellen[a])] > 1) {
                    --anzahl[text(zellen[a])];
                    entfernen(a);
                }
        }
    }
    if (!optionen.sortTranslations)
        return;
    if (antworten.size() > 16) {
        std::stable_sort(antworten.begin(), antworten.end());
        return;
    }
    // the few answers of most cards: stable by insertion, without a buffer
    for (std::size_t k = 1; k < antworten.size(); ++k)
        for (std::size_t m = k; m > 0 && antworten[m] < antworten[m - 1]; --m)
            std::swap(antworten[m], antworten[m - 1]);
}

bool Kartenliste::GleicheWoerter(std::uint32_t a, std::uint32_t b) const
{
    if (RichtungVon(a) != Richtung::Umgekehrt || RichtungVon(b) != Richtung::Umgekehrt)
        return false;
    const uKartensatz::Kartensatz& karten = bestand_->Karten(Richtung::Umgekehrt);
    const auto zeilenA = karten.Zeilen(KarteVon(a));
    const auto zeilenB = karten.Zeilen(KarteVon(b));
    return std::equal(
        zeilenA.begin(), zeilenA.end(), zeilenB.begin(), zeilenB.end(),
        [&](std::uint32_t x, std::uint32_t y) { return karten.OrtVon(x).zeile == karten.OrtVon(y).zeile; });
}

bool Kartenliste::EnthaeltText(std::uint32_t id, std::string_view nadel) const
{
    if (nadel.empty())
        return true;
    const auto enthaelt = [&](std::string_view text) {
        return ::memmem(text.data(), text.size(), nadel.data(), nadel.size()) != nullptr;
    };
    const uKartensatz::Kartensatz& karten = bestand_->Karten(RichtungVon(id));
    const auto zeilen = karten.Zeilen(KarteVon(id));
    if (karten.IstUmgekehrt()) {
        if (enthaelt(GefalteteFrage(id)))
            return true;
        return std::any_of(zeilen.begin(), zeilen.end(),
                           [&](std::uint32_t z) { return enthaelt(Gefaltet(karten.OrtVon(z).zeile, 0)); });
    }
    // the whole rows: their cells are ended by zero bytes, which no needle holds
    return std::any_of(zeilen.begin(), zeilen.end(), [&](std::uint32_t z) {
        return enthaelt(
            std::string_view(index_.text.data() + index_.anfang[z], index_.anfang[z + 1] - index_.anfang[z]));
    });
}

bool Kartenliste::PasstZuKaesten(const Zeile& z, const Filter& filter) const
{
    const bool neu = z.flags & kNeu;
    const bool zurueck = z.flags & kZurueckgestellt;
    const bool imSpiel = !neu && !zurueck;
    if (filter.heuteFaellig && !(imSpiel && z.faellig <= heute_))
        return false;
    if (filter.ueberfaellig && !(imSpiel && z.faellig < heute_))
        return false;
    if (filter.neu && !neu)
        return false;
    if (filter.zurueckgestellt && !zurueck)
        return false;
    if (filter.fach != 0 && (neu || z.fach != filter.fach))
        return false;
    return true;
}

void Kartenliste::Suchen(const Filter& filter)
{
    const std::string nadel = uKartenliste::Falten(filter.text.toStdString());
    const bool gleicheKaesten = filter.heuteFaellig == filter_.heuteFaellig
                                && filter.ueberfaellig == filter_.ueberfaellig && filter.neu == filter_.neu
                                && filter.zurueckgestellt == filter_.zurueckgestellt && filter.fach == filter_.fach;
    const bool keinText = nadel.empty();
    if (!keinText)
        Index();
    std::vector<std::uint32_t> sichtbar;
    // every card that matches now matched before: look among those only,
    // unless they are so many that one pass over the whole index is quicker
    const bool schmaler = gesucht_ && gleicheKaesten && nadel.find(gefaltet_) != std::string::npos;
    if (schmaler && sichtbar_.size() <= zeilen_.size() / 4) {
        for (const std::uint32_t id : sichtbar_)
            if (PasstZuKaesten(zeilen_[id], filter) && EnthaeltText(id, nadel))
                sichtbar.push_back(id);
    } else {
        std::vector<std::uint8_t> treffer(zeilen_.size(), keinText ? 1 : 0);
        if (!keinText) {
            // one pass over the whole index marks the cells that hold the
            // text; the search goes on after the cell of each hit
            std::vector<std::uint8_t> zelleTrifft(index_.ersteZelle.back(), 0);
            const char* text = index_.text.data();
            const std::size_t laenge = index_.text.size();
            std::size_t zeile = 0;
            for (std::size_t pos = 0; pos < laenge;) {
                const void* fund = ::memmem(text + pos, laenge - pos, nadel.data(), nadel.size());
                if (!fund)
                    break;
                const auto bei = std::size_t(static_cast<const char*>(fund) - text);
                while (index_.anfang[zeile + 1] <= bei)
                    ++zeile;
                const auto spalte = std::size_t(std::count(text + index_.anfang[zeile], text + bei, '\0'));
                zelleTrifft[index_.ersteZelle[zeile] + spalte] = 1;
                pos = std::size_t(static_cast<const char*>(std::memchr(text + bei, '\0', laenge - bei)) - text) + 1;
            }
            // a card is found when one of its cells is: its rows' cells, or
            // turned around its question's cell and its rows' words
            const auto zelle = [&](std::size_t z, std::size_t spalte) {
                return zelleTrifft[index_.ersteZelle[z] + spalte] != 0;
            };
            const uKartensatz::Kartensatz& hin = bestand_->Karten(Richtung::Hin);
            for (std::uint32_t k = 0; k < anzahlHin_; ++k)
                for (const std::uint32_t z : hin.Zeilen(k))
                    for (std::size_t spalte = 0; spalte < index_.ersteZelle[z + 1] - index_.ersteZelle[z]; ++spalte)
                        treffer[k] |= zelleTrifft[index_.ersteZelle[z] + spalte];
            const uKartensatz::Kartensatz& umgekehrt = bestand_->Karten(Richtung::Umgekehrt);
            for (std::size_t k = 0; k < umgekehrt.Anzahl(); ++k) {
                const auto zeilen = umgekehrt.Zeilen(k);
                const uKartensatz::Kartensatz::Ort frage = umgekehrt.OrtVon(zeilen.front());
                treffer[anzahlHin_ + k] =
                    zelle(frage.zeile, frage.spalte) || std::any_of(zeilen.begin(), zeilen.end(), [&](std::uint32_t z) {
                        return zelle(umgekehrt.OrtVon(z).zeile, 0);
                    });
            }
        }
        for (const std::uint32_t id : ordnung_)
            if (treffer[id] && PasstZuKaesten(zeilen_[id], filter))
                sichtbar.push_back(id);
    }
    filter_ = filter;
    gefaltet_ = nadel;
    gesucht_ = true;
    Zeigen(std::move(sichtbar));
}

void Kartenliste::Zeigen(std::vector<std::uint32_t> sichtbar)
{
    beginResetModel();
    sichtbar_ = std::move(sichtbar);
    endResetModel();
}

void Kartenliste::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= Spalten)
        return;
    const bool text = column == SpalteFrage || column == SpalteAntworten;
    if (text)
        Index();
    const auto schluessel = [&](std::uint32_t id) -> std::uint64_t {
        const Zeile& z = zeilen_[id];
        const bool neu = z.flags & kNeu;
        switch (column) {
        case SpalteFrage:
        case SpalteAntworten:  // read with the text below
            return 0;
        case SpalteRichtung:
            return id < anzahlHin_ ? 0 : 1;
        case SpalteFach:
            return neu ? kOhneWert : z.fach;
        case SpalteFaellig:
            return neu ? kOhneWert : geordnet(qint64(z.faellig));
        case SpalteLetzteAntwort:
            return z.letzte == 0 ? kOhneWert : z.letzte;
        case SpalteAntwortenGegeben:
            return z.antworten;
        case SpalteNichtGewusst:
            return z.nichtGewusst;
        case SpalteStabilitaet:
            return neu ? kOhneWert : geordnet(z.stabilitaet);
        case SpalteSchwierigkeit:
            return neu ? kOhneWert : geordnet(z.schwierigkeit);
        default:  // set aside first, the others have no value here
            return (z.flags & kZurueckgestellt) ? 0 : kOhneWert;
        }
    };
    const bool absteigend = order == Qt::DescendingOrder;
    struct Eintrag {
        std::uint64_t schluessel;
        // a text's next bytes and its length (drittesNach), so that few
        // cards need their whole texts compared
        std::uint64_t weiter;
        std::uint64_t drittes;
        std::uint32_t id;
        std::uint32_t platz;  // in the order before: equal cards keep it
    };
    const auto vor = [&](const Eintrag& a, const Eintrag& b) {
        if (a.schluessel != b.schluessel)
            return a.schluessel < b.schluessel;
        if (a.weiter != b.weiter)
            return a.weiter < b.weiter;
        if (a.drittes != b.drittes)
            return a.drittes < b.drittes;
        // equal keys of texts shorter than kGanz bytes: equal texts
        const std::uint64_t laenge = (absteigend ? ~a.drittes : a.drittes) & 0xff;
        if (text && a.schluessel != kOhneWert && laenge >= kGanz) {
            int c = 0;
            if (column == SpalteFrage) {
                c = GefalteteFrage(a.id).compare(GefalteteFrage(b.id));
            } else if (!GleicheWoerter(a.id, b.id)) {
                // each thread its own
                thread_local std::vector<std::string_view> antwortenA, antwortenB;
                GefalteteAntworten(a.id, antwortenA);
                GefalteteAntworten(b.id, antwortenB);
                c = vergleichen(antwortenA, antwortenB);
            }
            if (c != 0)
                return absteigend ? c > 0 : c < 0;
        }
        return a.platz < b.platz;
    };
    // each card's place in the order before; the keys are then read in the
    // order of the cards, which is the order of the index (the comparison
    // decides every pair, so the order they start in does not matter)
    std::vector<std::uint32_t> platz(ordnung_.size());
    for (std::size_t p = 0; p < ordnung_.size(); ++p)
        platz[ordnung_[p]] = std::uint32_t(p);
    std::vector<Eintrag> eintraege(ordnung_.size());
    // the keys of the cards from von up to bis, sorted
    const auto teil = [&](std::size_t von, std::size_t bis) {
        std::vector<std::string_view> antworten;
        char puffer[kGanz];
        for (std::size_t p = von; p < bis; ++p) {
            const auto id = std::uint32_t(p);
            std::uint64_t k = schluessel(id);
            std::uint64_t weiter = 0;
            std::uint64_t drittes = 0;
            if (text) {
                std::string_view s;
                if (column == SpalteFrage) {
                    s = GefalteteFrage(id);
                } else {
                    GefalteteAntworten(id, antworten);
                    s = anfangDerZellen(antworten, puffer);
                }
                k = s.empty() ? kOhneWert : praefix(s);
                weiter = praefix(s, 8);
                drittes = drittesNach(s);
            }
            // descending turns the values round; cards without one stay last
            if (absteigend && k != kOhneWert) {
                k = kOhneWert - 1 - k;
                weiter = kOhneWert - weiter;
                drittes = kOhneWert - drittes;
            }
            eintraege[p] = {k, weiter, drittes, id, platz[id]};
        }
        std::sort(eintraege.begin() + std::ptrdiff_t(von), eintraege.begin() + std::ptrdiff_t(bis), vor);
    };
    // a large list in two halves on two threads, then merged
    const std::size_t mitte = eintraege.size() / 2;
    if (eintraege.size() >= 100000) {
        std::thread zweiter(teil, std::size_t(0), mitte);
        teil(mitte, eintraege.size());
        zweiter.join();
        std::inplace_merge(eintraege.begin(), eintraege.begin() + std::ptrdiff_t(mitte), eintraege.end(), vor);
    } else {
        teil(0, eintraege.size());
    }
    for (std::size_t p = 0; p < eintraege.size(); ++p)
        ordnung_[p] = eintraege[p].id;
    eintraege = {};

    // the cards shown stay the same, in the new order
    std::vector<std::uint8_t> gezeigt(zeilen_.size(), 0);
    for (const std::uint32_t id : sichtbar_)
        gezeigt[id] = 1;
    std::vector<std::uint32_t> sichtbar;
    sichtbar.reserve(sichtbar_.size());
    for (const std::uint32_t id : ordnung_)
        if (gezeigt[id])
            sichtbar.push_back(id);
    Zeigen(std::move(sichtbar));
}

void Kartenliste::KennzahlenSetzen(const std::vector<uLernstand::Kennzahlen>& kennzahlen)
{
    // the cards and the counts, each by (key of the question, direction), merged
    const auto kombiniert = [](std::int64_t schluessel, Richtung richtung) {
        return (std::uint64_t(schluessel) << 1) | (richtung == Richtung::Hin ? 0u : 1u);
    };
    std::vector<std::pair<std::uint64_t, std::uint32_t>> karten(zeilen_.size());
    for (std::uint32_t id = 0; id < zeilen_.size(); ++id) {
        const Richtung richtung = RichtungVon(id);
        const std::string_view frage = bestand_->Karten(richtung).Frage(KarteVon(id));
        karten[id] = {kombiniert(uLernstandVerlauf::KartenSchluessel(frage), richtung), id};
    }
    std::sort(karten.begin(), karten.end());
    std::vector<std::pair<std::uint64_t, std::uint32_t>> zahlen(kennzahlen.size());
    for (std::uint32_t i = 0; i < kennzahlen.size(); ++i)
        zahlen[i] = {kombiniert(kennzahlen[i].karte, kennzahlen[i].richtung), i};
    std::sort(zahlen.begin(), zahlen.end());
    auto z = zahlen.begin();
    for (const auto& [schluessel, id] : karten) {
        while (z != zahlen.end() && z->first < schluessel)
            ++z;
        Zeile& zeile = zeilen_[id];
        if (z != zahlen.end() && z->first == schluessel) {
            const uLernstand::Kennzahlen& k = kennzahlen[z->second];
            zeile.antworten = k.antworten;
            zeile.nichtGewusst = k.nichtGewusst;
            zeile.letzte = std::uint32_t(std::clamp<qint64>(k.letzte, 0, std::numeric_limits<std::uint32_t>::max()));
        } else {
            zeile.antworten = 0;
            zeile.nichtGewusst = 0;
            zeile.letzte = 0;
        }
    }
    if (!sichtbar_.empty())
        emit dataChanged(index(0, SpalteLetzteAntwort), index(int(sichtbar_.size()) - 1, SpalteNichtGewusst));
}

void Kartenliste::StandSetzen(int row, const Stand& stand)
{
    if (row < 0 || row >= int(sichtbar_.size()))
        return;
    Zeile& z = zeilen_[sichtbar_[std::size_t(row)]];
    const Zeile neu = Verdichten(stand);
    z.faellig = neu.faellig;
    z.letzterTag = neu.letzterTag;
    z.stabilitaet = neu.stabilitaet;
    z.schwierigkeit = neu.schwierigkeit;
    z.fach = neu.fach;
    z.flags = neu.flags;
    emit dataChanged(index(row, 0), index(row, Spalten - 1));
}

Stand Kartenliste::StandVon(int row) const
{
    const Zeile& z = zeilen_[sichtbar_.at(std::size_t(row))];
    Stand stand;
    stand.fach = z.fach;
    stand.faellig = z.faellig;
    stand.neu = z.flags & kNeu;
    stand.stabilitaet = z.stabilitaet;
    stand.schwierigkeit = z.schwierigkeit;
    stand.letzterTag = z.letzterTag;
    stand.zurueckgestellt = z.flags & kZurueckgestellt;
    return stand;
}

KarteDerZeile Kartenliste::Karte(int row) const
{
    const std::uint32_t id = sichtbar_.at(std::size_t(row));
    const Richtung richtung = RichtungVon(id);
    return {richtung, KarteVon(id), std::string(bestand_->Karten(richtung).Frage(KarteVon(id)))};
}

TStrArray2D Kartenliste::Tabelle() const
{
    TStrArray2D tabelle;
    tabelle.reserve(sichtbar_.size() + 1);
    TStrArray kopf;
    for (const char* ueberschrift : kUeberschriften)
        kopf.emplace_back(ueberschrift);
    tabelle.push_back(std::move(kopf));
    for (const std::uint32_t id : sichtbar_) {
        TStrArray zeile;
        zeile.reserve(Spalten);
        for (int spalte = 0; spalte < Spalten; ++spalte)
            zeile.push_back(Text(id, spalte).toStdString());
        tabelle.push_back(std::move(zeile));
    }
    return tabelle;
}

}  // namespace uKartenliste
