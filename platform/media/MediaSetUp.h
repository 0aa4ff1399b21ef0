#pragma once
// GStreamer and the sound devices, set up once per program without the window thread waiting, and
// without waiting for the window thread: GStreamer starts on a thread of its own (on a first start
// it scans its plug-ins, which takes seconds on a busy machine); then Qt Multimedia's sound devices
// are looked up on the window thread. The players' threads wait for GStreamer before they make a
// player; only a video player (Qt Multimedia's) waits for the devices too. In a program that will play
// MIDI files, the set-up thread then reads the sound font ahead (SoundFont.h).
#include "platform/media/PlayerWatch.h"

#include <functional>

namespace platform::media {

// On the window thread: starts the set-up unless it has started; never waits for it.
void StartMediaSetUp();
// On the window thread: the program will play MIDI files. Starts the set-up unless it has started;
// once GStreamer has started, the set-up thread reads the sound font (a set-up thread of its own
// when the set-up has ended). Never waits; asked again while the font read ahead has not gone to
// a player, does nothing.
void PrepareMidiOnSetUpThread();
// On a player's thread: waits until the set-up has ended (the command deadline stands still
// meanwhile); whether GStreamer started.
bool WaitForMediaSetUp(CommandLedger& ledger);
// On a video player's thread, after WaitForMediaSetUp: waits until the window thread has looked up
// Qt Multimedia's devices (the command deadline stands still meanwhile); whether it has.
bool WaitForMediaDevices(CommandLedger& ledger);

// For tests: run on the set-up thread before GStreamer starts, so that a test can hold the set-up
// as a first start on a busy machine does.
void SetMediaSetUpHold(std::function<void()> hold);
// Whether the set-up thread has finished GStreamer's start (false before it has started); it may
// read the sound font after.
bool MediaSetUpThreadFinished();

} // namespace platform::media
