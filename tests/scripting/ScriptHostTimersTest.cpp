// Timed events and script timers on the fake clock, quitting a script without time-out, and the
// debug menu's commands.
#include "ScriptHostTestSupport.h"

#include <QTimer>

using namespace hosttest;

namespace {

// Arms event n as CreateTimedEvent does.
void Arm(scripting::host::TimedEvents& events, int milliseconds, const QString& code, bool repeat)
{
    // Numbers start at 1, since the highest number is 0 while there are no events. In a test that
    // calls this three times, the events are 1, 2 and 3 in call order.
    const int n = events.HighestTimedEventNumber() + 1;
    events.LoadTimedEvent(n);
    events.SetTimedEventInterval(n, milliseconds);
    // The first flag is the record's Active, the second says whether the event repeats. An active
    // record alone does not fire; StartTimedEvents has to be called first.
    events.SetTimedEventRecord(n, code, true, repeat);
}

} // namespace

TEST_F(ScriptHostTest, TimedEventsFireAtTheirIntervalsOnceOrForEver)
{
    scripting::host::TimedEvents& events = host.timedEvents();
    Arm(events, 1000, QStringLiteral("Say \"once\""), false);
    Arm(events, 400, QStringLiteral("Say \"again\""), true);
    Arm(events, 0, QStringLiteral("Say \"never\""), true);
    host.RunDueTimers();
    EXPECT_TRUE(log.isEmpty());   // created, not started
    events.StartTimedEvents();
    // Twelve steps of 100 ms reach 1200 ms, and both non-zero intervals end exactly on a step.
    for (int step = 0; step < 12; ++step) {
        clock.advance(100);
        host.RunDueTimers();
    }
    // Each run resets the click position and applies its requests (timed events start again).
    log.removeAll(QStringLiteral("click 0,0"));
    log.removeAll(QStringLiteral("areas"));
    // Event 2 is due at 400, 800 and 1200 ms, event 1 at 1000 ms, and event 3 with interval 0
    // never. The start after each run must leave running events alone: if the run at 800 ms began
    // event 1's delay again, it would not be due before 1800 ms.
    EXPECT_EQ(log, (QStringList{"say again", "say again", "say once", "say again"}));
    // An event that fires once is switched off after its run and its timer goes back to interval
    // 0, while the repeating one stays active.
    EXPECT_FALSE(events.Record(1).Active);
    EXPECT_EQ(events.Timer(1).Interval(), 0);
    EXPECT_TRUE(events.Record(2).Active);
}

TEST_F(ScriptHostTest, PausedTimedEventsWaitTheirWholeDelayAgainAfterTheDialog)
{
    scripting::host::TimedEvents& events = host.timedEvents();
    Arm(events, 1000, QStringLiteral("Say \"fired\""), false);
    events.StartTimedEvents();
    clock.advance(900);
    events.PauseTimedEvents();   // the save dialog opens
    clock.advance(5000);
    // Five seconds pass during the pause, five times the interval, and still nothing may fire.
    host.RunDueTimers();
    EXPECT_TRUE(log.isEmpty());
    events.StartTimedEvents();   // it closes
    // If the 900 ms before the pause counted, the event would be due 100 ms after the restart and
    // would already have fired here. It needs the full 1000 ms, reached by the next 100.
    clock.advance(900);
    host.RunDueTimers();
    EXPECT_TRUE(log.isEmpty());
    clock.advance(100);
    host.RunDueTimers();
    EXPECT_TRUE(log.contains(QStringLiteral("say fired")));
}

TEST_F(ScriptHostTest, AFailingRepeatingEventStopsAndNothingFiresWhileStopping)
{
    scripting::host::TimedEvents& events = host.timedEvents();
    // The division by zero makes the first run fail. The second event has the same interval, so it
    // shows that one failure does not hold up the others in the round.
    Arm(events, 100, QStringLiteral("x = 1 / 0"), true);
    Arm(events, 100, QStringLiteral("Say \"fine\""), true);
    events.StartTimedEvents();
    for (int step = 0; step < 3; ++step) {
        clock.advance(100);
        host.RunDueTimers();
    }
    // Three rounds but one box: the failure clears Active, so event 1 is not tried again, while
    // event 2 runs in all three.
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_FALSE(events.Record(1).Active);
    EXPECT_EQ(log.count(QStringLiteral("say fine")), 3);
    // Event 2 is due again after the next 100 ms, but with this flag set the round must not run
    // it, and its count stays at 3.
    storage::EngineStatus().GameStopping = true;
    clock.advance(100);
    host.RunDueTimers();
    EXPECT_EQ(log.count(QStringLiteral("say fine")), 3);
}

