#pragma once
// The dictionary coder in its plainest form, the reference that the fast
// coder of uKompression is held against.

#include <string>

namespace uKompression {

// The plain scan for the first longest match of lookahead in window (positions
// 1 to L - c, c = min(L, lookahead length)); length and position are 0 when
// there is none. Compress gives the same results faster; this stays the
// reference that the fast path is checked against.
void FindMatch(const std::string& window, const std::string& lookahead, int& length, int& position);

// The coder in its plainest form: every item runs FindMatch on a window string
// that is appended to and cut. Slow; the reference that Compress is held against.
std::string CompressPlain(const std::string& text);

}  // namespace uKompression
