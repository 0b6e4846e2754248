#include "platform/Ansi.h"

#include <array>

namespace platform {
namespace {

// Characters of the bytes 0x80 to 0x9F; the unassigned ones keep their value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t charOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t(byte);
}

// The byte of a character, or -1 when the code page has none for it.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return int(0x80 + i);
    return -1;
}

}  // namespace

QString FromAnsi(std::string_view bytes)
{
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = QChar(charOf(static_cast<unsigned char>(b)));
    return text;
}

std::string ToAnsi(const QString& text)
{
    std::string bytes(std::size_t(text.size()), '\0');
    std::size_t n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // a pair of surrogates is one character: one "?"
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        const int b = byteOf(c);
        bytes[n++] = b < 0 ? '?' : char(b);
    }
    bytes.resize(n);
    return bytes;
}

qsizetype FirstNonAnsi(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (byteOf(text.at(i).unicode()) < 0)
            return i;
    return -1;
}

}  // namespace platform
