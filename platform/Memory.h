#pragma once
// How much memory the process may still take, for refusing work that would
// not fit before it starts rather than after the machine swaps.

#include <cstdint>

namespace platform {

// The bytes this process can still take: the least of the memory the system
// has available (MemAvailable, or the free pages where the kernel does not
// say) and what the limits on its address space (RLIMIT_AS) and on its data
// (RLIMIT_DATA) leave beside what it holds already.
std::uint64_t AvailableMemory();

}  // namespace platform
