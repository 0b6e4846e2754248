#pragma once
// A card's Stand from its whole history: every answer and every action on
// it, from every installation that shares the progress through a synced
// folder, replayed through the scheduler in one order that every
// installation agrees on (time, then installation id, then the record's
// number there). The same steps give the same Stand whatever order they
// arrived in.

#include "training/progress/uLernstandVerlauf.h"
#include "training/scheduler/uKarteikasten.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace uNachspielen {

// One answer (note set) or action (eingriff set) of a card's history.
struct Schritt {
    qint64 zeit = 0;           // seconds since 1970
    std::uint64_t geraet = 0;  // the installation it came from
    qint64 nummer = 0;         // its record's number there
    qint64 tag = 0;            // the day it counted for
    std::optional<uFSRS::Note> note;
    std::optional<uLernstand::Eingriff> eingriff;
};

// The order of the replay.
bool Vor(const Schritt& a, const Schritt& b);

// The Stand eingriff leaves of a card of Stand vorher on day heute: set
// aside, brought back, new again (its mark stays), due today (a card
// answered before).
uKarteikasten::Stand Anwenden(const uKarteikasten::Stand& vorher, uLernstand::Eingriff eingriff, qint64 heute);

// The intervals an answer found and left, as the history keeps them: none
// before for a card that was new, 0 after for one due again the same day.
struct Intervalle {
    std::optional<int> vorher;
    int nachher = 0;

    bool operator==(const Intervalle&) const = default;
};

// The Stand of a card after schritte, sorted by Vor: from new, each answer
// scheduled by planer on its day (after an answer "nicht gewusst" the same
// day, as a sitting schedules it), each action applied on its day. A card
// with no step is new on day heute. intervalle (when given) gets one entry
// per step, that of an action empty.
uKarteikasten::Stand Nachspielen(std::span<const Schritt> schritte, const uKarteikasten::Planer& planer, qint64 heute,
                                 std::vector<Intervalle>* intervalle = nullptr);

}  // namespace uNachspielen
