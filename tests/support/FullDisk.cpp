/*
 * Passes writes on to the system until the allowance is used up.
 */
#include "support/FullDisk.h"

#include <unistd.h>

#include <cerrno>

FullDisk::FullDisk(qint64 room) : room_(room)
{
    platform::SetFileWriter(this);
}

FullDisk::~FullDisk()
{
    platform::SetFileWriter(nullptr);
}

ssize_t FullDisk::write(int fd, const char* data, std::size_t size)
{
    if (room_ < 0)
        return ::write(fd, data, size);
    if (room_ == 0) {
        errno = ENOSPC;
        return -1;
    }
    // The write that crosses the limit is shortened, not refused: with room 10 and size 16, at
    // most 10 bytes go out.
    const ssize_t n = ::write(fd, data, std::size_t(qMin(qint64(size), room_)));
    if (n > 0)
        room_ -= n;
    return n;
}
