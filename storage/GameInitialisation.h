#pragma once
// Preparing a project for play, in the editor's test run, in `run` from the game's own folder and
// in the editor's package player; and stopping a running game.
#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <QString>
#include <optional>

namespace storage {

// What preparing a project for play came to.
struct ProjectStart {
    // Set when the project lacks its settings file: the words name the file (also in file()), and
    // the run cannot go on.
    std::optional<platform::Error> missingSettings;
    // In a test run, the error that ended the preparation early (its words); the run goes on.
    std::optional<platform::Error> testRunFailure;
    // The boxes of steps that failed while the preparation went on (the saved display mode of a
    // test run, the project's settings, the interface texts, the CD index), in the order they were
    // met; shown before the others.
    platform::MessageRequests boxes;
    bool ready() const { return !missingSettings.has_value(); }
};

// Prepares the current project for play. In a test run the open project's paths stay and the
// first error ends the procedure (testRunFailure); otherwise the paths come from the game folder
// (programFolder, when no project path is set yet) and failing steps are skipped. Nothing is
// shown here: the caller shows the answer's problems (storage/windows/GameStartBoxes.h), and
// ends the run when the project lacks its settings file. Where sound plays, whether the game holds
// MIDI files is looked for beside its start (storage/MidiLookAhead.h).
[[nodiscard]] ProjectStart InitializeProject(const QString& programFolder);
// The same with the folder of the running program.
[[nodiscard]] ProjectStart InitializeProject();

// Ends the run after a missing settings file was reported: the package player when a package is
// played, else the program (through the run-end service).
void EndRunWithoutSettings();

// Stops everything that runs in the game: the video and a running transition, the frame and
// message timers, the timed events, the one-time video and the sound channels.
void StopGameActivity();

// Stops the game and leaves the player at the game menu bar.
void StopGameAndShowMenus();

} // namespace storage
