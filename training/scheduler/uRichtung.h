#pragma once
// The direction a Karteikasten card is asked in, known to the progress store,
// the sitting and the trainers alike.

namespace uLernstand {

// Word to translation, or the set turned around (translation to word).
enum class Richtung { Hin = 0, Umgekehrt = 1 };

}  // namespace uLernstand
