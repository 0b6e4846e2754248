/*
 * Codes text as single characters and references back into a sliding window. CompressPlain calls
 * FindMatch for each item, appends the characters it covers to the window and returns length,
 * bitmap and body in that order.
 */
#include "reference/uKompression_Plain.h"

#include "storage/uKompression.h"

#include <algorithm>
#include <cstdint>

namespace uKompression {

void FindMatch(const std::string& window, const std::string& lookahead, int& length, int& position)
{
    const int L = static_cast<int>(window.size());
    const int c = std::min(L, static_cast<int>(lookahead.size()));
    length = 0;
    position = 0;
    const int n = L - c;
    if (n <= 0)
        return;
    for (int i = 1; i <= n; ++i) {
        int k = 0;
        while (k < c && window[i + k - 1] == lookahead[k])
            ++k;
        // Window "abcabc" and lookahead "bcx" give n = 3 and a match of length 2 at position 2.
        if (k > length) {
            length = k;
            position = i;
        }
    }
}

std::string CompressPlain(const std::string& text)
{
    const std::size_t n = text.size();
    std::string length;
    IntToBytes(static_cast<std::int32_t>(n), length);
    std::string bitmap(n / 8 + 1, '\0');
    std::string body;
    std::string window;
    std::size_t p = 0;
    while (p < n) {
        int k = 0;
        int i = 0;
        FindMatch(window, text.substr(p, Lookahead), k, i);
        if (k < static_cast<int>(MinMatch)) {
            body += text[p];
            window += text[p];
            ++p;
        } else {
            std::string token;
            // The low three bits hold k - MinMatch, the rest the position: i = 5 and k = MinMatch
            // + 2 give 42.
            WordToBytes(static_cast<std::uint16_t>(i * 8 + (k - int(MinMatch))), token);
            body += token;
            window += window.substr(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(k));
            // The bit is chosen by the position in the text, not by the number of the item.
            SetBit(bitmap, static_cast<std::uint32_t>(p), 1);
            p += static_cast<std::size_t>(k);
        }
        // Later positions count from the start of the cut window, so a decoder must cut at the
        // same points.
        if (window.size() > WindowMax)
            window.erase(0, WindowTrim);
    }
    return length + bitmap + body;
}

}  // namespace uKompression
