// The link dispatcher and the plugin and export entry points behind it.
#include "MenuFixture.h"

#include "platform/SequentialFile.h"

using namespace menu_test;

namespace {

struct LinkCase {
    int index;
    QStringList menuCalls;
    QStringList windowCalls;
};

} // namespace

TEST_F(MenuFixture, LinksRunTheirTableAction)
{
    shell::MainMenu().CurrentFrameName = QStringLiteral("Hall");
    const QList<LinkCase> cases = {
        {0, {"GoToMenuScreen|4"}, {}},
        {1, {"QuitProgram"}, {}},
        {3, {"GoToMenuScreen|6"}, {}},
        {8, {}, {"ShowFileManager"}},
        {9, {}, {"ShowFramesOperations|3"}},   // merge frames
        {10, {}, {"ShowFramesOperations|2"}},  // resume locations
        {11, {"GoToMenuScreen|8"}, {}},
        {13, {}, {"ShowVariablesManager"}},
        {16, {}, {"ShowVariablesManager"}},
        {14, {}, {"ShowProjectProcedures"}},
        {17, {}, {"ShowProjectProcedures"}},
        {15, {}, {"ReloadCurrentFrame"}},
        {19, {"GoToMenuScreen|12"}, {}},
        {21, {"GoToMenuScreen|15"}, {}},
        {20, {}, {"ListInventoryItems", "ShowItemsWindow"}},
        {23, {"ResetProgramSettings"}, {}},
        {24, {}, {"CancelAreaResize", "ShowRipplingWaterWizard|Hall", "UpdateRipplingWaterLink"}},
        {25, {}, {"CancelAreaResize", "RemoveRipplingWaterEffect|Hall", "UpdateRipplingWaterLink"}},
        {28, {}, {"RemoveDialogue|Hall", "UpdateDialogueLink"}},
        {29, {}, {"ShowFramesOperations|4", "UpdateDialogueLink"}}, // the dialogue wizard
        {35, {"GoToMenuScreen|2"}, {}},
        {36, {"GoToMenuScreen|2"}, {}},
        {43, {"GoToMenuScreen|2"}, {}},
    };
    for (const LinkCase& link : cases) {
        menu.calls.clear();
        windows.calls.clear();
        commands.lblLink_Click(link.index);
        EXPECT_EQ(menu.calls, link.menuCalls) << "link " << link.index;
        EXPECT_EQ(windows.calls, link.windowCalls) << "link " << link.index;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MenuFixture, UnlistedAndDisabledLinksDoNothing)
{
    addFrame();
    QList<int> silent = {5, 12, 26, 27, 42};
    for (int index = 45; index <= 89; ++index)
        silent << index;
    // The REMOVE links greyed for a frame without water or dialogue, and link 44 greyed as well.
    menu.disabledLinks = {25, 28, 44};
    silent << 25 << 28 << 44;
    for (int index : silent)
        commands.lblLink_Click(index);
    EXPECT_TRUE(menu.calls.isEmpty());
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(skinned.shown().isEmpty());

    // Enabled, link 44 checks the project and opens the Distribution panel.
    menu.disabledLinks.clear();
    commands.lblLink_Click(44);
    EXPECT_EQ(menu.calls, QStringList{"GoToMenuScreen|7"});
}

TEST_F(MenuFixture, BlankFrameLinkCreatesASolidColourFrameFromTheChosenColour)
{
    commands.lblLink_Click(18);
    EXPECT_TRUE(windows.calls.isEmpty()) << "cancelled colour dialog";
    dialogs.colour = QColor(0x10, 0x20, 0x30);
    commands.lblLink_Click(18);
    EXPECT_EQ(windows.calls, QStringList{"CreateNewFrame|0|" + QString::number(0x302010) + "||0|0|0"});
}

TEST_F(MenuFixture, RemovingAPluginAsksAndRefreshesOnlyWithASelection)
{
    writePlugin(QStringLiteral("Doors.pl1"), QStringLiteral("doors"));
    menu.plugins.addItem(QStringLiteral("stale entry"));
    commands.lblLink_Click(39);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("No Plugin Selected"));
    EXPECT_EQ(menu.plugins.count(), 1) << "not refreshed";

    boxes.clear();
    selectPlugin(QStringLiteral("Doors.pl1"));
    menu.plugins.addItem(QStringLiteral("stale entry"));
    boxes.queueAnswer(platform::AnswerNo);
    commands.lblLink_Click(39);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Confirm?"));
    EXPECT_TRUE(QFile::exists(storage::ApplicationPaths().PluginsPath + "Doors.pl1"));
    EXPECT_EQ(menu.plugins.count(), 1) << "No still refreshes the list";

    selectPlugin(QStringLiteral("Doors.pl1"));
    boxes.queueAnswer(platform::AnswerYes);
    commands.lblLink_Click(39);
    EXPECT_FALSE(QFile::exists(storage::ApplicationPaths().PluginsPath + "Doors.pl1"));
    EXPECT_EQ(menu.plugins.count(), 0);
}

