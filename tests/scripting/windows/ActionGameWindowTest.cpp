// Scripts calling "Action" on a real game window: the message bar, options, removed hotspots,
// the inventory button, pictures and captures, and programs started and waited for.
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"

#include "GameEffectsFixture.h"
#include "MetafileFixtures.h"

#include "platform/ScriptControl.h"
#include "scripting/action/ScriptPicture.h"
#include "scripting/action/VBScriptActionModule.h"
#include "scripting/windows/ActionGameWindow.h"
#include "storage/ProjectVariables.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>

#include <map>

using scripting::ActionGameWindow;
using scripting::VBScriptActionModule;

// Runs script text against a game window and reads the effects back from the window, the project's
// stores and the recorded hooks. The script sees VBScriptActionModule, which passes its work to
// ActionGameWindow, which in turn acts on the game.
class ActionGameWindowTest : public GameEffectsTest {
protected:
    // Tests call this themselves, before their first run(). The game must exist first, since the
    // link refers to it and the action module refers to the link.
    void start()
    {
        startEffectsGame();
        scripting::ActionGameHooks hooks;
        hooks.transitions = &effects->transitions();
        hooks.simulateHotspotClick = [this](int hotspot) { clicks.append(hotspot); };
        // Stands in for the lookup from a script's control to its widget. The value may arrive as
        // a reference, so it is dereferenced first; an unlisted object gives null.
        hooks.widgetOf = [this](const vb::Value& control) -> QWidget* {
            const auto found = widgets.find(control.deref().asObject());
            return found == widgets.end() ? nullptr : found->second;
        };
        link = std::make_unique<ActionGameWindow>(*game, hooks);
        action = vb::Ref<VBScriptActionModule>(new VBScriptActionModule(*link));
        control.SetLanguage("VBScript");
    }
    // Takes things down in the reverse order of start(), so that neither the module nor the link
    // outlives what it refers to.
    void TearDown() override
    {
        action = {};
        link.reset();
        GameEffectsTest::TearDown();
    }
    // Runs the statements with "Action" global and the extra objects; the error number or 0.
    int run(const QString& statements)
    {
        // The reset clears the last run's code and objects, so they are added again each time.
        // Adding Action with its members global lets a script write sFrameToLoad or
        // GetCurrentFrameName() without a prefix.
        control.Reset();
        control.AddObject("Action", action.get(), true);
        for (const auto& [name, object] : objects)
            control.AddObject(name, object.asObject(), false);
        try {
            control.AddCode("Sub Main\r\n" + statements + "\r\nEnd Sub\r\n");
            control.Run("Main");
        } catch (const platform::ScriptControlError& error) {
            // Errors in parsing and in running both arrive here. Other exceptions pass through and
            // fail the test.
            return error.error().number;
        }
        return 0;
    }

    std::unique_ptr<ActionGameWindow> link;
    vb::Ref<VBScriptActionModule> action;
    platform::ScriptControl control;
    std::vector<std::pair<QString, vb::Value>> objects;
    QList<int> clicks;
    std::map<vb::Object*, QWidget*> widgets;   // what the widgetOf hook answers
};

TEST_F(ActionGameWindowTest, ScriptsChangeTheWindowAtOnce)
{
    start();
    storage::ProjectVariables().Disappear.Add("Hall", 3, "Hall_3");
    storage::ProjectVariables().Disappear.Add("Hall", 5, "Hall_5");
    player::GameModule().ClickPosX = 17;
    player::GameModule().ClickPosY = 23;
    storage::CurrentFrame().CurrentFrameName = "Hall";
    // Noted beforehand, so that the check holds whichever way the option starts out.
    const bool transitionsWereOn = !game->mnuDisableTransitions->isChecked();

    ASSERT_EQ(run("Action.Message \"Welcome home\"\r\n"
                  "Action.ResetRemovedHotspots\r\n"
                  "Action.InvertTransitionsStatus\r\n"
                  "Action.AllowControlsReferencesNextTime\r\n"
                  "Action.ChangeDisplayResolutionOnLoadGame 2\r\n"
                  "Action.SimulateHotspotClick 4\r\n"
                  "sFrameToLoad = GetCurrentFrameName() & GetClickPositionX() & \",\" & GetClickPositionY()"),
              0);
    EXPECT_EQ(game->LabelMessageBox->text(), "Welcome home");
    EXPECT_TRUE(game->FrameMessageBox->isVisible());
    EXPECT_EQ(game->Disappear.Count(), 0);
    EXPECT_EQ(!game->mnuDisableTransitions->isChecked(), !transitionsWereOn);
    EXPECT_EQ(player::GameModule().ReferenceAllControlsMode, 2);
    EXPECT_EQ(player::GameModule().ResolutionOnLoadGame, 2);
    EXPECT_EQ(clicks, QList<int>{4});
    // Joins the frame name, 17, a comma and 23. It also shows that a script's plain assignment
    // reaches the module's own field.
    EXPECT_EQ(action->sFrameToLoad, "Hall17,23");

    // This text is a command to hide the message bar, not a message to show.
    ASSERT_EQ(run("Action.Message \"[HIDE]\""), 0);
    EXPECT_FALSE(game->FrameMessageBox->isVisible());

    // Variables come as the script host's variable objects.
    ASSERT_EQ(run("Set v = Action.GetVariableReferenceFromName(\"NOTE\")\r\nv.Value = \"found\"\r\n"
                  "GetVariableReferenceFromName(\"door\").Value = 7\r\n"
                  "If Not GetVariableReferenceFromName(\"none\") Is Nothing Then Err.Raise 1000"),
              0);
    // Names match without regard to case, and the two variables live in separate stores, one for
    // variants and one for numbers. An unknown name gives Nothing; anything else would raise error
    // 1000 and make run() return it.
    EXPECT_EQ(storage::ProjectVariables().VariablesVariant.Item("Note").Value().toString(), "found");
    EXPECT_EQ(storage::ProjectVariables().Variables.Item("Door").Value(), 7);
}

