// The members of "Action" for the inventory, the display, the options, project information and
// the text functions.
#include "ActionTestSupport.h"

#include "storage/EngineStatus.h"

using Program = scripting::VBScriptActionModule::Program;

// Names are compared without regard to case. With False the search takes the last match, here the
// fifth entry; with True it takes out every match.
TEST_F(ActionTest, RemoveItemTakesTheLastOfTheNameOrAllWithDuplicates)
{
    link.inventory = {"Key", "Lamp", "key", "Rope", "KEY"};
    ASSERT_EQ(run("Action.RemoveItem \"KEY\", False"), 0);
    EXPECT_EQ(link.inventory, (QStringList{"Key", "Lamp", "key", "Rope"}));
    // Positions passed to the game count from 1, so the last of five items is 5, not 4.
    EXPECT_EQ(link.calls, QStringList{"RemovePickedObject(5)"});

    // The first removal changed the list, so it is filled again to give the second call all three
    // keys.
    link.inventory = {"Key", "Lamp", "key", "Rope", "KEY"};
    ASSERT_EQ(run("Action.RemoveItem \"key\", True"), 0);
    EXPECT_EQ(link.inventory, (QStringList{"Lamp", "Rope"}));

    link.calls.clear();
    ASSERT_EQ(run("Action.RemoveItem \"Sword\", True"), 0);
    // An item that is not held is no failure: the game is not called and no box appears.
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ActionTest, InventoryFailuresShowTheirBoxesAndTheScriptGoesOn)
{
    link.inventory = {"Key", "Lamp"};
    link.failing = QStringList{"RemovePickedObject"};
    // Both removals fail, yet the message after them is still shown. RemoveAllItems gives a single
    // box although two items are held.
    ASSERT_EQ(run("Action.RemoveItem \"Lamp\", False\r\nAction.RemoveAllItems\r\nAction.Message \"on\""), 0);
    const QStringList texts = boxTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].endsWith(" Error removing from the inventory the item named 'Lamp'. broken")) << qPrintable(texts[0]);
    EXPECT_TRUE(texts[1].endsWith(" Error removing all the inventory items. broken")) << qPrintable(texts[1]);
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(link.calls.last(), "DisplayTextMessage(on)");

    // No box while the game is stopping.
    messages.clear();
    storage::EngineStatus().GameStopping = true;
    ASSERT_EQ(run("Action.RemoveAllItems"), 0);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ActionTest, RemoveAllItemsEmptiesTheInventoryFromTheFirstItem)
{
    link.inventory = {"Key", "Lamp", "Rope"};
    // AddItem puts a fourth item in, so four removals are expected. Each one takes position 1,
    // because the remaining items move up after every removal; counting upwards instead would skip
    // every second item.
    ASSERT_EQ(run("Action.AddItem \"Coin\", True\r\nAction.RemoveAllItems"), 0);
    EXPECT_TRUE(link.inventory.isEmpty());
    EXPECT_EQ(link.calls, (QStringList{"AddPickedObject(Coin,True)", "RemovePickedObject(1)", "RemovePickedObject(1)",
                                       "RemovePickedObject(1)", "RemovePickedObject(1)"}));
}

TEST_F(ActionTest, InventoryButtonMembersActOnlyWithTheDropDownInventory)
{
    // Without the drop-down inventory there is no button to show or hide, so both members do
    // nothing and report nothing.
    storage::ProjectSettings().UseDropDownInventory = false;
    ASSERT_EQ(run("Action.HideInventoryButton\r\nAction.ShowInventoryButton"), 0);
    EXPECT_TRUE(link.calls.isEmpty());
    storage::ProjectSettings().UseDropDownInventory = true;
    // Just the second member is set to fail, so the one box must carry its wording, while
    // HideInventoryButton goes through.
    link.failing = QStringList{"ShowInventoryButton"};
    ASSERT_EQ(run("Action.HideInventoryButton\r\nAction.ShowInventoryButton"), 0);
    EXPECT_EQ(link.calls, (QStringList{"HideInventoryButton()", "ShowInventoryButton()"}));
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith(" Error displaying inventory. broken"));
}

