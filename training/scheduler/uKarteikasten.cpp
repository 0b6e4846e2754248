/*
 * Turns answers into due days and runs the queue of a sitting over them. Reihe picks and shuffles
 * the due cards, hands each answer to its Planer, stores the Stand that comes back and logs a step
 * from which Zuruecknehmen restores the earlier state. A Planer works either by the fixed Fach
 * intervals or by uFSRS; Gedaechtnis links the two by deriving a memory for a Stand that has none.
 * NaechsterTag and Auswerten read the same Stand values to look ahead without changing them.
 */
#include "training/scheduler/uKarteikasten.h"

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
    // A Fach out of range counts as the nearest one: 0 gives 1 day, 9 gives 30.
    return kIntervalle[std::size_t(std::clamp(fach, 1, kFaecher) - 1)];
}

qint64 Tagesbeginn(qint64 tag)
{
    return QDate::fromJulianDay(tag).startOfDay().toSecsSinceEpoch();
}

Stand Neu(qint64 heute)
{
    return Stand{1, heute, true};
}

Stand NachFaecherregel(const Stand& stand, bool gewusst, qint64 heute)
{
    if (!gewusst)
        return Stand{1, heute, false};
    // The card moves up first and the new Fach sets the interval: known in Fach 3, it goes to Fach
    // 4 and is due in 14 days. The memory fields stay 0, which tells Gedaechtnis to derive them.
    const int fach = std::min(std::clamp(stand.fach, 1, kFaecher) + 1, kFaecher);
    return Stand{fach, heute + Intervall(fach), false};
}

namespace {

class Faecherplan final : public Planer {
public:
    using Planer::Planen;
    Stand Planen(const Stand& stand, uFSRS::Note note, qint64 heute, bool) const override
    {
        return uKarteikasten::NachFaecherregel(stand, Gewusst(note), heute);
    }
};

}  // namespace

const Planer& Faecher()
{
    // Lives until the program ends, so a Reihe can keep a pointer to it.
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
    // A memory from uFSRS has a stability of at least MinStabilitaet, so 0 can mark a Stand
    // without one.
    if (stand.stabilitaet > 0)
        return uFSRS::Gedaechtnis{stand.stabilitaet, stand.schwierigkeit, stand.letzterTag};
    const int tage = Intervall(stand.fach);
    // Counts back from the due day: Fach 3 due on day 107 gives stability 7 and a last answer on
    // day 100.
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
    return uFSRS::NachWiederholung(ausFach, uFSRS::Note::Again, stand.faellig);
}

int IntervallVon(const Stand& stand)
{
    return int(stand.faellig - Gedaechtnis(stand).letzterTag);
}

Stand Fsrs::Planen(const Stand& stand, uFSRS::Note note, qint64 heute, bool nachFehler) const
{
    // A new card has no last answer to count from, so its memory starts from the grade alone.
    const uFSRS::Gedaechtnis danach =
        stand.neu ? uFSRS::Anfang(note, heute) : uFSRS::NachWiederholung(Gedaechtnis(stand), note, heute);
    const int tage = uFSRS::TageBisFaellig(danach, note, nachFehler, retention_);
    // A new card answered Good has stability 2.3065, so it is due in 2 days and shows as Fach 2.
    // The mark zurueckgestellt is not carried over; a caller that needs it sets it again, as
    // Nachspielen does.
    return Stand{FachFuerIntervall(tage), heute + tage, false, danach.stabilitaet, danach.schwierigkeit, heute};
}