TEST_F(ActionGameWindowTest, TheInventoryButtonHidesOnlyWithTheDropDownInventory)
{
    start();
    // The button commands are tested with this setting on, which must be in place before the
    // script runs.
    storage::ProjectSettings().UseDropDownInventory = true;
    game->Inventory2->show();
    ASSERT_EQ(run("Action.HideInventoryButton"), 0);
    EXPECT_FALSE(game->Inventory2->isVisible());
    // A top edge at minus its own height puts Inventory1 wholly above the visible area of its
    // parent.
    EXPECT_EQ(game->Inventory1->y(), -game->Inventory1->height());
    ASSERT_EQ(run("Action.ShowInventoryButton"), 0);
    EXPECT_TRUE(game->Inventory2->isVisible());
}

TEST_F(ActionGameWindowTest, PicturesLoadCaptureAndSave)
{
    start();
    QImage blue(8, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(project->file("Areas/Blue.bmp"), "BMP"));
    // Opening for writing creates an empty file, which exists but cannot be read as a picture.
    QFile(project->file("Areas/Broken.bmp")).open(QIODevice::WriteOnly);
    auto* box = new vb::HostObject(u"PictureBox");
    box->addValue(u"Picture", vb::Value::nothing());
    objects.emplace_back("Box", vb::Value::object(box));

    ASSERT_EQ(run("Set p = Action.LoadGraphicFile(\"blue.BMP\")\r\n"
                  "sFrameToLoad = TypeName(p) & p.Type & \",\" & p.Width & \"x\" & p.Height"),
              0);
    EXPECT_EQ(action->sFrameToLoad, "Picture1,212x159");   // HIMETRIC: pixels * 2540 / 96

    // A file that is no picture: the member's box, and no object.
    boxes.clear();
    // The failed load does not reach the script as an error: it gets Nothing and runs on, so the
    // result is 0. Had an object come back, the script would raise 1000.
    ASSERT_EQ(run("If Not Action.LoadGraphicFile(\"Broken.bmp\") Is Nothing Then Err.Raise 1000"), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(" Error loading the following graphic file:'"));

    // A missing file: the game window shows the lookup's warning, and no object.
    boxes.clear();
    ASSERT_EQ(run("If Not Action.LoadGraphicFile(\"Gone.bmp\") Is Nothing Then Err.Raise 1000"), 0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].text, storage::InterfaceText(33) + "\n" + storage::ProjectPaths().AreasPath
                                         + "Gone.bmp\n\n" + storage::InterfaceText(34));

    // The scene drawn from its parts into the box, then saved inside the game's folder (whose
    // subfolder must exist, as for the system's picture saving).
    EXPECT_EQ(run("Action.CaptureFrame Box, True\r\nAction.SaveAPicture Box.Picture, \"Shots\\Scene.bmp\""), 75);
    // The run above failed with 75, Visual Basic's path or file access error. Once the folder
    // exists, the same statements succeed.
    QDir().mkpath(project->file("Shots"));
    ASSERT_EQ(run("Action.CaptureFrame Box, True\r\nAction.SaveAPicture Box.Picture, \"Shots\\Scene.bmp\""), 0);
    const std::optional<QImage> captured = scripting::ScriptPictureImage(box->value(u"Picture"));
    ASSERT_TRUE(captured.has_value());
    EXPECT_EQ(captured->size(), game->PictureBox->size());
    // A red pixel near the corner shows that the scene was really drawn, not just an empty picture
    // of the right size.
    EXPECT_EQ(captured->pixelColor(2, 2), QColor(Qt::red));
    const QImage saved(project->file("Shots/Scene.bmp"));
    EXPECT_EQ(saved.size(), game->PictureBox->size());
    EXPECT_EQ(QImageReader(project->file("Shots/Scene.bmp")).format(), "bmp");

    // A label of the window shows the picture itself.
    auto* label = new vb::HostObject(u"Label");
    objects.emplace_back("Label", vb::Value::object(label));
    // The parent owns this label and deletes it along with the window. The map entry ties the
    // script's object to it.
    auto* shown = new QLabel(game->PictureBox);
    widgets[label] = shown;
    ASSERT_EQ(run("Action.LoadAPicture Label, \"Blue.bmp\""), 0);
    EXPECT_EQ(shown->pixmap().size(), QSize(8, 6));
    ASSERT_EQ(run("Action.SaveAPicture Label, \"Shots\\Label.bmp\""), 0);
    // A label is saved at the size of the widget.
    EXPECT_EQ(QImage(project->file("Shots/Label.bmp")).size(), shown->size());
    // An empty file name clears the picture and is not reported as a missing file.
    ASSERT_EQ(run("Action.LoadAPicture Label, \"\""), 0);
    EXPECT_TRUE(shown->pixmap().isNull());

    // A value that holds no picture fails to the script.
    EXPECT_EQ(run("Action.SaveAPicture Action, \"Shots\\None.bmp\""), vb::TypeMismatch);
    // The type mismatch must not leave an empty or partial file behind.
    EXPECT_FALSE(QFile::exists(project->file("Shots/None.bmp")));
}