TEST_F(ScriptHostTest, AFrameOpenedByATimedEventRemovesTheEvents)
{
    scripting::host::TimedEvents& events = host.timedEvents();
    // The events are removed while the round is still dealing with event 1, whose own script asked
    // for the frame. The host must therefore not rely on the event's record or timer after opening
    // a frame, even for a repeating event.
    game.onOpenFrame = [&] { events.ResetTimedEvents(); };
    Arm(events, 100, QStringLiteral("GoToFrame \"Hall\", 0, 0"), true);
    events.StartTimedEvents();
    clock.advance(100);
    host.RunDueTimers();
    EXPECT_TRUE(log.contains(QStringLiteral("open Hall 0 0 0")));
    EXPECT_EQ(events.HighestTimedEventNumber(), 0);
}

TEST_F(ScriptHostTest, ScriptTimersRunTheirProcedureAndOneThatFailsIsDisabled)
{
    // A timer's procedure is found by name, TimerObject followed by the element's number. The same
    // procedure both logs and, once Tag is "go", asks for a frame, so later steps can switch that
    // on from a script.
    game.procedures = QStringLiteral("Sub TimerObject1\r\n  Say \"tick\"\r\n  If TimerObject(1).Tag = \"go\" Then GoToFrame \"Hall\", 0, 0\r\nEnd Sub");
    scripting::host::ScriptTimers& timers = host.scriptTimers();
    game.objects = {GameScriptObject{QStringLiteral("TimerObject"), vb::Ref<vb::Object>(timers.ScriptObject()), true}};
    // Element 0 is the template that is there from the start, so the first loaded element gets
    // number 1.
    EXPECT_EQ(timers.LoadElement(), 1);
    // Action.LoadControl / UnloadControl hand the host an element of the array.
    std::vector<vb::Value> zero{vb::Value::integer(0)};
    // An element is handed over as the object that Item returns, just as a script's TimerObject(0)
    // would be.
    const vb::Value element = timers.ScriptObject()->invoke(u"Item", vb::Invoke::Get, zero);
    // The two loads through element 0 add numbers 2 and 3, since 1 is taken.
    EXPECT_TRUE(timers.LoadControl(element, true));
    EXPECT_TRUE(timers.LoadControl(element, true));
    EXPECT_FALSE(timers.LoadControl(element, false));   // element 0 stays
    std::vector<vb::Value> three{vb::Value::integer(3)};
    EXPECT_TRUE(timers.LoadControl(timers.ScriptObject()->invoke(u"Item", vb::Invoke::Get, three), false));
    // Text that merely looks like an element is refused; the argument must be the element object.
    EXPECT_FALSE(timers.LoadControl(vb::Value::string(u"TimerObject(1)"), true));
    // Elements 0, 1 and 2 are left after 3 was unloaded; the template counts too.
    EXPECT_EQ(timers.Count(), 3);
    // ExecuteVBScript returns true when the script did not run to its end, so a successful run is
    // checked with EXPECT_FALSE.
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("TimerObject(1).Interval = 250\r\nTimerObject(2).Interval = 100\r\n"
                                                     "Say TimerObject.Count & TimerObject(0).Enabled & TimerObject(0).Interval"),
                                      false));
    // Three values joined without spaces: Count 3, then Enabled True and Interval 0 of the
    // template.
    EXPECT_EQ(log.takeLast(), QStringLiteral("say 3True0"));
    host.timedEvents().PauseTimedEvents();   // script timers are not paused
    log.clear();
    // Timer 1 with 250 ms is first seen as due in the round at 300 ms and again at 500 ms. Its
    // second delay therefore counts from 250, not from the late round; counted from 300 it would
    // end at 550, after the loop.
    for (int step = 0; step < 5; ++step) {
        clock.advance(100);
        host.RunDueTimers();
    }
    // Timer 2 has no procedure: its error is shown once and it stops; timer 1 goes on.
    EXPECT_EQ(log.count(QStringLiteral("say tick")), 2);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("TimerObject2")));
    EXPECT_FALSE(timers.Timer(2).Enabled());
    EXPECT_TRUE(timers.Timer(1).Enabled());

    // Requests: the frame opens; the dialogs are not shown.
    log.clear();
    // Leaves a load request behind as well, to show that the timer's round does not open that
    // dialog; the log below has no "load dialog" entry.
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("TimerObject(1).Tag = \"go\" : PopupLoadGame"), false));
    clock.advance(250);
    host.RunDueTimers();
    // GoToFrame only notes the request, so the frame opens after the procedure has ended and the
    // areas have been updated.
    EXPECT_EQ(log, (QStringList{"click 0,0", "say tick", "areas", "open Hall 0 0 0"}));

    // While the game stops, a timer that falls due is disabled instead of run, so it does not come
    // up again in later rounds.
    storage::EngineStatus().GameStopping = true;
    clock.advance(250);
    host.RunDueTimers();
    EXPECT_FALSE(timers.Timer(1).Enabled());
}

