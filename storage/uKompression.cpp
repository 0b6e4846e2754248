#include "storage/uKompression.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace uKompression {

void IntToBytes(std::int32_t value, std::string& bytes)
{
    const auto u = static_cast<std::uint32_t>(value);
    bytes.assign(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t BytesToInt(std::string_view bytes)
{
    std::uint32_t u = 0;
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4);
    for (std::size_t i = 0; i < n; ++i)
        u |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void WordToBytes(std::uint16_t value, std::string& bytes)
{
    bytes.assign(2, '\0');
    bytes[0] = static_cast<char>(value & 0xFF);
    bytes[1] = static_cast<char>(value >> 8);
}

std::uint16_t BytesToWord(const std::string& bytes)
{
    std::uint16_t v = 0;
    if (bytes.size() > 0)
        v = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() > 1)
        v = static_cast<std::uint16_t>(v | (static_cast<unsigned char>(bytes[1]) << 8));
    return v;
}

void SetBit(std::string& bytes, std::uint32_t k, std::uint8_t value)
{
    const std::size_t i = k / 8;
    if (i >= bytes.size())
        return;
    const auto mask = static_cast<unsigned char>(1u << (k % 8));
    auto b = static_cast<unsigned char>(bytes[i]);
    b = value == 1 ? static_cast<unsigned char>(b | mask) : static_cast<unsigned char>(b & ~mask);
    bytes[i] = static_cast<char>(b);
}

bool GetBit(const std::string& bytes, std::uint32_t k)
{
    const std::size_t i = k / 8;
    if (i >= bytes.size())
        return false;
    return (static_cast<unsigned char>(bytes[i]) >> (k % 8)) & 1u;
}

namespace {

// Match finding for Compress. The window is always the text from its last trim
// point up to the current position (matches copy bytes equal to the text), so it
// is tracked as the view [base, p) into the text and never copied.
//
// Every window position s that may start a match is kept in two lists: one per
// hash of its next three bytes and one per hash of its next four bytes. The lists
// are kept in increasing position order: positions are appended as the search
// bound moves up and dropped from the front when a trim moves base past them.
// Since live positions span fewer than 8192 bytes, the links live in a ring
// indexed by the position modulo 8192 and the memory use does not grow with the
// text.
constexpr std::uint32_t kRing = 8192;  // > largest span of live positions (8100)
constexpr std::uint32_t kRingMask = kRing - 1;
constexpr std::uint16_t kNone = 0xFFFF;
constexpr int kHashBits3 = 12;  // three-byte groups are fewer
constexpr int kHashBits4 = 13;

static_assert(kRing > WindowMax, "ring slots would be reused while still in use");

template <int kHashBits>
struct PositionLists {
    struct Ends {
        std::uint16_t head, tail;  // ring slots of the lowest and highest position
    };
    Ends ends[1u << kHashBits];
    std::uint16_t next[kRing + 1];  // the slot kRing swallows links from empty lists

    PositionLists()
    {
        for (Ends& e : ends)
            e = {kNone, kNone};
    }
    // Appends slot r (the position s mod kRing, s above all listed positions).
    void Append(std::uint32_t h, std::uint32_t r)
    {
        next[r] = kNone;
        Ends& e = ends[h];
        const std::uint16_t t = e.tail;
        next[t == kNone ? kRing : t] = static_cast<std::uint16_t>(r);
        e.head = t == kNone ? static_cast<std::uint16_t>(r) : e.head;
        e.tail = static_cast<std::uint16_t>(r);
    }
    // Drops slot r, which must be the head of list h.
    void DropHead(std::uint32_t h, std::uint32_t r)
    {
        Ends& e = ends[h];
        e.head = next[r];
        e.tail = e.tail == r ? kNone : e.tail;
    }
};

inline std::uint32_t load32(const unsigned char* q)
{
    std::uint32_t v;
    std::memcpy(&v, q, 4);
    return v;
}
inline std::uint64_t load64(const unsigned char* q)
{
    std::uint64_t v;
    std::memcpy(&v, q, 8);
    return v;
}
inline std::uint32_t key3(const unsigned char* q)
{
    return std::uint32_t(q[0]) | std::uint32_t(q[1]) << 8 | std::uint32_t(q[2]) << 16;
}
// hashes of the first three and four bytes of a 4-byte group v
inline std::uint32_t hash3(std::uint32_t v)
{
    return ((v << 8) * 2654435761u) >> (32 - kHashBits3);
}
inline std::uint32_t hash4(std::uint32_t v)
{
    return (v * 2654435761u) >> (32 - kHashBits4);
}

}  // namespace

std::string Compress(const std::string& text)
{
    const std::size_t N = text.size();
    if (N > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("uKompression::Compress: text too long for the length field");
    const auto* T = reinterpret_cast<const unsigned char*>(text.data());

    // Room for the largest stream (all literals) is reserved, but only the
    // length field, the bitmap and the body written so far are ever touched:
    // the memory that a shorter stream leaves unused is never paged in. The
    // body goes through a small buffer, so appending stays within the room.
    std::string out;
    out.reserve(4 + N / 8 + 1 + N);
    IntToBytes(static_cast<std::int32_t>(N), out);
    out.resize(4 + N / 8 + 1);
    auto* const bitmap = reinterpret_cast<unsigned char*>(out.data()) + 4;
    unsigned char staged[4096];
    unsigned char* body = staged;
    unsigned char* const stagedFull = staged + sizeof staged - 2;  // room for one more item

    auto lists3 = std::make_unique<PositionLists<kHashBits3>>();
    auto lists4 = std::make_unique<PositionLists<kHashBits4>>();

    std::size_t p = 0;       // 0-based text position of the next item
    std::size_t base = 0;    // the window is T[base, p)
    std::size_t listed = 0;  // positions below this are in the lists (or below base)
    while (p < N) {
        const std::size_t L = p - base;
        const std::size_t c = std::min({L, Lookahead, N - p});
        std::size_t best = 0;  // longest match of three bytes or more, at the lowest position
        std::size_t from = 0;
        // The plain search tries the window positions base .. p - c - 1 and compares
        // up to c bytes; none is tried while the window is not longer than c. Below
        // three bytes nothing counts, so a match must share the first three bytes.
        if (c >= MinMatch && L > c) {
            const std::size_t last = p - c - 1;  // highest position tried; never falls
            for (; listed <= last; ++listed) {
                const auto r = static_cast<std::uint32_t>(listed) & kRingMask;
                const std::uint32_t v = load32(T + listed);  // listed + 4 <= p - c + 3 <= N
                lists3->Append(hash3(v), r);
                lists4->Append(hash4(v), r);
            }
            // Lists hold only positions base .. last, lowest first; a slot maps back to
            // the one such position that lies within kRing below p.
            const auto position = [p](std::uint32_t r) { return p - ((p - r) & kRingMask); };
            const bool wide = N - p >= 16;  // room for 8-byte loads at p and below
            if (c >= 4) {
                // Any match of four bytes or more shares the first four: visit those
                // positions from the lowest up; a strictly longer match replaces the
                // result, and a match of all c bytes cannot be beaten.
                for (std::uint32_t r = lists4->ends[hash4(load32(T + p))].head; r != kNone; r = lists4->next[r]) {
                    const std::size_t s = position(r);
                    std::size_t k;
                    if (wide) {
                        const std::uint64_t x = load64(T + s) ^ load64(T + p);
                        if (x != 0) {
                            k = static_cast<std::size_t>(__builtin_ctzll(x)) >> 3;
                        } else {
                            k = 8;
                            while (k < c && T[s + k] == T[p + k])
                                ++k;
                        }
                        k = std::min(k, c);
                    } else {
                        k = 0;
                        while (k < c && T[s + k] == T[p + k])
                            ++k;
                    }
                    const bool longer = k > best;
                    best = longer ? k : best;
                    from = longer ? s : from;
                    if (k == c)
                        break;
                }
                if (best < 4)
                    best = 0;  // only other four-byte groups shared the hash
            }
            if (best == 0) {
                // No match reaches four bytes: the lowest position that shares the first
                // three bytes is the result, if there is one.
                const std::uint32_t want = key3(T + p);
                for (std::uint32_t r = lists3->ends[hash3(want)].head; r != kNone; r = lists3->next[r]) {
                    const std::size_t s = position(r);
                    if (key3(T + s) == want) {
                        best = 3;
                        from = s;
                        break;
                    }
                }
            }
        }
        if (best >= MinMatch) {
            const auto token = static_cast<unsigned>((from - base + 1) * 8 + (best - MinMatch));
            *body++ = static_cast<unsigned char>(token & 0xFF);
            *body++ = static_cast<unsigned char>(token >> 8);
            bitmap[p / 8] = static_cast<unsigned char>(bitmap[p / 8] | (1u << (p % 8)));
            p += best;
        } else {
            *body++ = T[p++];
        }
        if (body >= stagedFull) {
            out.append(reinterpret_cast<const char*>(staged), std::size_t(body - staged));
            body = staged;
        }
        if (p - base > WindowMax) {
            // The positions that leave the window are the lowest in their lists.
            const std::size_t newBase = base + WindowTrim;
            for (std::size_t s = base; s < std::min(newBase, listed); ++s) {
                const auto r = static_cast<std::uint32_t>(s) & kRingMask;
                const std::uint32_t v = load32(T + s);
                lists3->DropHead(hash3(v), r);
                lists4->DropHead(hash4(v), r);
            }
            base = newBase;
            listed = std::max(listed, base);
        }
    }
    out.append(reinterpret_cast<const char*>(staged), std::size_t(body - staged));
    return out;
}

bool TryDecompress(std::string_view stream, std::string& text)
{
    text.clear();
    if (stream.size() < 4)
        return false;
    const std::int32_t stored = BytesToInt(stream);
    if (stored <= 0)
        return true;
    const std::size_t N = static_cast<std::size_t>(stored);
    const std::size_t bitmapBytes = N / 8 + 1;
    const std::size_t total = stream.size();
    if (total - 4 < bitmapBytes)
        return false;  // bitmap cut short: no body at all
    const unsigned char* bitmap = reinterpret_cast<const unsigned char*>(stream.data()) + 4;
    const unsigned char* body = bitmap + bitmapBytes;
    const std::size_t bodyBytes = std::min(total - 4 - bitmapBytes, N);  // bytes beyond N are never items
    const unsigned char* const bodyEnd = body + bodyBytes;

    // A literal yields one byte per body byte, a token at most ten per two.
    const std::size_t capacity = std::min(N, 5 * bodyBytes);
    text.resize(capacity);
    char* const out = text.data();
    std::size_t o = 0;     // bytes produced
    std::size_t base = 0;  // the window is out[base, o)
    bool whole = true;
    while (o < N) {
        if ((bitmap[o / 8] >> (o % 8)) & 1u) {
            if (bodyEnd - body < 2) {
                whole = false;
                break;
            }
            const unsigned t = unsigned(body[0]) | (unsigned(body[1]) << 8);
            body += 2;
            const std::size_t len = t % 8 + MinMatch;
            std::size_t pos = t / 8;
            if (pos == 0)
                pos = 1;
            const std::size_t L = o - base;
            if (pos <= L) {
                std::size_t n = std::min(len, L - pos + 1);
                if (n > N - o) {  // no coder writes a token that runs past the text's end
                    n = N - o;
                    whole = false;
                }
                // the source lies wholly before o, so it never overlaps the bytes written
                std::memcpy(out + o, out + base + pos - 1, n);
                o += n;
                if (!whole)
                    break;
            }
        } else {
            if (body == bodyEnd) {
                whole = false;
                break;
            }
            out[o++] = static_cast<char>(*body++);
        }
        if (o - base > WindowMax)
            base += WindowTrim;
    }
    text.resize(o);
    return whole;
}

std::string Decompress(std::string_view stream)
{
    std::string text;
    TryDecompress(stream, text);
    return text;
}

}  // namespace uKompression