Reihe::Reihe(std::vector<Stand> staende, qint64 heute, std::mt19937& random, const Planer& planer,
             std::size_t neueKarten)
    : staende_(std::move(staende)), gesehen_(staende_.size(), Nie), planer_(&planer)
{
    assert(staende_.size() < std::numeric_limits<std::uint32_t>::max());
    std::vector<std::uint32_t> faellig;
    for (std::size_t k = 0; k < staende_.size(); ++k) {
        if (!IstFaellig(staende_[k], heute))
            continue;
        if (staende_[k].neu) {
            // Skips rather than stops, because cards answered before may still follow and are not
            // limited.
            if (neuVerbleibend_ == neueKarten)
                continue;
            ++neuVerbleibend_;
        }
        faellig.push_back(std::uint32_t(k));
    }
    // Shuffled after the choice, so that the limit takes new cards in card order and chance
    // decides just when they come.
    std::shuffle(faellig.begin(), faellig.end(), random);
    schlange_.assign(faellig.begin(), faellig.end());
    faelligAnfangs_ = schlange_.size();
}

Stand Reihe::Antworten(uFSRS::Note note, qint64 heute, bool zuvorNichtGewusst)
{
    assert(!Fertig());
    const bool gewusst = uKarteikasten::Gewusst(note);
    const std::uint32_t karte = schlange_.front();
    schlange_.pop_front();
    Gesehen& gesehen = gesehen_[karte];
    Stand& stand = staende_[karte];
    // Copies what was seen and the Stand before both are overwritten below.
    schritte_.push_back(Schritt{karte, gesehen, !gewusst, stand});
    if (gesehen == Nie) {
        ++beantwortet_;
        if (gewusst)
            ++aufAnhieb_;
    }
    // Must come before Planen, whose result is no longer new.
    if (stand.neu)
        --neuVerbleibend_;
    stand = planer_->Planen(stand, note, heute, gesehen == NichtGewusst || zuvorNichtGewusst);
    // A miss sticks for the sitting, even once the card is known.
    if (gesehen != NichtGewusst)
        gesehen = gewusst ? Gewusst : NichtGewusst;
    if (!gewusst)
        schlange_.push_back(karte);
    return stand;
}

std::size_t Reihe::Zuruecknehmen()
{
    assert(KannZuruecknehmen());
    const Schritt schritt = schritte_.back();
    schritte_.pop_back();
    // Answers are taken back latest first, so the card this one put at the back is still the last.
    if (schritt.hinten)
        schlange_.pop_back();
    schlange_.push_front(schritt.karte);
    Gesehen& gesehen = gesehen_[schritt.karte];
    if (schritt.gesehen == Nie) {
        --beantwortet_;
        // Reads what the answer left, so it must run before gesehen is reset.
        if (gesehen == Gewusst)
            --aufAnhieb_;
    }
    gesehen = schritt.gesehen;
    staende_[schritt.karte] = schritt.stand;
    if (schritt.stand.neu)
        ++neuVerbleibend_;
    return schritt.karte;
}

std::optional<qint64> NaechsterTag(std::span<const Stand> staende, qint64 heute, const NeueKarten& neue)
{
    std::optional<qint64> tag;
    bool neuDa = false;
    for (const Stand& stand : staende) {
        if (stand.zurueckgestellt)
            continue;
        if (stand.neu)
            neuDa = true;
        else
            tag = std::min(tag.value_or(stand.faellig), stand.faellig);
    }
    // With none left today but 5 a day, new cards count from tomorrow; with 0 and 0 they give no
    // day.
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
    for (const Stand& stand : staende) {
        if (stand.zurueckgestellt)
            continue;
        ++statistik.karten;
        ++statistik.proFach[std::size_t(std::clamp(stand.fach, 1, kFaecher) - 1)];
        if (stand.neu) {
            ++statistik.neu;
            continue;
        }
        const qint64 tage = std::max<qint64>(stand.faellig - heute, 0);
        // Cards due in 30 days or later still count in karten and proFach.
        if (tage < Statistik::kTage)
            ++statistik.faelligAm[std::size_t(tage)];
    }
    // the new cards: today what the day's limit leaves, then the limit each day
    std::size_t rest = statistik.neu;
    // 12 new cards with 3 left today and 5 a day spread as 3, 5 and 4.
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
