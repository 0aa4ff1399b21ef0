// The members of "Action" for object creation, controls, run-time components and timed events.
#include "ActionTestSupport.h"

#include "platform/MediaPlayer.h"
#include "scripting/action/ActionRuntimeComponents.h"
#include "scripting/components/RuntimeComponents.h"
#include "storage/EngineStatus.h"

using Program = scripting::VBScriptActionModule::Program;

// The script raises error 1000 if CreateObject returns anything but Empty, so `run` giving 0
// proves two things: the call itself is no error, and no object comes back, even where the project
// allows objects.
TEST_F(ActionTest, CreateObjectShowsItsNoticeUnlessTheProjectAllowsObjects)
{
    // The setting counts as on when its value is 1 with blanks trimmed, and the section and key
    // match in any letter case. So " 1 " turns the notice off, while "0", "yes", "11" and a 1
    // under another section leave it on.
    struct Case {
        const char* more;   // Config/More, or nullptr for none
        bool notice;
    } cases[] = {
        {nullptr, true},
        {"[General]\r\nAllowCreateObject=0\r\n", true},
        {"[General]\r\nAllowCreateObject=yes\r\n", true},
        {"[General]\r\nAllowCreateObject=11\r\n", true},
        {"[Other]\r\nAllowCreateObject=1\r\n", true},
        {"[general]\r\nallowcreateobject = 1 \r\n", false},
    };
    for (const Case& c : cases) {
        // The file of the previous case has to go first, or the case without a Config/More would
        // still read the old setting.
        QFile::remove(game.file("Config/More"));
        if (c.more)
            game.write("Config/More", c.more);
        messages.clear();
        ASSERT_EQ(run("x = Action.CreateObject(\"Scripting.FileSystemObject\")\r\nIf Not IsEmpty(x) Then Err.Raise 1000"),
                  0);
        if (!c.notice) {
            EXPECT_TRUE(messages.shown().isEmpty()) << (c.more ? c.more : "none");
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1) << (c.more ? c.more : "none");
        EXPECT_EQ(messages.shown()[0].title, "Unavailable Function");
        EXPECT_EQ(messages.shown()[0].text,
                  "For security reasons, the \"CreateObject\" function is disabled in this version of VBScript.");
        EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Information);
    }
    // These lists are not cleared between the cases, so being empty here means that neither the
    // game nor the component service was asked in any of the six.
    EXPECT_TRUE(link.calls.isEmpty());
    EXPECT_TRUE(components.calls.isEmpty());
}

// The script checks its own answers with Err.Raise, using a different number for each check, so a
// failing `run` shows which one broke.
TEST_F(ActionTest, ComponentMembersUseTheComponentsTheProgramOffers)
{
    // IsComponentInstalled answers from this list without regard to case: "varnholt.clock" is
    // found, and a class that is not in it counts as not installed.
    components.offered = QStringList{"Varnholt.Clock"};
    ASSERT_EQ(run("Action.AddComponent \"Varnholt.Clock\", \"Clock1\", True, False\r\n"
                  "If Not DoesComponentExist(\"CLOCK1\") Then Err.Raise 1000\r\n"
                  "If DoesComponentExist(\"Clock2\") Then Err.Raise 1001\r\n"
                  "If COMPONENT(\"Clock1\").Name <> \"Clock1\" Then Err.Raise 1002\r\n"
                  "If Not IsComponentInstalled(\"varnholt.clock\") Then Err.Raise 1003\r\n"
                  "If IsComponentInstalled(\"Scripting.FileSystemObject\") Then Err.Raise 1004\r\n"
                  "Action.DoComponentsEvents\r\n"
                  "Action.RemoveComponent \"Clock1\""),
              0);
    // One Get is recorded, for COMPONENT; the existence and installation questions leave no entry
    // here. DoComponentsEvents goes to the game's link instead of the component service, which is
    // why it is expected in the other list.
    EXPECT_EQ(components.calls, (QStringList{"Add(Varnholt.Clock,Clock1,True,False)", "Get(Clock1)", "Remove(Clock1)"}));
    EXPECT_EQ(link.calls, QStringList{"DoComponentsEvents()"});

    // Without the component service the members that need it fail to the script.
    action->SetComponents(nullptr);
    // AddComponent has no sensible answer without a service, so it raises an error, while the two
    // questions below can still truthfully answer False.
    EXPECT_EQ(run("Action.AddComponent \"Varnholt.Clock\", \"Clock1\", True, False"), vb::ObjectDoesNotSupportAction);
    EXPECT_EQ(text("CStr(DoesComponentExist(\"Clock1\")) & CStr(IsComponentInstalled(\"Varnholt.Clock\"))"),
              "FalseFalse");
}