TEST_F(ActionTest, OptionsAreReadAndToggledThroughTheGame)
{
    // The two options start with opposite values, so a member that read or toggled the wrong one
    // would be noticed.
    link.transitions = true;
    link.effects = false;
    EXPECT_EQ(text("GetTransitionsStatus() & \",\" & GetEffectsStatus()"), "True,False");
    ASSERT_EQ(run("Action.InvertTransitionsStatus\r\nAction.InvertEffectsStatus"), 0);
    EXPECT_EQ(text("GetTransitionsStatus() & \",\" & GetEffectsStatus()"), "False,True");
}

TEST_F(ActionTest, DisplayMembersTakeOnlyTheThreeResolutions)
{
    // Seven values are tried and 1, 2 and 3 get through. The others are ignored without a box,
    // which the count of one box further down confirms, as the messages are not cleared in
    // between.
    ASSERT_EQ(run("For i = -1 To 5 : Action.ChangeDisplayResolution i : Next"), 0);
    EXPECT_EQ(link.calls, (QStringList{"ApplyProjectResolution(1)", "ApplyProjectResolution(2)", "ApplyProjectResolution(3)"}));
    link.calls.clear();
    link.failing = QStringList{"ApplyProjectResolution"};
    ASSERT_EQ(run("Action.ChangeDisplayResolution 2\r\nAction.ChangeDisplayResolutionOnLoadGame 3"), 0);
    // ChangeDisplayResolutionOnLoadGame hands its number to a separate operation and applies
    // nothing now, so it works even while applying a resolution fails.
    EXPECT_EQ(link.calls.last(), "SetResolutionOnLoadGame(3)");
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith(" Error changing display resolution. broken"));

    link.desktopWidth = 1920;
    link.desktopHeight = 1080;
    // Desktop sizes are answered as Long, unlike the project's own width, which is an Integer.
    EXPECT_EQ(text("TypeName(GetDisplayResolutionX()) & GetDisplayResolutionX() & \"x\" & GetDisplayResolutionY()"),
              "Long1920x1080");
}

