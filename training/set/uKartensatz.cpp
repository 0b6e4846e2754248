#include "training/set/uKartensatz.h"

#include "platform/HugePages.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <numeric>

namespace uKartensatz {

namespace {

// The question a row asks: its word (none for a row without cells).
std::string_view frageVon(const TStrArray& zeile)
{
    return zeile.empty() ? std::string_view() : std::string_view(zeile[0]);
}

}  // namespace

std::size_t Kartensatz::Streuwert(std::string_view frage)
{
    // MurmurHash64A (public domain), eight bytes at a time, little-endian
    // reads: fast, and the same on every machine and in every run
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995ull;
    constexpr int r = 47;
    std::uint64_t h = 0x8445d61a4e774912ull ^ (std::uint64_t(frage.size()) * m);
    const char* p = frage.data();
    const char* const ende = p + (frage.size() & ~std::size_t(7));
    for (; p != ende; p += 8) {
        std::uint64_t k = 0;
        for (int i = 7; i >= 0; --i)
            k = k << 8 | std::uint8_t(p[i]);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    const std::size_t rest = frage.size() & 7;
    if (rest != 0) {
        std::uint64_t k = 0;
        for (std::size_t i = rest; i-- > 0;)
            k = k << 8 | std::uint8_t(p[i]);
        h ^= k;
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return std::size_t(h);
}

Kartensatz::Kartensatz(const TStrArray2D& set) : set_(&set)
{
    Aufbauen(set.size());
}

Kartensatz::Kartensatz(const TStrArray& fragen) : fragen_(&fragen)
{
    Aufbauen(fragen.size());
}

Kartensatz Kartensatz::Umgekehrt(const TStrArray2D& set, const uFormat::MergeOptions& optionen)
{
    Kartensatz karten;
    karten.set_ = &set;
    karten.umgekehrt_ = true;
    std::size_t anzahl = 0;
    for (const TStrArray& zeile : set)
        for (std::size_t t = 1; t < zeile.size(); ++t)
            anzahl += zeile[t].empty() ? 0 : 1;
    assert(set.size() < std::numeric_limits<std::uint32_t>::max());
    karten.orte_.reserve(anzahl);
    for (std::size_t z = 0; z < set.size(); ++z)
        for (std::size_t t = 1; t < set[z].size(); ++t)
            if (!set[z][t].empty())
                karten.orte_.push_back({std::uint32_t(z), std::uint32_t(t)});
    karten.Aufbauen(karten.orte_.size(), optionen.mergeWords);
    return karten;
}

std::string_view Kartensatz::FrageDerZeile(std::size_t z) const
{
    if (umgekehrt_)
        return (*set_)[orte_[z].zeile][orte_[z].spalte];
    return fragen_ ? std::string_view((*fragen_)[z]) : frageVon((*set_)[z]);
}

void Kartensatz::Vorausholen(std::size_t z) const
{
    if (umgekehrt_) {
        __builtin_prefetch((*set_)[orte_[z].zeile][orte_[z].spalte].data());
    } else if (fragen_) {
        __builtin_prefetch((*fragen_)[z].data());
    } else if (!(*set_)[z].empty()) {
        __builtin_prefetch((*set_)[z][0].data());
    }
}

void Kartensatz::Aufbauen(std::size_t zeilenzahl, bool wieVereint)
{
    // rows and cards are counted in 32 bits: 2^32 rows would take far more memory than a set can
    assert(zeilenzahl < std::numeric_limits<std::uint32_t>::max());
    std::size_t groesse = 16;
    while (groesse < 2 * zeilenzahl)
        groesse *= 2;
    // the arrays of a large set are written whole at once: huge pages spare most of their first faults
    platform::ReserveLarge(plaetze_, groesse);
    plaetze_.resize(groesse);
    // The rows and their words lie scattered over the heap: the hashes come
    // first, in one pass that asks for each row's memory a few rows ahead, and
    // then the slots, again asked for ahead.
    constexpr std::size_t kVoraus = 8;
    platform::ReserveLarge(streuwerte_, zeilenzahl);
    streuwerte_.resize(zeilenzahl);
    for (std::size_t z = 0; z < zeilenzahl; ++z) {
        if (set_ && z + 2 * kVoraus < zeilenzahl)
            __builtin_prefetch((*set_)[umgekehrt_ ? orte_[z + 2 * kVoraus].zeile : z + 2 * kVoraus].data());
        if (z + kVoraus < zeilenzahl)
            Vorausholen(z + kVoraus);
        streuwerte_[z] = Streuwert(FrageDerZeile(z));
    }
    // Card k is row k until a question comes again; only then are the cards
    // of the rows written down.
    const std::size_t maske = plaetze_.size() - 1;
    std::vector<std::uint32_t> karteDerZeile;
    for (std::size_t z = 0; z < zeilenzahl; ++z) {
        if (z + kVoraus < zeilenzahl)
            __builtin_prefetch(&plaetze_[streuwerte_[z + kVoraus] & maske]);
        const std::size_t karten = ersteZeile_.empty() ? z : ersteZeile_.size();
        const std::uint32_t karte = Eintragen(FrageDerZeile(z), streuwerte_[z], std::uint32_t(karten));
        if (karte == karten) {
            if (!ersteZeile_.empty())
                ersteZeile_.push_back(std::uint32_t(z));
        } else if (ersteZeile_.empty()) {
            // the first question asked again: every row before had a card of its own
            ersteZeile_.resize(z);
            std::iota(ersteZeile_.begin(), ersteZeile_.end(), 0u);
            karteDerZeile.resize(z);
            std::iota(karteDerZeile.begin(), karteDerZeile.end(), 0u);
        }
        if (!ersteZeile_.empty())
            karteDerZeile.push_back(karte);
    }
    platform::ReserveLarge(zeilen_, zeilenzahl);
    zeilen_.resize(zeilenzahl);
    if (ersteZeile_.empty()) {
        std::iota(zeilen_.begin(), zeilen_.end(), 0u);
        return;
    }
    // the hashes by card: card k's first row is k or later, so they move only forward
    for (std::size_t k = 0; k < ersteZeile_.size(); ++k)
        streuwerte_[k] = streuwerte_[ersteZeile_[k]];
    streuwerte_.resize(ersteZeile_.size());
    streuwerte_.shrink_to_fit();
    // the rows by card, each card's ascending
    beginn_.assign(ersteZeile_.size() + 1, 0);
    for (const std::uint32_t k : karteDerZeile)
        ++beginn_[k + 1];
    for (std::size_t k = 1; k < beginn_.size(); ++k)
        beginn_[k] += beginn_[k - 1];
    std::vector<std::uint32_t> naechste(beginn_.begin(), beginn_.end() - 1);
    if (wieVereint) {
        for (const std::uint32_t z : uFormat::MergeOrder(karteDerZeile, std::uint32_t(ersteZeile_.size())))
            zeilen_[naechste[karteDerZeile[z]]++] = z;
        return;
    }
    for (std::size_t z = 0; z < zeilenzahl; ++z)
        zeilen_[naechste[karteDerZeile[z]]++] = std::uint32_t(z);
}

std::string_view Kartensatz::Frage(std::size_t karte) const
{
    return FrageDerZeile(ErsteZeile(karte));
}

std::uint32_t Kartensatz::Eintragen(std::string_view frage, std::size_t h, std::uint32_t neu)
{
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t s = h & maske;; s = (s + 1) & maske) {
        Platz& platz = plaetze_[s];
        if (platz.karte == 0) {
            platz = {neu + 1, Marke(h)};
            return neu;
        }
        if (platz.marke == Marke(h) && Frage(platz.karte - 1) == frage)
            return platz.karte - 1;
    }
}

std::size_t Kartensatz::Suchen(std::string_view frage, std::size_t h) const
{
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t s = h & maske;; s = (s + 1) & maske) {
        const Platz& platz = plaetze_[s];
        if (platz.karte == 0)
            return npos;
        if (platz.marke == Marke(h) && Frage(platz.karte - 1) == frage)
            return platz.karte - 1;
    }
}

std::span<const std::uint32_t> Kartensatz::Zeilen(std::size_t karte) const
{
    if (beginn_.empty())
        return std::span<const std::uint32_t>(zeilen_).subspan(karte, 1);
    return std::span<const std::uint32_t>(zeilen_).subspan(beginn_[karte], beginn_[karte + 1] - beginn_[karte]);
}

std::size_t Kartensatz::Finde(std::string_view frage) const
{
    return Suchen(frage, Streuwert(frage));
}

void Kartensatz::FindeViele(std::span<const std::string_view> fragen, std::span<std::size_t> karten) const
{
    assert(karten.size() >= fragen.size());
    // in two passes over the batch: the first asks early for the slots the second one reads
    constexpr std::size_t kStapel = 32;
    std::array<std::size_t, kStapel> streuwerte;
    const std::size_t maske = plaetze_.size() - 1;
    for (std::size_t anfang = 0; anfang < fragen.size(); anfang += kStapel) {
        const std::size_t n = std::min(kStapel, fragen.size() - anfang);
        for (std::size_t i = 0; i < n; ++i) {
            streuwerte[i] = Streuwert(fragen[anfang + i]);
            __builtin_prefetch(&plaetze_[streuwerte[i] & maske]);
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
    for (const std::uint32_t z : zeilen) {
        if (karten.IstUmgekehrt())
            eintrag.push_back(set[karten.OrtVon(z).zeile][0]);
        else if (!set[z].empty())
            eintrag.insert(eintrag.end(), set[z].begin() + 1, set[z].end());
    }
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

}  // namespace uKartensatz
