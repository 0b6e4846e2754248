#include "training/scheduler/uFSRS.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace uFSRS {

namespace {

const auto& w = Parameter;

// The forgetting curve R(t, S) = (1 + kFaktor * t / S) ^ kZerfall; kFaktor
// makes R(S, S) = 90 %.
const double kZerfall = -w[20];
const double kFaktor = std::pow(0.9, 1.0 / kZerfall) - 1.0;

double g(Note note)
{
    return double(static_cast<int>(note));
}

double begrenztSchwierigkeit(double d)
{
    return std::clamp(d, MinSchwierigkeit, MaxSchwierigkeit);
}

double begrenztStabilitaet(double s)
{
    return std::max(s, MinStabilitaet);
}

// D0(G) before it is kept within 1 to 10.
double anfangsSchwierigkeit(Note note)
{
    return w[4] - std::exp(w[5] * (g(note) - 1.0)) + 1.0;
}

// D moves against the grade, less the nearer it is to 10, and a little back
// towards D0(Easy).
double naechsteSchwierigkeit(double d, Note note)
{
    const double delta = -w[6] * (g(note) - 3.0);
    const double gedaempft = d + (10.0 - d) * delta / 9.0;
    return begrenztSchwierigkeit(w[7] * anfangsSchwierigkeit(Note::Easy) + (1.0 - w[7]) * gedaempft);
}

// A same-day review: S grows (never shrinks for Good and Easy) by a factor
// that is smaller the larger S already is.
double kurzzeitStabilitaet(double s, Note note)
{
    double faktor = std::exp(w[17] * (g(note) - 3.0 + w[18])) * std::pow(s, -w[19]);
    if (note == Note::Good || note == Note::Easy)
        faktor = std::max(faktor, 1.0);
    return begrenztStabilitaet(s * faktor);
}

// S after remembering with chance r.
double erinnertStabilitaet(double d, double s, double r, Note note)
{
    const double schwer = note == Note::Hard ? w[15] : 1.0;
    const double leicht = note == Note::Easy ? w[16] : 1.0;
    return s
           * (1.0
              + std::exp(w[8]) * (11.0 - d) * std::pow(s, -w[9]) * (std::exp((1.0 - r) * w[10]) - 1.0) * schwer
                    * leicht);
}

// S after forgetting with chance r: never more than a same-day Again leaves.
double vergessenStabilitaet(double d, double s, double r)
{
    const double langzeit =
        w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp((1.0 - r) * w[14]);
    const double kurzzeit = s / std::exp(w[17] * w[18]);
    return std::min(langzeit, kurzzeit);
}

// Rounding to the nearest whole number, a tie to the even one, whatever the
// floating-point environment's rounding mode.
double rundeHalbGerade(double x)
{
    const double unten = std::floor(x);
    const double rest = x - unten;
    if (rest > 0.5)
        return unten + 1.0;
    if (rest < 0.5)
        return unten;
    return std::fmod(unten, 2.0) == 0.0 ? unten : unten + 1.0;
}

}  // namespace

Gedaechtnis Anfang(Note note, qint64 heute)
{
    return Gedaechtnis{begrenztStabilitaet(w[std::size_t(static_cast<int>(note) - 1)]),
                       begrenztSchwierigkeit(anfangsSchwierigkeit(note)), heute};
}

Gedaechtnis NachWiederholung(const Gedaechtnis& gedaechtnis, Note note, qint64 heute)
{
    const double s = gedaechtnis.stabilitaet;
    const double d = gedaechtnis.schwierigkeit;
    const qint64 tage = std::max<qint64>(heute - gedaechtnis.letzterTag, 0);
    double neuS;
    if (tage == 0) {
        neuS = kurzzeitStabilitaet(s, note);
    } else {
        const double r = Abrufwahrscheinlichkeit(double(tage), s);
        neuS = begrenztStabilitaet(note == Note::Again ? vergessenStabilitaet(d, s, r)
                                                       : erinnertStabilitaet(d, s, r, note));
    }
    return Gedaechtnis{neuS, naechsteSchwierigkeit(d, note), heute};
}

double Abrufwahrscheinlichkeit(double tage, double stabilitaet)
{
    return std::pow(1.0 + kFaktor * std::max(tage, 0.0) / begrenztStabilitaet(stabilitaet), kZerfall);
}

int Intervall(double stabilitaet, double retention)
{
    assert(retention > 0.0 && retention < 1.0);
    // the ratio first: exactly 1 at 90 %, where the interval is S itself
    const double tage = begrenztStabilitaet(stabilitaet) * ((std::pow(retention, 1.0 / kZerfall) - 1.0) / kFaktor);
    // compared before the conversion, so that a huge S cannot overflow the int
    return int(std::clamp(rundeHalbGerade(tage), 1.0, double(MaxIntervall)));
}

double StabilitaetFuerIntervall(double tage, double retention)
{
    assert(retention > 0.0 && retention < 1.0);
    return begrenztStabilitaet(tage * kFaktor / (std::pow(retention, 1.0 / kZerfall) - 1.0));
}

int TageBisFaellig(const Gedaechtnis& gedaechtnis, Note note, bool nichtGewusstHeute, double retention)
{
    if (note == Note::Again)
        return 0;
    if (nichtGewusstHeute)
        return 1;
    return Intervall(gedaechtnis.stabilitaet, retention);
}

}  // namespace uFSRS
