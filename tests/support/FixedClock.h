#pragma once
// A clock of the test's own, installed as the run's clock while it lives: it
// stands still at the day (noon) or the moment set, until it is set again.

#include "platform/Clock.h"

#include <QDate>
#include <QTime>

class FixedClock final : public platform::Clock {
public:
    explicit FixedClock(qint64 day)
    {
        SetDay(day);
        platform::SetClock(this);
    }
    ~FixedClock() override { platform::SetClock(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void SetDay(qint64 day) { now_ = QDateTime(QDate::fromJulianDay(day), QTime(12, 0)); }
    void SetNow(const QDateTime& now) { now_ = now; }
    QDateTime Now() const override { return now_; }

private:
    QDateTime now_;
};
