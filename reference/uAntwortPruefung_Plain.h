#pragma once
// The judging of a typed answer done the plain way: every form of every
// answer written out as a string (each bracketed part kept or left out), the
// texts normalised by Qt's own calls, and the full edit table of the typed
// text against each form. The reference that the tests, the fuzzer and the
// benchmark hold uAntwortPruefung::Pruefen against: the same verdict and the
// same matched answer.

#include "training/answers/uAntwortPruefung.h"

#include <utility>

namespace uAntwortPruefung::Plain {

// The verdict on eingabe against antworten and the index of the matched
// answer (-1 when Falsch).
std::pair<Urteil, int> Pruefen(const std::string& eingabe, const TStrArray& antworten);

}  // namespace uAntwortPruefung::Plain