TEST_F(ScriptHostTest, AMiddleScriptTimerUnloadsAndItsNumberLoadsAgain)
{
    game.procedures = QStringLiteral("Sub TimerObject1\r\n  Say \"one\"\r\nEnd Sub\r\n"
                                     "Sub TimerObject2\r\n  Say \"two\"\r\nEnd Sub\r\n"
                                     "Sub TimerObject3\r\n  Say \"three\"\r\nEnd Sub");
    scripting::host::ScriptTimers& timers = host.scriptTimers();
    game.objects = {GameScriptObject{QStringLiteral("TimerObject"), vb::Ref<vb::Object>(timers.ScriptObject()), true}};
    // Fetches the element anew on each call, so after an unload and a load the same number can
    // give a different object. The index is a VBScript Integer, which has 16 bits.
    auto element = [&](int n) {
        std::vector<vb::Value> index{vb::Value::integer(std::int16_t(n))};
        return timers.ScriptObject()->invoke(u"Item", vb::Invoke::Get, index);
    };
    // Each load goes through the template and takes the lowest free number, here 1, 2 and 3.
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(timers.LoadControl(element(0), true));
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("For i = 1 To 3 : TimerObject(i).Interval = 100 : Next"), false));
    // Kept on purpose beyond the unload, to test what an old reference to an element does.
    const vb::Value second = element(2);
    EXPECT_TRUE(timers.LoadControl(second, false));
    EXPECT_FALSE(timers.LoadControl(second, false));   // already unloaded

    // The gap: 340 by number, 424 through the object taken before; Count and For Each skip it.
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("On Error Resume Next\r\n"
                                                     "x = TimerObject(2).Interval : Say Err.Number : Err.Clear\r\n"
                                                     "n = 0 : For Each t In TimerObject : n = n + t.Index : Next\r\n"
                                                     "Say TimerObject.Count & \" \" & TimerObject.UBound & \" \" & n"),
                                      false));
    // takeLast reads the output backwards, so the second Say comes first. With 0, 1 and 3 loaded,
    // Count is 3, UBound is 3 and the sum of the indexes is 0 + 1 + 3 = 4.
    EXPECT_EQ(log.takeLast(), QStringLiteral("say 3 3 4"));
    EXPECT_EQ(log.takeLast(), QStringLiteral("say 340"));
    std::vector<vb::Value> none;
    EXPECT_THROW(second.asObject()->invoke(u"Interval", vb::Invoke::Get, none), vb::VbError);

    log.clear();
    for (int step = 0; step < 2; ++step) {
        clock.advance(100);
        host.RunDueTimers();
    }
    log.removeAll(QStringLiteral("click 0,0"));
    log.removeAll(QStringLiteral("areas"));
    // Both timers are due at 100 and at 200 ms, and within a round they run in order of their
    // numbers.
    EXPECT_EQ(log, (QStringList{"say one", "say three", "say one", "say three"}));
    EXPECT_TRUE(messages.shown().isEmpty());

    // The next load, through element 0, takes the free number 2, stopped as the template is, and it
    // fires again; a load through a loaded element adds nothing.
    EXPECT_FALSE(timers.LoadControl(element(1), true));
    EXPECT_TRUE(timers.LoadControl(element(0), true));
    EXPECT_EQ(timers.Count(), 4);
    // The new element has the old number but is another object, so the reference taken before the
    // unload stays dead.
    EXPECT_THROW(second.asObject()->invoke(u"Interval", vb::Invoke::Get, none), vb::VbError);
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say TimerObject(2).Interval & TimerObject.Count : TimerObject(2).Interval = 100"), false));
    // "04" is Interval 0 followed by Count 4. The interval of 100 that the unloaded element had is
    // not carried over.
    EXPECT_EQ(log.takeLast(), QStringLiteral("say 04"));
    log.clear();
    clock.advance(100);
    host.RunDueTimers();
    log.removeAll(QStringLiteral("click 0,0"));
    log.removeAll(QStringLiteral("areas"));
    EXPECT_EQ(log, (QStringList{"say one", "say two", "say three"}));

    // Unloading the highest ones gives their numbers back too.
    EXPECT_TRUE(timers.LoadControl(element(3), false));
    EXPECT_TRUE(timers.LoadControl(element(2), false));
    // Of 0 to 3, the elements 3 and 2 are gone, which leaves the template and timer 1.
    EXPECT_EQ(timers.Count(), 2);
}

