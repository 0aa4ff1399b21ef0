/*
 * Keeps each timer as a start time on the current clock and works out from it, only when asked,
 * whether the timer is due.
 */
#include "platform/ClockTimer.h"

#include "platform/Clock.h"

namespace platform {

void ClockTimer::arm()
{
    armedAt_ = CurrentClock().milliseconds();
}

void ClockTimer::setEnabled(bool enabled)
{
    // Enabling a timer that already runs must not restart its count.
    if (enabled && !enabled_)
        arm();
    enabled_ = enabled;
}

void ClockTimer::setInterval(int milliseconds)
{
    interval_ = milliseconds < 0 ? 0 : milliseconds;
    if (enabled_)
        arm();
}

// With interval 100, armed at 1000 and asked at 1350, it fires once and moves the start to 1300,
// so the next tick is due at 1400.
bool ClockTimer::TakeDue()
{
    if (!enabled_ || interval_ <= 0)
        return false;
    const qint64 now = CurrentClock().milliseconds();
    if (now - armedAt_ < interval_)
        return false;
    // Ticks keep their schedule; those missed while the program was busy come as one, as a
    // window timer's do.
    armedAt_ += (now - armedAt_) / interval_ * interval_;
    return true;
}

qint64 ClockTimer::MillisecondsUntilDue() const
{
    if (!enabled_ || interval_ <= 0)
        return -1;
    return qMax<qint64>(0, armedAt_ + interval_ - CurrentClock().milliseconds());
}

QList<int> TakeDueTimers(std::vector<ClockTimer>& timers, int first)
{
    QList<int> due;
    for (int n = first; n < int(timers.size()); ++n) {
        if (timers[size_t(n)].TakeDue())
            due.append(n);
    }
    return due;
}

} // namespace platform
