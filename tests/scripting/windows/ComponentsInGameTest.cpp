// Run-time components and plugins in a real game window: a compiled plugin's start-up code adds
// a component, its global procedures receive the component's events in the component-event
// control, an event's frame request opens the frame, and a reset removes the component's widget.
#include "scripting/windows/GameComponents.h"
#include "scripting/windows/GameWindowScriptHost.h"

#include "../PluginFileFixture.h"
#include "GameTestFixture.h"

#include "platform/AtomicFile.h"
#include "scripting/components/TestComponent.h"
#include "scripting/plugins/PluginsModule.h"
#include "scripting/TransitionsModule.h"
#include "scripting/windows/GameMediaAndEffects.h"
#include "player/windows/SceneBuilder.h"
#include "storage/FrameHeader.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectVariables.h"

#include "platform/MediaEngine.h"

#include <QVideoWidget>

namespace {

platform::MediaPlayerFactory Recorders()
{
    return [] { return std::make_unique<platform::RecordingMediaPlayer>(); };
}

class ComponentsInGameTest : public GameTestBase {
protected:
    void SetUp() override
    {
        GameTestBase::SetUp();
        plugin_fixture::PluginContent bells;
        bells.internalName = "bells";
        bells.onLoad = "Action.AddComponent \"Varnholt.TestComponent\", \"Bell\", True, False";
        bells.globals = "Sub Bell_Ring(p)\r\n"
                        "Note = \"rang \" & p(0)\r\n"
                        "If p(0) = 2 Then Action.GoToFrame \"Cellar\", 0, 1\r\n"
                        "End Sub";
        bells.globals += "\r\nSub SetFrameFog(a, b)\r\nNote = Note & \"fog \" & a & b & \";\"\r\nEnd Sub";
        bells.frameProcedure = "SetFrameFog";
        bells.frameBefore = "Note = \"before;\"";
        bells.frameAfter = "Note = Note & \"after\"";
        bells.parameters = {{"Thick", 0, "False", ""}, {"Colour", 1, "", ""}};
        bells.integers = {"BellCount"};
        bells.variants = {};
        QDir().mkpath(project->file("CPData"));
        platform::WriteFileAtomically(project->file("CPData/bells.cp"), plugin_fixture::PluginBytes(bells));
        platform::WriteFileAtomically(project->file("Config/Plugins"), scripting::EnabledPluginListBytes({"bells"}));

        startGame();
        host = std::make_unique<scripting::GameWindowScriptHost>(*game);
        effects = std::make_unique<scripting::GameMediaAndEffects>(*game, Recorders(), Recorders());
        components = std::make_unique<scripting::GameComponents>(*game, *host, &effects->effects().transitions(),
                                                                 Recorders());
        game->ResetAll(false);
    }
    void TearDown() override
    {
        components.reset();
        effects.reset();
        host.reset();
        scripting::ResetLoadedPlugins(); // the next test's variables must not take this plugin's
        GameTestBase::TearDown();
    }
    QString note() const
    {
        return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value().toString();
    }
    scripting::TestComponent* bell()
    {
        auto* control = static_cast<scripting::ComponentControl*>(components->components().GetComponentRef("bell").asObject());
        return control ? static_cast<scripting::TestComponent*>(control->inner()) : nullptr;
    }

