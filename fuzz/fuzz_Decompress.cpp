// Feeds arbitrary bytes to the decoder: it must stay inside the stream, end and
// keep its allocation bounded (the sanitizers and -rss_limit_mb watch that). A
// text that decodes whole must come back unchanged through Compress and the
// decoder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/uKompression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string stream(reinterpret_cast<const char*>(data), size);
    std::string text;
    if (!uKompression::TryDecompress(stream, text))
        return 0;
    if (uKompression::Decompress(stream) != text)
        std::abort();
    std::string again;
    if (!uKompression::TryDecompress(uKompression::Compress(text), again) || again != text)
        std::abort();
    return 0;
}
