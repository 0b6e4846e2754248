#include "training/uKarteikasten.h"

#include "platform/Clock.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>

namespace uKarteikasten {

namespace {

constexpr std::array<int, kFaecher> kIntervalle{1, 3, 7, 14, 30};

}  // namespace

QString AnzahlKarten(std::size_t anzahl)
{
    return anzahl == 1 ? QStringLiteral("1 Karte") : QStringLiteral("%1 Karten").arg(anzahl);
}

int Intervall(int fach)
{
    return kIntervalle[std::size_t(std::clamp(fach, 1, kFaecher) - 1)];
}

qint64 Heute()
{
    return platform::Today();
}

qint64 Tagesbeginn(qint64 tag)
{
    return QDate::fromJulianDay(tag).startOfDay().toSecsSinceEpoch();
}

Stand Neu(qint64 heute)
{
    return Stand{1, heute, true};
}

Stand NachAntwort(const Stand& stand, bool gewusst, qint64 heute)
{
    if (!gewusst)
        return Stand{1, heute, false};
    const int fach = std::min(std::clamp(stand.fach, 1, kFaecher) + 1, kFaecher);
    return Stand{fach, heute + Intervall(fach), false};
}

namespace {

class Faecherplan final : public Planer {
public:
    Stand NachAntwort(const Stand& stand, bool gewusst, qint64 heute, bool) const override
    {
        return uKarteikasten::NachAntwort(stand, gewusst, heute);
    }
};

}  // namespace

const Planer& Faecher()
{
    static const Faecherplan faecher;
    return faecher;
}

const Planer& StandardFsrs()
{
    static const Fsrs fsrs;
    return fsrs;
}

int FachFuerIntervall(qint64 tage)
{
    if (tage <= 0)
        return 1;
    if (tage <= 3)
        return 2;
    if (tage <= 14)
        return 3;
    if (tage <= 60)
        return 4;
    return 5;
}

double AnfangsSchwierigkeit()
{
    return uFSRS::Anfang(uFSRS::Note::Good, 0).schwierigkeit;
}

uFSRS::Gedaechtnis Gedaechtnis(const Stand& stand)
{
    if (stand.stabilitaet > 0)
        return uFSRS::Gedaechtnis{stand.stabilitaet, stand.schwierigkeit, stand.letzterTag};
    const int tage = Intervall(stand.fach);
    return uFSRS::Gedaechtnis{uFSRS::StabilitaetFuerIntervall(tage), AnfangsSchwierigkeit(), stand.faellig - tage};
}

int IntervallVon(const Stand& stand)
{
    return int(stand.faellig - Gedaechtnis(stand).letzterTag);
}

Stand Fsrs::NachAntwort(const Stand& stand, bool gewusst, qint64 heute, bool nachFehler) const
{
    const uFSRS::Note note = gewusst ? uFSRS::Note::Good : uFSRS::Note::Again;
    const uFSRS::Gedaechtnis danach =
        stand.neu ? uFSRS::Anfang(note, heute) : uFSRS::NachAntwort(Gedaechtnis(stand), note, heute);
    const int tage = uFSRS::TageBisFaellig(danach, note, nachFehler, retention_);
    return Stand{FachFuerIntervall(tage), heute + tage, false, danach.stabilitaet, danach.schwierigkeit, heute};
}

namespace {

std::size_t streuwert(std::string_view frage)
{
    return std::hash<std::string_view>()(frage);
}

// The length a slot holds: the text's, or kLang for a text of that length or
// more, which is then compared through fragen_.
constexpr std::uint32_t kLang = std::numeric_limits<std::uint32_t>::max();

std::uint32_t laengeImPlatz(std::string_view frage)
{
    return std::uint32_t(std::min<std::size_t>(frage.size(), kLang));
}

}  // namespace

Kartensatz::Kartensatz(const TStrArray2D& set)
{
    // rows and cards are counted in 32 bits: 2^32 rows would take far more memory than a set can
    assert(set.size() < std::numeric_limits<std::uint32_t>::max());
    std::size_t groesse = 16;
    while (groesse < 2 * set.size())
        groesse *= 2;
    plaetze_.resize(groesse);
    // The rows and their words lie scattered over the heap: the hashes come
    // first, in one pass that asks for each row's memory a few rows ahead, and
    // then the slots, again asked for ahead.
    const auto frage = [&set](std::size_t z) {
        return set[z].empty() ? std::string_view() : std::string_view(set[z][0]);
    };
    constexpr std::size_t kVoraus = 8;
    std::vector<std::size_t> streuwerte(set.size());
    for (std::size_t z = 0; z < set.size(); ++z) {
        if (z + 2 * kVoraus < set.size())
            __builtin_prefetch(set[z + 2 * kVoraus].data());
        if (z + kVoraus < set.size() && !set[z + kVoraus].empty())
            __builtin_prefetch(set[z + kVoraus][0].data());
        streuwerte[z] = streuwert(frage(z));
    }
    const std::size_t maske = plaetze_.size() - 1;
    std::vector<std::uint32_t> karteDerZeile(set.size());
    for (std::size_t z = 0; z < set.size(); ++z) {
        if (z + kVoraus < set.size())
            __builtin_prefetch(&plaetze_[streuwerte[z + kVoraus] & maske]);
        karteDerZeile[z] = Eintragen(frage(z), streuwerte[z]);
    }
    // the rows by card, each card's ascending
    beginn_.assign(fragen_.size() + 1, 0);
    for (const std::uint32_t k : karteDerZeile)
        ++beginn_[k + 1];
    for (std::size_t k = 1; k < beginn_.size(); ++k)
        beginn_[k] += beginn_[k - 1];
    zeilen_.resize(set.size());
    std::vector<std::uint32_t> naechste(beginn_.begin(), beginn_.end() - 1);
    for (std::size_t z = 0; z < set.size(); ++z)
        zeilen_[naechste[karteDerZeile[z]]++] = std::uint32_t(z);
}

std::uint32_t Kartensatz::Eintragen(std::string_view frage, std::size_t h)
{
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t s = h & maske;; s = (s + 1) & maske) {
        Platz& platz = plaetze_[s];
        if (platz.karte == 0) {
            fragen_.push_back(frage);
            platz = {frage.data(), laengeImPlatz(frage), std::uint32_t(fragen_.size())};
            return platz.karte - 1;
        }
        if (Gleich(platz, frage))
            return platz.karte - 1;
    }
}

