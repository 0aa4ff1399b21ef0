#pragma once
// GStreamer and the sound devices, set up once per program on a thread of the program's own, so
// that no window waits for them: on a first start GStreamer scans its plug-ins, which takes
// seconds on a busy machine. The players' threads wait for the set-up before they make a player.
#include "platform/media/PlayerWatch.h"

namespace platform::media {

// On the window thread: starts the set-up unless it has started; never waits for it.
void StartMediaSetUp();
// On a player's thread: waits until the set-up has ended (the command deadline stands still
// meanwhile); whether GStreamer started.
bool WaitForMediaSetUp(CommandLedger& ledger);

} // namespace platform::media
