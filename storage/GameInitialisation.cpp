#include "storage/GameInitialisation.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MediaPlayer.h"
#include "storage/FrameSettingsFile.h"
#include "storage/DisplayModes.h"
#include "storage/EngineSeams.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/MidiLookAhead.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"

#include <QCoreApplication>
#include <exception>
#include <functional>

namespace storage {
namespace {

// The frame-related folders, and the schemes and inventory-graphics folders when they are not
// set yet (the editor's shared folders stay when it plays a package).
void SetPlayFolders()
{
    ProjectPathState& paths = ProjectPaths();
    SetFrameFolders(paths);
    const QString& root = paths.ProjectPath;
    ApplicationPathState& application = ApplicationPaths();
    if (application.SchemesPath.isEmpty())
        application.SchemesPath = ProjectSubfolder(root, ProjectLayout::GameSchemes);
    if (application.InventoryGraphicsPath.isEmpty())
        application.InventoryGraphicsPath = ProjectSubfolder(root, ProjectLayout::GameInventoryGraphics);
}

// A game played from its own folder: the rest of the game's layout. In `run` the application
// folder is empty, so thumbnails, icons and messages have no folder and the shared temporary
// folder is the relative "Temp/".
void SetOwnFolderPaths(const QString& programFolder)
{
    ProjectPathState& paths = ProjectPaths();
    paths.ProjectPath = FolderPathWithSeparator(programFolder);
    SetPlayFolders();
    const QString& root = paths.ProjectPath;
    paths.ExternalPath = ProjectSubfolder(root, ProjectLayout::External);
    paths.CompiledPluginsPath = ProjectSubfolder(root, ProjectLayout::GameCompiledPlugins);
    paths.RootPath = root;
    paths.ComponentsPath = root;
    ApplicationPathState& application = ApplicationPaths();
    application.PluginsPath = paths.CompiledPluginsPath;
    paths.ThumbnailsPath = application.AppPath;
    application.SoftwareIconsPath = application.AppPath;
    application.MessagesPath = application.AppPath;
    application.SharedTempPath = application.AppPath + QStringLiteral("Temp/");
}

void RegisterPluginComponents(const QString& folder)
{
    if (folder.isEmpty())
        return;
    for (const QString& name : platform::VisibleFiles(folder, QStringLiteral("*.ocx")))
        ComponentRegistration().RegisterComponent(folder + name);
}

} // namespace

ProjectStart InitializeProject()
{
    return InitializeProject(QCoreApplication::applicationDirPath());
}

ProjectStart InitializeProject(const QString& programFolder)
{
    RunningModeState& mode = RunningMode();
    const bool testRun = IsRunningFromEditor();
    mode.GameSessionActive = true;
    mode.RunningCompiledGame = !testRun;

    // In a test run the first error ends the initialisation (the caller shows it in the error
    // box); a game skips the failing step silently and goes on.
    ProjectStart start;
    SaveCurrentDisplayMode(start.boxes);
    const auto step = [&](const std::function<void()>& work) {
        if (start.testRunFailure)
            return;
        try {
            work();
        } catch (const std::exception& error) {
            if (testRun)
                start.testRunFailure.emplace(platform::ErrorText(error));
        }
    };

    step([&] {
        if (testRun)
            return; // the open project's paths stay
        if (ProjectPaths().ProjectPath.isEmpty())
            SetOwnFolderPaths(programFolder);
        SetPlayFolders();
    });
    step([&] {
        RegisterPluginComponents(mode.RunningCompiledGame ? ProjectPaths().CompiledPluginsPath
                                                          : ApplicationPaths().PluginsPath);
    });
    step([&] {
        if (!platform::FileExists(platform::ResolveInFolder(ProjectPaths().ConfigPath, "Texts")))
            SetDefaultTexts(false);
    });
    step([&] {
        ResetCurrentFrame();
        LoadInterfaceTexts(start.boxes);
    });
    if (start.testRunFailure)
        return start;

    const QString settingsFile = platform::ResolveInFolder(ProjectPaths().ConfigPath, "General");
    if (ProjectPaths().ConfigPath.isEmpty() || !platform::FileExists(settingsFile)) {
        start.missingSettings = platform::Error(InterfaceText(33) + u' ' + settingsFile, settingsFile);
        return start;
    }
    step([&] { LoadProjectInformation(start.boxes); });
    step([&] { CdIndex().LoadCDIndex(start.boxes); });
    // Where sound plays, a game's MIDI files have their sound font read ahead.
    if (platform::SoundOutputPresent())
        LookForMidiFilesAhead(ProjectPaths().FramesPath, ProjectPaths().FramesDataPath);
    return start;
}

void EndRunWithoutSettings()
{
    if (RunningMode().RunCompiledProjectMode)
        RunEnding().EndCompiledProject();
    else
        RunEnding().EndProgram();
}

void StopGameActivity()
{
    if (GameWindowLink* window = LoadedGameWindow())
        window->StopActivity();
    // Files are read whole and closed by the procedure that opened them, so no numbered file
    // can be left open here.
}

void StopGameAndShowMenus()
{
    EngineStatus().GameStopping = true;
    GameWindowLink* window = LoadedGameWindow();
    if (window)
        window->HideScene();
    StopGameActivity();
    if (window)
        window->ShowMenuBar();
}

} // namespace storage
