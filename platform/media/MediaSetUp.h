#pragma once
// GStreamer and the sound devices, set up once per program without the window thread waiting:
// GStreamer starts on a thread of its own (on a first start it scans its plug-ins, which takes
// seconds on a busy machine), then the sound devices are looked up on the window thread. The
// players' threads wait for the set-up before they make a player.
#include "platform/media/PlayerWatch.h"

#include <functional>

namespace platform::media {

// On the window thread: starts the set-up unless it has started; never waits for it.
void StartMediaSetUp();
// On a player's thread: waits until the set-up has ended (the command deadline stands still
// meanwhile); whether GStreamer started.
bool WaitForMediaSetUp(CommandLedger& ledger);

// For tests: run on the set-up thread before GStreamer starts, so that a test can hold the set-up
// as a first start on a busy machine does.
void SetMediaSetUpHold(std::function<void()> hold);
// Whether the set-up thread has finished its work (false before it has started).
bool MediaSetUpThreadFinished();

} // namespace platform::media
