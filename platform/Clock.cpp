/*
 * Routes every question about the time through one pointer, which SetClock swaps, so an installed
 * clock must outlive its use here.
 */
#include "platform/Clock.h"

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

SystemClock system;
Clock* current = &system;

}  // namespace

Clock& clock()
{
    return *current;
}

void SetClock(Clock* impl)
{
    current = impl ? impl : &system;
}

qint64 Today()
{
    return current->Now().date().toJulianDay();
}

}  // namespace platform