bool Kartensatz::Gleich(const Platz& platz, std::string_view frage) const
{
    if (platz.laenge == kLang)
        return fragen_[platz.karte - 1] == frage;
    return platz.laenge == frage.size() && std::string_view(platz.text, platz.laenge) == frage;
}

std::size_t Kartensatz::Suchen(std::string_view frage, std::size_t h) const
{
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t s = h & maske;; s = (s + 1) & maske) {
        const Platz& platz = plaetze_[s];
        if (platz.karte == 0)
            return npos;
        if (Gleich(platz, frage))
            return platz.karte - 1;
    }
}

std::span<const std::uint32_t> Kartensatz::Zeilen(std::size_t karte) const
{
    return std::span<const std::uint32_t>(zeilen_).subspan(beginn_[karte], beginn_[karte + 1] - beginn_[karte]);
}

std::size_t Kartensatz::Finde(std::string_view frage) const
{
    return Suchen(frage, streuwert(frage));
}

void Kartensatz::FindeViele(std::span<const std::string_view> fragen, std::span<std::size_t> karten) const
{
    assert(karten.size() >= fragen.size());
    // in three passes over the batch: each asks early for the memory the next one reads
    constexpr std::size_t kStapel = 32;
    std::array<std::size_t, kStapel> streuwerte;
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t anfang = 0; anfang < fragen.size(); anfang += kStapel) {
        const std::size_t n = std::min(kStapel, fragen.size() - anfang);
        for (std::size_t i = 0; i < n; ++i) {
            streuwerte[i] = streuwert(fragen[anfang + i]);
            __builtin_prefetch(&plaetze_[streuwerte[i] & maske]);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Platz& platz = plaetze_[streuwerte[i] & maske];
            if (platz.karte != 0 && platz.laenge == laengeImPlatz(fragen[anfang + i]))
                __builtin_prefetch(platz.text);
        }
        for (std::size_t i = 0; i < n; ++i)
            karten[anfang + i] = Suchen(fragen[anfang + i], streuwerte[i]);
    }
}

