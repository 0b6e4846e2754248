#include "platform/FileIO.h"

#include <QFile>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace platform {
namespace {

class KernelWriter final : public FileWriter {
public:
    ssize_t write(int fd, const char* data, std::size_t size) override { return ::write(fd, data, size); }
};

KernelWriter kernelWriter;
FileWriter* writer = &kernelWriter;

QString pathOf(const std::string& fileName)
{
    return QFile::decodeName(QByteArray::fromStdString(fileName));
}

// The folder a name lies in, as written: "." for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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

// A link in a sticky folder that everyone may write is followed only when it
// belongs to the user or to the folder's owner, as the kernel follows it on
// open. Planted there by someone else, it would turn a save into a write to
// any file of his choosing that the user may write.
bool linkOfOtherUser(const std::string& path, const struct stat& link)
{
    if (link.st_uid == ::geteuid())
        return false;
    struct stat folder { };
    if (::stat(folderOf(path).c_str(), &folder) != 0)
        return true;  // a folder that cannot be looked at cannot vouch for the link
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link.st_uid != folder.st_uid;
}

enum class Links { Followed, OfOtherUser, Unresolvable };

// Follows the links that path itself is, one by one, into the name of the file
// a save replaces. The links among its folders are the kernel's to follow.
Links followLinks(std::string& path)
{
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's limit for a chain
        struct stat status { };
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return Links::Followed;
        if (linkOfOtherUser(path, status))
            return Links::OfOtherUser;
        std::vector<char> target(std::size_t(PATH_MAX) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || std::size_t(n) >= target.size())
            return Links::Unresolvable;
        std::string next(target.data(), std::size_t(n));
        if (next.front() != '/')
            next = folderOf(path) + '/' + next;
        path = std::move(next);
    }
    return Links::Unresolvable;
}

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = writer->write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The new content on its way: a file of its own in the target's folder, gone
// again unless it was renamed over the target.
class TemporaryFile {
public:
    // Made empty, readable and writable as the target is (a new target: as
    // the user's file-creation mask says).
    TemporaryFile(const std::string& folder, const struct stat* target)
    {
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            name_ =
                folder + "/.lumerix-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36).toStdString();
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            name_.clear();
        else if (target)
            ::fchmod(fd_, target->st_mode & 0777);  // failing, the file keeps the mask's bits
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool made() const { return fd_ >= 0; }

    // Writes bytes, syncs them to disk and closes the file; false when the
    // kernel refused any of it (no space, a file-size limit, an I/O error).
    bool fill(std::initializer_list<std::string_view> pieces)
    {
        for (const std::string_view bytes : pieces)
            if (!writeAll(fd_, bytes))
                return false;
        // a file system that cannot sync at all has still taken the bytes
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != ENOTSUP && errno != ENOSYS)
            return false;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;  // some file systems report a failed write only here
    }

