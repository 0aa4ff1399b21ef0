/*
 * Holds the single running-mode state, built on first use; a reset assigns fresh defaults.
 */
#include "storage/RunningMode.h"

namespace storage {

RunningModeState& RunningMode()
{
    static RunningModeState state;
    return state;
}

void ResetRunningMode()
{
    RunningMode() = RunningModeState();
}

} // namespace storage
