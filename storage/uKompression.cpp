#include "storage/uKompression.h"

#include <algorithm>
#include <cstring>

namespace uKompression {

namespace {

constexpr std::size_t kWindowMax = 8100;  // the window never holds more at a search
constexpr std::size_t kTrim = 1023;       // bytes dropped at once when it does
constexpr std::size_t kLookahead = 10;    // longest match
constexpr int kMinMatch = 3;              // shorter matches are written as literals

}  // namespace

void IntToBytes(std::int32_t value, std::string& bytes) {
  const auto u = static_cast<std::uint32_t>(value);
  bytes.assign(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

std::int32_t BytesToInt(const std::string& bytes) {
  std::uint32_t u = 0;
  const std::size_t n = std::min<std::size_t>(bytes.size(), 4);
  for (std::size_t i = 0; i < n; ++i) u |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return static_cast<std::int32_t>(u);
}

void WordToBytes(std::uint16_t value, std::string& bytes) {
  bytes.assign(2, '\0');
  bytes[0] = static_cast<char>(value & 0xFF);
  bytes[1] = static_cast<char>(value >> 8);
}

std::uint16_t BytesToWord(const std::string& bytes) {
  std::uint16_t v = 0;
  if (bytes.size() > 0) v = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() > 1) v = static_cast<std::uint16_t>(v | (static_cast<unsigned char>(bytes[1]) << 8));
  return v;
}

void SetBit(std::string& bytes, std::uint32_t k, std::uint8_t value) {
  const std::size_t i = k / 8;
  if (i >= bytes.size()) return;
  const auto mask = static_cast<unsigned char>(1u << (k % 8));
  auto b = static_cast<unsigned char>(bytes[i]);
  b = value == 1 ? static_cast<unsigned char>(b | mask) : static_cast<unsigned char>(b & ~mask);
  bytes[i] = static_cast<char>(b);
}

bool GetBit(const std::string& bytes, std::uint32_t k) {
  const std::size_t i = k / 8;
  if (i >= bytes.size()) return false;
  return (static_cast<unsigned char>(bytes[i]) >> (k % 8)) & 1u;
}

void FindMatch(const std::string& window, const std::string& lookahead, int& length, int& position) {
  const int L = static_cast<int>(window.size());
  const int c = std::min(L, static_cast<int>(lookahead.size()));
  length = 0;
  position = 0;
  const int n = L - c;
  if (n <= 0) return;
  for (int i = 1; i <= n; ++i) {
    int k = 0;
    while (k < c && window[i + k - 1] == lookahead[k]) ++k;
    if (k > length) {
      length = k;
      position = i;
    }
  }
}

std::string Compress(const std::string& text) {
  const std::size_t N = text.size();
  std::string out;
  IntToBytes(static_cast<std::int32_t>(N), out);
  const std::size_t bitmapOffset = out.size();
  out.append(N / 8 + 1, '\0');
  std::string bitmap(N / 8 + 1, '\0');
  std::string body;
  std::string window;
  std::size_t p = 0;  // 0-based position of the next item
  while (p < N) {
    const std::string lookahead = text.substr(p, kLookahead);
    int k = 0, i = 0;
    FindMatch(window, lookahead, k, i);
    if (k < kMinMatch) {
      body.push_back(text[p]);
      window.push_back(text[p]);
      ++p;
    } else {
      std::string token;
      WordToBytes(static_cast<std::uint16_t>(i * 8 + (k - kMinMatch)), token);
      body += token;
      window.append(window.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(k)));
      SetBit(bitmap, static_cast<std::uint32_t>(p), 1);
      p += static_cast<std::size_t>(k);
    }
    if (window.size() > kWindowMax) window.erase(0, kTrim);
  }
  out.replace(bitmapOffset, bitmap.size(), bitmap);
  out += body;
  return out;
}

bool TryDecompress(const std::string& stream, std::string& text) {
  text.clear();
  if (stream.size() < 4) return false;
  const std::int32_t stored = BytesToInt(stream);
  if (stored <= 0) return true;
  const std::size_t N = static_cast<std::size_t>(stored);
  const std::size_t bitmapBytes = N / 8 + 1;
  const std::size_t total = stream.size();
  if (total - 4 < bitmapBytes) return false;  // bitmap cut short: no body at all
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
      const std::size_t len = t % 8 + kMinMatch;
      std::size_t pos = t / 8;
      if (pos == 0) pos = 1;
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
        if (!whole) break;
      }
    } else {
      if (body == bodyEnd) {
        whole = false;
        break;
      }
      out[o++] = static_cast<char>(*body++);
    }
    if (o - base > kWindowMax) base += kTrim;
  }
  text.resize(o);
  return whole;
}

std::string Decompress(const std::string& stream) {
  std::string text;
  TryDecompress(stream, text);
  return text;
}

}  // namespace uKompression
