#pragma once
// A timer on the one clock (CurrentClock): Enabled and Interval as the engine's timers have them.
// It is due once its interval has passed since it was armed; arming happens when it is enabled or
// its interval changes while enabled, and again each time it fires. An interval of 0 never
// fires. Nothing runs by itself: the owner asks which timers are due (the script timers), or a
// GameTimer wakes up for it.
#include <QList>
#include <QtGlobal>
#include <vector>

namespace platform {

class ClockTimer {
public:
    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }
    void setEnabled(bool enabled);
    void setInterval(int milliseconds);
    // True when the timer fires now; it is then armed again for its next interval.
    bool TakeDue();
    // Starts the count again from now.
    void Rearm() { arm(); }
    // Milliseconds until the timer is due (0 when it is); -1 while it cannot fire.
    qint64 MillisecondsUntilDue() const;

private:
    void arm();

    bool enabled_ = false;
    int interval_ = 0;
    qint64 armedAt_ = 0;
};

// The numbers of the timers from `first` on that fire now, in order; each is armed again.
QList<int> TakeDueTimers(std::vector<ClockTimer>& timers, int first);

} // namespace platform
