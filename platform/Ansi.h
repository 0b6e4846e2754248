#pragma once
// Windows-1252 text, the bytes vocabulary files hold, and its conversion to and
// from the Unicode text that widgets show. Every byte has a character: the five
// bytes the code page leaves unassigned map to the control characters of the
// same value, so any byte string survives the way there and back.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// The Unicode text of Windows-1252 bytes.
QString FromAnsi(std::string_view bytes);

// The Windows-1252 bytes of text. A character the code page cannot hold
// becomes "?": check with FirstNonAnsi first where that would lose text.
std::string ToAnsi(const QString& text);

// Index (in UTF-16 units) of the first character of text that Windows-1252
// cannot hold, or -1 when it holds all of them.
qsizetype FirstNonAnsi(const QString& text);

}  // namespace platform
