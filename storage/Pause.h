#pragma once
// A pause that lets window events run.

namespace storage {

// Waits the given seconds on the program's clock, letting window events run unless noEvents is
// true. It sleeps between events rather than spinning, and returns as soon as the game's
// stopping flag (EngineStatus().GameStopping) is set, at once when it already is.
void PauseSeconds(double seconds, bool noEvents = false);

} // namespace storage
