// The script host over a real game window: variables by name, the window's controls and menus as
// script objects, "SoftwareObjects" in reference mode 2, and a script's frame request.
#include "scripting/windows/GameWindowScriptHost.h"

#include "FrameFixtures.h"
#include "GameTestFixture.h"

#include "player/windows/SceneBuilder.h"
#include "storage/FrameSettingsFile.h"
#include "scripting/host/VariableScriptObjects.h"
#include "storage/ProjectVariables.h"

#include <QAction>
#include <QLabel>

// Runs scripts against a started game and checks their effects in three places: the project's
// variables, the window's own widgets, and the message boxes recorded by the fixture. Scripts
// usually answer through the variable Note, which the tests read back as text, while Door and Lamp
// carry numbers. The host is built on the running game, so the game has to start first and the
// host has to go first. Two tests also keep script objects past the life of the window or frame
// they wrap, and expect an error rather than an answer.
class GameWindowScriptHostTest : public GameTestBase {
protected:
    scripting::GameWindowScriptHost& startHost()
    {
        startGame();
        host = std::make_unique<scripting::GameWindowScriptHost>(*game);
        return *host;
    }
    void TearDown() override
    {
        // The host refers to the game, so it goes before the base class tears the game down.
        // Resetting an already empty pointer does nothing, which lets a test drop the host itself.
        host.reset();
        GameTestBase::TearDown();
    }
    QString note() const
    {
        // Reads through a fresh ProjectVariables each time, so it sees what the last script stored
        // without holding on to any state.
        return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value().toString();
    }
    std::unique_ptr<scripting::GameWindowScriptHost> host;
};

TEST_F(GameWindowScriptHostTest, ScriptsReachVariablesControlsAndMenusOfTheWindow)
{
    scripting::GameWindowScriptHost& service = startHost();
    // Nothing here registers the host by hand: building it is enough for the game's services to
    // find it.
    EXPECT_EQ(player::GameServices().scriptHost, &service);
    // False means the script ran without an error. The lines share state in order: Door goes from
    // 0 to 3 first, so the second line already appends 3.
    EXPECT_FALSE(service.ExecuteVBScript(QStringLiteral("Door = Door + 3\r\n"
                                                        "Note = \"menu \" & ExitMenuObject.Caption & \" \" & TypeName(Hotspot) & Door\r\n"
                                                        "ExitMenuObject.Enabled = False\r\n"
                                                        "MessageObject.Caption = \"hello\"\r\n"
                                                        "Lamp = ScreenObject.TwipsPerPixelX"),
                                         false));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Door")), 3);
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips.
    EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Lamp")), 15);
    // A control array's type name is plain "Object"; the 3 behind it is Door's new value.
    EXPECT_EQ(note(), QStringLiteral("menu ") + game->mnuExit->text() + QStringLiteral(" Object3"));
    EXPECT_FALSE(game->mnuExit->isEnabled());
    EXPECT_EQ(game->LabelMessageBox->text(), QStringLiteral("hello"));

    // A 16-bit variable refuses what does not fit, with the script error box.
    EXPECT_TRUE(service.ExecuteVBScript(QStringLiteral("Door = 40000"), false));
    // 40000 is above 32767, the largest 16-bit signed value. No box was shown before, so this one
    // comes from the refused assignment.
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(GameWindowScriptHostTest, SoftwareObjectsOfferTheWindowOnlyInReferenceModeTwo)
{
    scripting::GameWindowScriptHost& service = startHost();
    player::GameModule().ReferenceAllControlsMode = 2;
    service.ExecuteVBScript(QStringLiteral("Note = TypeName(SoftwareObjects) & \"/\" & TypeName(mnuExit) & \"/\" & Hotspot.Count"), false);
    EXPECT_EQ(note(), QStringLiteral("PictureBox/Menu/1"));
    // The same host serves both modes, so the mode has to take effect on later scripts and not
    // just when the host is built.
    player::GameModule().ReferenceAllControlsMode = 1;
    service.ExecuteVBScript(QStringLiteral("Note = TypeName(SoftwareObjects) & TypeName(mnuExit)"), false);
    // Without Option Explicit an unknown name is an Empty variable and not an error, so each
    // TypeName gives "Empty".
    EXPECT_EQ(note(), QStringLiteral("EmptyEmpty"));
}

TEST_F(GameWindowScriptHostTest, AScriptsFrameRequestOpensTheFrame)
{
    scripting::GameWindowScriptHost& service = startHost();
    game->OpenFrame(QStringLiteral("Hall"));
    // The script only leaves a request; this call also carries it out before it returns, so the
    // new frame can be checked on the next line.
    EXPECT_FALSE(service.ExecuteVBScriptAndConsequences(QStringLiteral("Action.GoToFrame \"Cellar\", 0, 1"), true));
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, QStringLiteral("Cellar"));
    EXPECT_EQ(game->FramesHistory.last(), QStringLiteral("Cellar"));
    EXPECT_FALSE(service.ExecuteVBScriptAndConsequences(QStringLiteral("Action.sFrameToLoad = \"last visited frame\""), true));
    // Hall was open before Cellar, so the request by history leads back there.
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, QStringLiteral("Hall"));
}

