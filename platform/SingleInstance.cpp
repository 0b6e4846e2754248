#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QByteArray RuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // a relative path is not a valid runtime folder; it is ignored
    return runtime.startsWith('/') ? runtime : QByteArray();
}

QString PrivateFolder()
{
    return QDir::tempPath() + QStringLiteral("/lumerix-") + QString::number(::geteuid());
}

// Opens the folder for the lock file; -1 when it cannot be used.
int OpenLockFolder()
{
    const QByteArray runtime = RuntimeFolder();
    if (!runtime.isEmpty())
        return ::open(runtime.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    const QByteArray path = QFile::encodeName(PrivateFolder());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    // O_NOFOLLOW refuses a link planted in place of the folder; the checks run
    // on the opened folder itself, so it cannot be swapped in between
    const int dir = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return -1;
    struct stat info {};
    if (::fstat(dir, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || ((info.st_mode & 077) != 0 && ::fchmod(dir, 0700) != 0)) {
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

QString SingleInstance::LockFolder()
{
    const QByteArray runtime = RuntimeFolder();
    return runtime.isEmpty() ? PrivateFolder() : QFile::decodeName(runtime);
}

bool SingleInstance::Acquire(const QString& name)
{
    if (fd_ >= 0)
        return true;
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;

    const int dir = OpenLockFolder();
    if (dir < 0)
        return false;
    const QByteArray fileName = QFile::encodeName(name + QStringLiteral(".lock"));
    const int fd = ::openat(dir, fileName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0)
        return false;

    struct stat info {};
    bool locked = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (locked) {
        int result;
        do {
            result = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (result != 0 && errno == EINTR);
        locked = result == 0;
    }
    if (!locked) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SingleInstance::Release()
{
    if (fd_ < 0)
        return;
    // closing the only descriptor drops the lock; the file is left in place, as
    // removing it could race with the next holder locking the same file
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
