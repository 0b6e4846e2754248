#pragma once
// Windows-1252, the bytes the INI and compressed vocabulary files hold, and
// the UTF-8 text the program holds everywhere else. Every byte has a
// character: the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the control characters of the same value, so any byte
// string survives the way to UTF-8 and back unchanged.

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The UTF-8 text of Windows-1252 bytes (bytes of ASCII alone are given back
// as they are, without a copy).
std::string Utf8FromAnsi(std::string bytes);

// The Windows-1252 bytes of UTF-8 text into bytes. The result is npos when
// the code page holds every character; otherwise it is the offset in utf8 of
// the first character it cannot hold (or of the first byte that is no UTF-8),
// and bytes holds nothing useful.
std::size_t AnsiFromUtf8(std::string_view utf8, std::string& bytes);

// As AnsiFromUtf8, but the bytes are appended to what bytes holds (on a
// character the code page cannot hold, some of them may have been).
std::size_t AppendAnsiFromUtf8(std::string_view utf8, std::string& bytes);

// Without converting: npos when the code page holds every character of utf8,
// size then being the number of its Windows-1252 bytes; otherwise what
// AnsiFromUtf8 gives.
std::size_t FirstNotAnsi(std::string_view utf8, std::size_t& size);

// The index of the first byte of text that begins no well-formed UTF-8
// character (a surrogate, an overlong form, past U+10FFFF, cut short), or
// npos when text is UTF-8 throughout.
std::size_t FirstNonUtf8(std::string_view text);

// True when text is well-formed UTF-8.
inline bool IsUtf8(std::string_view text)
{
    return FirstNonUtf8(text) == std::string_view::npos;
}

// The character that starts at offset in UTF-8 text (a byte that begins no
// well-formed character stands for itself).
char32_t CharacterAt(std::string_view utf8, std::size_t offset);

// A character as the user can find it in a message: itself in quotes (unless
// it is a control character) and its code, as in „Ж“ (U+0416).
QString CharacterName(char32_t c);

}  // namespace platform
