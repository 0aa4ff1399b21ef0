#pragma once
// The editor's test runs: the whole game from its title screen (Run Project) and a test that
// starts at one frame (TestRunProject). The editor installs itself as the game's return service
// while a run lasts, so the game window's unload comes back here: a frame test returns through
// ReturnFromTestRun, a whole-game test through the title screen, whose unload shows the editor
// again. The spent game window and title screen are released afterwards, queued, never under
// their own unload. The game is reached only through player::GameServices().
#include "player/windows/GameServices.h"
#include "storage/windows/GameErrorBoxes.h"

#include <QObject>
#include <memory>

namespace player {
class Game;
class frmWelcome;
}
namespace runtime {
class GameSession;
}
namespace scripting::host {
class ScriptEditorLink;
}

namespace shell {

class MenuSideWindows;

class EditorTestRuns : public QObject, public player::GameReturnService {
    Q_OBJECT
public:
    EditorTestRuns();
    ~EditorTestRuns() override;

    // The one the editor uses.
    static EditorTestRuns& Instance();

    // A test starting at the frame: "RunningFromEditor", the start frame, the initialisation, a
    // new game window reset and started at the frame. False when nothing started (the project
    // lacks its settings file, which was reported, or the last run is still ending); the editor
    // then stays.
    bool TestRunProject(const QString& frame);
    // The whole game: the initialisation, then the title screen, shown unless the project
    // bypasses it (it then starts the game at once). The caller marks the test run and the empty
    // start frame. False when nothing started.
    bool RunWholeGame();
    // True from the end of a run until its spent windows are released: a wait of the game's code
    // may still be running below, and a new run would take the windows from under it. No run
    // starts meanwhile.
    bool Ending() const { return releasePending_; }

    void ReturnFromTestRun() override;
    void PositionBackground() override;
    void ShowTitleScreen() override;
    void UnloadTitleScreen() override;

    player::Game* game() const;
    // The script editor that the game's "Execute VBS code..." and "Edit VBS Procedures..."
    // open during a run (filled in by the editor's windows; none: the input box).
    void setScriptEditor(scripting::host::ScriptEditorLink* editor);
    player::frmWelcome* titleScreen() const { return titleScreen_.get(); }
    // Closes the game window and the title screen at once (quitting the editor).
    void Close();

    // The windows beside the main menu, hidden and shown with it (none: only the main menu).
    void setSideWindows(MenuSideWindows* side) { side_ = side; }
    MenuSideWindows* sideWindows() const { return side_; }

signals:
    // The editor is shown again after a run.
    void returned();

private:
    bool Initialize();
    void TitleScreenUnloaded();
    // Releases the spent game window and title screen once no code of theirs can still be running:
    // back in the event loop that started the run, with no wait or box opened since.
    void ReleaseRunLater();
    void ReleaseWhenOutside();
    void RememberWhereTheRunStarted();

    // The game's boxes of a run are shown by the editor's message box.
    storage::ScopedGameBoxHost gameBoxes_;
    std::unique_ptr<runtime::GameSession> session_;
    std::unique_ptr<player::frmWelcome> titleScreen_;
    MenuSideWindows* side_ = nullptr;
    bool releasePending_ = false;
    int startLoopLevel_ = 0;
    int startEventRuns_ = 0;
};

// The editor steps aside for a run: the backdrop in full-screen mode, else the main menu and the
// Frames windows are hidden.
void HideEditorForTestRun();
// And comes back: the backdrop in full-screen mode, else the Frames window (unless onlyMainWindow)
// and the main menu window.
void ShowEditorAfterTestRun(bool onlyMainWindow);

} // namespace shell