TStrArray Eintrag(const TStrArray2D& set, const Kartensatz& karten, std::size_t karte,
                  const uFormat::MergeOptions& optionen)
{
    const std::span<const std::uint32_t> zeilen = karten.Zeilen(karte);
    TStrArray eintrag{std::string(karten.Frage(karte))};
    for (const std::uint32_t z : zeilen)
        if (!set[z].empty())
            eintrag.insert(eintrag.end(), set[z].begin() + 1, set[z].end());
    // one row was cleaned with the set already; the rows of several are
    // cleaned as the one entry merging them would have been
    if (zeilen.size() > 1 && (optionen.removeDuplicateTranslations || optionen.sortTranslations)) {
        uFormat::MergeOptions reinigen = optionen;
        reinigen.mergeWords = false;
        TStrArray2D eine{std::move(eintrag)};
        uFormat::MergeRows(eine, reinigen);
        eintrag = std::move(eine.front());
    }
    return eintrag;
}

Sitzung::Sitzung(std::vector<Stand> staende, qint64 heute, std::mt19937& random, const Planer& planer,
                 std::size_t neueKarten)
    : staende_(std::move(staende)), gesehen_(staende_.size(), Nie), planer_(&planer)
{
    assert(staende_.size() < std::numeric_limits<std::uint32_t>::max());
    std::vector<std::uint32_t> faellig;
    for (std::size_t k = 0; k < staende_.size(); ++k) {
        if (!IstFaellig(staende_[k], heute))
            continue;
        if (staende_[k].neu) {
            if (neuVerbleibend_ == neueKarten)
                continue;
            ++neuVerbleibend_;
        }
        faellig.push_back(std::uint32_t(k));
    }
    std::shuffle(faellig.begin(), faellig.end(), random);
    schlange_.assign(faellig.begin(), faellig.end());
    faelligAnfangs_ = schlange_.size();
}

Stand Sitzung::Antworten(bool gewusst, qint64 heute)
{
    assert(!Fertig());
    const std::uint32_t karte = schlange_.front();
    schlange_.pop_front();
    Gesehen& gesehen = gesehen_[karte];
    if (gesehen == Nie) {
        ++beantwortet_;
        if (gewusst)
            ++aufAnhieb_;
    }
    Stand& stand = staende_[karte];
    if (stand.neu)
        --neuVerbleibend_;
    stand = planer_->NachAntwort(stand, gewusst, heute, gesehen == NichtGewusst);
    if (gesehen != NichtGewusst)
        gesehen = gewusst ? Gewusst : NichtGewusst;
    if (!gewusst)
        schlange_.push_back(karte);
    return stand;
}

std::optional<qint64> Sitzung::NaechsterTag(qint64 heute) const
{
    if (staende_.empty())
        return std::nullopt;
    qint64 tag = std::numeric_limits<qint64>::max();
    for (const Stand& stand : staende_)
        tag = std::min(tag, stand.faellig);
    return std::max(tag, heute);
}

Statistik Auswerten(std::span<const Stand> staende, qint64 heute)
{
    Statistik statistik;
    statistik.karten = staende.size();
    for (const Stand& stand : staende) {
        if (stand.neu)
            ++statistik.neu;
        ++statistik.proFach[std::size_t(std::clamp(stand.fach, 1, kFaecher) - 1)];
        const qint64 tage = std::max<qint64>(stand.faellig - heute, 0);
        if (tage < Statistik::kTage)
            ++statistik.faelligAm[std::size_t(tage)];
    }
    return statistik;
}

}  // namespace uKarteikasten
