// Scripts that create run-time components, use them, and receive their events in procedures of
// the component-event script control, on the real VBScript engine.
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"

#include "ComponentTestSupport.h"
#include "GameBoxesShown.h"

#include "platform/MessageBox.h"
#include "platform/ScriptControl.h"
#include "scripting/components/MediaPlayerComponent.h"
#include "scripting/components/RuntimeComponents.h"
#include "scripting/components/TestComponent.h"

#include <gtest/gtest.h>

namespace {

// VBScript text is UTF-16, so it passes into a QString without loss.
QString Text(const vb::Value& value)
{
    return QString::fromStdU16String(vb::ToString(value));
}

// The script host's part: runs procedures of the component-event control and logs the steps.
class RecordingScriptLink : public scripting::ComponentScriptLink {
public:
    // Keeps a reference to the control, which therefore has to outlive this link; the fixture
    // declares it first.
    explicit RecordingScriptLink(platform::ScriptControl& control2) : control2_(control2) {}
    void ResetActionRequests() override { log.append("reset"); }
    void RunComponentProcedure(const QString& procedure, std::vector<vb::Value> arguments) override
    {
        // Logged before the call, so a procedure that fails to run still leaves its "run" entry.
        log.append("run " + procedure);
        control2_.Run(procedure, std::move(arguments));
    }
    void ExecuteConsequences() override { log.append("apply"); }
    QStringList log;

private:
    platform::ScriptControl& control2_;
};

// Uses two script controls. `control` runs the test's main script and `control2` holds the event
// procedures, so a procedure can run while the main script is still inside FireEvent. Because
// run() resets only the first, what the procedures heard is still there afterwards.
class ComponentEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageBoxService(&messages);
        components.setScriptLink(&link);
        // One action object serves both controls, so event procedures can add and remove
        // components just as the main script does.
        action = ComponentActions(components);
    }
    void TearDown() override { platform::SetMessageBoxService(nullptr); }

    void fill(platform::ScriptControl& control, const QString& code)
    {
        control.SetLanguage("VBScript");
        control.Reset();
        control.AddObject("Action", action.get(), true);
        control.AddCode(code);
    }
    // Fills the component-event control with procedures and rebuilds the events list.
    void procedures(const QString& code)
    {
        // Heard is declared outside the procedures, so it collects text across several events, and
        // Result() hands it to C++. Each call of procedures() starts with an empty Heard.
        fill(control2, code + "\r\nDim Heard\r\nFunction Result()\r\nResult = Heard\r\nEnd Function\r\n");
        // Has to follow fill(), because the list is built from the procedures now in the control.
        components.BuildAllEventsList(control2);
    }
    void run(const QString& body)
    {
        fill(control, "Sub Main\r\n" + body + "\r\nEnd Sub\r\n");
        control.Run("Main");
    }
    // A Heard that no procedure has set is Empty in VBScript and comes back as "".
    QString heard() { return Text(control2.Run("Result")); }
    QString lastMessage() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }

    platform::RecordingMessageBox messages;
    // The components' boxes are shown as the game shows them.
    ScopedGameBoxesShown gameBoxes;
    // The factory supplies a recording player wherever a component asks for a media player, so the
    // tests play no sound and can inspect the player afterwards.
    scripting::ComponentRegistry registry = scripting::BuiltInComponentRegistry(
        [] { return std::make_unique<platform::RecordingMediaPlayer>(); });
    scripting::DetachedComponentSite site;
    scripting::RuntimeComponents components{registry, site};
    platform::ScriptControl control;
    platform::ScriptControl control2;
    RecordingScriptLink link{control2};
    vb::Ref<vb::HostObject> action;
};