TEST_F(ScriptHostTest, AnElementReloadedByAnotherTimersProcedureDoesNotRunInThatRound)
{
    // Timer 1 unloads element 2 and loads a new one under its number (interval 0) in the round
    // in which both fell due.
    game.procedures = QStringLiteral("Sub TimerObject1\r\n  Say \"one\"\r\n  If TimerObject(1).Tag = \"\" Then\r\n"
                                     "    TimerObject(1).Tag = \"done\"\r\n"
                                     "    Loader.UnloadControl TimerObject(2)\r\n    Loader.LoadControl TimerObject(0)\r\n"
                                     "  End If\r\nEnd Sub\r\n"
                                     "Sub TimerObject2\r\n  Say \"two\"\r\nEnd Sub");
    scripting::host::ScriptTimers& timers = host.scriptTimers();
    // Action.LoadControl and UnloadControl as the game window hands them to the timers.
    auto* loader = new vb::HostObject(u"Loader");
    // The element arrives as the script's first argument and is passed on unchanged; true loads
    // and false unloads, and the result goes back to the script.
    loader->addMethod(u"LoadControl", [&timers](std::vector<vb::Value>& args) { return vb::Value::boolean(timers.LoadControl(args.at(0), true)); });
    loader->addMethod(u"UnloadControl", [&timers](std::vector<vb::Value>& args) { return vb::Value::boolean(timers.LoadControl(args.at(0), false)); });
    game.objects = {GameScriptObject{QStringLiteral("TimerObject"), vb::Ref<vb::Object>(timers.ScriptObject()), true},
                    GameScriptObject{QStringLiteral("Loader"), vb::Ref<vb::Object>(loader), true}};
    ASSERT_EQ(timers.LoadElement(), 1);
    ASSERT_EQ(timers.LoadElement(), 2);
    ASSERT_FALSE(host.ExecuteVBScript(QStringLiteral("TimerObject(1).Interval = 100 : TimerObject(2).Interval = 100"), false));

    log.clear();
    clock.advance(100);
    host.RunDueTimers();
    log.removeAll(QStringLiteral("click 0,0"));
    log.removeAll(QStringLiteral("areas"));
    // Element 2 was due when the round began, but the one now under that number is a different
    // object with interval 0. Going by the number alone would run TimerObject2 here.
    EXPECT_EQ(log, QStringList{"say one"});
    EXPECT_TRUE(messages.shown().isEmpty());

    // The new element is a timer like any other: once given an interval it runs.
    ASSERT_FALSE(host.ExecuteVBScript(QStringLiteral("Say TimerObject(2).Interval : TimerObject(2).Interval = 100"), false));
    // Interval 0 confirms that this is the newly loaded element and not the one that was given 100
    // before.
    EXPECT_EQ(log.takeLast(), QStringLiteral("say 0"));
    log.clear();
    clock.advance(100);
    host.RunDueTimers();
    log.removeAll(QStringLiteral("click 0,0"));
    log.removeAll(QStringLiteral("areas"));
    EXPECT_EQ(log, (QStringList{"say one", "say two"}));
}

TEST_F(ScriptHostTest, TheTimeOutComesFromTheSettingAndMinusOneLetsAQuitEndTheScript)
{
    host.SetScriptTimeout(200);
    EXPECT_EQ(host.ScriptControl().Timeout(), 200);
    // A positive setting reaches only the first control; the second keeps its own value. With -1,
    // checked further down, the second control takes the setting as well.
    EXPECT_EQ(host.ScriptControl2().Timeout(), 15000);
    EXPECT_TRUE(host.ExecuteVBScript(QStringLiteral("Do : Loop"), false));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("timed out")));

    host.SetScriptTimeout(-1);
    EXPECT_EQ(host.ScriptControl2().Timeout(), -1);
    messages.clear();
    // The player quits while the endless script runs: window events still get through.
    QTimer::singleShot(150, [] { storage::EngineStatus().GameStopping = true; });
    // The flag is set by a real Qt timer, not by the fake clock. With no time-out left, this call
    // returns only because events are processed while the script loops and the host then notices
    // the flag; otherwise the test would hang.
    EXPECT_TRUE(host.ExecuteVBScript(QStringLiteral("Do : Loop"), false));
    EXPECT_TRUE(messages.shown().isEmpty());   // no box while the game stops
}

