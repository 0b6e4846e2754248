#include "storage/u_Fa0_2.h"

#include "storage/MD5.h"

namespace u_Fa0_2 {

std::string MD5Hex(const std::string& text)
{
    MD5_CTX context;
    MD5Init(context);
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    while (left > 0) {  // the digest's interface takes 32-bit lengths
        const std::uint32_t piece = left > 0x40000000u ? 0x40000000u : std::uint32_t(left);
        MD5Update(context, data, piece);
        data += piece;
        left -= piece;
    }
    unsigned char digest[16];
    MD5Final(digest, context);

    static const char hexDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        hex[2 * i] = hexDigits[digest[i] >> 4];
        hex[2 * i + 1] = hexDigits[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace u_Fa0_2
