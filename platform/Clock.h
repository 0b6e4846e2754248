#pragma once
// The one clock of a run: the day and the time the program goes by. The
// program reads the system clock; tests install a clock of their own and set
// the day (and the time) they need, as they seed the random generator.

#include <QDateTime>
#include <QtGlobal>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time now.
    virtual QDateTime Now() const = 0;
};

// The clock in use: the system clock unless another is installed.
Clock& clock();

// Installs a clock; nullptr restores the system clock. The caller keeps
// ownership.
void SetClock(Clock* impl);

// Today's day number (QDate::toJulianDay) by the clock in use, in local time.
qint64 Today();

}  // namespace platform
