#include "scripting/host/ClockTimer.h"

#include "platform/Clock.h"

namespace scripting::host {

void ClockTimer::arm()
{
    armedAt_ = platform::CurrentClock().milliseconds();
}

void ClockTimer::setEnabled(bool enabled)
{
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

bool ClockTimer::TakeDue()
{
    if (!enabled_ || interval_ <= 0)
        return false;
    const qint64 now = platform::CurrentClock().milliseconds();
    if (now - armedAt_ < interval_)
        return false;
    // Ticks keep their schedule; those missed while the program was busy come as one, as a
    // window timer's do.
    armedAt_ += (now - armedAt_) / interval_ * interval_;
    return true;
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

} // namespace scripting::host
