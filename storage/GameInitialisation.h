#pragma once
// Preparing a project for play, in the editor's test run, in `run` from the game's own folder and
// in the editor's package player; and stopping a running game.
#include <QString>

namespace storage {

// Prepares the current project for play. In a test run the open project's paths stay and the
// first error ends the procedure with the game's error box; otherwise the paths come from the
// game folder (programFolder, when no project path is set yet) and failing steps are skipped.
// False when the project lacks its settings file: the warning naming the file was shown and
// the run must end (the run-end service was told).
bool InitializeProject(const QString& programFolder);
// The same with the folder of the running program.
bool InitializeProject();

// Stops everything that runs in the game: the video and a running transition, the frame and
// message timers, the timed events, the one-time video and the sound channels.
void StopGameActivity();

// Stops the game and leaves the player at the game menu bar.
void StopGameAndShowMenus();

} // namespace storage
