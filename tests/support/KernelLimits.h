#pragma once
// Real kernel errors for the save tests, each set up in a child process so
// that the test itself is not touched: a file-size limit (writes past it fail
// with EFBIG), a tiny file system of its own (writes fail with ENOSPC once
// it is full) and a read-only folder (writes fail with EROFS).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

// Runs work in a child process and gives back what it reported, or
// "killed by signal N" when the child did not end by itself. A report that
// begins with "skip: " tells the test to skip.
inline QByteArray ReportFromChild(const std::function<QByteArray()>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "skip: no pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "skip: no child process";
    if (pid == 0) {
        ::close(fds[0]);
        const QByteArray report = work();
        qsizetype done = 0;
        while (done < report.size()) {
            const ssize_t n = ::write(fds[1], report.constData() + done, std::size_t(report.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);  // nothing of the test's own state is torn down here
    }
    ::close(fds[1]);
    QByteArray report;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return "killed by signal " + QByteArray::number(WTERMSIG(status));
    return report;
}

// In the child: files may grow to at most bytes; a write past that fails
// with EFBIG, as it does for the program, which ignores SIGXFSZ.
inline void LimitFileSize(rlim_t bytes, bool ignoreSignal = true)
{
    if (ignoreSignal)
        std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// In the child: the address space may grow by bytes beyond what it holds
// already (RLIMIT_AS); allocations past that fail. Empty on success,
// otherwise why it could not be set.
inline QByteArray LimitAddressSpace(rlim_t bytes)
{
    unsigned long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return "skip: no /proc/self/statm";
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    if (!read)
        return "skip: no /proc/self/statm";
    const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + bytes;
    const rlimit address{limit, limit};
    if (::setrlimit(RLIMIT_AS, &address) != 0)
        return "skip: no limit on the address space";
    return {};
}

// In the child: folder becomes read-only for this process alone (a read-only
// bind mount of itself; writes in it fail with EROFS). Empty on success,
// otherwise why it could not be made.
inline QByteArray MakeReadOnly(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::unshare(CLONE_NEWNS) != 0)
        return "skip: no mount namespace of its own here (" + QByteArray(std::strerror(errno)) + ")";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return "skip: mounting a file system is not allowed here (" + QByteArray(std::strerror(errno)) + ")";
    return {};
}

// In the child: folder becomes a file system of 16 KiB of its own (seen by
// this process alone), holding oldName with oldContent and a filler that takes
// all the room left. Empty on success, otherwise why it could not be made.
inline QByteArray FillTinyFileSystem(const QString& folder, const QString& oldName, const QByteArray& oldContent)
{
    if (::unshare(CLONE_NEWNS) != 0)
        return "skip: no mount namespace of its own here (" + QByteArray(std::strerror(errno)) + ")";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16k") != 0)
        return "skip: mounting a file system is not allowed here (" + QByteArray(std::strerror(errno)) + ")";
    QFile old(QDir(folder).filePath(oldName));
    if (!old.open(QIODevice::WriteOnly) || old.write(oldContent) != oldContent.size() || !old.flush())
        return "the old file could not be written";
    old.close();
    const int fd = ::open(QFile::encodeName(QDir(folder).filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
    }
    const int full = errno;
    ::close(fd);
    return full == ENOSPC ? QByteArray() : "the file system did not fill up (" + QByteArray(std::strerror(full)) + ")";
}
