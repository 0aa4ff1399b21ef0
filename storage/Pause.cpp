#include "storage/Pause.h"

#include <cmath>

namespace storage {

void PauseSeconds(double seconds, bool noEvents, const platform::StopCondition& gameStopping)
{
    if (gameStopping && gameStopping())
        return;
    if (!(seconds > 0)) // also a NaN
        return;
    const double milliseconds = std::ceil(qMin(seconds, 1e9) * 1000.0);
    platform::Wait(static_cast<qint64>(milliseconds), gameStopping, !noEvents);
}

} // namespace storage