TEST_F(ActionTest, ChangeDefaultCursorNeedsAnExistingIconFile)
{
    game.write("Icons/Hand.cur", "cursor");
    storage::ProjectSettings().DefaultCursor = "DEFAULT";
    // The file on disk is Hand.cur, but the game and the settings receive the name as the script
    // wrote it, without a path.
    ASSERT_EQ(run("Action.ChangeDefaultCursor \"hand.CUR\""), 0);
    EXPECT_EQ(link.calls, QStringList{"ApplyDefaultCursor(hand.CUR)"});
    EXPECT_EQ(storage::ProjectSettings().DefaultCursor, "hand.CUR");

    // A missing file: the lookup warns, the pointer stays.
    link.calls.clear();
    // The setting must change only after the file is found, or a missing file would leave a cursor
    // name that cannot be loaded.
    ASSERT_EQ(run("Action.ChangeDefaultCursor \"Missing.cur\""), 0);
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_EQ(storage::ProjectSettings().DefaultCursor, "hand.CUR");
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(link.warnings.size(), 1);
    EXPECT_EQ(link.warnings[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(link.warnings[0].text.contains(game.file("Icons/Missing.cur")));

    // Empty or "default" restores the standard pointer.
    ASSERT_EQ(run("Action.ChangeDefaultCursor \"\"\r\nAction.ChangeDefaultCursor \"Default\""), 0);
    // Neither text names a file in Icons, yet both reach the game as written, so they must be
    // recognised in any letter case before the file lookup.
    EXPECT_EQ(link.calls, (QStringList{"ApplyDefaultCursor()", "ApplyDefaultCursor(Default)"}));
}

TEST_F(ActionTest, ProjectInformationComesFromTheProjectSettings)
{
    // The project name and its title differ, as do width and height, so a mixed-up pair would
    // show.
    storage::ProjectSettings().ProjectName = "Moor";
    storage::ProjectSettings().SoftwareTitle = "The Moor House";
    storage::ProjectSettings().ProjectWidth = 800;
    storage::ProjectSettings().ProjectHeight = 600;
    EXPECT_EQ(text("GetProjectName() & \"|\" & GetProjectTitle()"), "Moor|The Moor House");
    EXPECT_EQ(text("TypeName(GetProjectWidth()) & GetProjectWidth() & \"x\" & GetProjectHeight()"), "Integer800x600");
    EXPECT_EQ(text("GetVHVersion()"), "Version 4.7.1");
}

TEST_F(ActionTest, EditorAndRuntimeAnswerTheirOwnWay)
{
    // GetNumberOfFrames counts the files ending in .fme in any letter case, so Hall and Cellar
    // make 2 and the text file is left out.
    game.write("Frames/Hall.fme", "x");
    game.write("Frames/Cellar.FME", "x");
    game.write("Frames/Notes.txt", "x");
    // The flag is set for both programs, so the runtime's False below comes from the program and
    // not from the flag.
    storage::SetRunningFromEditor(true);

    // The same three frame files are present in both cases: the runtime answers 0 frames and an
    // empty placeholder, while the editor answers 2 and its prompt text.
    struct Case {
        Program program;
        const char* frames;
        const char* noFile;
        const char* fromEditor;
    } cases[] = {
        {Program::Runtime, "Integer0", "", "False"},
        {Program::Editor, "Integer2", "Click here to select a file...", "True"},
    };
    for (const Case& c : cases) {
        useProgram(c.program);
        EXPECT_EQ(text("TypeName(GetNumberOfFrames()) & GetNumberOfFrames()"), c.frames);
        EXPECT_EQ(text("NO_FILE_SELECTED()"), c.noFile);
        EXPECT_EQ(text("CStr(IsRunningFromEditor())"), c.fromEditor);
    }
    // A package played by the editor is no test run.
    storage::SetRunningFromEditor(false);
    // The last case left the module running as the editor, so this answer changes because of the
    // flag alone.
    EXPECT_EQ(text("CStr(IsRunningFromEditor())"), "False");
}

TEST_F(ActionTest, VariableReferencesComeFromTheGame)
{
    // Keeping the pointer lets the test read the variable itself after the script has ended.
    auto* variable = new vb::HostObject(u"ClassVariableVariant");
    variable->addValue(u"Value", vb::Value::string(u"lit"));
    link.variables["lamp"] = vb::Value::object(variable);
    // The script writes through the reference it was given. An unknown name answers Nothing, which
    // a script can test for, instead of raising an error.
    ASSERT_EQ(run("Dim v : Set v = Action.GetVariableReferenceFromName(\"lamp\")\r\n"
                  "v.Value = v.Value & \" twice\"\r\n"
                  "If Not GetVariableReferenceFromName(\"none\") Is Nothing Then Err.Raise 1000"),
              0);
    // The new text is found in the original object, so the member returned a reference and not a
    // copy.
    EXPECT_EQ(vb::ToString(variable->value(u"Value")), u"lit twice");
}

TEST_F(ActionTest, TextFunctions)
{
    // Several results are joined digits: "134" is length 1 and character code 34, and "21310" is
    // length 2 with codes 13 and 10. ConvertToNumber reads as much of the text as forms a number
    // and skips blanks: "12abc" gives 12, "1 2" gives 12, and " -4e2x" gives -4 times 100, or
    // -400. Text with no leading number gives 0.
    struct Case {
        const char* expression;
        const char* result;
    } cases[] = {
        {"Len(DOUBLEQUOTES()) & AscW(DOUBLEQUOTES())", "134"},
        {"Len(NEWLINE()) & AscW(NEWLINE()) & AscW(Mid(NEWLINE(), 2))", "21310"},
        {"ConvertQuotesIntoDoubleQuotes(\"say \"\"hi\"\"\")", "say \"\"hi\"\""},
        {"ConvertQuotesIntoDoubleQuotes(12.5)", "12.5"},
        {"TypeName(ConvertToNumber(\"12abc\")) & ConvertToNumber(\"12abc\")", "Double12"},
        {"ConvertToNumber(\"abc\")", "0"},
        {"ConvertToNumber(\"3.5\")", "3.5"},
        {"ConvertToNumber(\"1 2\")", "12"},
        {"ConvertToNumber(\"&H10\")", "16"},
        {"ConvertToNumber(\" -4e2x\")", "-400"},
        {"ConvertToNumber(Empty)", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.expression), c.result) << c.expression;
    }
    // Empty converts to 0, but Null has no text form, so the error goes to the script.
    EXPECT_EQ(run("x = ConvertToNumber(Null)"), vb::InvalidUseOfNull);
}