TEST_F(GameWindowScriptHostTest, ObjectsKeptInVariablesOutliveTheWindowSafely)
{
    scripting::GameWindowScriptHost& service = startHost();
    EXPECT_FALSE(service.ExecuteVBScript(QStringLiteral("Set Note.Value = Array(Hotspot, TimedEventObject, FramesHistoryObject, "
                                                        "ExitMenuObject, BackgroundObject, TimerObject)"),
                                         false));
    // Taken while the window still exists; this copy keeps the array of objects reachable after
    // the host and game are gone.
    const QVariant kept = storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value();
    host.reset();
    game.reset();
    const vb::Value array = scripting::host::ScriptValueFromVariant(kept);
    ASSERT_TRUE(array.isArray());
    // One member for each array element, in the order the script listed them. The names have to
    // match their objects, or a failure could come from an unknown member instead of the lost
    // window.
    const char16_t* members[] = {u"Count", u"Count", u"ListCount", u"Caption", u"Left", u"Count"};
    for (size_t i = 0; i < 6; ++i) {
        std::vector<vb::Value> none;
        try {
            array.asArray()->items[i].asObject()->invoke(members[i], vb::Invoke::Get, none);
            // Reached only when the call did not throw.
            ADD_FAILURE() << "member " << i << " answered after the window went";
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), vb::ObjectRequired) << i;
        }
    }
    // Note still holds the dead objects in shared storage, so it is emptied before another test
    // runs.
    storage::ResetProjectVariables();
}