TEST_F(ScriptHostTest, InterceptionInAGameIsNotAvailableAndInATestRunAsksToGoOn)
{
    host.SetInterceptCode(true);
    // The code still runs: the host switches interception off, shows the box and goes on with the
    // script.
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say 1"), false));
    EXPECT_FALSE(host.InterceptCode());
    ASSERT_EQ(boxTitles(), QStringList{"Not Available"});
    EXPECT_EQ(messages.shown()[0].text,
              QStringLiteral("The code interception function is not available in the compiled version of the project."));
    // The menu's check mark is cleared before the script runs, and no editor is needed on this
    // path.
    EXPECT_EQ(log, (QStringList{"intercept checks 0", "say 1"}));

    class Editor : public scripting::host::ScriptEditorLink {
    public:
        void ShowInterceptedCode(const QString& text) override { shown << text; }
        std::optional<QString> EditCodeToExecute(const QString&) override { return std::nullopt; }
        void EditProjectProcedures() override {}
        QStringList shown;
    } editor;
    host.SetEditor(&editor);
    storage::SetRunningFromEditor(true);
    game.procedures = QStringLiteral("' procedures");
    host.SetInterceptCode(true);
    messages.clear();
    // One answer for each run: Yes keeps interception on for the next code, No switches it off.
    messages.queueAnswer(platform::AnswerYes);
    messages.queueAnswer(platform::AnswerNo);
    host.ExecuteVBScript(QStringLiteral("Say 2"), false);
    EXPECT_TRUE(host.InterceptCode());
    host.ExecuteVBScript(QStringLiteral("Say 3"), false);
    EXPECT_FALSE(host.InterceptCode());
    // Both codes were shown, so the answer decides about the next run and not about the one being
    // shown.
    ASSERT_EQ(editor.shown.size(), 2);
    EXPECT_EQ(editor.shown[0], QStringLiteral("\r\n\r\n\r\n\r\nSub Procedure_that_is_going_to_be_executed\r\nSay 2\r\nEnd Sub"
                                              "\r\n\r\n\r\n\r\n\r\n\r\n' procedures"));
    EXPECT_EQ(boxTitles(), (QStringList{"Intercept Next Code Execution", "Intercept Next Code Execution"}));
}

TEST_F(ScriptHostTest, DebugCommandsRunTypedCodeAndReloadProcedures)
{
    class Typing : public scripting::host::InputBoxService {
    public:
        std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString&) override
        {
            titles << title + QStringLiteral("|") + prompt.left(20);
            return answer;
        }
        // Without a value the box counts as cancelled, which is the state at the first click.
        std::optional<QString> answer;
        QStringList titles;
    } typing;
    host.SetInputBox(&typing);
    host.mnuExecuteVBScript_Click();   // cancelled
    typing.answer = QStringLiteral("Say \"typed\" : PopupSaveGame");
    host.mnuExecuteVBScript_Click();
    // The cancelled click asked too, but it ran nothing: the log holds the entries of a single
    // run.
    EXPECT_EQ(typing.titles.size(), 2);
    EXPECT_EQ(typing.titles[0], QStringLiteral("Execute VBScript Code (for advanced users)|Enter the VBScript c"));
    // Typed code has its requests applied, so the save dialog opens, after the script has ended
    // and the areas are updated.
    EXPECT_EQ(log, (QStringList{"click 0,0", "say typed", "areas", "save dialog"}));

    log.clear();
    // Outside a test run the command stops at the box, and the procedures are not loaded again.
    host.mnuEditProcedures_Click();
    EXPECT_EQ(boxTitles().last(), QStringLiteral("Not Available"));
    EXPECT_TRUE(log.isEmpty());
    storage::SetRunningFromEditor(true);
    game.procedures = QStringLiteral("Sub Edited : End Sub");
    host.mnuEditProcedures_Click();
    EXPECT_EQ(log, QStringList{"load procedures"});
    // The two are Edited and the wrapper procedure that the host itself puts into this control.
    EXPECT_EQ(host.ScriptControl2().Procedures().size(), 2);
}
