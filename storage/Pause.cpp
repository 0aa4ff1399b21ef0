/*
 * Waits a number of seconds, ending early when the game stops.
 */
#include "storage/Pause.h"

#include "platform/Clock.h"
#include "storage/EngineStatus.h"

#include <QtGlobal>
#include <cmath>

namespace storage {

void PauseSeconds(double seconds, bool noEvents)
{
    const platform::StopCondition gameStopping = [] { return EngineStatus().GameStopping; };
    if (gameStopping())
        return;
    if (!(seconds > 0)) // also a NaN
        return;
    // Rounds up, so 0.0004 seconds waits 1 millisecond, not 0; the cap keeps the cast within
    // qint64.
    const double milliseconds = std::ceil(qMin(seconds, 1e9) * 1000.0);
    platform::Wait(static_cast<qint64>(milliseconds), gameStopping, !noEvents);
}

} // namespace storage
