#include "ProjectFixture.h"
#include "TempFolder.h"

#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "storage/EngineSeams.h"
#include "storage/EngineStatus.h"
#include "storage/GameErrorBox.h"
#include "storage/GameInitialisation.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RunningMode.h"
#include "storage/windows/GameStartBoxes.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class RecordingRegistrar : public storage::ComponentRegistrar {
public:
    bool RegisterComponent(const QString& filePath) override
    {
        if (refusing)
            throw platform::Error("Component refused");
        registered << filePath;
        return false;
    }
    QStringList registered;
    bool refusing = false;
};

class RecordingRunEnd : public storage::RunEnd {
public:
    void EndCompiledProject() override { calls << "EndCompiledProject"; }
    void EndProgram() override { calls << "EndProgram"; }
    QStringList calls;
};

class RecordingWindow : public storage::GameWindowLink {
public:
    void CenterWindowAndPictureBox() override { calls << "layout"; }
    void StopActivity() override { calls << "stop"; }
    void HideScene() override { calls << "hide scene"; }
    void ShowMenuBar() override { calls << "menu bar"; }
    QStringList calls;
};

class InitializeProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetDisplay(&display);
        storage::SetComponentRegistrar(&registrar);
        storage::SetRunEnd(&runEnd);
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
        storage::ResetRunningMode();
        storage::ResetEngineStatus();
        storage::ClearProjectSettings();
    }
    void TearDown() override
    {
        platform::SetDisplay(nullptr);
        storage::SetComponentRegistrar(nullptr);
        storage::SetRunEnd(nullptr);
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
        storage::ResetRunningMode();
        storage::ResetEngineStatus();
    }

    platform::FakeDisplay display;
    RecordingRegistrar registrar;
    RecordingRunEnd runEnd;
    platform::ScopedRecordingMessageBox boxes;
    TempFolder parent;
};

TEST_F(InitializeProjectTest, AGameTakesItsOwnFolderAndRegistersItsCompiledComponents)
{
    ProjectFixture game(parent.path(), "Hall");
    game.settings().SoftwareTitle = "The Hall";
    game.writeGeneral();
    game.writeFile("CPData/clock.ocx", "x").writeFile("CPData/notes.txt", "x");
    storage::ResetProjectPaths();
    QString folder = game.path();
    folder.chop(1);

    EXPECT_TRUE(storage::InitializeProject(folder).ready());
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    const storage::ApplicationPathState& application = storage::ApplicationPaths();
    EXPECT_EQ(paths.ProjectPath, game.path());
    EXPECT_EQ(paths.RootPath, game.path());
    EXPECT_EQ(paths.ComponentsPath, game.path());
    EXPECT_EQ(paths.CompiledPluginsPath, game.path() + "CPData/");
    EXPECT_EQ(application.PluginsPath, game.path() + "CPData/");
    EXPECT_EQ(application.SchemesPath, game.path() + "Schemes/");
    EXPECT_EQ(application.InventoryGraphicsPath, game.path() + "Inventory/");
    EXPECT_EQ(paths.FramesPath, game.path() + "Frames/");
    EXPECT_TRUE(paths.ThumbnailsPath.isEmpty());
    EXPECT_EQ(application.SharedTempPath, "Temp/");
    EXPECT_EQ(registrar.registered, QStringList{game.path() + "CPData/clock.ocx"});
    EXPECT_TRUE(storage::RunningMode().GameSessionActive);
    EXPECT_TRUE(storage::RunningMode().RunningCompiledGame);
    EXPECT_EQ(storage::ProjectSettings().SoftwareTitle, "The Hall");
    EXPECT_EQ(display.changes.size(), 0);
    // Without Config/Texts the game speaks the program wording.
    EXPECT_EQ(storage::InterfaceText(29), storage::DefaultInterfaceText(29, false));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(runEnd.calls.isEmpty());
}

TEST_F(InitializeProjectTest, ATestRunKeepsTheOpenProjectsPathsAndRegistersTheEditorsPlugins)
{
    ProjectFixture project(parent.path(), "Hall");
    project.writeGeneral();
    project.makeCurrent();
    TempFolder editorPlugins;
    editorPlugins.write("dial.ocx", "x");
    storage::ApplicationPaths().PluginsPath = editorPlugins.path();
    storage::ApplicationPaths().SchemesPath = "/shared/Schemes/";
    const storage::ProjectPathState before = storage::ProjectPaths();
    storage::SetRunningFromEditor(true);

    EXPECT_TRUE(storage::InitializeProject("/elsewhere").ready());
    EXPECT_EQ(storage::ProjectPaths().ProjectPath, before.ProjectPath);
    EXPECT_EQ(storage::ProjectPaths().CompiledPluginsPath, before.CompiledPluginsPath);
    EXPECT_EQ(storage::ApplicationPaths().SchemesPath, "/shared/Schemes/");
    EXPECT_EQ(registrar.registered, QStringList{editorPlugins.path() + "dial.ocx"});
    EXPECT_FALSE(storage::RunningMode().RunningCompiledGame);
}