    std::unique_ptr<scripting::GameWindowScriptHost> host;
    std::unique_ptr<scripting::GameMediaAndEffects> effects;
    std::unique_ptr<scripting::GameComponents> components;
};

TEST_F(ComponentsInGameTest, APluginsComponentSendsItsEventsToThePluginsProcedures)
{
    EXPECT_TRUE(storage::DoesIntergerVariableExist("BellCount"));
    game->OpenFrame("Hall");
    host->ExecuteOnLoadVBScript();
    ASSERT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
    QWidget* widget = components->ControlWidget("BELL");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), game->PictureBox);
    EXPECT_TRUE(widget->isHidden());
    const QList<scripting::TransitionComponent> rows = components->ComponentsList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].control, widget);
    EXPECT_TRUE(rows[0].appearDuringTransitions);

    ASSERT_NE(bell(), nullptr);
    bell()->Fire("Ring", {{"Param1", vb::Value::lng(1)}});
    EXPECT_EQ(note(), "rang 1");
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Hall");
    bell()->Fire("Ring", {{"Param1", vb::Value::lng(2)}});
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Cellar");
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Scripts show and move the control, and reach the component by its name.
    EXPECT_FALSE(host->ExecuteVBScript("Set c = Action.COMPONENT(\"Bell\")\r\n"
                                       "c.Move 150, 300, 600, 450\r\nc.Visible = True\r\n"
                                       "Note = c.Name & \" \" & Action.DoesComponentExist(\"BELL\")", false));
    EXPECT_EQ(note(), "bell True");
    EXPECT_EQ(widget->geometry(), QRect(10, 20, 40, 30));
    EXPECT_FALSE(widget->isHidden());

    game->ResetAll(false);
    EXPECT_EQ(components->ControlWidget("bell"), nullptr);
    EXPECT_TRUE(components->components().ComponentsList().isEmpty());
}

TEST_F(ComponentsInGameTest, ATransitionKeepsEachComponentsVisibility)
{
    game->OpenFrame("Hall");
    host->ExecuteOnLoadVBScript();
    EXPECT_FALSE(host->ExecuteVBScript("Action.AddComponent \"Varnholt.TestComponent\", \"Shown\", True, False\r\n"
                                       "Action.COMPONENT(\"Shown\").Visible = True", false));
    QWidget* hidden = components->ControlWidget("bell");
    QWidget* shown = components->ControlWidget("shown");
    ASSERT_TRUE(hidden && shown);
    game->show();
    ASSERT_TRUE(hidden->isHidden());
    ASSERT_FALSE(shown->isHidden());

    scripting::GameTransitions& transitions = effects->effects().transitions();
    for (int kind : {int(scripting::TransitionSlideLeft), int(scripting::TransitionSlideDown)}) {
        transitions.TransitionStep1(kind);
        transitions.TransitionStep2(kind, 0.05);
        EXPECT_EQ(hidden->parentWidget(), game->PictureBox) << kind;
        EXPECT_TRUE(hidden->isHidden()) << kind;
        EXPECT_FALSE(shown->isHidden()) << kind;
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ComponentsInGameTest, AVideoPlayerComponentShowsItsPictureInTheScene)
{
    EXPECT_FALSE(host->ExecuteVBScript("Action.AddComponent \"NSPlay.NSPlayCtl.1\", \"Movie\", False, False\r\n"
                                       "Action.COMPONENT(\"Movie\").FileName = \"intro.avi\"\r\n"
                                       "Note = Action.IsComponentInstalled(\"NSPlay.NSPlayCtl.1\") & \" \" & "
                                       "Action.IsComponentInstalled(\"Some.Native.Control\")", false));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
    EXPECT_NE(dynamic_cast<platform::VideoSurface*>(components->ControlWidget("movie")), nullptr);
    EXPECT_EQ(note(), "True False");

    // A component that the program lacks is reported, and the script goes on.
    EXPECT_FALSE(host->ExecuteVBScript("Action.AddComponent \"Some.Native.Control\", \"Native\", False, False\r\n"
                                       "Note = \"went on\"", false));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("The component is probably not installed properly."));
    EXPECT_EQ(note(), "went on");
}

TEST_F(ComponentsInGameTest, AFramesPluginCallRunsBetweenThePluginsFrameCode)
{
    storage::FrameSettings cellar = storage::LoadFrameSettingsFile(project->file("Frames/Cellar.fme"));
    cellar.PluginData = "{bells}True}grey ~wet~{unknown}x";
    storage::SaveFrameSettingsFile(project->file("Frames/Cellar.fme"), cellar);
    player::SceneBuilder scene;
    game->OpenFrame("Cellar");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
    EXPECT_EQ(note(), "before;fog Truegrey \"wet\";after");
}

} // namespace
