/*
 * Supplies the current time and waiting, on either a real clock or one moved by hand. Wait counts
 * itself as an event run and hands over to the current clock: the system one sleeps or runs a
 * nested event loop, while the fake one adds to its own time and then tells the registered
 * watchers. The watcher list, the installed clock and the run count are shared by the whole
 * program and have no lock.
 */
#include "platform/Clock.h"
#include "platform/EventRuns.h"
#include "platform/InstalledService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

namespace platform {
namespace {

platform::InstalledService<Clock, SystemClock> installedClock;
constexpr int StopCheckMilliseconds = 10;

std::vector<ClockWatcher*>& Watchers()
{
    static std::vector<ClockWatcher*> watchers;
    return watchers;
}

// Tells every watcher once; a watcher that makes the time move again (a timer's handler that
// waits) is not told again from inside, so the handlers never nest.
void TellWatchers()
{
    static bool telling = false;
    if (telling)
        return;
    telling = true;
    // Loops over a copy, because a handler may add or remove watchers and so invalidate iterators
    // into the live list. A watcher added during the round is first told at the next move.
    const std::vector<ClockWatcher*> watchers = Watchers();
    for (ClockWatcher* watcher : watchers) {
        const auto& current = Watchers();
        // An earlier handler may have unregistered this watcher, perhaps because it was destroyed,
        // so the pointer is used only while it is still listed.
        if (std::find(current.begin(), current.end(), watcher) != current.end())
            watcher->clockMoved();
    }
    telling = false;
}

} // namespace

qint64 SystemClock::milliseconds() const
{
    using namespace std::chrono;
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::wait(qint64 duration, const StopCondition& stop, bool letEventsRun)
{
    if (duration <= 0 || (stop && stop()))
        return;
    // Without an application object there is no event loop to run, so the wait then blocks even
    // when events were allowed, and stop is not asked again.
    if (!letEventsRun || !QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(duration));
        return;
    }
    const qint64 end = milliseconds() + duration;
    QEventLoop loop;
    QTimer finish;
    finish.setSingleShot(true);
    finish.setTimerType(Qt::PreciseTimer);
    QObject::connect(&finish, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer check;
    // Comparing with the end time as well lets either timer end the loop once the duration has
    // passed.
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if ((stop && stop()) || milliseconds() >= end)
            loop.quit();
    });
    finish.start(static_cast<int>(qMin<qint64>(duration, std::numeric_limits<int>::max())));
    if (stop)
        check.start(StopCheckMilliseconds);
    loop.exec();
}

void FakeClock::wait(qint64 duration, const StopCondition& stop, bool letEventsRun)
{
    if (duration <= 0)
        return;
    // Events run before stop is asked, so a handler can turn it true; the wait then returns with
    // the time unmoved and no watcher told.
    if (letEventsRun && QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (stop && stop())
        return;
    now_ += duration;
    waited_ += duration;
    TellWatchers();
}

void FakeClock::advance(qint64 milliseconds)
{
    now_ += milliseconds;
    TellWatchers();
}

void WatchClock(ClockWatcher* watcher)
{
    Watchers().push_back(watcher);
}

void UnwatchClock(ClockWatcher* watcher)
{
    auto& watchers = Watchers();
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

Clock& CurrentClock()
{
    return installedClock.get();
}

void SetClock(Clock* clock)
{
    installedClock.install(clock);
}

namespace {

int eventRunsInProgress = 0;

// Counts one event run for as long as it lasts.
class EventRunInProgress {
public:
    // Counting in a constructor and destructor keeps the number right when runs nest or an
    // exception leaves one: a Wait inside a handler of another Wait makes it 2, then 1 again.
    EventRunInProgress() { ++eventRunsInProgress; }
    ~EventRunInProgress() { --eventRunsInProgress; }
    EventRunInProgress(const EventRunInProgress&) = delete;
    EventRunInProgress& operator=(const EventRunInProgress&) = delete;
};

} // namespace

void Wait(qint64 milliseconds, const StopCondition& stop, bool letEventsRun)
{
    const EventRunInProgress running;
    CurrentClock().wait(milliseconds, stop, letEventsRun);
}

void LetEventsRun()
{
    const EventRunInProgress running;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void LetEventsRunExceptInput()
{
    const EventRunInProgress running;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int EventRunsInProgress()
{
    return eventRunsInProgress;
}

} // namespace platform