    // Puts the file in place of target; afterwards nothing is left to remove.
    bool renameTo(const std::string& target)
    {
        if (::rename(name_.c_str(), target.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    std::string name_;
    int fd_ = -1;
};

// The new name in the folder's entries is on disk, too (failing, the file
// itself is there and complete).
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Whether folder holds an entry that is shown as name but whose bytes are no
// text in the system's encoding.
bool holdsUnreadableNamed(const std::string& folder, const QString& name)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        const QString shown = QFile::decodeName(bytes);
        if (shown == name && QFile::encodeName(shown) != bytes) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

bool FileExists(const std::string& fileName)
{
    struct stat status { };
    return !fileName.empty() && ::stat(fileName.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

QString ReplacingRefusal(const std::string& fileName)
{
    const QString readOnly = SaveErrorCause(EACCES);
    if (fileName.empty())
        return readOnly;
    std::string target = fileName;
    switch (followLinks(target)) {
    case Links::Followed:
        break;
    case Links::OfOtherUser:
        return QString::fromUtf8("Der Name ist eine Verknüpfung (ein symbolischer Link), die einem anderen "
                                 "Benutzer gehört und in einem Ordner liegt, in den alle schreiben dürfen. "
                                 "Das Programm folgt ihr nicht.");
    case Links::Unresolvable:
        return readOnly;
    }
    // a link is saved through: what counts is the file it leads to and its folder
    struct stat status { };
    if (::stat(target.c_str(), &status) == 0 && !writeBitSet(status))
        return readOnly;
    if (::stat(folderOf(target).c_str(), &status) != 0 || !writeBitSet(status))
        return readOnly;
    return {};
}

bool PermissionsAllowReplacing(const std::string& fileName)
{
    return ReplacingRefusal(fileName).isEmpty();
}

QString DisplayName(const std::string& fileName)
{
    return pathOf(fileName);
}

bool ShownNameIsExact(const QString& path)
{
    // Each part of the path as written is looked for on disk; a part that is
    // not there is either new (a name typed for a save) or stands for bytes
    // that did not survive the way to text and back.
    std::string reached = path.startsWith(QLatin1Char('/')) ? std::string() : std::string(".");
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const std::string next = reached + '/' + QFile::encodeName(part).toStdString();
        struct stat status { };
        if (::lstat(next.c_str(), &status) != 0)
            return !holdsUnreadableNamed(reached.empty() ? std::string("/") : reached, part);
        reached = next;
    }
    return true;
}

namespace {
thread_local int lastSaveError = 0;

SaveResult failedWith(SaveResult result, int error)
{
    lastSaveError = error;
    return result;
}
}  // namespace

int LastSaveError()
{
    return lastSaveError;
}

QString SaveErrorCause(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QString::fromUtf8("Auf dem Datenträger ist kein Platz mehr frei.");
    case EACCES:
    case EPERM:
        return QString::fromUtf8("Die Datei ist schreibgeschützt oder der Ordner darf nicht beschrieben werden.");
    case EROFS:
        return QString::fromUtf8("Das Dateisystem ist schreibgeschützt (nur lesbar eingebunden).");
    case EFBIG:
        return QString::fromUtf8("Die Datei wäre größer, als das Dateisystem oder die Grenze für Dateigrößen "
                                 "erlaubt.");
    case ENOENT:
    case ENOTDIR:
        return QString::fromUtf8("Den Ordner für die Datei gibt es nicht.");
    case EIO:
        return QString::fromUtf8("Beim Schreiben auf den Datenträger trat ein Ein-/Ausgabefehler auf.");
    default:
        return {};
    }
}

SaveResult SaveFileAtomically(const std::string& fileName, const std::string& bytes)
{
    return SaveFileAtomically(fileName, {std::string_view(bytes)});
}

SaveResult SaveFileAtomically(const std::string& fileName, std::initializer_list<std::string_view> pieces)
{
    lastSaveError = 0;
    if (fileName.empty())
        return SaveResult::CannotCreate;
    std::string target = fileName;
    if (followLinks(target) != Links::Followed)
        return SaveResult::CannotReplace;
    // Only a regular file is ever replaced. A folder, a named pipe or a device
    // stays what it is: renamed over, a device such as /dev/null would become
    // a plain file for the whole system.
    struct stat status { };
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        return SaveResult::CannotReplace;

    const std::string folder = folderOf(target);
    TemporaryFile file(folder, exists ? &status : nullptr);
    if (!file.made())
        return failedWith(exists ? SaveResult::CannotReplace : SaveResult::CannotCreate, errno);
    if (!file.fill(pieces))
        return failedWith(SaveResult::WriteFailed, errno);
    if (!file.renameTo(target))
        return failedWith(exists ? SaveResult::CannotReplace : SaveResult::CannotCreate, errno);
    syncFolder(folder);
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
    struct stat status { };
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

void SetFileWriter(FileWriter* impl)
{
    writer = impl ? impl : &kernelWriter;
}

}  // namespace platform
