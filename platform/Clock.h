#pragma once
// The one clock of the programs and the one way to wait. A wait lets window events run in a
// nested event loop that sleeps between events (it never spins the processor) and ends early
// when its stop condition turns true. Tests install a FakeClock whose waits take no real time.
#include <QtGlobal>
#include <functional>

namespace platform {

using StopCondition = std::function<bool()>;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock that never goes back and does not restart at midnight.
    virtual qint64 milliseconds() const = 0;
    // Waits until the time has passed or stop() answers true (checked at least every 10 ms).
    // With letEventsRun false the wait blocks the thread and only the time ends it.
    virtual void wait(qint64 milliseconds, const StopCondition& stop, bool letEventsRun) = 0;
};

class SystemClock : public Clock {
public:
    qint64 milliseconds() const override;
    void wait(qint64 milliseconds, const StopCondition& stop, bool letEventsRun) override;
};

// Time moves only when a wait runs or advance() is called; waits pass pending events once. When
// its time moves it tells the clock watchers, so the window timers tick on it.
class FakeClock : public Clock {
public:
    qint64 milliseconds() const override { return now_; }
    void wait(qint64 milliseconds, const StopCondition& stop, bool letEventsRun) override;
    void advance(qint64 milliseconds);
    qint64 totalWaited() const { return waited_; }

private:
    qint64 now_ = 0;
    qint64 waited_ = 0;
};

Clock& CurrentClock();
// Installs a clock (the caller keeps ownership); nullptr goes back to the system clock.
void SetClock(Clock* clock);

// Waits on the current clock.
void Wait(qint64 milliseconds, const StopCondition& stop = {}, bool letEventsRun = true);

// Lets pending window events run once, as the language's DoEvents does.
void LetEventsRun();
// The same, holding back the keyboard and the mouse until later.
void LetEventsRunExceptInput();

// Something that acts when the time of a fake clock moves (a window timer). On the system clock
// the time moves by itself and watchers keep their own wake-ups.
class ClockWatcher {
public:
    virtual void clockMoved() = 0;

protected:
    ~ClockWatcher() = default;
};
void WatchClock(ClockWatcher* watcher);
void UnwatchClock(ClockWatcher* watcher);

} // namespace platform
