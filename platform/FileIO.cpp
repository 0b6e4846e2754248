#include "platform/FileIO.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace {

qint64 writeFault = -1;

QString pathOf(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

bool writeAll(QSaveFile& file, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.write(data + done, size - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

bool FileExists(const std::string& fileName)
{
    struct stat status {};
    return !fileName.empty() && ::stat(fileName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// Whether the write bit that applies to this user is set in status.
bool writeBitSet(const struct stat& status)
{
    if (status.st_uid == ::geteuid())
        return status.st_mode & S_IWUSR;
    bool inGroup = status.st_gid == ::getegid();
    if (!inGroup) {
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(std::size_t(count > 0 ? count : 0));
        const int got = groups.empty() ? 0 : ::getgroups(count, groups.data());
        for (int i = 0; i < got && !inGroup; ++i)
            inGroup = groups[std::size_t(i)] == status.st_gid;
    }
    return status.st_mode & (inGroup ? S_IWGRP : S_IWOTH);
}

}  // namespace

bool PermissionsAllowReplacing(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    struct stat status {};
    if (::stat(fileName.c_str(), &status) == 0 && !writeBitSet(status))
        return false;
    // a link is saved through: what counts is the folder of the file it leads to
    const QFileInfo info(pathOf(fileName));
    const QString resolved = info.isSymLink() ? info.canonicalFilePath() : QString();
    const QByteArray folder =
        QFile::encodeName(QFileInfo(resolved.isEmpty() ? info.absoluteFilePath() : resolved).absolutePath());
    return ::stat(folder.constData(), &status) == 0 && writeBitSet(status);
}

QString DisplayName(const std::string& fileName)
{
    return pathOf(fileName);
}

SaveResult SaveFileAtomically(const std::string& fileName, const std::string& bytes)
{
    const QString path = pathOf(fileName);
    if (fileName.empty())
        return SaveResult::CannotCreate;
    // Only a regular file is ever replaced. A folder, a named pipe or a device
    // (also one that a link leads to) stays what it is: renamed over, a device
    // such as /dev/null would become a plain file for the whole system.
    struct stat status {};
    if (::stat(fileName.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return SaveResult::CannotReplace;
    const QFileInfo target(path);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return target.exists() ? SaveResult::CannotReplace : SaveResult::CannotCreate;

    qint64 size = qint64(bytes.size());
    const bool faulty = writeFault >= 0 && writeFault < size;
    if (faulty)
        size = writeFault;
    if (!writeAll(file, bytes.data(), size) || faulty) {
        file.cancelWriting();
        file.commit();  // removes the temporary file, leaves the target alone
        return SaveResult::WriteFailed;
    }
    if (!file.commit())
        return file.error() == QFileDevice::RenameError ? SaveResult::CannotReplace
                                                        : SaveResult::WriteFailed;
    return SaveResult::Ok;
}

ReadResult ReadWholeFile(const std::string& fileName, std::string& bytes, qint64 maxBytes)
{
    if (!FileExists(fileName))
        return ReadResult::Missing;
    // Opened without waiting, and checked again once open: a name that turned
    // into a pipe or a device since the test above must not block the program.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::CannotOpen;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return ReadResult::CannotOpen;
    const qint64 size = status.st_size;
    if (size > maxBytes)
        return ReadResult::TooLarge;

    std::string content(std::size_t(size), '\0');
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, content.data() + done, std::size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    if (done < size)
        return ReadResult::ShortRead;
    bytes.swap(content);
    return ReadResult::Ok;
}

void SetWriteFaultForTesting(qint64 failAfterBytes)
{
    writeFault = failAfterBytes;
}

}  // namespace platform