// A hotspot or text object a script kept from a frame that closed answers 424 "Object required",
// also now that the next frame took the very label it wrapped; the next frame's own objects reach
// the label, and the Action module finds no control in the kept one.
TEST_F(GameWindowScriptHostTest, KeptHotspotsOfAClosedFrameFailThoughTheNextFrameTookTheirLabel)
{
    storage::TextBoxFile caption;
    caption.Caption = "Hall text";
    caption.FontName = "Arial";
    caption.FontSize = 12;
    WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 30, 30), {}, {}}}, {caption});
    caption.Caption = "Cellar text";
    WriteFramePacks(*project, "Cellar", {{HotspotRect(5, 5, 30, 30), {}, {}}}, {caption});
    player::SceneBuilder scene;
    scripting::GameWindowScriptHost& service = startHost();
    game->OpenFrame(QStringLiteral("Hall"));
    // One hotspot gives two elements: index 0 is there besides the frame's own at index 1.
    ASSERT_EQ(game->Area.size(), 2u);
    ASSERT_EQ(game->Text.size(), 2u);
    QLabel* area = game->Area[1];
    QLabel* text = game->Text[1];
    EXPECT_FALSE(service.ExecuteVBScript(QStringLiteral("Set Note.Value = Array(Hotspot(1), Text(1))\r\n"
                                                        "Hotspot(1).ToolTipText = \"hall\""),
                                         false));
    EXPECT_EQ(area->toolTip(), QStringLiteral("hall"));
    const vb::Value kept = scripting::host::ScriptValueFromVariant(
        storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value());
    ASSERT_TRUE(kept.isArray());
    // The baseline: both objects lead to a widget while their frame is open, so the null result
    // later is due to the change of frame.
    for (const vb::Value& object : kept.asArray()->items)
        EXPECT_TRUE(scripting::GameWindowScriptHost::WidgetOf(object));

    game->OpenFrame(QStringLiteral("Cellar"));
    ASSERT_EQ(game->Area.size(), 2u);
    // The test depends on the label being reused. With a new label, the kept object could fail
    // merely because its old widget was gone.
    ASSERT_EQ(game->Area[1], area);
    ASSERT_EQ(game->Text[1], text);
    EXPECT_EQ(area->toolTip(), QString());
    for (size_t i = 0; i < 2; ++i) {
        const vb::Value& object = kept.asArray()->items[i];
        EXPECT_EQ(scripting::GameWindowScriptHost::WidgetOf(object), nullptr) << i;
        for (const vb::Invoke how : {vb::Invoke::Get, vb::Invoke::Let}) {
            std::vector<vb::Value> args;
            // Setting a property needs a value. 300 twips are 20 pixels, so a write that slipped
            // through would move the label to x = 20.
            if (how == vb::Invoke::Let)
                args.push_back(vb::Value::integer(300));
            try {
                object.asObject()->invoke(u"Left", how, args);
                ADD_FAILURE() << "object " << i << " answered in the next frame";
            } catch (const vb::VbError& error) {
                EXPECT_EQ(error.number(), vb::ObjectRequired) << i;
            }
        }
    }
    // Cellar's rectangle starts at 5, 5 and its label sits at 7, 7. Finding it there also shows
    // that the refused writes changed nothing.
    EXPECT_EQ(area->pos(), QPoint(7, 7));

    // In a script: the kept object fails, the frame's own one answers.
    EXPECT_FALSE(service.ExecuteVBScript(QStringLiteral("On Error Resume Next\r\n"
                                                        "Dim kept\r\n"
                                                        "kept = Note.Value\r\n"
                                                        "Door = kept(0).Left\r\n"
                                                        "Lamp = Err.Number\r\n"
                                                        "Err.Clear\r\n"
                                                        "Door = Hotspot(1).Left\r\n"
                                                        "Note = Text(1).Caption & Err.Number"),
                                         false));
    // Reading the kept object's Left raised 424, and Resume Next went on to the line that stored
    // the number in Lamp.
    EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Lamp")), vb::ObjectRequired);
    // Left is in twips: 7 pixels times 15 is 105.
    EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Door")), 7 * 15);
    // The trailing 0 is Err.Number, which stayed clear after Err.Clear because the new frame's
    // objects answered.
    EXPECT_EQ(note(), QStringLiteral("Cellar text0"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    storage::ResetProjectVariables();
}

TEST_F(GameWindowScriptHostTest, GameObjectsComeInTableOrderWithTheirGlobalFlags)
{
    scripting::GameWindowScriptHost& service = startHost();
    const QStringList globals = {"Hotspot", "Text", "ScreenObject", "AppObject", "PrinterObject", "PrintersCollection",
                                 "ClipboardObject", "TimerObject", "VideoPlayerObject"};
    const QStringList others = {
        "CheckBoxObject", "LineObject", "ShapeObject", "TextBoxObject", "PictureBoxObject", "ListBoxObject",
        "ImageBoxObject", "FileBoxObject", "DirBoxObject", "DriveBoxObject", "MessageObject", "MessageCanvasObject",
        "MessageTimerObject", "DialogueObject", "DialogueCanvasObject", "BackgroundObject", "BackgroundHotspotObject",
        "InventoryItemObject", "InventoryButtonObject", "InventoryCanvasObject", "InventoryBackgroundObject",
        "InventoryTimerObject", "FramesHistoryObject", "RipplingWaterObject", "AnimatedGifObject",
        "AnimatedGifCanvasObject", "ScriptControlObject", "ScriptControl2Object", "TimedEventObject", "WindowObject",
        "ExitMenuObject", "SaveMenuObject", "LoadMenuObject", "OptionsMenuObject", "DebugMenuObject",
        "DisableEffectsMenuObject", "TransitionsMenuObject"};
    const QList<scripting::host::GameScriptObject> objects = service.GameObjects();
    // 9 global names and 37 others. Stopping here on a wrong count also keeps the loop from
    // indexing past the end of the expected lists.
    ASSERT_EQ(objects.size(), 46);
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The two lists are read as one: object 8 is the last global, and object 9 is compared
        // with the first of the others.
        EXPECT_EQ(objects[i].name, i < globals.size() ? globals[i] : others[i - globals.size()]) << i;
        EXPECT_EQ(objects[i].global, i < globals.size()) << i;
        EXPECT_TRUE(objects[i].object) << i;
    }
    EXPECT_EQ(service.SoftwareObjects().name, QStringLiteral("SoftwareObjects"));
    EXPECT_TRUE(service.SoftwareObjects().global);
    // Variables are named after the project's, integer ones first.
    QStringList variables;
    // An entry that is not global gets a "!", so comparing with the bare names checks the names,
    // their order and the flags at once.
    for (const scripting::host::GameScriptObject& entry : service.VariableObjects())
        variables << entry.name + (entry.global ? "" : "!");
    EXPECT_EQ(variables, (QStringList{"Door", "Lamp", "Note"}));
}