TEST_F(InitializeProjectTest, ATestRunStopsAtTheFirstErrorAndTheCallerShowsIt)
{
    ProjectFixture project(parent.path(), "Hall");
    project.writeGeneral();
    project.makeCurrent();
    TempFolder editorPlugins;
    editorPlugins.write("dial.ocx", "x");
    storage::ApplicationPaths().PluginsPath = editorPlugins.path();
    storage::SetRunningFromEditor(true);
    registrar.refusing = true;

    const storage::ProjectStart start = storage::InitializeProject("/elsewhere");
    EXPECT_TRUE(start.ready());
    ASSERT_TRUE(start.testRunFailure.has_value());
    EXPECT_EQ(start.testRunFailure->words(), "Component refused");
    EXPECT_TRUE(boxes.shown().isEmpty());

    EXPECT_TRUE(storage::InitializeProjectOrEndRun("/elsewhere"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(boxes.shown()[0].title, storage::InterfaceText(29));
    EXPECT_EQ(boxes.shown()[0].text, storage::GameErrorBoxText(" Error initializing project.\n\nComponent refused"));
    EXPECT_TRUE(runEnd.calls.isEmpty());

    // A display that cannot tell its mode is handed back too, and shown before the failure.
    boxes.clear();
    display.stored.reset();
    const storage::ProjectStart withoutMode = storage::InitializeProject("/elsewhere");
    ASSERT_EQ(withoutMode.boxes.size(), 1);
    EXPECT_EQ(withoutMode.boxes[0].title, "Error");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(storage::InitializeProjectOrEndRun("/elsewhere"));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Error saving current display resolution and refresh rate."));
    EXPECT_EQ(boxes.shown()[1].text, storage::GameErrorBoxText(" Error initializing project.\n\nComponent refused"));
}

TEST_F(InitializeProjectTest, AGameWithoutItsSettingsFileNamesItAndEnds)
{
    TempFolder game;
    game.mkdir("Config");
    // The initialiser only hands the problem back; the window shows it and ends the run.
    const storage::ProjectStart start = storage::InitializeProject(game.path());
    ASSERT_FALSE(start.ready());
    EXPECT_EQ(start.missingSettings->file(), game.path() + "Config/General");
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(runEnd.calls.isEmpty());

    storage::ResetProjectPaths();
    EXPECT_FALSE(storage::InitializeProjectOrEndRun(game.path()));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].title, storage::InterfaceText(29));
    EXPECT_EQ(boxes.shown()[0].text, storage::InterfaceText(33) + " " + game.path() + "Config/General");
    EXPECT_EQ(runEnd.calls, QStringList{"EndProgram"});

    // A played package ends through the package player.
    storage::ResetProjectPaths();
    storage::RunningMode().RunCompiledProjectMode = true;
    storage::SetProjectPaths(game.path());
    EXPECT_FALSE(storage::InitializeProjectOrEndRun(QString()));
    EXPECT_EQ(runEnd.calls, QStringList({"EndProgram", "EndCompiledProject"}));
}

TEST_F(InitializeProjectTest, ADamagedTextsFileIsReportedBeforeTheMissingSettings)
{
    TempFolder game;
    game.write("Config/Texts", "2\r\n\"Version 4.7.1\"\r\n"); // ends in the header
    const storage::ProjectStart start = storage::InitializeProject(game.path());
    ASSERT_FALSE(start.ready());
    ASSERT_EQ(start.boxes.size(), 1);
    EXPECT_EQ(start.boxes[0].text, "Unable to load text.");
    EXPECT_TRUE(boxes.shown().isEmpty());

    storage::ResetProjectPaths();
    EXPECT_FALSE(storage::InitializeProjectOrEndRun(game.path()));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, "Unable to load text.");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(boxes.shown()[1].text, storage::InterfaceText(33) + " " + game.path() + "Config/General");
}

TEST_F(InitializeProjectTest, StoppingTheGameStopsActivityAndShowsTheMenuBar)
{
    RecordingWindow window;
    storage::SetLoadedGameWindow(&window);
    storage::StopGameAndShowMenus();
    EXPECT_TRUE(storage::EngineStatus().GameStopping);
    EXPECT_EQ(window.calls, QStringList({"hide scene", "stop", "menu bar"}));
    storage::SetLoadedGameWindow(nullptr);
    storage::StopGameAndShowMenus(); // without a window nothing is there to stop
}

} // namespace
