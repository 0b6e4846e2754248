#include "training/uKarteikasten.h"

#include "platform/Clock.h"
#include "platform/HugePages.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <numeric>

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
    const uFSRS::Gedaechtnis ausFach{uFSRS::StabilitaetFuerIntervall(tage), AnfangsSchwierigkeit(),
                                     stand.faellig - tage};
    if (stand.fach > 1)
        return ausFach;
    // Fach 1: the Fächer put a card there only when it was not known, due at
    // once, so its last answer was "nicht gewusst" on its due day. What it
    // knew before is lost (it may have been new, or in any Fach); the least
    // the Fächer give a card answered before is Fach 1's own picture, one
    // day's stability and the starting difficulty, answered the day before.
    // The model's formulas for a lapse (Again after that day: the stability
    // of forgetting, the difficulty moved up) give its memory from there.
    return uFSRS::NachAntwort(ausFach, uFSRS::Note::Again, stand.faellig);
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

// The question a row asks: its word (none for a row without cells).
std::string_view FrageDerZeile(const TStrArray& zeile)
{
    return zeile.empty() ? std::string_view() : std::string_view(zeile[0]);
}

}  // namespace

std::size_t Kartensatz::Streuwert(std::string_view frage)
{
    return std::hash<std::string_view>()(frage);
}

Kartensatz::Kartensatz(const TStrArray2D& set) : set_(&set)
{
    // rows and cards are counted in 32 bits: 2^32 rows would take far more memory than a set can
    assert(set.size() < std::numeric_limits<std::uint32_t>::max());
    std::size_t groesse = 16;
    while (groesse < 2 * set.size())
        groesse *= 2;
    // the arrays of a large set are written whole at once: huge pages spare most of their first faults
    platform::ReserveLarge(plaetze_, groesse);
    plaetze_.resize(groesse);
    // The rows and their words lie scattered over the heap: the hashes come
    // first, in one pass that asks for each row's memory a few rows ahead, and
    // then the slots, again asked for ahead.
    constexpr std::size_t kVoraus = 8;
    platform::ReserveLarge(streuwerte_, set.size());
    streuwerte_.resize(set.size());
    for (std::size_t z = 0; z < set.size(); ++z) {
        if (z + 2 * kVoraus < set.size())
            __builtin_prefetch(set[z + 2 * kVoraus].data());
        if (z + kVoraus < set.size() && !set[z + kVoraus].empty())
            __builtin_prefetch(set[z + kVoraus][0].data());
        streuwerte_[z] = Streuwert(FrageDerZeile(set[z]));
    }
    // Card k is row k until a question comes again; only then are the cards
    // of the rows written down.
    const std::size_t maske = plaetze_.size() - 1;
    std::vector<std::uint32_t> karteDerZeile;
    for (std::size_t z = 0; z < set.size(); ++z) {
        if (z + kVoraus < set.size())
            __builtin_prefetch(&plaetze_[streuwerte_[z + kVoraus] & maske]);
        const std::size_t karten = ersteZeile_.empty() ? z : ersteZeile_.size();
        const std::uint32_t karte = Eintragen(FrageDerZeile(set[z]), streuwerte_[z], std::uint32_t(karten));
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
    platform::ReserveLarge(zeilen_, set.size());
    zeilen_.resize(set.size());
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
    for (std::size_t z = 0; z < set.size(); ++z)
        zeilen_[naechste[karteDerZeile[z]]++] = std::uint32_t(z);
}

std::string_view Kartensatz::Frage(std::size_t karte) const
{
    return FrageDerZeile((*set_)[ErsteZeile(karte)]);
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

Stand Sitzung::Antworten(bool gewusst, qint64 heute, bool zuvorNichtGewusst)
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
    stand = planer_->NachAntwort(stand, gewusst, heute, gesehen == NichtGewusst || zuvorNichtGewusst);
    if (gesehen != NichtGewusst)
        gesehen = gewusst ? Gewusst : NichtGewusst;
    if (!gewusst)
        schlange_.push_back(karte);
    return stand;
}

std::optional<qint64> NaechsterTag(std::span<const Stand> staende, qint64 heute, const NeueKarten& neue)
{
    std::optional<qint64> tag;
    bool neuDa = false;
    for (const Stand& stand : staende) {
        if (stand.neu)
            neuDa = true;
        else
            tag = std::min(tag.value_or(stand.faellig), stand.faellig);
    }
    if (neuDa && (neue.heute > 0 || neue.proTag > 0)) {
        const qint64 neuAb = neue.heute > 0 ? heute : heute + 1;
        tag = std::min(tag.value_or(neuAb), neuAb);
    }
    if (tag)
        tag = std::max(*tag, heute);
    return tag;
}

Statistik Auswerten(std::span<const Stand> staende, qint64 heute, const NeueKarten& neue)
{
    Statistik statistik;
    statistik.karten = staende.size();
    for (const Stand& stand : staende) {
        ++statistik.proFach[std::size_t(std::clamp(stand.fach, 1, kFaecher) - 1)];
        if (stand.neu) {
            ++statistik.neu;
            continue;
        }
        const qint64 tage = std::max<qint64>(stand.faellig - heute, 0);
        if (tage < Statistik::kTage)
            ++statistik.faelligAm[std::size_t(tage)];
    }
    // the new cards: today what the day's limit leaves, then the limit each day
    std::size_t rest = statistik.neu;
    for (int tag = 0; tag < Statistik::kTage && rest > 0; ++tag) {
        const std::size_t an = std::min(rest, tag == 0 ? neue.heute : neue.proTag);
        if (an == 0 && tag > 0)
            break;  // none a day: they stay new
        statistik.faelligAm[std::size_t(tag)] += an;
        rest -= an;
    }
    return statistik;
}

}  // namespace uKarteikasten
