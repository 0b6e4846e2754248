#pragma once
// The shared progress display that every long operation drives. The progress
// window implements it; without windows a do-nothing default serves, so the
// formats and the training-set assembly run headless.

#include <QString>

namespace platform {

class Progress {
public:
    virtual ~Progress() = default;
    // false (and nothing changes) for a value of 0 or below
    virtual bool SetMaximum(int value) = 0;
    // one step forward; at the maximum nothing happens at all
    virtual void Advance() = 0;
    virtual void Restart() = 0;
    virtual void SetShown(bool value) = 0;
    virtual void SetTitle(const QString& text) = 0;
};

// The progress display in use.
Progress& progress();

// Installs the implementation; nullptr restores the do-nothing default.
// The caller keeps ownership.
void SetProgress(Progress* impl);

}  // namespace platform
