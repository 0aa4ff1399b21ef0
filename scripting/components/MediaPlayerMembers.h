#pragma once
// The members of a media player that scripts read and set alike on every object that shows one
// (the run-time media and video player components and the game's one-time video player):
// PlayCount, Volume (hundredths of a decibel), EnableContextMenu, AutoStart, AutoRewind,
// ClickToPlay, CurrentPosition (seconds), Rate, and, read only, PlayState (0 stopped, 1 paused,
// 2 playing), ImageSourceWidth and ImageSourceHeight (pixels, 0 while unknown). Each reads back
// what the player keeps. FileName and the methods differ between the objects and stay theirs.
#include "platform/MediaPlayer.h"
#include "vbscript/Object.h"

#include <functional>

namespace scripting {

// Adds the members to object; player is asked for the player at every use (it may raise a
// script error when there is none).
void AddMediaPlayerProperties(vb::HostObject& object, std::function<platform::MediaPlayer&()> player);

} // namespace scripting
