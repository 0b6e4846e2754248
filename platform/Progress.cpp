#include "platform/Progress.h"

namespace platform {
namespace {

class NoProgress final : public Progress {
public:
    // Keeps the interface's rule that 0 or below is refused.
    bool SetMaximum(int value) override { return value > 0; }
    void Advance() override { }
    void Restart() override { }
    void SetShown(bool) override { }
    void SetTitle(const QString&) override { }
};

NoProgress none;
Progress* current = &none;

}  // namespace

Progress& progress()
{
    return *current;
}

void SetProgress(Progress* impl)
{
    current = impl ? impl : &none;
}

}  // namespace platform
