#pragma once
// The two run flags that the shared storage code reads while a game plays: whether the editor is
// test-running the game (the status text "RunningFromEditor") and the game's stopping flag. The
// game window and the test-run bridge set them; storage only reads them.
#include <QString>

namespace storage {

struct EngineStatusState {
    // "RunningFromEditor" while the editor test-runs the game, else empty: its one meaning.
    // Compared without regard to case; set through SetRunningFromEditor.
    QString EditorStatus;
    // Set while the game stops; every long step of the engine returns when it is set.
    bool GameStopping = false;
};

EngineStatusState& EngineStatus();
void ResetEngineStatus();

// True when EditorStatus is "RunningFromEditor" in any letter case.
bool IsRunningFromEditor();
// Marks the start (true) or the end (false) of a test run from the editor.
void SetRunningFromEditor(bool running);
// The same test for a status text read through a seam.
bool IsRunningFromEditorStatus(const QString& editorStatus);

} // namespace storage
