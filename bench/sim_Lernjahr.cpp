// A year of learning simulated: 1,000 new cards, 365 days, a model learner who
// sits down every day and answers every card that is due, under three
// schedules side by side:
//   - the Fächer as the Karteikasten keeps them (1, 3, 7, 14, 30 days; every
//     new card due on the first day, as a new list is today);
//   - the same Fächer with at most 20 new cards a day;
//   - FSRS (uFSRS) at a desired retention of 90 % (or --retention) with at most
//     20 new cards a day.
// In each, a card not known comes again in the same sitting until it is known;
// under FSRS (the trainer's planner, uKarteikasten::Fsrs) it is then due the
// next day, under the Fächer it stands in Fach 2 (uKarteikasten::NachFaecherregel).
//
// The learner: each card has a true memory that follows the FSRS model with
// its default parameters, moved by the learner's own answers (Again when not
// known, Good when known, a repeat in the same sitting by the model's
// same-day formula). The chance of knowing a card t days after its last
// answer is the model's forgetting curve R(t, f * S), where f is a factor of
// the card's own (log-normal, median 1), unknown to every schedule: some words
// stick better than the model expects, some worse. A new card is known at
// first sight with probability 0.75; a card seen again in the same sitting
// after "nicht gewusst" with probability 0.8. Each schedule sees the same
// cards with the same factors and draws from its own generator with the same
// seed (std::mt19937).
//
// Printed per schedule: the answers per card in the year (repeats in a
// sitting counted), the answers on the busiest day, the share of all answers
// that were "gewusst", the share of due reviews known at their first showing,
// and the learner's expected recall of all cards seen, averaged, on the day
// after the year. Also: how often a card answered "gewusst" every time it is
// due is asked in its first year.
//
// Run on demand: build/bench/sim_Lernjahr [--seed N] [--retention R]

#include "training/scheduler/uFSRS.h"
#include "training/scheduler/uKarteikasten.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

namespace {

using uFSRS::Gedaechtnis;
using uFSRS::Note;

constexpr int kKarten = 1000;
constexpr int kTage = 365;
constexpr int kNeuProTag = 20;
constexpr double kErstesMalGewusst = 0.75;
constexpr double kNachFehlerGewusst = 0.8;
constexpr double kStreuungFaktor = 0.5;  // sigma of the factor's logarithm
constexpr qint64 kTag0 = 2461000;        // any day number

// The learner's true memory of the cards.
class Lerner {
public:
    Lerner(const std::vector<double>& faktoren, std::uint32_t seed) : faktoren_(faktoren), zufall_(seed)
    {
        wahr_.resize(faktoren.size());
    }

    // Whether card k is known on day heute; nachFehler: it was not known
    // earlier in this sitting. The answer moves the true memory.
    bool Antwortet(std::size_t k, qint64 heute, bool nachFehler)
    {
        double p;
        if (nachFehler)
            p = kNachFehlerGewusst;
        else if (!wahr_[k])
            p = kErstesMalGewusst;
        else
            p = uFSRS::Abrufwahrscheinlichkeit(double(heute - wahr_[k]->letzterTag),
                                               faktoren_[k] * wahr_[k]->stabilitaet);
        const bool gewusst = std::bernoulli_distribution(p)(zufall_);
        const Note note = gewusst ? Note::Good : Note::Again;
        wahr_[k] = wahr_[k] ? uFSRS::NachWiederholung(*wahr_[k], note, heute) : uFSRS::Anfang(note, heute);
        return gewusst;
    }

