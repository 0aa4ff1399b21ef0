// The main menu's buttons: project, frame and preference commands, items, events and plugins,
// distribution and publishing.
#include "FrameFixtures.h"
#include "MenuFixture.h"
#include "storage/DialogueFile.h"
#include "storage/DialogueWizard.h"
#include "ThreeFrameGame.h"

#include "shell/ImageEditors.h"
#include "kit/DialogHelpers.h"

using namespace menu_test;

// ---- Project, frame and preference commands --------------------------------------------------------

TEST_F(MenuFixture, ReloadLastProjectWithoutAStoredValueDoesNothing)
{
    commands.btnLastProject_Click();
    EXPECT_TRUE(menu.calls.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(skinned.shown().isEmpty());
}

TEST_F(MenuFixture, LoadProjectOpensTheProjectMenuOnlyWhenAProjectWasOpened)
{
    commands.cpvLoadProject_Click();
    EXPECT_EQ(windows.calls, QStringList{"ShowLoadProject"});
    EXPECT_TRUE(menu.calls.isEmpty());
    EXPECT_TRUE(menu.window.isEnabled());
    windows.projectOpened = true;
    commands.cpvLoadProject_Click();
    EXPECT_EQ(menu.calls, QStringList{"GoToMenuScreen|0"});
}

TEST_F(MenuFixture, RunProjectWithoutFramesShowsTheNoticeAndLeavesTheStatus)
{
    storage::SetRunningFromEditor(false);
    commands.cpvRunProject_Click();
    ASSERT_EQ(skinnedTitles(), QStringList{"The project contains no frames."});
    EXPECT_TRUE(skinned.shown()[0].text.startsWith("Before being able to run your software"));
    EXPECT_EQ(skinned.shown()[0].placement, platform::SkinnedPlacement::BelowMainTitle);
    EXPECT_FALSE(storage::IsRunningFromEditor());
    storage::SetRunningFromEditor(true);
    commands.cpvRunProject_Click();
    EXPECT_TRUE(storage::IsRunningFromEditor());
}

TEST_F(MenuFixture, FramePropertiesReopensTheFrameWithItsWorkingFilesKept)
{
    shell::MainMenu().CurrentFrameName = QStringLiteral("Hall");
    shell::MainMenu().ReopenBrowser = true;
    bool keptDuringDialog = false;
    bool keptWhenReopened = false;
    windows.onFrameProperties = [&] { keptDuringDialog = shell::MainMenu().KeepTempFiles; };
    windows.onOpenFrameInEditor = [&] { keptWhenReopened = shell::MainMenu().KeepTempFiles; };
    // Closing the Frame Editor panel forgets the frame and the browser flag.
    menu.onGoBack = [] {
        shell::MainMenu().CurrentFrameName.clear();
        shell::MainMenu().ReopenBrowser = false;
    };
    commands.cpvFrameProperties_Click();
    EXPECT_EQ(windows.calls, (QStringList{"CancelAreaResize", "ShowFrameProperties|Hall", "OpenFrameInEditor|Hall"}));
    EXPECT_EQ(menu.calls, QStringList{"GoBackToMenuScreen|0"});
    EXPECT_TRUE(keptDuringDialog);
    EXPECT_TRUE(keptWhenReopened);
    EXPECT_FALSE(shell::MainMenu().KeepTempFiles);
    EXPECT_TRUE(shell::MainMenu().ReopenBrowser);
}

TEST_F(MenuFixture, ExternalProgramButtonsAssignClearAndPersist)
{
    const QString program = temp.filePath(QStringLiteral("tool"));
    // A chosen program with an empty name leaves the button as it was.
    dialogs.openChoice = program;
    dialogs.text = QString();
    commands.ExternalProgram_Click(1);
    EXPECT_EQ(menu.buttons[1]->text(), QStringLiteral("[Customize...]"));
    EXPECT_TRUE(platform::SettingsStore().GetSetting("Settings", "A", "ExternalProgram1_Caption").isEmpty());

    dialogs.text = QStringLiteral("My Tool");
    commands.ExternalProgram_Click(1);
    EXPECT_EQ(menu.buttons[1]->text(), QStringLiteral("My Tool"));
    const platform::SettingsStore store;
    EXPECT_EQ(store.GetSetting("Settings", "A", "ExternalProgram1_Caption"), QStringLiteral("My Tool"));
    EXPECT_EQ(store.GetSetting("Settings", "A", "ExternalProgram1_Link"), program);

    // Other buttons leave it; a right click clears it at once, stored as unassigned.
    commands.ExternalProgram_MouseDown(1, Qt::LeftButton);
    EXPECT_EQ(menu.buttons[1]->text(), QStringLiteral("My Tool"));
    commands.ExternalProgram_MouseDown(1, Qt::RightButton);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(store.GetSetting("Settings", "A", "ExternalProgram1_Caption"), QStringLiteral("[Customize...]"));
    EXPECT_TRUE(store.GetSetting("Settings", "A", "ExternalProgram1_Link").isEmpty());
    menu.buttons[1]->setText(QStringLiteral("changed"));
    commands.LoadExternalProgramButtons();
    EXPECT_EQ(menu.buttons[1]->text(), QStringLiteral("[Customize...]"));
    EXPECT_TRUE(menu.buttons[1]->property("Tag").toString().isEmpty());
}

TEST_F(MenuFixture, AnExternalProgramThatCannotStartIsReported)
{
    menu.buttons[2]->setText(QStringLiteral("Gone"));
    menu.buttons[2]->setProperty("Tag", temp.filePath(QStringLiteral("missing program")));
    commands.ExternalProgram_Click(2);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Unable to run '" + temp.filePath(QStringLiteral("missing program")) + "'");
    EXPECT_EQ(menu.buttons[2]->text(), QStringLiteral("Gone"));
}

namespace {

// Writes an executable file (its content doesn't matter: the starter is recorded).
QString Executable(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// PATH and the XDG data folders pointed at empty folders of the test for its lifetime.
class ScopedDesktop {
public:
    explicit ScopedDesktop(const QString& root)
        : bin(root + "/bin"), applications(root + "/data/applications"), saved_{qgetenv("PATH"), qgetenv("XDG_DATA_HOME"),
                                                                               qgetenv("XDG_DATA_DIRS")}
    {
        QDir().mkpath(bin);
        QDir().mkpath(applications);
        QDir().mkpath(root + "/home");
        qputenv("PATH", bin.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + "/home").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (root + "/data").toLocal8Bit());
    }
    ~ScopedDesktop()
    {
        qputenv("PATH", saved_[0]);
        qputenv("XDG_DATA_HOME", saved_[1]);
        qputenv("XDG_DATA_DIRS", saved_[2]);
    }
    const QString bin;
    const QString applications;

private:
    QByteArray saved_[3];
};

} // namespace

TEST_F(MenuFixture, ProgramsStartFromArgumentListsAndPaintStartsTheDesktopsImageEditor)
{
    QStringList started;
    bool starts = true;
    kit::SetProgramStarter([&](const QString& program, const QStringList& arguments, QString* error) {
        started << program + '|' + arguments.join('|');
        if (!starts)
            *error = "Permission denied";
        return starts;
    });
    ScopedDesktop desktop(temp.filePath("desktop"));

    // No image editor at all: the box that a program which cannot run shows.
    commands.cpvMSPaint_Click();
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Unable to run 'MS Paint'\n\nNo image editor is installed.");
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Critical);

    // A desktop entry of a raster editor for images, with its field codes dropped; a viewer, a
    // hidden entry, one whose program is missing and garbled ones are passed over.
    Executable(desktop.bin + "/painter");
    Executable(desktop.bin + "/viewer");
    WriteFile(desktop.applications + "/a-viewer.desktop",
              "[Desktop Entry]\nType=Application\nExec=viewer %F\nMimeType=image/png;\nCategories=Graphics;Viewer;\n");
    WriteFile(desktop.applications + "/b-hidden.desktop", "[Desktop Entry]\nType=Application\nNoDisplay=true\nExec=viewer\n"
                                                          "MimeType=image/png;\nCategories=Graphics;RasterGraphics;\n");
    WriteFile(desktop.applications + "/c-missing.desktop", "[Desktop Entry]\nType=Application\nExec=gone %U\n"
                                                           "MimeType=image/bmp;\nCategories=RasterGraphics;\n");
    WriteFile(desktop.applications + "/d-garbled.desktop", QByteArray("\0\xff[Desktop Entry\nExec=\"painter", 30));
    WriteFile(desktop.applications + "/e-quote.desktop", "[Desktop Entry]\nType=Application\nExec=\"painter\nMimeType=image/png;\n"
                                                         "Categories=RasterGraphics;\n");
    WriteFile(desktop.applications + "/f-huge.desktop", QByteArray(100 * 1024, '\n'));
    WriteFile(desktop.applications + "/g-paint.desktop",
              "[Desktop Entry]\nName=Paint\nType=Application\nExec=painter --new-window %U\nMimeType=image/png;image/bmp;\n"
              "Categories=Graphics;2DGraphics;RasterGraphics;\n[Other Group]\nExec=viewer\n");
    boxes.clear();
    commands.cpvMSPaint_Click();
    EXPECT_EQ(started, QStringList{desktop.bin + "/painter|--new-window"});
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A paint program known by name comes first; one that fails to start gives way to the next,
    // and when none starts the last failure is reported.
    started.clear();
    Executable(desktop.bin + "/mspaint");
    commands.cpvMSPaint_Click();
    EXPECT_EQ(started, QStringList{desktop.bin + "/mspaint|"});
    started.clear();
    starts = false;
    commands.cpvMSPaint_Click();
    EXPECT_EQ(started, (QStringList{desktop.bin + "/mspaint|", desktop.bin + "/painter|--new-window"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Unable to run 'MS Paint'\n\nPermission denied");

    // "Icon Editor..." shows the same box when the icon editor cannot be started.
    boxes.clear();
    commands.cpvIconEditor_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to run '"));
    EXPECT_TRUE(boxes.shown()[0].text.contains("Icon Editor'\n\nPermission denied"));

    // An assigned button starts its link as the program itself, spaces and quotes included.
    starts = true;
    started.clear();
    const QString link = temp.filePath("my \"tool\" & more");
    menu.buttons[0]->setText(QStringLiteral("Tool"));
    menu.buttons[0]->setProperty("Tag", link);
    commands.ExternalProgram_Click(0);
    EXPECT_EQ(started, QStringList{link + '|'});
    kit::SetProgramStarter(nullptr);
}

TEST(DesktopEntryCommand, ResolvesQuotesEscapesAndFieldCodes)
{
    struct Case {
        const char* exec;
        shell::ProgramStart expected;
    };
    const Case cases[] = {
        {"kolourpaint %U", {"kolourpaint", {}}},
        {"\"/opt/My Paint/paint\" --new %f", {"/opt/My Paint/paint", {"--new"}}},
        {"paint --title=\"50%% \\\"off\\\"\" %i %c", {"paint", {"--title=50% \"off\""}}},
        {"paint\\sarg", {"paint", {"arg"}}},
        {"\"unclosed", {}},
        {"%F", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::DesktopEntryCommand(QString::fromUtf8(c.exec)), c.expected) << c.exec;
}

TEST_F(MenuFixture, FullScreenButtonTwiceReturnsToTheFirstStateAndCaption)
{
    commands.cpvQuitFullScreen_Click();
    EXPECT_TRUE(storage::RunningMode().FullScreenEditor);
    EXPECT_EQ(kit::UIBackground().FullScreenButtonCaption, QStringLiteral("Quit Full-Screen Mode"));
    commands.cpvQuitFullScreen_Click();
    EXPECT_FALSE(storage::RunningMode().FullScreenEditor);
    EXPECT_EQ(kit::UIBackground().FullScreenButtonCaption, QStringLiteral("Enable Full-Screen Mode"));
    EXPECT_FALSE(kit::BackdropIfLoaded() && kit::BackdropIfLoaded()->isVisible());
}

// ---- Items, events and plugins -------------------------------------------------------------------------

TEST_F(MenuFixture, ItemAndEventListsShowFileNamesWithoutTheirExtension)
{
    project.writeFile("Areas/Key.obj", "x").writeFile("Areas/.obj", "x").writeFile("Areas/Lamp.obj", "x");
    QDir().mkpath(storage::ProjectPaths().ProjectTempPath);
    QFile(storage::ProjectPaths().ProjectTempPath + "2_Key.drg").open(QIODevice::WriteOnly);
    QListWidget objects;
    shell::ListInventoryItems(&objects);
    QStringList names;
    for (int i = 0; i < objects.count(); ++i)
        names << objects.item(i)->text();
    EXPECT_EQ(names, (QStringList{"Key", "Lamp"}));
    shell::ListFrameItemEvents(&menu.events);
    ASSERT_EQ(menu.events.count(), 1);
    EXPECT_EQ(menu.events.item(0)->text(), QStringLiteral("2_Key"));
}

TEST_F(MenuFixture, ItemsWindowStandsAtTheMainWindowsRightEdge)
{
    QWidget items;
    items.setObjectName(QStringLiteral("frmObjects"));
    menu.window.move(40, 60);
    menu.window.show();
    shell::ShowItemsWindow(&items, &menu.window);
    EXPECT_EQ(items.pos(), QPoint(menu.window.frameGeometry().right() + 1, menu.window.frameGeometry().top()));
    EXPECT_TRUE(items.isVisible());
}

TEST_F(MenuFixture, RemovingAnItemDropEventAsksTheOpenFrameWithoutAskingTheAuthor)
{
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    QDir().mkpath(temp);
    for (const char* name : {"2_Key.drg", "3_Lamp.drg"})
        QFile(temp + name).open(QIODevice::WriteOnly);
    shell::ListFrameItemEvents(&menu.events);

    commands.cpvRemoveHotspotEvent_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Please select the event you want to remove."));
    EXPECT_TRUE(windows.calls.isEmpty());

    // The frame's document removes the files; the list is filled again from the folder.
    boxes.clear();
    menu.events.setCurrentItem(menu.events.findItems("2_Key", Qt::MatchExactly).first());
    QFile::remove(temp + "2_Key.drg");
    commands.cpvRemoveHotspotEvent_Click();
    EXPECT_EQ(windows.calls, QStringList{"RemoveItemDrop|2_Key"});
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(menu.events.count(), 1);

    // Files that could not be removed: the error box, and the list as it was.
    windows.calls.clear();
    windows.itemDropRemoved = false;
    menu.events.setCurrentItem(menu.events.item(0));
    commands.cpvRemoveHotspotEvent_Click();
    EXPECT_EQ(windows.calls, QStringList{"RemoveItemDrop|3_Lamp"});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Unable to remove the selected event."));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(menu.events.count(), 1);
}

TEST_F(MenuFixture, ItemOnItemCommandsRefuseWithoutASelection)
{
    commands.cpvEditSelectedEvent_Click();
    commands.cpvRemoveItemOnItemEvent_Click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Please select the event you want to edit."));
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("Please select the event you want to remove."));
    EXPECT_TRUE(windows.calls.isEmpty());

    project.writeFile("Areas/Key_on_Lamp.drg", "x");
    menu.itemOnItem.addItem(QStringLiteral("Key_on_Lamp"));
    menu.itemOnItem.setCurrentRow(0);
    commands.cpvEditSelectedEvent_Click();
    ASSERT_EQ(menu.itemOnItem.count(), 1) << "filled again from the Areas folder";
    menu.itemOnItem.setCurrentRow(0);
    commands.cpvRemoveItemOnItemEvent_Click();
    EXPECT_EQ(menu.itemOnItem.count(), 0);
    EXPECT_EQ(windows.calls, (QStringList{"ShowItemOnItem|" + project.file("Areas/Key_on_Lamp.drg"),
                                          "FillItemOnItemList", "FillItemOnItemList"}));
    EXPECT_FALSE(QFile::exists(project.file("Areas/Key_on_Lamp.drg")));
}

TEST_F(MenuFixture, EncryptedPluginsAreNotEditableButTheirDescriptionCanBeRead)
{
    writePlugin(QStringLiteral("Bare.pl1"), QStringLiteral("bare"), true);
    writePlugin(QStringLiteral("Told.pl1"), QStringLiteral("told"), true, QStringLiteral("Opens \"doors\""));
    writePlugin(QStringLiteral("Open.pl1"), QStringLiteral("open"));

    selectPlugin(QStringLiteral("Bare.pl1"));
    commands.cpvEditPlugin_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Plugin Is Encrypted"));

    boxes.clear();
    selectPlugin(QStringLiteral("Told.pl1"));
    boxes.queueAnswer(platform::AnswerYes);
    commands.cpvEditPlugin_Click();
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(windows.calls, QStringList{"ShowPlainText|Plugin Description|Opens \"doors\""});

    windows.calls.clear();
    selectPlugin(QStringLiteral("Open.pl1"));
    commands.cpvEditPlugin_Click();
    EXPECT_EQ(windows.calls, QStringList{"ShowEditPlugin|Open.pl1"});
}

TEST_F(MenuFixture, NewPluginNamesAreDrawnAgainWhileInstalledPluginsUseThem)
{
    scripting::PluginInfo plugin;
    for (const char* name : {"plugin12345", "PLUGIN20000"}) {
        plugin.InternalName = QString::fromLatin1(name);
        scripting::WritePluginFile(storage::ApplicationPaths().PluginsPath + plugin.InternalName + ".pl1", plugin,
                                   QDate(2020, 1, 1));
    }
    QList<int> numbers = {12345, 20000, 12345, 23456};
    const QString name = shell::MainMenuCommands::ProposeNewPluginName([&numbers] { return numbers.takeFirst(); });
    EXPECT_EQ(name, QStringLiteral("plugin23456"));
    EXPECT_TRUE(numbers.isEmpty());

    for (int i = 0; i < 200; ++i) {
        const int number = shell::MainMenuCommands::ProposeNewPluginName().mid(6).toInt();
        ASSERT_GE(number, 10000);
        ASSERT_LE(number, 29999);
    }
    commands.cpvCreateNewPlugin_Click();
    ASSERT_EQ(windows.calls.size(), 1);
    EXPECT_TRUE(windows.calls[0].startsWith("ShowNewPlugin|plugin"));
}

// ---- Distribution and publishing --------------------------------------------------------------------

TEST_F(MenuFixture, ProceduresOfBlanksRaiseNoScriptingWarning)
{
    addFrame();
    project.writeProcedures(QStringLiteral("\r\n   \r\n\r\n"));
    storage::ProjectSettings().SoftwareTitle = QStringLiteral("Hall Game");
    commands.cpvCreatePackage_Click();
    EXPECT_TRUE(skinned.shown().isEmpty());
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].fileName, QStringLiteral("Hall Game.vh1"));
    EXPECT_EQ(dialogs.requests[0].initialFolder, storage::GetSpecialFolder(storage::SpecialFolderDesktop));
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Save Compiled Project As..."));
    EXPECT_TRUE(windows.calls.isEmpty()) << "cancelled save dialog";

    dialogs.saveChoice = temp.filePath(QStringLiteral("Hall Game.vh1"));
    commands.cpvCreatePackage_Click();
    EXPECT_EQ(windows.calls, QStringList{"CompilePackage|" + dialogs.saveChoice});
}

TEST_F(MenuFixture, WindowsPackageAsksScriptingThenPluginsAndCancelEndsAtTheFirst)
{
    addFrame();
    project.writeProcedures(QStringLiteral("Sub A()\r\nEnd Sub"));
    writePlugin(QStringLiteral("Doors.pl1"), QStringLiteral("doors"));
    project.writeFile(QStringLiteral("Config/Plugins"), scripting::EnabledPluginListBytes({QStringLiteral("doors")}));

    skinned.queueAnswer(QStringLiteral("cancel"));
    commands.cpvCreatePackage_Click();
    EXPECT_EQ(skinnedTitles(), QStringList{"Warning! The project uses scripting."});
    EXPECT_EQ(scripting::LoadedPlugins().PluginsCount(), 0) << "the plugins were not loaded";
    EXPECT_TRUE(dialogs.requests.isEmpty());

    skinned.queueAnswer(QStringLiteral("continue"));
    skinned.queueAnswer(QStringLiteral("continue"));
    commands.cpvCreatePackage_Click();
    EXPECT_EQ(skinnedTitles(), (QStringList{"Warning! The project uses scripting.", "Warning! The project uses scripting.",
                                            "Warning! The project uses plugins."}));
    EXPECT_TRUE(skinned.shown()[2].text.contains("currently supports plugins)."));
    EXPECT_EQ(dialogs.requests.size(), 1);
}

TEST_F(MenuFixture, WindowsPackageAsksAboutAHotspotScriptAndADialogueScript)
{
    addFrame();
    storage::HotspotAction click;
    click.RunScript = true;
    click.Script = QStringLiteral("Score = Score + 1");
    WriteFramePacks(project, QStringLiteral("Hall"), {{storage::HotspotAppearance(), click, {}}});
    skinned.queueAnswer(QStringLiteral("cancel"));
    commands.cpvCreatePackage_Click();
    EXPECT_EQ(skinnedTitles(), QStringList{"Warning! The project uses scripting."}) << "a hotspot's script";
    EXPECT_TRUE(dialogs.requests.isEmpty());

    QFile::remove(project.file(QStringLiteral("FramesData/Hall.fm3")));
    storage::DialogueQuestion question;
    question.QuestionText = QStringLiteral("Where is the vault?");
    question.ScriptAfterAnswer = QStringLiteral("GoToFrame \"Vault\", 0, 0");
    question.Id = 1;
    storage::WriteDialogueFile(storage::DialogueFilePath(QStringLiteral("Hall")), {question});
    skinned.queueAnswer(QStringLiteral("cancel"));
    commands.cpvCreatePackage_Click();
    EXPECT_EQ(skinnedTitles().size(), 2) << "a dialogue's script";
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

// The External folder, which a package leaves out, may hold any number of files: the command
// does not walk it but goes on to the build, whose job walks it and names the files.
TEST_F(MenuFixture, WindowsPackageLeavesTheExternalFilesToTheBuild)
{
    addFrame();
    dialogs.saveChoice = temp.filePath(QStringLiteral("Hall.vh1"));
    project.writeFile(QStringLiteral("External/intro.avi"), "v");
    project.writeFile(QStringLiteral("External/Saves/slot1.txt"), "s");
    commands.cpvCreatePackage_Click();
    EXPECT_TRUE(skinned.shown().isEmpty()) << skinnedTitles().join(", ").toStdString();
    EXPECT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(windows.calls, QStringList{"CompilePackage|" + dialogs.saveChoice});
}

TEST_F(MenuFixture, PackageButtonByTargetPlatform)
{
    addFrame();
    storage::ProjectSettings().TargetPlatform = 2;
    commands.cpvCreatePackage_Click();
    EXPECT_EQ(menu.calls, QStringList{"GoToMenuScreen|13"});
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    storage::ProjectSettings().TargetPlatform = 1;
    windows.chosenFolder = temp.path();
    commands.cpvCreatePackage_Click();
    EXPECT_EQ(windows.calls, (QStringList{"BrowseForFolder|Choose the folder where you want to save the compiled files.",
                                          "CompilePortable|" + temp.path()}));

    storage::ProjectSettings().TargetPlatform = 7;
    commands.cpvCreatePackage_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Error"));
}

TEST_F(MenuFixture, InstallerBuildAsksForOptionsOnlyWhenTheyAreMissing)
{
    commands.cpvStartExeCompilation_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("To distribute your program (or game) you must create at least one frame."));
    EXPECT_TRUE(windows.calls.isEmpty());

    addFrame();
    commands.cpvStartExeCompilation_Click();
    EXPECT_EQ(windows.calls, QStringList{"ShowDistributionOptions"}) << "cancelled options stop the build";

    windows.calls.clear();
    windows.onDistributionOptions = [this] { project.writeFile("Config/Distribution", "x"); };
    commands.cpvStartExeCompilation_Click();
    EXPECT_EQ(windows.calls, (QStringList{"ShowDistributionOptions", "ShowInstallerBuilder"}));

    windows.calls.clear();
    commands.cpvStartExeCompilation_Click();
    EXPECT_EQ(windows.calls, QStringList{"ShowInstallerBuilder"});
}

TEST_F(MenuFixture, PackageButtonBuildsThePackageWithTheCompilerWindow)
{
    shell::SetLaterWindows(nullptr); // the real package compiler
    three_frame_game::Write(project);
    project.writeGeneral();
    storage::ProjectSettings() = project.settings();
    storage::ApplicationPaths().SharedTempPath = temp.filePath("SharedTemp") + '/';
    dialogs.saveChoice = temp.filePath("Hall.vh1");
    boxes.queueAnswer(platform::AnswerNo); // the build's closing question: open the folder?
    commands.cpvCreatePackage_Click();
    EXPECT_GT(QFileInfo(dialogs.saveChoice).size(), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Information) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(temp.filePath("SharedTemp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}
