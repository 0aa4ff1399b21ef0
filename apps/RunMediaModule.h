#pragma once
// `run` carries the media module inside itself: it is a copy of the game in the game's folder, and
// loads no code from there.
namespace apps {

// Names the carried module as the program's media library (loaded when a sound first plays).
void UseCarriedMediaModule();

} // namespace apps