TEST_F(MenuFixture, EncryptedCopyIsProposedBesideThePluginAndWrittenEnciphered)
{
    writePlugin(QStringLiteral("Doors.pl1"), QStringLiteral("doors"), false, QStringLiteral("Opens doors"));
    selectPlugin(QStringLiteral("Doors.pl1"));
    const QString copy = storage::ApplicationPaths().PluginsPath + "Doors_encrypted.pl1";
    dialogs.saveChoice = copy;
    commands.lblLink_Click(40);

    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].fileName, QStringLiteral("Doors_encrypted.pl1"));
    EXPECT_EQ(dialogs.requests[0].initialFolder, storage::ApplicationPaths().PluginsPath);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Save Encrypted Plugin As..."));
    platform::SequentialReader reader = platform::SequentialReader::fromFile(copy);
    scripting::PluginInfo written;
    const int version = scripting::ReadPluginFileHead(reader, written);
    scripting::ReadPluginFileBody(reader, version, written);
    EXPECT_TRUE(written.Encrypted);
    EXPECT_FALSE(written.Compiled);
    EXPECT_EQ(written.Description, QStringLiteral("Opens doors"));
    EXPECT_FALSE(QFile(copy).readAll().contains("Opens doors"));
    EXPECT_FALSE(menu.plugins.findItems(QStringLiteral("Doors_encrypted.pl1"), Qt::MatchExactly).isEmpty());
}

TEST_F(MenuFixture, EncryptedCopyRefusals)
{
    struct Refusal {
        QString file;
        bool encrypted;
        int version;
        QString title;
    };
    const QList<Refusal> cases = {
        {"Old.pl1", true, 5, "Plugin Already Encrypted"},
        {"Newer.pl1", false, 6, "Plugin Already Encrypted"},
    };
    for (const Refusal& refusal : cases) {
        boxes.clear();
        writePlugin(refusal.file, QStringLiteral("p"), refusal.encrypted, QString(), refusal.version);
        selectPlugin(refusal.file);
        commands.lblLink_Click(40);
        ASSERT_EQ(boxes.shown().size(), 2) << refusal.file.toStdString(); // the explanation, then the refusal
        EXPECT_EQ(boxes.shown()[1].title, refusal.title);
    }
    EXPECT_TRUE(dialogs.requests.isEmpty());

    boxes.clear();
    menu.plugins.clearSelection();
    menu.plugins.setCurrentItem(nullptr);
    commands.CreatePluginEncryptedCopy();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("No Plugin Selected"));
}

TEST_F(MenuFixture, HtmlExportWithoutFramesShowsOnlyTheNotice)
{
    commands.ExportToHTML();
    EXPECT_EQ(skinnedTitles(), QStringList{"The project contains no frames."});
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MenuFixture, HtmlExportAsksAboutScriptingBeforePlugins)
{
    addFrame();
    project.writeProcedures(QStringLiteral("Sub Hello()\r\nEnd Sub"));
    writePlugin(QStringLiteral("Doors.pl1"), QStringLiteral("doors"));
    project.writeFile(QStringLiteral("Config/Plugins"), scripting::EnabledPluginListBytes({QStringLiteral("doors")}));
    windows.chosenFolder = temp.filePath(QStringLiteral("out"));

    skinned.queueAnswer(QStringLiteral("continue"));
    skinned.queueAnswer(QStringLiteral("continue"));
    commands.ExportToHTML();
    EXPECT_EQ(skinnedTitles(), (QStringList{"Warning! The project uses scripting.", "Warning! The project uses plugins."}));
    EXPECT_EQ(windows.calls, (QStringList{"BrowseForFolder|Choose the folder where you want to save the HTML files.",
                                          "CompileHTML|" + windows.chosenFolder}));
}
