#include "storage/MD5.h"

#include <bit>
#include <cstddef>
#include <cstring>

// The transform is written out step by step, 64 steps with their constants and
// shifts inline, so that the compiler keeps the four chaining words in
// registers. Each step adds the message word and constant to `a` before the
// round function is ready, and the round functions are arranged so that the
// word computed last (b) enters them as late as possible: that shortens the
// dependency chain from one step to the next, which is what limits MD5's speed.

namespace {

// Sets n bytes at p to 0 in a way the optimiser may not remove: the empty
// assembler statement tells it the bytes are still read afterwards.
void wipe(void* p, std::size_t n)
{
    std::memset(p, 0, n);
#if defined(__GNUC__) || defined(__clang__)
    __asm__ __volatile__("" : : "r"(p) : "memory");
#else
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = 0;
#endif
}

inline std::uint32_t loadLE32(const unsigned char* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t w;
        std::memcpy(&w, p, 4);
        return w;
    } else {
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
               | (std::uint32_t(p[3]) << 24);
    }
}

inline void storeLE32(unsigned char* p, std::uint32_t w)
{
    p[0] = static_cast<unsigned char>(w);
    p[1] = static_cast<unsigned char>(w >> 8);
    p[2] = static_cast<unsigned char>(w >> 16);
    p[3] = static_cast<unsigned char>(w >> 24);
}

// F(b, c, d) = (b & c) | (~b & d), written with one operation fewer.
#define MD5_F(a, b, c, d, x, t, s)                                                                                     \
    a += (x) + std::uint32_t(t);                                                                                       \
    a += (d) ^ ((b) & ((c) ^ (d)));                                                                                    \
    a = std::rotl(a, s) + (b);

// G(b, c, d) = (b & d) | (c & ~d): the two halves share no bit, so they can be
// added one by one, and the half without b is ready early.
#define MD5_G(a, b, c, d, x, t, s)                                                                                     \
    a += (x) + std::uint32_t(t);                                                                                       \
    a += (c) & ~(d);                                                                                                   \
    a += (b) & (d);                                                                                                    \
    a = std::rotl(a, s) + (b);

#define MD5_H(a, b, c, d, x, t, s)                                                                                     \
    a += (x) + std::uint32_t(t);                                                                                       \
    a += (b) ^ (c) ^ (d);                                                                                              \
    a = std::rotl(a, s) + (b);

#define MD5_I(a, b, c, d, x, t, s)                                                                                     \
    a += (x) + std::uint32_t(t);                                                                                       \
    a += (c) ^ ((b) | ~(d));                                                                                           \
    a = std::rotl(a, s) + (b);

