#pragma once
// The progress shared through the learner's synced folder, as the settings
// choose it: connects a store to the Abgleichsordner with this
// installation's id, and puts what the pass found into the program's words.

#include "training/progress/uLernstand.h"

#include <QString>

#include <optional>

namespace uAbgleich {

// Connects lernstand to the Abgleichsordner of the settings and brings them
// together on day heute (uLernstand::Lernstand::Abgleichen); nothing when no
// folder is chosen. A new id the pass took is kept in the settings.
std::optional<uLernstand::Abgleichsbericht> Anschliessen(uLernstand::Lernstand& lernstand, qint64 heute);

// Whether the folder was away at the last pass or the last write to this
// installation's journal (training goes on; the journal catches up).
bool Fehlt(const uLernstand::Lernstand& lernstand);

// The notices of the last pass, one sentence each (empty: none): journals of
// a newer program left alone, damaged records skipped, a new id taken. Each
// is named once, as a journal is read again only when it changes.
QString Hinweise(const uLernstand::Lernstand& lernstand);

}  // namespace uAbgleich
