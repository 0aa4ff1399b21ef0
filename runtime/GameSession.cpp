/*
 * Builds and tears down a game window together with the services attached to it, so that they live
 * and end as one set. NewGameWindow closes the set in use and then creates each part after the
 * parts it is given; Close releases them in reverse, and the destructor relies on it. Only the
 * program kind and the script editor carry over from one window to the next.
 */
#include "runtime/GameSession.h"

#include "player/windows/Game.h"
#include "player/windows/GameInventory.h"
#include "player/windows/HotspotActions.h"
#include "player/windows/SavedGamesWindows.h"
#include "player/windows/SceneBuilder.h"
#include "player/windows/frmWelcome.h"
#include "scripting/windows/ActionGameWindow.h"
#include "scripting/windows/GameComponents.h"
#include "scripting/windows/GameMediaAndEffects.h"
#include "scripting/windows/GameWindowScriptHost.h"

namespace runtime {

GameSession::GameSession(Program program) : program_(program) {}

GameSession::~GameSession()
{
    Close();
}

// The returned reference holds until the next NewGameWindow or Close, which destroys the window
// behind it.
player::Game& GameSession::NewGameWindow()
{
    Close();
    scene_ = std::make_unique<player::SceneBuilder>();
    game_ = std::make_unique<player::Game>();
    mediaAndEffects_ = std::make_unique<scripting::GameMediaAndEffects>(*game_);
    scriptHost_ = std::make_unique<scripting::GameWindowScriptHost>(
        *game_, program_ == Program::Editor ? scripting::VBScriptActionModule::Program::Editor
                                            : scripting::VBScriptActionModule::Program::Runtime);
    dialogs_ = player::InstallGamePlayerDialogs(*game_);
    inventory_ = player::InstallGameInventory(*game_);
    actions_ = player::InstallHotspotActions(*game_, dialogs_->dialogue, inventory_->inventory.get());
    // The hooks keep raw pointers into the effects, the actions and the script host, so Close has
    // to reset this object before those three.
    actionGame_ = std::make_unique<scripting::ActionGameWindow>(*game_, scripting::ActionGameHooks{
        .transitions = &mediaAndEffects_->effects().transitions(),
        .simulateHotspotClick = [actions = actions_->actions.get()](int hotspot) { actions->SimulateHotspotClick(hotspot); },
        .loadControl = [host = scriptHost_.get()](const vb::Value& control, bool load) {
            return host->LoadControl(control, load);
        }});
    scriptHost_->module().SetLink(*actionGame_);
    scriptHost_->host().SetEditor(scriptEditor_);
    components_ = std::make_unique<scripting::GameComponents>(*game_, *scriptHost_,
                                                              &mediaAndEffects_->effects().transitions());
    return *game_;
}

void GameSession::SetScriptEditor(scripting::host::ScriptEditorLink* editor)
{
    // Remembered even while no window exists, so that NewGameWindow can pass it to the next script
    // host.
    scriptEditor_ = editor;
    if (scriptHost_)
        scriptHost_->host().SetEditor(editor);
}

void GameSession::Close()
{
    // Services go before the window they hold on to, in the reverse order of their installation.
    components_.reset();
    // The link is dropped while the action game still exists. The test lets Close run before the
    // first window and twice in a row.
    if (scriptHost_)
        scriptHost_->module().ResetLink();
    actionGame_.reset();
    actions_.reset();
    inventory_.reset();
    dialogs_.reset();
    scriptHost_.reset();
    mediaAndEffects_.reset();
    game_.reset();
    scene_.reset();
}

void TitleScreenReturn::ShowTitleScreen()
{
    titleScreen_.ShowTitleScreen();
}

void TitleScreenReturn::UnloadTitleScreen()
{
    titleScreen_.Unload();
}

} // namespace runtime
