#include "training/answers/uAuswahl.h"

#include "training/answers/uAntwortPruefung.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace uAuswahl {

namespace {

// Lengths in letters 0 to kKlassen - 2 each have a class; longer ones share the last.
constexpr std::size_t kKlassen = 41;
constexpr std::size_t kSchriften = 256;
static_assert(QChar::ScriptCount <= kSchriften, "a script fits a byte");
// A bucket this small is gone through whole, in random order; a larger one is
// sampled at random.
constexpr std::size_t kKleinerEimer = 64;

struct Art {
    std::uint8_t schrift = QChar::Script_Common;
    std::uint8_t klasse = 0;
};

// The script of the first letter that has one, and the length in code points
// without spaces, read straight from the UTF-8 bytes (the index is built over
// every answer of the set).
Art artVon(const std::string& text)
{
    Art art;
    std::size_t laenge = 0;
    bool schriftBekannt = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (i + n > text.size())
            break;
        if (b != ' ')
            ++laenge;
        if (!schriftBekannt) {
            char32_t c = n == 1 ? b : b & (0x7F >> n);
            for (std::size_t k = 1; k < n; ++k)
                c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            const QChar::Script s = c <= 0x10FFFF ? QChar::script(c) : QChar::Script_Unknown;
            if (s != QChar::Script_Common && s != QChar::Script_Inherited && s != QChar::Script_Unknown) {
                art.schrift = std::uint8_t(s);
                schriftBekannt = true;
            }
        }
        i += n;
    }
    art.klasse = std::uint8_t(std::min(laenge, kKlassen - 1));
    return art;
}

std::size_t eimer(std::size_t schrift, std::size_t klasse)
{
    return schrift * kKlassen + klasse;
}

// Whether a and b count as the same answer: either right as the other.
bool gleich(const std::string& a, const std::string& b)
{
    return uAntwortPruefung::IstRichtig(a, {b}) || uAntwortPruefung::IstRichtig(b, {a});
}

}  // namespace

Auswahl::Auswahl(const TStrArray2D& karten, std::size_t erste)
    : karten_(karten), erste_(erste), anfang_(kSchriften * kKlassen + 1, 0)
{
    std::vector<std::uint16_t> eimerVon;
    std::array<bool, kSchriften> schrift{};
    for (const TStrArray& karte : karten) {
        for (std::size_t a = 0; a + erste < karte.size() && a < 256; ++a) {
            const Art art = artVon(karte[a + erste]);
            eimerVon.push_back(std::uint16_t(eimer(art.schrift, art.klasse)));
            ++anfang_[eimerVon.back() + 1];
            schrift[art.schrift] = true;
        }
    }
    for (std::size_t e = 1; e < anfang_.size(); ++e)
        anfang_[e] += anfang_[e - 1];
    // a counting sort by bucket, each bucket in the order of the set
    karte_.resize(eimerVon.size());
    nummer_.resize(eimerVon.size());
    std::vector<std::uint32_t> frei(anfang_.begin(), anfang_.end() - 1);
    std::size_t i = 0;
    for (std::size_t k = 0; k < karten.size(); ++k) {
        for (std::size_t a = 0; a + erste < karten[k].size() && a < 256; ++a, ++i) {
            const std::uint32_t stelle = frei[eimerVon[i]]++;
            karte_[stelle] = std::uint32_t(k);
            nummer_[stelle] = std::uint8_t(a);
        }
    }
    for (std::size_t s = 0; s < kSchriften; ++s)
        if (schrift[s])
            schriften_.push_back(std::uint8_t(s));
}

std::size_t Auswahl::Bytes() const
{
    return sizeof(*this) + karte_.capacity() * sizeof(std::uint32_t) + nummer_.capacity()
           + anfang_.capacity() * sizeof(std::uint32_t) + schriften_.capacity();
}

// Takes the answer at stelle into gewaehlt when it may be offered for karte,
// whose answers are eigene.
bool Auswahl::pruefen(std::size_t karte, const TStrArray& eigene, std::uint32_t stelle, TStrArray& gewaehlt) const
{
    if (karte_[stelle] == karte)
        return false;
    const std::string& kandidat = karten_[karte_[stelle]][erste_ + nummer_[stelle]];
    if (kandidat.empty())
        return false;
    for (const std::string& antwort : eigene)
        if (gleich(kandidat, antwort))
            return false;
    for (const std::string& schon : gewaehlt)
        if (gleich(kandidat, schon))
            return false;
    gewaehlt.push_back(kandidat);
    return true;
}

TStrArray Auswahl::Waehlen(std::size_t karte, std::mt19937& random, std::size_t anzahl) const
{
    if (karte >= karten_.size())
        return {};
    const TStrArray& zeile = karten_[karte];
    const TStrArray eigene(zeile.begin() + std::ptrdiff_t(std::min(erste_, zeile.size())), zeile.end());
    return Waehlen(karte, eigene, random, anzahl);
}

TStrArray Auswahl::Waehlen(std::size_t karte, const TStrArray& eigene, std::mt19937& random, std::size_t anzahl) const
{
    TStrArray gewaehlt;
    if (karte >= karten_.size() || anzahl == 0)
        return gewaehlt;
    const Art art = eigene.empty() ? Art{} : artVon(eigene.front());
    std::size_t rest = MaxPruefungen;
    std::array<std::uint32_t, kKleinerEimer> stellen{};

    // one bucket: false when the choice is done
    auto durch = [&](std::size_t schrift, std::size_t klasse) {
        const std::uint32_t von = anfang_[eimer(schrift, klasse)], bis = anfang_[eimer(schrift, klasse) + 1];
        const std::size_t groesse = bis - von;
        if (groesse == 0)
            return true;
        if (groesse <= kKleinerEimer) {
            for (std::size_t i = 0; i < groesse; ++i)
                stellen[i] = von + std::uint32_t(i);
            for (std::size_t i = 0; i < groesse; ++i) {
                std::swap(stellen[i], stellen[std::uniform_int_distribution<std::size_t>(i, groesse - 1)(random)]);
                --rest;
                if (pruefen(karte, eigene, stellen[i], gewaehlt) && gewaehlt.size() == anzahl)
                    return false;
                if (rest == 0)
                    return false;
            }
            return true;
        }
        std::uniform_int_distribution<std::uint32_t> irgendeine(von, bis - 1);
        for (std::size_t versuch = 0; versuch < kKleinerEimer; ++versuch) {
            --rest;
            if (pruefen(karte, eigene, irgendeine(random), gewaehlt) && gewaehlt.size() == anzahl)
                return false;
            if (rest == 0)
                return false;
        }
        return true;
    };
    // the card's script first, nearest lengths first (the shorter or the
    // longer first at random); then the other scripts
    auto schrift = [&](std::size_t s) {
        for (std::size_t d = 0; d < kKlassen; ++d) {
            const bool kuerzer = art.klasse >= d, laenger = d > 0 && art.klasse + d < kKlassen;
            const bool kuerzerZuerst = !laenger || (kuerzer && (random() & 1u) != 0);
            if (kuerzerZuerst && kuerzer && !durch(s, art.klasse - d))
                return false;
            if (laenger && !durch(s, art.klasse + d))
                return false;
            if (!kuerzerZuerst && kuerzer && !durch(s, art.klasse - d))
                return false;
        }
        return true;
    };
    if (schrift(art.schrift)) {
        for (const std::uint8_t s : schriften_)
            if (s != art.schrift && !schrift(s))
                break;
    }
    std::shuffle(gewaehlt.begin(), gewaehlt.end(), random);
    return gewaehlt;
}

}  // namespace uAuswahl
