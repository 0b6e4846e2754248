#pragma once
// The Karteikasten's settings: how many new cards a sitting brings in per day
// and direction, and the desired retention the memory model schedules by.
// Kept with QSettings in the program's own configuration file,
// "lumerix.conf" in QStandardPaths::AppConfigLocation (an explicit file, so
// that nothing else in the user's configuration is read or written).

#include <QString>

namespace uEinstellungen {

inline constexpr int kNeuProTagStandard = 20;
inline constexpr int kNeuProTagMax = 9999;
inline constexpr int kRetentionStandard = 90;  // per cent
inline constexpr int kRetentionMin = 80;
inline constexpr int kRetentionMax = 97;

struct Karteikasten {
    int neuProTag = kNeuProTagStandard;         // 0 to kNeuProTagMax
    int retentionProzent = kRetentionStandard;  // kRetentionMin to kRetentionMax

    double Retention() const { return retentionProzent / 100.0; }
    bool operator==(const Karteikasten&) const = default;
};

// The configuration file (empty when the platform names no folder for it).
QString Datei();

// The settings kept; the default for any that is missing, no number or out
// of its range.
Karteikasten Lesen();

// Keeps the settings; false when they could not be written.
bool Schreiben(const Karteikasten& einstellungen);

}  // namespace uEinstellungen
