#pragma once
// FSRS, the Free Spaced Repetition Scheduler (its version 6, with its default
// parameters): a model of a card's memory by two numbers, its stability S (the
// days after which the chance of recalling it has fallen to 90 %) and its
// difficulty D (1 to 10), from which it tells the chance of recall after t days
// and the interval after which that chance falls to a desired retention.
//
// Days are whole day numbers (QDate::toJulianDay), as in the Karteikasten. An
// answer on the day of the card's last one (0 days elapsed) is a same-day
// review: it changes S by the model's short-term formula, not by the chance of
// recall. Pure arithmetic: no clock, no storage, no random numbers (the
// model's random spread of intervals is left out, so equal answers give equal
// days).
//
// Intervals are rounded to whole days to the nearest, a tie to the even
// neighbour, then kept within 1 to MaxIntervall days. That is how the
// published Python reference implementation of FSRS rounds (Python's round());
// its TypeScript and Rust ports round a tie away from zero, so an exact
// interval of an even number and a half comes out a day shorter here than
// there (2.5 days: 2 here and in Python, 3 in those ports).

#include <QtGlobal>

#include <array>

namespace uFSRS {

// The grade of an answer. The trainer gives two: "nicht gewusst" is Again,
// "gewusst" is Good.
enum class Note : int { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The model's default parameters w0 to w20.
inline constexpr std::array<double, 21> Parameter{
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};

inline constexpr double StandardRetention = 0.90;  // the desired retention unless chosen otherwise
inline constexpr int MaxIntervall = 36500;         // 100 years
inline constexpr double MinStabilitaet = 0.001;
inline constexpr double MinSchwierigkeit = 1.0;
inline constexpr double MaxSchwierigkeit = 10.0;

// What the model knows of a card that has been answered at least once.
struct Gedaechtnis {
    double stabilitaet = 0;    // S in days, at least MinStabilitaet
    double schwierigkeit = 0;  // D, MinSchwierigkeit to MaxSchwierigkeit
    qint64 letzterTag = 0;     // the day of the last answer

    bool operator==(const Gedaechtnis&) const = default;
};

// The memory of a new card after its first answer, given on day heute.
Gedaechtnis Anfang(Note note, qint64 heute);

// The memory after an answer given on day heute (not before
// gedaechtnis.letzterTag): a same-day review when heute is that day, else a
// review after heute - letzterTag days.
Gedaechtnis NachWiederholung(const Gedaechtnis& gedaechtnis, Note note, qint64 heute);

// The chance of recall, 0 to 1, tage days after the last answer (tage >= 0).
double Abrufwahrscheinlichkeit(double tage, double stabilitaet);

// The whole days after which the chance of recall falls to retention
// (0 < retention < 1), within 1 to MaxIntervall.
int Intervall(double stabilitaet, double retention = StandardRetention);

// The stability whose exact interval for retention is tage days (at 90 % the
// stability equals the interval): the starting point of a card whose progress
// is known only as its interval.
double StabilitaetFuerIntervall(double tage, double retention = StandardRetention);

// The days until the card is due again after an answer, by the trainer's
// rule: 0 (again in this sitting) for Again; 1 for a card known on the day it
// was not known (nichtGewusstHeute); else the interval of its new stability.
// gedaechtnis is the memory after the answer.
int TageBisFaellig(const Gedaechtnis& gedaechtnis, Note note, bool nichtGewusstHeute,
                   double retention = StandardRetention);

}  // namespace uFSRS
