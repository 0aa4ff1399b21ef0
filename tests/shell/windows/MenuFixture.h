/*
 * Runs a real main menu window against replaced surroundings. SetUp points the process-wide
 * services at a fresh temporary folder and a fake clock and clears the shared state. Load then
 * creates the window, runs its load and empties the call log, so a test sees just the side-window
 * calls it causes itself. Quitting reaches a counter instead of ending the process. TearDown
 * destroys the window first and takes the redirections back afterwards, because they are global
 * and would otherwise leak into the next test.
 */
#pragma once
// A main menu window with recording side windows in a temporary home: its own settings store,
// runtime folder (for the instance lock), documents folder and application folder; recording
// message boxes and a fake clock.
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/EditorPaths.h"
#include "shell/MainMenuState.h"
#include "kit/UIBackgroundModule.h"
#include "shell/windows/MenuSideWindows.h"
#include "shell/windows/frmMenu.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace menu_test {

// Records every call by name, in order; "pack hall" and "thumbnail hall" carry the frame.
class RecordingSideWindows : public shell::MenuSideWindows {
public:
    QStringList calls;
    // Fixed answers for the two visibility queries. The show and hide calls below do not change
    // them, so a test that needs another state must set it here.
    bool surfaceVisible = false;
    bool itemsVisible = true;

    void LoadFramesWindowSettings() override { calls << "LoadFramesWindowSettings"; }
    void ListFramesOfSelectedFolder() override { calls << "ListFramesOfSelectedFolder"; }
    void ShowFramesWindow() override { calls << "ShowFramesWindow"; }
    void HideFramesWindow() override { calls << "HideFramesWindow"; }
    void SaveFramesWindowSettings() override { calls << "SaveFramesWindowSettings"; }
    void UnloadFramesWindow() override { calls << "UnloadFramesWindow"; }
    void UpdateOneThumbnail(const QString& frame) override { calls << "thumbnail " + frame; }
    bool FrameSurfaceVisible() const override { return surfaceVisible; }
    void ShowFrameSurface() override { calls << "ShowFrameSurface"; }
    void ReduceCoordinatesWindow() override { calls << "ReduceCoordinatesWindow"; }
    // Logged under a shorter name than the method's own; expectations have to use
    // "HideFrameSurface".
    void UnloadAllObjectsAndHideFrameSurface() override { calls << "HideFrameSurface"; }
    void CancelAreaResize() override { calls << "CancelAreaResize"; }
    void UpdateRipplingWaterLink() override { calls << "UpdateRipplingWaterLink"; }
    void UpdateDialogueLink() override { calls << "UpdateDialogueLink"; }
    void PackAndMergeFrame(const QString& frame) override { calls << "pack " + frame; }
    void ListInventoryItems() override { calls << "ListInventoryItems"; }
    void ListFrameItemEvents() override { calls << "ListFrameItemEvents"; }
    void ShowItemsWindow() override { calls << "ShowItemsWindow"; }
    bool ItemsWindowVisible() const override { return itemsVisible; }
    void HideItemsWindow() override { calls << "HideItemsWindow"; }
    void UnloadItemsWindow() override { calls << "UnloadItemsWindow"; }
    void FillEventsList(QListWidget*) override { calls << "FillEventsList"; }
    void FillItemOnItemList(QListWidget*) override { calls << "FillItemOnItemList"; }
    void RefreshPluginsFileList(QListWidget*) override { calls << "RefreshPluginsFileList"; }
    void ShowBrowser() override { calls << "ShowBrowser"; }
    void HideBrowser() override { calls << "HideBrowser"; }
    void UnloadBrowser() override { calls << "UnloadBrowser"; }
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QString runtime = temp.filePath("runtime");
        QDir().mkpath(runtime);
        // A runtime folder is expected to be accessible to its owner alone (mode 0700).
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        platform::SettingsStore::SetDefaultRootFolder(temp.filePath("settings"));
        platform::SetClock(&clock);
        QDir().mkpath(temp.filePath("App"));
        shell::SetEditorPaths(temp.filePath("App"), temp.filePath("Documents"));
        // PluginsPath is derived from the folders set one line above, so this must come after
        // SetEditorPaths.
        QDir().mkpath(shell::EditorPaths().PluginsPath);
        Reset();
    }
    void TearDown() override
    {
        // The window goes while the test's paths, settings and clock are still in place, so its
        // destructor does not run against the restored ones.
        menu.reset();
        Reset();
        shell::ResetEditorPaths();
        platform::SetClock(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    }
    // Runs before and after a test: before, because another test in the same process may have left
    // state behind, and after, to leave none itself.
    static void Reset()
    {
        kit::ResetUIBackground();
        storage::ResetRunningMode();
        storage::ResetProjectPaths();
        shell::ResetMainMenuState();
    }

    // A loaded main menu (the welcome notice answered as queued, else "continue").
    shell::frmMenu& Load()
    {
        menu.reset(); // its instance lock goes with it
        menu = std::make_unique<shell::frmMenu>(&side, [this] { ++programEnds; });
        EXPECT_TRUE(menu->Form_Load());
        // The load makes side-window calls of its own; dropping them lets tests compare the log
        // from its first entry.
        side.calls.clear();
        return *menu;
    }

    QString setting(const QString& section, const QString& key) const
    {
        return platform::SettingsStore().GetSetting("Settings", section, key);
    }

    QTemporaryDir temp;
    QByteArray previousRuntime;
    platform::FakeClock clock;
    platform::ScopedRecordingMessageBox messages;
    platform::ScopedRecordingSkinnedMessageBox skinned;
    RecordingSideWindows side;
    // Declared after side, which it points to, so that it is destroyed first even if TearDown did
    // not reset it.
    std::unique_ptr<shell::frmMenu> menu;
    // Raised by the callback given to the window in place of ending the program, so a test can
    // check that quitting happened exactly once.
    int programEnds = 0;
};

} // namespace menu_test
