#pragma once
// The Karteikasten's settings: how many new cards a sitting brings in per day
// and direction, the desired retention the memory model schedules by, and how
// the cards are asked (revealed, written or chosen).
// Kept with QSettings in the program's own configuration file,
// "lumerix.conf" in QStandardPaths::AppConfigLocation (an explicit file, so
// that nothing else in the user's configuration is read or written).

#include "training/scheduler/uRichtung.h"

#include <QString>

#include <cstdint>

#include <iterator>

namespace uEinstellungen {

inline constexpr int kNeuProTagStandard = 20;
inline constexpr int kNeuProTagMax = 9999;
inline constexpr int kRetentionStandard = 90;  // per cent
inline constexpr int kRetentionMin = 80;
inline constexpr int kRetentionMax = 97;

struct Karteikasten {
    int neuProTag = kNeuProTagStandard;         // 0 to kNeuProTagMax
    int retentionProzent = kRetentionStandard;  // kRetentionMin to kRetentionMax
    uLernstand::Abfrage abfrage = uLernstand::Abfrage::Aufdecken;
    // the folder the learner syncs, through which the progress is shared
    // with other installations (empty: none)
    QString abgleichsordner = QString();

    double Retention() const { return retentionProzent / 100.0; }
    bool operator==(const Karteikasten&) const = default;
};

// The name of a way of asking as the settings and the trainer show it:
// "Aufdecken", "Schreiben", "Auswählen".
QString AbfrageName(uLernstand::Abfrage abfrage);

// The size of a card's text in every trainer, in pixels: the steps Ctrl+Plus
// and Ctrl+Minus go along, the smallest (the program's own look, and the
// default) first; the largest still shows a word in one line of the trainer's
// panels.
inline constexpr int kSchriftStufen[] = {11, 13, 16, 20, 24, 28};
inline constexpr int kSchriftStandard = kSchriftStufen[0];
inline constexpr int kSchriftMax = kSchriftStufen[std::size(kSchriftStufen) - 1];

// The next step above pixels (Richtung +1) or below it (-1); the smallest or
// the largest step where there is none.
int SchriftStufe(int pixels, int richtung);

// The configuration file (empty when the platform names no folder for it).
QString Datei();

// The settings kept; the default for any that is missing, no number or out
// of its range.
Karteikasten Lesen();

// Keeps the settings; false when they could not be written.
bool Schreiben(const Karteikasten& einstellungen);

// This installation's id, which names its journal in the Abgleichsordner: a
// random one made and kept the first time it is asked for (0 when the
// settings cannot be written).
std::uint64_t Geraet();
// Keeps a new id (when the old one turned out to be another's too).
bool GeraetSchreiben(std::uint64_t geraet);

// The size of the card's text kept; the default when it is missing, no
// number or out of kSchriftStandard to kSchriftMax.
int Schriftgroesse();
// Keeps the size of the card's text; false when it could not be written.
bool SchriftgroesseSchreiben(int pixels);

}  // namespace uEinstellungen
