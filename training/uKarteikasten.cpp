#include "training/uKarteikasten.h"

#include <QDate>

#include <algorithm>
#include <cassert>
#include <limits>

namespace uKarteikasten {

namespace {

constexpr std::array<int, kFaecher> kIntervalle{1, 3, 7, 14, 30};

}  // namespace

int Intervall(int fach)
{
    return kIntervalle[std::size_t(std::clamp(fach, 1, kFaecher) - 1)];
}

qint64 Heute()
{
    return QDate::currentDate().toJulianDay();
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

Kartensatz::Kartensatz(const TStrArray2D& set)
{
    // rows and cards are counted in 32 bits: 2^32 rows would take far more memory than a set can
    assert(set.size() < std::numeric_limits<std::uint32_t>::max());
    std::vector<std::uint32_t> karteDerZeile(set.size());
    index_.reserve(set.size());
    for (std::size_t z = 0; z < set.size(); ++z) {
        const std::string_view frage = set[z].empty() ? std::string_view() : std::string_view(set[z][0]);
        const auto [it, neu] = index_.try_emplace(frage, std::uint32_t(fragen_.size()));
        if (neu)
            fragen_.push_back(frage);
        karteDerZeile[z] = it->second;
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

std::span<const std::uint32_t> Kartensatz::Zeilen(std::size_t karte) const
{
    return std::span<const std::uint32_t>(zeilen_).subspan(beginn_[karte], beginn_[karte + 1] - beginn_[karte]);
}

std::size_t Kartensatz::Finde(std::string_view frage) const
{
    const auto it = index_.find(frage);
    return it == index_.end() ? npos : it->second;
}

TStrArray Eintrag(const TStrArray2D& set, const Kartensatz& karten, std::size_t karte)
{
    TStrArray eintrag{std::string(karten.Frage(karte))};
    for (const std::uint32_t z : karten.Zeilen(karte))
        if (!set[z].empty())
            eintrag.insert(eintrag.end(), set[z].begin() + 1, set[z].end());
    return eintrag;
}

Sitzung::Sitzung(std::vector<Stand> staende, qint64 heute, std::mt19937& random)
    : staende_(std::move(staende)), heute_(heute)
{
    assert(staende_.size() < std::numeric_limits<std::uint32_t>::max());
    std::vector<std::uint32_t> faellig;
    for (std::size_t k = 0; k < staende_.size(); ++k)
        if (IstFaellig(staende_[k], heute_))
            faellig.push_back(std::uint32_t(k));
    std::shuffle(faellig.begin(), faellig.end(), random);
    schlange_.assign(faellig.begin(), faellig.end());
    faelligAnfangs_ = schlange_.size();
}

Stand Sitzung::Antworten(bool gewusst)
{
    assert(!Fertig());
    const std::uint32_t karte = schlange_.front();
    schlange_.pop_front();
    Stand& stand = staende_[karte];
    stand = NachAntwort(stand, gewusst, heute_);
    if (!gewusst)
        schlange_.push_back(karte);
    return stand;
}

std::optional<qint64> Sitzung::NaechsterTag() const
{
    if (staende_.empty())
        return std::nullopt;
    qint64 tag = std::numeric_limits<qint64>::max();
    for (const Stand& stand : staende_)
        tag = std::min(tag, stand.faellig);
    return std::max(tag, heute_);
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
