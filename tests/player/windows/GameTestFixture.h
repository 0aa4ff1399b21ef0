/*
 * Isolates a game window from the machine and from other tests, then builds it on request. Set-up
 * points the global settings store, display and service set at objects owned by the fixture,
 * resets the global engine state and prepares a project with two frames. A test then adjusts the
 * settings and calls startGame(), after which it reads the window, the recorded boxes and the list
 * of service calls. Tear-down destroys the window first and then takes the fixture's objects out
 * of the global places, before they are destroyed themselves.
 */
#pragma once
// A game window over a small project in a temporary folder, with recording services in place of
// the scripting, media, inventory, saved-game and title-screen subsystems.
#include "ProjectFixture.h"
#include "TempFolder.h"

#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "player/windows/Game.h"
#include "player/windows/GameServices.h"
#include "storage/DisplayModes.h"
#include "storage/EngineStatus.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameInitialisation.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

// One object stands in for five services, so their calls land in a single list in the order they
// were made. Overrides with an empty body leave no trace, so a test cannot count them.
class RecordingGameServices : public player::ScriptHostService,
                              public player::InventoryService,
                              public player::SavedGamesService,
                              public player::GameReturnService,
                              public player::NullMedia {
public:
    QStringList calls;
    // Follows ShowInventory() and HideInventory(), and a test can also set it directly.
    bool inventoryShown = false;
    bool videoPlaying = false;

    // Hands out plain pointers to this object, so player::ResetGameServices() must run before it
    // is destroyed; GameTestBase::TearDown() does that.
    void install()
    {
        player::GameServiceSet& services = player::GameServices();
        services.scriptHost = this;
        services.inventory = this;
        services.savedGames = this;
        services.gameReturn = this;
        services.media = this;
    }
    // Compares the whole text, so calls that carry a value, such as "timeout:2000", are better
    // found with a filter on the list.
    int count(const QString& call) const { return int(calls.count(call)); }

    void InitializeScriptControls() override {}
    // Runs nothing: it notes the code and answers false for any script.
    bool ExecuteVBScriptAndConsequences(const QString& code, bool) override
    {
        calls << "script:" + code;
        return false;
    }
    void ExecuteOnLoadVBScript() override { calls << "on load"; }
    void AddCodeToComponentScriptControl(const QString&) override {}
    void BuildAllEventsList() override {}
    void ResetComponents() override { calls << "reset components"; }
    void LoadPlugins() override {}
    void SetScriptTimeout(int milliseconds) override { calls << QString("timeout:%1").arg(milliseconds); }
    void ResetTimedEvents() override {}
    void PauseTimedEvents() override { calls << "pause timed events"; }
    void StartTimedEvents() override {}
    void ExecuteVBScriptCommand() override { calls << "execute code"; }
    void EditProceduresCommand() override { calls << "edit procedures"; }
    void SetInterceptCode(bool) override { calls << "intercept code"; }

    bool InventoryShown() const override { return inventoryShown; }
    void ShowInventory() override { inventoryShown = true; calls << "show inventory"; }
    void HideInventory() override { inventoryShown = false; }
    void Load_InventoryBackground() override {}

    void ShowLoadGameWindow(bool) override { calls << "load dialog"; }
    void ShowSaveGameWindow() override { calls << "save dialog"; }

    void ReturnFromTestRun() override { calls << "return to editor"; }
    void PositionBackground() override { calls << "position backdrop"; }
    void ShowTitleScreen() override { calls << "show title"; }
    void UnloadTitleScreen() override { calls << "unload title"; }

    void InitializeMediaPlayers() override {}
    void StopAllSoundChannels() override { calls << "stop sounds"; }
    bool IsOneTimeVideoPlaying() const override { return videoPlaying; }
    void StopOneTimeVideoPlayer() override {}
};

class GameTestBase : public ::testing::Test {
protected:
    // The storage and platform state is global and would carry over between tests in one process,
    // so it is put back before the project is built.
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(store.path());
        screen = QGuiApplication::primaryScreen()->geometry();
        // A desktop as large as the screen means that no game mode is emulated; tests set another
        // size to emulate one.
        display.desktop = screen.size();
        display.stored = platform::DisplayMode{screen.width(), screen.height(), 32, 60};
        platform::SetDisplay(&display);
        services.install();
        storage::ResetRunningMode();
        storage::ResetEngineStatus();
        storage::ResetDisplayModes();
        storage::ClearProjectSettings();

        project = std::make_unique<ProjectFixture>(folder.path());
        // These settings stay in memory until startGame() writes them, so a test can still change
        // them. The frame files are written at once.
        project->settings().SoftwareTitle = "The Hall";
        project->settings().InitialFrame = "Hall";
        project->settings().ProjectWidth = 320;
        project->settings().ProjectHeight = 200;
        project->settings().InventorySpacingV = 10;
        project->writeVariables({"Door", "Lamp"}, {"Note"});
        addFrame("Hall");
        addFrame("Cellar");
    }
    void TearDown() override
    {
        // The window goes first, while the services and the display it uses are still installed.
        game.reset();
        player::ResetGameServices();
        platform::SetDisplay(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
        storage::ResetProjectPaths();
        storage::ResetRunningMode();
        storage::ResetEngineStatus();
    }

    // Usable in the middle of a test too: the window lists the new frame after its next
    // ResetAll().
    void addFrame(const QString& name)
    {
        QDir().mkpath(project->file("Frames"));
        storage::SaveNewFrameSettingsFile(project->file("Frames/" + name + ".fme"), 0, "0", false);
    }

    // Writes the settings, initialises the project as `run` does and loads and resets the window.
    player::Game& startGame()
    {
        // The settings must be on disk before the project is initialised from them, and the paths
        // of an earlier start must be dropped first.
        project->writeGeneral();
        storage::ResetProjectPaths();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return a reference.
        EXPECT_TRUE(storage::InitializeProject(project->path()).ready());
        game = std::make_unique<player::Game>();
        game->ResetAll(false);
        return *game;
    }

    // Holds the stored options, so tests neither read nor change those of the user.
    TempFolder store;
    TempFolder folder;
    QRect screen;
    platform::FakeDisplay display;
    RecordingGameServices services;
    // Records the boxes instead of showing them, so none waits for an answer; queueAnswer() sets
    // the reply beforehand.
    platform::ScopedRecordingMessageBox boxes;
    std::unique_ptr<ProjectFixture> project;
    std::unique_ptr<player::Game> game;
};