    // The expected recall on day heute of the cards seen, averaged.
    double ErwarteterAbruf(qint64 heute) const
    {
        double summe = 0;
        int gesehen = 0;
        for (std::size_t k = 0; k < wahr_.size(); ++k) {
            if (!wahr_[k])
                continue;
            summe += uFSRS::Abrufwahrscheinlichkeit(double(heute - wahr_[k]->letzterTag),
                                                    faktoren_[k] * wahr_[k]->stabilitaet);
            ++gesehen;
        }
        return gesehen == 0 ? 0.0 : summe / gesehen;
    }

private:
    const std::vector<double>& faktoren_;
    std::vector<std::optional<Gedaechtnis>> wahr_;
    std::mt19937 zufall_;
};

// A schedule: which cards are due, and what an answer does to a card.
class Plan {
public:
    virtual ~Plan() = default;
    virtual bool IstNeu(std::size_t k) const = 0;
    virtual bool IstFaellig(std::size_t k, qint64 heute) const = 0;
    // An answer given on day heute; nachFehler: the card was not known earlier
    // in this sitting.
    virtual void Antwort(std::size_t k, bool gewusst, bool nachFehler, qint64 heute) = 0;
};

// The Karteikasten's Fächer.
class Faecher : public Plan {
public:
    explicit Faecher(std::size_t karten) : staende_(karten, uKarteikasten::Neu(kTag0)) { }
    bool IstNeu(std::size_t k) const override { return staende_[k].neu; }
    bool IstFaellig(std::size_t k, qint64 heute) const override
    {
        return uKarteikasten::IstFaellig(staende_[k], heute);
    }
    void Antwort(std::size_t k, bool gewusst, bool, qint64 heute) override
    {
        staende_[k] = uKarteikasten::NachFaecherregel(staende_[k], gewusst, heute);
    }

private:
    std::vector<uKarteikasten::Stand> staende_;
};

// FSRS: the trainer's own planner (uKarteikasten::Fsrs), its memory of each
// card estimated from the answers alone.
class Fsrs : public Plan {
public:
    Fsrs(std::size_t karten, double retention) : staende_(karten, uKarteikasten::Neu(kTag0)), planer_(retention) { }
    bool IstNeu(std::size_t k) const override { return staende_[k].neu; }
    bool IstFaellig(std::size_t k, qint64 heute) const override
    {
        return uKarteikasten::IstFaellig(staende_[k], heute);
    }
    void Antwort(std::size_t k, bool gewusst, bool nachFehler, qint64 heute) override
    {
        staende_[k] = planer_.Planen(staende_[k], gewusst, heute, nachFehler);
    }

private:
    std::vector<uKarteikasten::Stand> staende_;
    uKarteikasten::Fsrs planer_;
};

struct Ergebnis {
    long antworten = 0;
    long gewusst = 0;
    long wiederholungen = 0;  // due reviews, first showing of the day
    long wiederholungenGewusst = 0;
    long meisteAmTag = 0;
    int karten = 0;  // cards seen
    double abrufAmEnde = 0;
};

// A year under plan: every day, the due cards that were seen before and then
// new cards in their order up to neuProTag (0: no limit), each asked until
// known.
Ergebnis simulieren(Plan& plan, const std::vector<double>& faktoren, std::uint32_t seed, int neuProTag)
{
    Lerner lerner(faktoren, seed);
    Ergebnis ergebnis;
    std::vector<std::size_t> heuteDran;
    for (qint64 heute = kTag0; heute < kTag0 + kTage; ++heute) {
        heuteDran.clear();
        int neu = 0;
        for (std::size_t k = 0; k < faktoren.size(); ++k) {
            if (!plan.IstFaellig(k, heute))
                continue;
            if (plan.IstNeu(k)) {
                if (neuProTag > 0 && neu >= neuProTag)
                    continue;
                ++neu;
                ++ergebnis.karten;
            } else {
                ++ergebnis.wiederholungen;
            }
            heuteDran.push_back(k);
        }
        // The order within a sitting does not change what the learner knows:
        // a repeat after "nicht gewusst" has its own chance.
        long amTag = 0;
        for (const std::size_t k : heuteDran) {
            const bool wiederholung = !plan.IstNeu(k);
            bool nachFehler = false;
            for (;;) {
                const bool gewusst = lerner.Antwortet(k, heute, nachFehler);
                plan.Antwort(k, gewusst, nachFehler, heute);
                ++amTag;
                ergebnis.gewusst += gewusst;
                if (wiederholung && !nachFehler)
                    ergebnis.wiederholungenGewusst += gewusst;
                if (gewusst)
                    break;
                nachFehler = true;
            }
        }
        ergebnis.antworten += amTag;
        ergebnis.meisteAmTag = std::max(ergebnis.meisteAmTag, amTag);
    }
    ergebnis.abrufAmEnde = lerner.ErwarteterAbruf(kTag0 + kTage);
    return ergebnis;
}

// How often a card answered "gewusst" every time it is due is asked in the
// year from its first sight.
int immerGewusst(Plan& plan)
{
    int mal = 0;
    for (qint64 heute = kTag0; heute < kTag0 + kTage; ++heute) {
        if (plan.IstFaellig(0, heute)) {
            plan.Antwort(0, true, false, heute);
            ++mal;
        }
    }
    return mal;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("A year of learning 1,000 cards under the Fächer and under FSRS.");
    parser.addHelpOption();
    const QCommandLineOption seedOption("seed", "The generator's seed.", "n", "2026");
    const QCommandLineOption retentionOption("retention", "FSRS's desired retention, 0.80 to 0.97.", "r", "0.90");
    parser.addOptions({seedOption, retentionOption});
    parser.process(app);
    bool ok = false;
    const std::uint32_t seed = parser.value(seedOption).toUInt(&ok);
    if (!ok)
        parser.showHelp(1);
    const double retention = parser.value(retentionOption).toDouble(&ok);
    if (!ok || retention < 0.80 || retention > 0.97)
        parser.showHelp(1);

    std::vector<double> faktoren(kKarten);
    std::mt19937 zufall(seed);
    std::lognormal_distribution<double> verteilung(0.0, kStreuungFaktor);
    for (double& faktor : faktoren)
        faktor = verteilung(zufall);

    Faecher faecherAlle(kKarten);
    Faecher faecher20(kKarten);
    Fsrs fsrs(kKarten, retention);
    const std::array<Ergebnis, 3> ergebnisse{simulieren(faecherAlle, faktoren, seed, 0),
                                             simulieren(faecher20, faktoren, seed, kNeuProTag),
                                             simulieren(fsrs, faktoren, seed, kNeuProTag)};
    // the limit of new cards does not touch a card already seen
    Faecher einsFaecher(1);
    Fsrs einsFsrs(1, retention);
    const int faecherImmer = immerGewusst(einsFaecher);
    const std::array<int, 3> immer{faecherImmer, faecherImmer, immerGewusst(einsFsrs)};

    std::printf("%d cards, %d days, seed %u; FSRS at %.0f %% desired retention\n\n", kKarten, kTage, seed,
                retention * 100);
    std::printf("%-44s %14s %14s %14s\n", "", "Faecher", "Faecher", "FSRS");
    std::printf("%-44s %14s %14s %14s\n", "new cards a day", "all at once", "20", "20");
    const auto zeile = [&](const char* name, auto wert, const char* format) {
        std::printf("%-44s", name);
        for (std::size_t i = 0; i < ergebnisse.size(); ++i)
            std::printf(format, wert(i));
        std::printf("\n");
    };
    zeile(
        "cards seen", [&](std::size_t i) { return ergebnisse[i].karten; }, " %14d");
    zeile(
        "answers per card seen",
        [&](std::size_t i) { return double(ergebnisse[i].antworten) / std::max(ergebnisse[i].karten, 1); }, " %14.1f");
    zeile(
        "answers on the busiest day", [&](std::size_t i) { return ergebnisse[i].meisteAmTag; }, " %14ld");
    zeile(
        "answers \"gewusst\", share of all",
        [&](std::size_t i) {
            return 100.0 * double(ergebnisse[i].gewusst) / double(std::max(ergebnisse[i].antworten, 1L));
        },
        " %13.1f%%");
    zeile(
        "due reviews known at first showing",
        [&](std::size_t i) {
            return 100.0 * double(ergebnisse[i].wiederholungenGewusst)
                   / double(std::max(ergebnisse[i].wiederholungen, 1L));
        },
        " %13.1f%%");
    zeile(
        "expected recall of the cards seen, day 366", [&](std::size_t i) { return 100.0 * ergebnisse[i].abrufAmEnde; },
        " %13.1f%%");
    zeile(
        "a card always known: asked in its 1st year", [&](std::size_t i) { return immer[i]; }, " %14d");
    return 0;
}
