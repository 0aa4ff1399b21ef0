#pragma once
// How the engine runs: as an editor test run, as the game runtime from the game's own folder, or
// as a single-file package that the editor plays. The test-run flag and GameStopping live
// in EngineStatus; the rest of the running-mode state is here.
#include <QString>

namespace storage {

struct RunningModeState {
    // The frame a test run starts at; empty for a test of the whole game (and always in `run`).
    QString TestStartFrame;
    // The frame test was started from the frame editor, which reopens the frame afterwards.
    bool TestStartedFromMenu = false;
    // True from InitializeProject until the game window or the title screen closes.
    bool GameSessionActive = false;
    // True unless the run is an editor test run.
    bool RunningCompiledGame = false;
    // Set by the editor's start-up when it plays a package.
    bool RunCompiledProjectMode = false;
    // The editor shows its windows inside the full-screen backdrop.
    bool FullScreenEditor = false;
};

RunningModeState& RunningMode();
void ResetRunningMode();

} // namespace storage
