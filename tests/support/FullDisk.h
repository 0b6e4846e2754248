#pragma once
// Stand-in for the kernel's write: a disk with room for so many bytes of the
// saves made while it is installed, after which every write fails with ENOSPC
// as a full disk's does. A negative room never fills. Installs itself for its
// lifetime.

#include "platform/FileIO.h"

#include <QtGlobal>

class FullDisk final : public platform::FileWriter {
public:
    explicit FullDisk(qint64 room);
    ~FullDisk() override;
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    ssize_t write(int fd, const char* data, std::size_t size) override;

private:
    qint64 room_;
};
