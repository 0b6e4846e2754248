#pragma once
// The single-instance lock: a lock file named after the lock ("<name>.lock")
// in the user's runtime folder, held with flock. The kernel drops the lock when
// the holding process ends in any way, a crash or kill -9 included, so a stale
// file never blocks the next start.
//
// The runtime folder is $XDG_RUNTIME_DIR, or, when that is unset, a private
// folder "lumerix-<uid>" in the temporary folder ($TMPDIR or /tmp), made with
// mode 0700 and used only when it is a real folder (not a link) of this user.

#include <QString>

namespace platform {

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock. False when another holder has it, or when the lock file
    // cannot be made or opened: either way the program must not run.
    bool Acquire(const QString& name);

    // Gives the lock back (the file stays; it is reused by the next start).
    void Release();

    bool Held() const { return fd_ >= 0; }

    // The folder the lock files go to (see above); it may not exist yet.
    static QString LockFolder();

private:
    int fd_ = -1;
};

}  // namespace platform
