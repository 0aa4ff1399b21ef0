#pragma once
// The two run flags that the shared storage code reads while a game plays: the editor's status
// text (which holds "RunningFromEditor" during a test run) and the game's stopping flag. The game
// window and the test-run bridge set them; storage only reads them.
#include <QString>

namespace storage {

struct EngineStatusState {
    // "RunningFromEditor" during a test run; while editing, the selected hotspot's number or a
    // dialog's answer. Compared without regard to case.
    QString EditorStatus;
    // Set while the game stops; every long step of the engine returns when it is set.
    bool GameStopping = false;
};

EngineStatusState& EngineStatus();
void ResetEngineStatus();

// True when EditorStatus is "RunningFromEditor" in any letter case.
bool IsRunningFromEditor();
// The same test for a status text read through a seam.
bool IsRunningFromEditorStatus(const QString& editorStatus);

} // namespace storage
