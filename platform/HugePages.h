#pragma once
// Large arrays that are filled at once (a million cards' progress, a lookup
// table of them) cost more in first-touch page faults than in the work done
// on them, above all in a virtual machine: every 4 KiB page is one fault.
// Asking the kernel for transparent huge pages for such an array before it is
// written makes that one fault per 2 MiB. Only a hint: where the kernel has
// no huge pages to give, or the block is small, nothing changes.

#include <cstddef>
#include <vector>

namespace platform {

// Advises huge pages for the whole 2 MiB pages within [data, data + bytes).
void AdviseHugePages(const void* data, std::size_t bytes);

// Gives v room for n elements and advises huge pages for that room, before
// anything is written into it.
template <typename T>
void ReserveLarge(std::vector<T>& v, std::size_t n)
{
    v.reserve(n);
    AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

}  // namespace platform
