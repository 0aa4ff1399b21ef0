#pragma once
// The two run flags that the shared storage code reads while a game plays: whether the editor is
// test-running the game and the game's stopping flag. The game window and the test-run bridge set
// them; storage only reads them.

namespace storage {

struct EngineStatusState {
    // Set while the game stops; every long step of the engine returns when it is set.
    bool GameStopping = false;
};

EngineStatusState& EngineStatus();
// Clears both flags.
void ResetEngineStatus();

// True while the editor test-runs the game.
bool IsRunningFromEditor();
// Marks the start (true) or the end (false) of a test run from the editor: the flag's one writer.
void SetRunningFromEditor(bool running);

} // namespace storage
