#pragma once
// A pause that lets window events run.
#include "platform/Clock.h"

namespace storage {

// Waits the given seconds on the program's clock, letting window events run unless noEvents is
// true. It sleeps between events rather than spinning, and returns as soon as gameStopping
// answers true (at once when it already does). The game passes its stopping flag; the editor,
// which has none, passes nothing.
void PauseSeconds(double seconds, bool noEvents = false, const platform::StopCondition& gameStopping = {});

} // namespace storage
