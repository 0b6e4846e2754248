/*
 * Converts between Windows-1252 bytes and UTF-8 text. One table covers the bytes 0x80 to 0x9F;
 * every other byte has the same number as its character. Toward UTF-8, a second table built from
 * the first at compile time supplies the bytes to write. Toward Windows-1252, decode reads one
 * character, byteOf searches for its byte, and the first failure of either ends the scan with that
 * offset. The conversions skip the leading ASCII run first, and both tables are constant, so no
 * call depends on an earlier one.
 */
#include "platform/Ansi.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned ones keep their value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80 to 0x9F go through the table: 0x80 gives U+20AC, while 0xE4 gives U+00E4 directly.
constexpr char32_t charOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t(byte);
}

// The byte of a character, or -1 when the code page has none for it.
int byteOf(char32_t c)
{
    // U+0080 to U+009F are left to the search below: U+0081 is in the table at index 1 and gives
    // 0x81, but U+0080 is not in it and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return int(0x80 + i);
    return -1;
}

// The UTF-8 form of each byte from 0x80 up: its length, then its bytes.
struct Utf8Of {
    unsigned char size;
    char bytes[3];
};

constexpr std::array<Utf8Of, 128> makeHighTable()
{
    std::array<Utf8Of, 128> table{};
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t c = charOf(static_cast<unsigned char>(b));
        Utf8Of& to = table[std::size_t(b - 0x80)];
        // Two bytes carry 11 bits, so 0xE4 becomes C3 A4. The table holds nothing above U+FFFF, so
        // three bytes are enough for the rest: 0x80, as U+20AC, becomes E2 82 AC.
        if (c < 0x800) {
            to = {2, {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0}};
        } else {
            to = {3, {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}};
        }
    }
    return table;
}

constexpr std::array<Utf8Of, 128> kHighUtf8 = makeHighTable();

// The length of the ASCII run at the start of text.
std::size_t asciiPrefix(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // The mask tests the top bit of all eight bytes at once, whatever the byte order. It only
        // tells that one is set; the loop below finds which.
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < n && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

// Decodes the well-formed UTF-8 character at text[i], a byte of 0x80 or more;
// its length goes to size. False for anything that is not well-formed.
bool decode(std::string_view text, std::size_t i, char32_t& c, std::size_t& size)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    const std::size_t left = text.size() - i;
    // The length is tested before the byte is read, so a character cut short at the end of text is
    // refused without reading past it.
    const auto follows = [&](std::size_t k) { return k < left && (at(k) & 0xC0) == 0x80; };
    // C0 and C1 could only start overlong forms of ASCII, so the range begins at C2 and needs no
    // check of the value afterwards.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (!follows(1))
            return false;
        c = char32_t(lead & 0x1F) << 6 | (at(1) & 0x3F);
        size = 2;
        return true;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!follows(1) || !follows(2))
            return false;
        c = char32_t(lead & 0x0F) << 12 | char32_t(at(1) & 0x3F) << 6 | (at(2) & 0x3F);
        size = 3;
        // Refuses overlong forms such as E0 80 80 and surrogates such as ED A0 80 (U+D800). c and
        // size are already set by then, so callers must not use them after false.
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF);
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!follows(1) || !follows(2) || !follows(3))
            return false;
        c = char32_t(lead & 0x07) << 18 | char32_t(at(1) & 0x3F) << 12 | char32_t(at(2) & 0x3F) << 6 | (at(3) & 0x3F);
        size = 4;
        // F0 can still start an overlong form, and F4 90 80 80 would be 0x110000, just past the
        // last code point.
        return c >= 0x10000 && c <= 0x10FFFF;
    }
    return false;
}

}  // namespace

std::string Utf8FromAnsi(std::string bytes)
{
    std::size_t i = asciiPrefix(bytes);
    if (i == bytes.size())
        return bytes;
    // counted first, so the text is allocated once at its exact size
    std::size_t size = bytes.size();
    for (std::size_t k = i; k < bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        // The byte itself is already counted, so only the extra ones are added: "a" followed by
        // 0x80 gives 2 + 2 = 4.
        if (b >= 0x80)
            size += kHighUtf8[b - 0x80].size - 1;
    }
    std::string text;
    text.resize(size);
    std::memcpy(text.data(), bytes.data(), i);
    char* out = text.data() + i;
    for (; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            *out++ = char(b);
            continue;
        }
        const Utf8Of& to = kHighUtf8[b - 0x80];
        for (unsigned k = 0; k < to.size; ++k)
            *out++ = to.bytes[k];
    }
    return text;
}

std::size_t AnsiFromUtf8(std::string_view utf8, std::string& bytes)
{
    bytes.clear();
    return AppendAnsiFromUtf8(utf8, bytes);
}

std::size_t AppendAnsiFromUtf8(std::string_view utf8, std::string& bytes)
{
    std::size_t i = asciiPrefix(utf8);
    bytes.append(utf8.data(), i);
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            bytes += char(b);
            ++i;
            continue;
        }
        char32_t c = 0;
        std::size_t size = 0;
        int byte = -1;
        // The order matters: byteOf may only see a character that decode has accepted.
        if (!decode(utf8, i, c, size) || (byte = byteOf(c)) < 0)
            return i;
        bytes += char(byte);
        i += size;
    }
    return std::string_view::npos;
}

std::size_t FirstNotAnsi(std::string_view utf8, std::size_t& size)
{
    std::size_t i = asciiPrefix(utf8);
    size = i;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        if (b >= 0x80) {
            char32_t c = 0;
            if (!decode(utf8, i, c, length) || byteOf(c) < 0)
                return i;
        }
        // One byte per character, however long its UTF-8 form: "a€" takes four bytes there and
        // counts as 2.
        ++size;
        i += length;
    }
    return std::string_view::npos;
}

std::size_t FirstNonUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            // ASCII: eight bytes at a time while they last
            ++i;
            while (i + 8 <= n) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                if (word & 0x8080808080808080ull)
                    break;
                i += 8;
            }
            continue;
        }
        // two bytes, as Greek, Cyrillic, Hebrew and Arabic letters take: the
        // common case, checked on the spot
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80)
                return i;
            i += 2;
            continue;
        }
        char32_t c = 0;
        std::size_t size = 0;
        if (!decode(text, i, c, size))
            return i;
        i += size;
    }
    return std::string_view::npos;
}

char32_t CharacterAt(std::string_view utf8, std::size_t offset)
{
    char32_t c = static_cast<unsigned char>(utf8[offset]);
    std::size_t size = 1;
    // offset must lie inside utf8. A refused decode may have overwritten c, so the byte is read
    // again.
    if (c >= 0x80 && !decode(utf8, offset, c, size))
        return static_cast<unsigned char>(utf8[offset]);
    return c;
}

QString CharacterName(char32_t c)
{
    // Pads to at least four hex digits, so a tab reads (U+0009).
    const QString code = QStringLiteral("(U+%1)").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return code;
    return QString::fromUtf8("„") + QString::fromUcs4(&c, 1) + QString::fromUtf8("“ ") + code;
}

}  // namespace platform