// The same members run here against the real runtime components instead of the recorder, which
// shows that the adapter passes names, flags and answers through correctly.
TEST_F(ActionTest, ComponentMembersReachTheGamesRuntimeComponents)
{
    // The registry gets a factory for media players, and the recording one keeps the test off real
    // playback.
    scripting::ComponentRegistry registry = scripting::BuiltInComponentRegistry(
        [] { return std::make_unique<platform::RecordingMediaPlayer>(); });
    // The site, the runtime and the adapter are each built before the object that uses them. As
    // locals they are destroyed in reverse order, so none outlives what it was built on.
    scripting::DetachedComponentSite site;
    scripting::RuntimeComponents runtime{registry, site};
    scripting::ActionRuntimeComponents adapter{runtime};
    action->SetComponents(&adapter);
    // The members are called without the "Action." prefix here, so they must also be reachable as
    // global names.
    ASSERT_EQ(run("AddComponent \"Varnholt.TestComponent\", \"Probe\", False, True\r\n"
                  "If Not DoesComponentExist(\"PROBE\") Or COMPONENT(\"probe\") Is Nothing Then Err.Raise 1000\r\n"
                  "If Not IsComponentInstalled(\"Varnholt.TestComponent\") Then Err.Raise 1001\r\n"
                  "If IsComponentInstalled(\"Scripting.FileSystemObject\") Then Err.Raise 1002"),
              0);
    ASSERT_EQ(runtime.ComponentsList().size(), 1);
    // The script passes False and then True, so a true flag here must have come from the fourth
    // argument; swapping the two would fail.
    EXPECT_TRUE(runtime.ComponentsList()[0].bDisappearBeforeAlphablending);
    ASSERT_EQ(run("RemoveComponent \"Probe\"\r\nIf DoesComponentExist(\"Probe\") Then Err.Raise 1000"), 0);
    EXPECT_TRUE(runtime.ComponentsList().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    // The adapter is a local of this test, so the fixture's own recorder goes back in before the
    // adapter is destroyed.
    action->SetComponents(&components);
}

// The warning needs two conditions together: the editor's flag is set, and the module runs as the
// editor program. The test turns them on one after the other, then takes the flag away again.
TEST_F(ActionTest, InterceptComponentEventsWarnsOnlyInAnEditorTestRun)
{
    storage::SetRunningFromEditor(true);
    ASSERT_EQ(run("Action.InterceptComponentEvents \"Clock1\""), 0);
    EXPECT_TRUE(messages.shown().isEmpty());   // `run` never shows it
    useProgram(Program::Editor);
    ASSERT_EQ(run("Action.InterceptComponentEvents \"Clock1\""), 0);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Obsolete function");
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Warning: The \"InterceptComponentEvents\" function is obsolete."));
    EXPECT_TRUE(messages.shown()[0].text.endsWith("\n\n(This message is not displayed in the compiled version of the project)"));
    // The program is still Editor, so the missing second warning is due to the flag alone. The
    // messages are not cleared, and the count of 1 below is the earlier box.
    storage::SetRunningFromEditor(false);
    ASSERT_EQ(run("Action.InterceptComponentEvents \"Clock1\""), 0);
    EXPECT_EQ(messages.shown().size(), 1);
}

