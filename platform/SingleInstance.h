#pragma once
// The single-instance lock: a lock file named after the lock ("<name>.lock")
// in a private folder of the user, held with flock. The kernel drops the lock
// when the holding process ends in any way, a crash or kill -9 included, so a
// stale file never blocks the next start.
//
// The folders, tried in this order until one takes the lock file:
// 1. $XDG_RUNTIME_DIR (an absolute path), when it is a folder of this user
//    that nobody else may write to;
// 2. "lumerix-<uid>" in the temporary folder ($TMPDIR or /tmp);
// 3. "lumerix-<uid>" in the user's cache folder ($XDG_CACHE_HOME, or
//    $HOME/.cache).
// The last two are made with mode 0700 and used only when they are real
// folders (not links) of this user. A folder that is missing, not a folder,
// not writable or not private is passed over; only a lock that another
// process holds, or no usable folder at all, refuses.

#include <QString>
#include <QStringList>

namespace platform {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock. False when another holder has it in the first folder
    // that takes the lock file, or when no folder takes it: either way the
    // program must not run.
    bool Acquire(const QString& name);

    // Gives the lock back (the file stays; it is reused by the next start).
    void Release();

    bool Held() const { return fd_ >= 0; }

    // The folder of the lock file while the lock is held; empty otherwise.
    QString Folder() const { return folder_; }

    // The folders tried, in order (see above); they may not exist yet.
    static QStringList LockFolders();

private:
    int fd_ = -1;
    QString folder_;
};

}  // namespace platform
