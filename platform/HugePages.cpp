/*
 * Narrows a block to the whole 2 MiB pages inside it and advises the kernel on those alone.
 */
#include "platform/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

void AdviseHugePages(const void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    // Start rounds up, end down: 1 to 5 MiB becomes 2 to 4.
    const auto anfang = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto ende = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (data && ende > anfang)
        madvise(reinterpret_cast<void*>(anfang), ende - anfang, MADV_HUGEPAGE);  // a hint: its failure changes nothing
}

}  // namespace platform
