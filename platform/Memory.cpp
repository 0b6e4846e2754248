#include "platform/Memory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

std::uint64_t pageSize()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? std::uint64_t(size) : 4096;
}

// The memory the system can hand out without swapping.
std::uint64_t systemAvailable()
{
    if (std::FILE* info = std::fopen("/proc/meminfo", "re")) {
        char line[256];
        unsigned long long kib = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, info))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
        std::fclose(info);
        if (found)
            return std::uint64_t(kib) * 1024;
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    return pages > 0 ? std::uint64_t(pages) * pageSize() : UINT64_MAX;
}

// What a limit leaves beside the bytes in use; everything when there is none.
std::uint64_t leftUnder(int resource, std::uint64_t inUse)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return UINT64_MAX;
    return std::uint64_t(limit.rlim_cur) > inUse ? std::uint64_t(limit.rlim_cur) - inUse : 0;
}

}  // namespace

std::uint64_t AvailableMemory()
{
    // the address space and the data the process holds, in pages
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "re")) {
        if (std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &library, &data) != 6)
            size = data = 0;
        std::fclose(statm);
    }
    return std::min(
        {systemAvailable(), leftUnder(RLIMIT_AS, size * pageSize()), leftUnder(RLIMIT_DATA, data * pageSize())});
}

}  // namespace platform