// Action itself serves as the control argument, since any object will do for the recorded link. A
// failing LoadControl becomes the answer False, with neither a script error nor a box.
TEST_F(ActionTest, LoadAndUnloadControlAnswerWhetherTheyWorked)
{
    EXPECT_EQ(text("CStr(LoadControl(Action)) & CStr(UnloadControl(Action))"), "TrueTrue");
    link.failing = QStringList{"LoadControl"};
    EXPECT_EQ(text("CStr(LoadControl(Action))"), "False");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ActionTest, CreateTimedEventNumbersEventsAndChecksTheDuration)
{
    // The first call has number 1, hidden behind TypeName, and the second answers 2, so the joined
    // text is "Integer2".
    EXPECT_EQ(text("TypeName(CreateTimedEvent(2.5, \"Message 1\", False)) & CreateTimedEvent(65, \"Message 2\", True)"),
              "Integer2");
    // Two events make three records because the script's events start at index 1; record 0 is not
    // one of them.
    ASSERT_EQ(timedEvents.records.size(), 3u);
    // Seconds become milliseconds: 2.5 gives 2500, and 65, the longest duration allowed, gives
    // 65000 below.
    EXPECT_EQ(timedEvents.records[1].interval, 2500);
    EXPECT_EQ(timedEvents.records[1].code, "Message 1");
    EXPECT_TRUE(timedEvents.records[1].active);
    EXPECT_FALSE(timedEvents.records[1].repeatForever);
    EXPECT_EQ(timedEvents.records[2].interval, 65000);
    EXPECT_TRUE(timedEvents.records[2].repeatForever);

    struct Case {
        const char* duration;
        const char* box;   // the end of the box text
        // The number of records after the case. A duration that is too long or not a number fails
        // before a record is added, so the count stays at 3 and a type mismatch names event #0. A
        // negative one fails after number 3 was taken, so it leaves a fourth record.
        std::size_t records;
    } cases[] = {
        {"65.5", " The duration of a timed event cannot be greater than 65 seconds.", 3},
        {"\"70\"", " The duration of a timed event cannot be greater than 65 seconds.", 3},
        {"\"soon\"", " Unable to create the timed event #0. Type mismatch", 3},
        {"-1", " Unable to create the timed event #3. Invalid property value", 4},
    };
    // The cases share one list of records, so their order matters: -1 must come last, because it
    // raises the count that the others expect.
    for (const Case& c : cases) {
        messages.clear();
        // The duration is pasted in as script source, so "\"70\"" reaches the member as a string
        // and is still converted and compared with the limit. A refused event answers 0, which is
        // never the number of a real one.
        EXPECT_EQ(text(QStringLiteral("CreateTimedEvent(%1, \"x\", False)").arg(c.duration)), "0") << c.duration;
        ASSERT_EQ(boxTexts().size(), 1) << c.duration;
        EXPECT_TRUE(boxTexts()[0].endsWith(c.box)) << qPrintable(boxTexts()[0]);
        EXPECT_EQ(timedEvents.records.size(), c.records) << c.duration;
    }
    // The failed negative event left its element loaded but inactive; numbering goes on after it.
    EXPECT_FALSE(timedEvents.records[3].active);
    // Number 3 was used up by the failed event, so the next one is 4. A duration of zero is
    // accepted.
    EXPECT_EQ(text("CreateTimedEvent(0, \"x\", False)"), "4");
    EXPECT_EQ(timedEvents.records[4].interval, 0);
    EXPECT_EQ(text("CreateTimedEvent(0.0005, \"x\", False)"), "5");
    EXPECT_EQ(timedEvents.records[5].interval, 0);   // 0.5 ms rounds to the even neighbour
}

TEST_F(ActionTest, RemoveTimedEventDeactivatesOnlyLoadedEvents)
{
    // The two events have numbers 1 and 2. Removing 0 or 9, which are not loaded events of the
    // script, passes silently, and the next event gets 3 because the number of a removed event is
    // not given out again.
    ASSERT_EQ(run("a = CreateTimedEvent(1, \"x\", True) : b = CreateTimedEvent(1, \"y\", True)\r\n"
                  "RemoveTimedEvent a\r\nRemoveTimedEvent 0\r\nRemoveTimedEvent 9\r\n"
                  "If CreateTimedEvent(1, \"z\", False) <> 3 Then Err.Raise 1000"),
              0);
    EXPECT_FALSE(timedEvents.records[1].active);
    // Removal clears the active mark but keeps the element loaded, which is what keeps number 1
    // taken.
    EXPECT_TRUE(timedEvents.records[1].loaded);
    EXPECT_TRUE(timedEvents.records[2].active);
    EXPECT_TRUE(messages.shown().isEmpty());
    // A negative index is a failure inside the member: it shows a box and the script goes on. Text
    // that is no number fails in the conversion of the argument, so that error reaches the script
    // instead.
    ASSERT_EQ(run("RemoveTimedEvent -1"), 0);
    ASSERT_EQ(boxTexts().size(), 1);
    EXPECT_TRUE(boxTexts()[0].endsWith(" Unable to remove the timed event #-1. Subscript out of range"));
    EXPECT_EQ(run("RemoveTimedEvent \"first\""), vb::TypeMismatch);
}
