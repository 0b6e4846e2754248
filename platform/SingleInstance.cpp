#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

struct Candidate {
    QByteArray path;
    bool ours;  // made by the program: created when missing, its mode tightened
};

// A path from the environment; a relative one is no valid folder and is ignored.
QByteArray absolutePathFromEnv(const char* name)
{
    const QByteArray value = qgetenv(name);
    return value.startsWith('/') ? value : QByteArray();
}

QByteArray privateName()
{
    return "/lumerix-" + QByteArray::number(::geteuid());
}

std::vector<Candidate> candidates()
{
    std::vector<Candidate> folders;
    const QByteArray runtime = absolutePathFromEnv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        folders.push_back({runtime, false});
    folders.push_back({QFile::encodeName(QDir::tempPath()) + privateName(), true});
    QByteArray cache = absolutePathFromEnv("XDG_CACHE_HOME");
    if (cache.isEmpty()) {
        const QByteArray home = absolutePathFromEnv("HOME");
        if (!home.isEmpty())
            cache = home + "/.cache";
    }
    // the cache folder itself is left to the desktop; only our folder in it is made
    if (!cache.isEmpty())
        folders.push_back({cache + privateName(), true});
    return folders;
}

// Opens a folder for the lock file; -1 when it cannot be used.
int openLockFolder(const Candidate& folder)
{
    const char* path = folder.path.constData();
    if (folder.ours && ::mkdir(path, 0700) != 0 && errno != EEXIST)
        return -1;
    // O_NOFOLLOW refuses a link planted in place of our folder; the checks run
    // on the opened folder itself, so it cannot be swapped in between
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (folder.ours ? O_NOFOLLOW : 0));
    if (dir < 0)
        return -1;
    struct stat info { };
    bool usable = ::fstat(dir, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (usable && folder.ours)
        usable = (info.st_mode & 077) == 0 || ::fchmod(dir, 0700) == 0;
    else if (usable)
        usable = (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;  // nobody else may plant a lock file
    if (!usable) {
        ::close(dir);
        return -1;
    }
    return dir;
}

}  // namespace

SingleInstance::~SingleInstance()
{
    Release();
}

QStringList SingleInstance::LockFolders()
{
    QStringList folders;
    for (const Candidate& folder : candidates())
        folders << QFile::decodeName(folder.path);
    return folders;
}

bool SingleInstance::Acquire(const QString& name)
{
    if (fd_ >= 0)
        return true;
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;

    const QByteArray fileName = QFile::encodeName(name + QStringLiteral(".lock"));
    for (const Candidate& folder : candidates()) {
        const int dir = openLockFolder(folder);
        if (dir < 0)
            continue;
        const int fd =
            ::openat(dir, fileName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        ::close(dir);
        if (fd < 0)
            continue;  // not writable here: the next folder

        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            continue;
        }
        int result;
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        if (result == 0) {
            fd_ = fd;
            folder_ = QFile::decodeName(folder.path);
            return true;
        }
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return false;  // another instance holds it
        // a file system that cannot lock: the next folder
    }
    return false;
}

void SingleInstance::Release()
{
    if (fd_ < 0)
        return;
    // closing the only descriptor drops the lock; the file is left in place, as
    // removing it could race with the next holder locking the same file
    ::close(fd_);
    fd_ = -1;
    folder_.clear();
}

}  // namespace platform