TEST_F(ComponentEventsTest, AScriptCreatesAComponentAndItsEventsReachTheNamedProcedure)
{
    // The procedure gets one collection with the event's parameters, readable by position or by
    // name. Ring with 5 and "five" gives "2:5,five;". Other_Ring must stay silent because its
    // prefix names no existing component.
    procedures("Sub Bell_Ring(p)\r\n"
               "Heard = Heard & p.Count & \":\" & p(0) & \",\" & p(\"param2\").Value & \";\"\r\n"
               "End Sub\r\n"
               "Sub Other_Ring(p)\r\nHeard = Heard & \"wrong\"\r\nEnd Sub\r\n");
    run("AddComponent \"Varnholt.TestComponent\", \"Bell\", False, False\r\n"
        "Set c = COMPONENT(\"bell\")\r\n"
        "c.Caption = \"hello\"\r\n"
        "c.Left = 150 : c.Top = 300 : c.Visible = True\r\n"
        "c.FireEvent \"Ring\", 5, \"five\"\r\n"
        "c.FireEvent \"Unheard\", 1\r\n"
        "c.FireEvent \"RING\", 6, \"six\"\r\n");
    EXPECT_TRUE(messages.shown().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(heard(), "2:5,five;2:6,six;");
    // Only the first event's steps are compared; the "RING" event logs three more. "Unheard" has
    // no procedure and logs nothing.
    EXPECT_EQ(link.log.mid(0, 3), (QStringList{"reset", "run bell_ring", "apply"}));

    // The pointer owns nothing; it stays usable because `components` still holds the control.
    auto* control = static_cast<scripting::ComponentControl*>(components.GetComponentRef("Bell").asObject());
    ASSERT_NE(control, nullptr);
    // Scripts give positions in twips, 15 to a pixel here: 150 / 15 = 10 and 300 / 15 = 20.
    EXPECT_EQ(control->view()->geometry().topLeft(), QPoint(10, 20));
    EXPECT_TRUE(control->view()->isVisible());
    // invoke() takes its arguments by non-const reference, so even an empty list needs a variable.
    std::vector<vb::Value> none;
    EXPECT_EQ(Text(control->invoke(u"caption", vb::Invoke::Get, none)), "hello");
}

TEST_F(ComponentEventsTest, AnEventWithoutProcedureLeavesTheRequestsAlone)
{
    // The control does hold a procedure, but none named after Bell's event. Not even "reset" may
    // be logged, or an unheard event would wipe requests that a script has already made.
    procedures("Sub Helper(p)\r\nEnd Sub\r\n");
    run("AddComponent \"Varnholt.TestComponent\", \"Bell\", False, False\r\n"
        "COMPONENT(\"Bell\").FireEvent \"Ring\"\r\n");
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ComponentEventsTest, AProcedureWithoutTheParameterFailsWithTheEventMessageAndAppliesNothing)
{
    // The event passes its parameter collection, but this procedure accepts none, so the call
    // fails before the body runs and Heard stays empty.
    procedures("Sub bell_ring()\r\nHeard = \"ran\"\r\nEnd Sub\r\n");
    run("AddComponent \"Varnholt.TestComponent\", \"Bell\", False, False\r\n"
        "COMPONENT(\"Bell\").FireEvent \"Ring\"\r\n");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(lastMessage().contains("Error in Component_ObjectEvent. ")) << lastMessage().toStdString();
    // "apply" is missing: after a failed procedure the consequences are not carried out.
    EXPECT_EQ(link.log, (QStringList{"reset", "run bell_ring"}));
    EXPECT_EQ(heard(), "");
}

TEST_F(ComponentEventsTest, AComponentRemovedOrResetByItsOwnEventProcedureEndsCleanly)
{
    // Each procedure destroys the component whose FireEvent call is still running, one by name and
    // the other by resetting them all.
    procedures("Sub bell_ring(p)\r\nHeard = Heard & \"ring;\"\r\nRemoveComponent \"Bell\"\r\nEnd Sub\r\n"
               "Sub gong_ring(p)\r\nHeard = Heard & \"gong;\"\r\nResetComponents\r\nEnd Sub\r\n");
    // For Gong the script keeps the inner object instead of the control. Its second FireEvent
    // comes after the reset and must neither fail nor reach the procedure, so "gong;" is heard
    // once.
    run("AddComponent \"Varnholt.TestComponent\", \"Bell\", False, False\r\n"
        "Set c = COMPONENT(\"Bell\")\r\n"
        "c.FireEvent \"Ring\"\r\n"
        "AddComponent \"Varnholt.TestComponent\", \"Gong\", False, False\r\n"
        "Set g = COMPONENT(\"Gong\").Object\r\n"
        "g.FireEvent \"Ring\"\r\n"
        "g.FireEvent \"Ring\"\r\n");
    EXPECT_TRUE(messages.shown().isEmpty()) << lastMessage().toStdString();
    EXPECT_EQ(heard(), "ring;gong;");
    EXPECT_TRUE(components.ComponentsList().isEmpty());
    // The site is checked as well as the list, since a control left there would outlive its
    // component.
    EXPECT_EQ(site.ControlCount(), 0);

    // The script's old reference to the removed control is no object any more.
    EXPECT_THROW(run("Set c = COMPONENT(\"Gong\")\r\nc.Caption = \"x\"\r\n"), platform::ScriptControlError);
}

TEST_F(ComponentEventsTest, TheMediaPlayerComponentPlaysAndReportsItsPlayStateChanges)
{
    // The states are read by parameter name, and each change adds one "old>new;" entry to Heard.
    procedures("Sub music_PlayStateChange(p)\r\nHeard = Heard & p(\"OldState\") & \">\" & p(\"NewState\") & \";\"\r\nEnd Sub\r\n");
    // The script checks the state itself right after Play and raises error 5 if it is not 2, which
    // would make run() throw.
    run("AddComponent \"MediaPlayer.MediaPlayer.1\", \"Music\", False, False\r\n"
        "Set m = COMPONENT(\"Music\")\r\n"
        "m.AutoStart = False\r\n"
        "m.FileName = \"song.wav\"\r\n"
        "m.PlayCount = 0\r\n"
        "m.Volume = -600\r\n"
        "m.Play\r\n"
        "If m.PlayState <> 2 Then Err.Raise 5\r\n");
    EXPECT_EQ(heard(), "0>2;");

    auto* control = static_cast<scripting::ComponentControl*>(components.GetComponentRef("music").asObject());
    auto* component = static_cast<scripting::MediaPlayerComponent*>(control->inner());
    // The cast holds because the fixture's registry creates only recording players.
    auto& player = static_cast<platform::RecordingMediaPlayer&>(component->player());
    EXPECT_EQ(player.PlayCount(), 0);
    EXPECT_EQ(player.Volume(), -600);
    // Only the end is compared, which allows for a folder put in front of the name.
    EXPECT_TRUE(player.FileName().endsWith("song.wav"));
    // Ending the playback alone is not enough: the component reports the change when
    // CheckPlayState() compares states, so the test calls it directly. Heard then grows from
    // "0>2;" to "0>2;2>0;".
    player.finish();
    component->CheckPlayState();
    EXPECT_EQ(heard(), "0>2;2>0;");
    EXPECT_EQ(component->viewKind(), scripting::RuntimeComponent::ViewKind::Plain);
}

} // namespace
