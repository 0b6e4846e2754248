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

// The steps one operation owes the progress display. However the operation
// ends (an early return or an exception included), the display has moved by
// exactly the number of steps given, so callers can size the bar in advance.
class ProgressSteps {
public:
    explicit ProgressSteps(int total) : left_(total) { }
    ~ProgressSteps() { Finish(); }
    ProgressSteps(const ProgressSteps&) = delete;
    ProgressSteps& operator=(const ProgressSteps&) = delete;

    // One step, unless all are taken already.
    void Advance()
    {
        if (left_ > 0) {
            --left_;
            progress().Advance();
        }
    }
    // The steps still owed, at once.
    void Finish()
    {
        while (left_ > 0)
            Advance();
    }

private:
    int left_;
};

}  // namespace platform
