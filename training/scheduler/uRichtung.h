#pragma once
// The direction a Karteikasten card is asked in, and how it is asked, known
// to the progress store, the sitting and the trainers alike.

namespace uLernstand {

// Word to translation, or the set turned around (translation to word).
enum class Richtung { Hin = 0, Umgekehrt = 1 };

// How the learner answers: reveals the answers and judges themselves
// (Aufdecken), types the answer (Schreiben) or chooses it among four
// (Auswaehlen). The numbers are the ones the history keeps.
enum class Abfrage { Aufdecken = 0, Schreiben = 1, Auswaehlen = 2 };

}  // namespace uLernstand