TEST_F(ActionGameWindowTest, ScriptsLoadWmfAndEmfPictures)
{
    start();
    for (const char* name : {"scene.wmf", "scene.emf"})
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), project->file("Areas/" + QLatin1String(name))));
    // The picture object of a WMF: its size in HIMETRIC (320 x 240 pixels * 2540 / 96).
    ASSERT_EQ(run("Set p = Action.LoadGraphicFile(\"scene.wmf\")\r\nsFrameToLoad = p.Width & \"x\" & p.Height"), 0);
    // 320 * 2540 / 96 is 8466.67 and rounds to 8467, while 240 * 2540 / 96 is exactly 6350.
    EXPECT_EQ(action->sFrameToLoad, "8467x6350");
    // A label showing an EMF shows its drawing.
    auto* label = new vb::HostObject(u"Label");
    objects.emplace_back("Label", vb::Value::object(label));
    auto* shown = new QLabel(game->PictureBox);
    widgets[label] = shown;
    ASSERT_EQ(run("Action.LoadAPicture Label, \"scene.emf\""), 0);
    const QImage picture = shown->pixmap().toImage();
    // Compares chosen points within a tolerance, since a metafile is drawn anew and its edges need
    // not match to the pixel.
    for (const auto& probe : metafile_fixtures::Probes)
        EXPECT_TRUE(metafile_fixtures::Near(picture.pixelColor(probe.at), probe.colour)) << probe.what;
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ActionGameWindowTest, AProgramStartsWithoutAShellAndTheGameWaitsForIt)
{
    start();
    // The timer is switched on first, so that the check after the wait can tell whether it was
    // given back as it was.
    game->TimerFrame->setEnabled(true);
    // A program whose name would be two commands to a shell.
    const QString name = "tool; touch injected";
    const QString program = project->file("External/" + name);
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The pause makes waiting visible: a call that returned at once would find no ran.txt. The
    // quotes around $0 are needed because the program's own name contains spaces.
    file.write("#!/bin/sh\nsleep 0.2\necho ran > \"$(dirname \"$0\")/ran.txt\"\n");
    file.close();
    // The system starts a script file directly only if it is marked executable.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);

    ASSERT_EQ(run("Action.OpenExeFileAndWait \"" + name + "\""), 0);
    EXPECT_TRUE(QFile::exists(project->file("External/ran.txt")));
    // A shell would split the name at the semicolon and run touch, leaving this file either beside
    // the program or in the working directory, so both places are checked.
    EXPECT_FALSE(QFile::exists(project->file("External/injected")));
    EXPECT_FALSE(QFile::exists("injected"));
    // The window and its frame timer must be usable again after the wait, or the game would stay
    // frozen.
    EXPECT_TRUE(game->isEnabled());
    EXPECT_TRUE(game->TimerFrame->Enabled());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A missing program: the member's box, and the game is enabled again.
    ASSERT_EQ(run("Action.OpenExeFileAndWait \"Missing tool\""), 0);
    // The script itself sees no error; the player gets one box that ends with the reason.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith("'.\n\nFile not found"));
    EXPECT_TRUE(game->isEnabled());
    EXPECT_TRUE(game->TimerFrame->Enabled());
}
