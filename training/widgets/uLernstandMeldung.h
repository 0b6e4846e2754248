#pragma once
// What the Karteikasten window tells the learner about the progress store:
// the store only says what happened (uLernstand::Zustand and Ursache), and
// these are the window's words for it, in a message box titled "Lernstand".

#include "training/progress/uLernstand.h"

namespace uLernstandMeldung {

// The window's text for the store's state, or empty when there is nothing to tell
// (the store is ready or was newly created).
QString Text(const uLernstand::Lernstand& lernstand);

// Shows Text as a warning when it is not empty.
void Melden(const uLernstand::Lernstand& lernstand);

// Shows the notices of the store's last pass over the Abgleichsordner
// (uAbgleich::Hinweise) in a message box titled "Abgleich", when there are any.
void AbgleichMelden(const uLernstand::Lernstand& lernstand);

}  // namespace uLernstandMeldung
