#pragma once
// The display mode of a game: the mode in force when the project was initialised, the game modes
// it asks for (640x480, 800x600, 1024x768) and the way back. Everything goes through the display
// layer (platform/Display.h); on Linux that layer emulates an asked mode by scaling the scene.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

struct DisplayModeState {
    long SavedScreenWidth = 0;
    long SavedScreenHeight = 0;
    long SavedRefreshRate = 0;
    // The last mode asked of SetDisplayMode that differed from the saved size; 0 until then.
    long LastModeWidth = 0;
    long LastModeHeight = 0;
};

DisplayModeState& DisplayModes();
void ResetDisplayModes();

// The desktop's size in pixels; 0 when it cannot be told.
long GetDesktopWidth();
long GetDesktopHeight();

// Records the desktop size and the stored mode's refresh rate. A failure adds its box to problems
// only in a test run from the editor.
void SaveCurrentDisplayMode(platform::MessageRequests& problems);

// Changes the display to width x height, keeping the stored mode's colour depth; with
// restoreRefreshRate the saved refresh rate is asked for too. A mode the display refuses leaves
// it as it was and hands the game's "Mode not supported" box to the game's box host
// (storage/GameErrorBox.h). Never fails otherwise.
void SetDisplayMode(long width, long height, bool restoreRefreshRate);

// Option 1, 2 or 3 (640x480, 800x600, 1024x768): switches when the desktop width differs, waits
// a second with the busy pointer and lets the game window lay itself out. Other options do nothing.
void ApplyProjectResolution(int option);

// True when the saved start-up size already is the resolution that displayResolution (0, 1 or 2,
// the project setting's coding) names.
bool IsScreenAtProjectResolution(int displayResolution);
// The same for the project's DisplayResolution.
bool IsScreenAtProjectResolution();

} // namespace storage