// The MD5 compression function on one 64-byte block. The block's words are
// copied out (least significant byte first) and the copy is cleared at the end,
// so no message words stay behind on the stack.
void md5Transform(std::uint32_t state[4], const unsigned char block[64])
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = loadLE32(block + 4 * i);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    MD5_F(a, b, c, d, x[0], 0xd76aa478, 7)
    MD5_F(d, a, b, c, x[1], 0xe8c7b756, 12)
    MD5_F(c, d, a, b, x[2], 0x242070db, 17)
    MD5_F(b, c, d, a, x[3], 0xc1bdceee, 22)
    MD5_F(a, b, c, d, x[4], 0xf57c0faf, 7)
    MD5_F(d, a, b, c, x[5], 0x4787c62a, 12)
    MD5_F(c, d, a, b, x[6], 0xa8304613, 17)
    MD5_F(b, c, d, a, x[7], 0xfd469501, 22)
    MD5_F(a, b, c, d, x[8], 0x698098d8, 7)
    MD5_F(d, a, b, c, x[9], 0x8b44f7af, 12)
    MD5_F(c, d, a, b, x[10], 0xffff5bb1, 17)
    MD5_F(b, c, d, a, x[11], 0x895cd7be, 22)
    MD5_F(a, b, c, d, x[12], 0x6b901122, 7)
    MD5_F(d, a, b, c, x[13], 0xfd987193, 12)
    MD5_F(c, d, a, b, x[14], 0xa679438e, 17)
    MD5_F(b, c, d, a, x[15], 0x49b40821, 22)

    MD5_G(a, b, c, d, x[1], 0xf61e2562, 5)
    MD5_G(d, a, b, c, x[6], 0xc040b340, 9)
    MD5_G(c, d, a, b, x[11], 0x265e5a51, 14)
    MD5_G(b, c, d, a, x[0], 0xe9b6c7aa, 20)
    MD5_G(a, b, c, d, x[5], 0xd62f105d, 5)
    MD5_G(d, a, b, c, x[10], 0x02441453, 9)
    MD5_G(c, d, a, b, x[15], 0xd8a1e681, 14)
    MD5_G(b, c, d, a, x[4], 0xe7d3fbc8, 20)
    MD5_G(a, b, c, d, x[9], 0x21e1cde6, 5)
    MD5_G(d, a, b, c, x[14], 0xc33707d6, 9)
    MD5_G(c, d, a, b, x[3], 0xf4d50d87, 14)
    MD5_G(b, c, d, a, x[8], 0x455a14ed, 20)
    MD5_G(a, b, c, d, x[13], 0xa9e3e905, 5)
    MD5_G(d, a, b, c, x[2], 0xfcefa3f8, 9)
    MD5_G(c, d, a, b, x[7], 0x676f02d9, 14)
    MD5_G(b, c, d, a, x[12], 0x8d2a4c8a, 20)

    MD5_H(a, b, c, d, x[5], 0xfffa3942, 4)
    MD5_H(d, a, b, c, x[8], 0x8771f681, 11)
    MD5_H(c, d, a, b, x[11], 0x6d9d6122, 16)
    MD5_H(b, c, d, a, x[14], 0xfde5380c, 23)
    MD5_H(a, b, c, d, x[1], 0xa4beea44, 4)
    MD5_H(d, a, b, c, x[4], 0x4bdecfa9, 11)
    MD5_H(c, d, a, b, x[7], 0xf6bb4b60, 16)
    MD5_H(b, c, d, a, x[10], 0xbebfbc70, 23)
    MD5_H(a, b, c, d, x[13], 0x289b7ec6, 4)
    MD5_H(d, a, b, c, x[0], 0xeaa127fa, 11)
    MD5_H(c, d, a, b, x[3], 0xd4ef3085, 16)
    MD5_H(b, c, d, a, x[6], 0x04881d05, 23)
    MD5_H(a, b, c, d, x[9], 0xd9d4d039, 4)
    MD5_H(d, a, b, c, x[12], 0xe6db99e5, 11)
    MD5_H(c, d, a, b, x[15], 0x1fa27cf8, 16)
    MD5_H(b, c, d, a, x[2], 0xc4ac5665, 23)

    MD5_I(a, b, c, d, x[0], 0xf4292244, 6)
    MD5_I(d, a, b, c, x[7], 0x432aff97, 10)
    MD5_I(c, d, a, b, x[14], 0xab9423a7, 15)
    MD5_I(b, c, d, a, x[5], 0xfc93a039, 21)
    MD5_I(a, b, c, d, x[12], 0x655b59c3, 6)
    MD5_I(d, a, b, c, x[3], 0x8f0ccc92, 10)
    MD5_I(c, d, a, b, x[10], 0xffeff47d, 15)
    MD5_I(b, c, d, a, x[1], 0x85845dd1, 21)
    MD5_I(a, b, c, d, x[8], 0x6fa87e4f, 6)
    MD5_I(d, a, b, c, x[15], 0xfe2ce6e0, 10)
    MD5_I(c, d, a, b, x[6], 0xa3014314, 15)
    MD5_I(b, c, d, a, x[13], 0x4e0811a1, 21)
    MD5_I(a, b, c, d, x[4], 0xf7537e82, 6)
    MD5_I(d, a, b, c, x[11], 0xbd3af235, 10)
    MD5_I(c, d, a, b, x[2], 0x2ad7d2bb, 15)
    MD5_I(b, c, d, a, x[9], 0xeb86d391, 21)

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;

    wipe(x, sizeof x);
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I

}  // namespace

void MD5Init(MD5_CTX& context)
{
    wipe(&context, sizeof context);
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

void MD5Update(MD5_CTX& context, const unsigned char* input, std::uint32_t inputLen)
{
    if (inputLen == 0)
        return;
    std::uint32_t index = (context.count[0] >> 3) & 0x3f;  // bytes waiting in the buffer

    // the 64-bit bit count, low word first
    const std::uint32_t bitsLow = inputLen << 3;
    context.count[0] += bitsLow;
    if (context.count[0] < bitsLow)
        ++context.count[1];
    context.count[1] += inputLen >> 29;

    std::uint32_t done = 0;
    if (index != 0) {
        const std::uint32_t fill = 64 - index;
        if (inputLen < fill) {
            std::memcpy(context.buffer + index, input, inputLen);
            return;
        }
        std::memcpy(context.buffer + index, input, fill);
        md5Transform(context.state, context.buffer);
        done = fill;
    }
    // whole blocks straight from the caller's data
    for (; inputLen - done >= 64; done += 64)
        md5Transform(context.state, input + done);
    if (done < inputLen)
        std::memcpy(context.buffer, input + done, inputLen - done);
}

void MD5Final(unsigned char digest[16], MD5_CTX& context)
{
    unsigned char bits[8];
    storeLE32(bits, context.count[0]);
    storeLE32(bits + 4, context.count[1]);

    // 0x80, then zeros up to 56 bytes modulo 64, then the saved bit count
    static const unsigned char padding[64] = {0x80};
    const std::uint32_t index = (context.count[0] >> 3) & 0x3f;
    const std::uint32_t padLen = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLen);
    MD5Update(context, bits, 8);

    for (int i = 0; i < 4; ++i)
        storeLE32(digest + 4 * i, context.state[i]);

    wipe(&context, sizeof context);
}
