#pragma once
// The program's own dictionary coder (LZ77 family) for the payload of
// compressed vocabulary files: a history window of at most 8100 bytes, matches
// of 3 to 10 bytes, a flag bitmap with one bit per text position, no entropy
// coding. Every byte of the stream is fixed, so the same text always gives the
// same stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace uKompression {

// The limits of the stream layout.
inline constexpr std::size_t WindowMax = 8100;   // the window never holds more at a search
inline constexpr std::size_t WindowTrim = 1023;  // bytes dropped at once when it does
inline constexpr std::size_t Lookahead = 10;     // longest match
inline constexpr std::size_t MinMatch = 3;       // shorter matches are written as literals

// The compressed stream of text. The length field is a signed 32-bit number:
// a text of more than 2^31 - 1 bytes cannot be stored and throws
// std::length_error rather than giving a stream that decodes to something else.
std::string Compress(const std::string& text);

// Decodes stream. Returns false when the stream cannot be decoded whole (it
// ends early, or its tokens cannot produce the stored length); text then holds
// what could be produced. Never reads outside the stream, always ends, and
// never allocates more than the stream could produce.
//
// Streams no coder writes, and what becomes of them:
// - a stored length of 0 or below: the empty text (true);
// - body bytes beyond the first N (N = the stored length), and flag bits that
//   are never consulted, are ignored;
// - a token copies like a substring: position 0 counts as 1, a copy that runs
//   past the window's end stops there, a position beyond it copies nothing; the
//   text grows only by what was copied, and the next item takes the flag bit of
//   the text's new length;
// - false, with text = the bytes produced so far: a stream shorter than 4 bytes;
//   a flag bitmap or body that ends before N bytes are produced; a last item
//   that would carry the text past N bytes (text then holds the first N bytes).
bool TryDecompress(std::string_view stream, std::string& text);

// Decodes stream; what TryDecompress produces, whether whole or not.
std::string Decompress(std::string_view stream);

// Byte and bit helpers of the stream layout (little-endian, bit 0 = LSB). The
// readers take missing bytes as 0; GetBit is false and SetBit does nothing for a
// bit beyond the string.
void IntToBytes(std::int32_t value, std::string& bytes);
std::int32_t BytesToInt(std::string_view bytes);
void WordToBytes(std::uint16_t value, std::string& bytes);
std::uint16_t BytesToWord(const std::string& bytes);
void SetBit(std::string& bytes, std::uint32_t k, std::uint8_t value);
bool GetBit(const std::string& bytes, std::uint32_t k);

}  // namespace uKompression
