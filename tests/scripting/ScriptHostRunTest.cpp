// The script host's runs: what a script sees (objects in table order, globals, the wrapper, the
// plugin and project procedures), blank code, the three error boxes and the refusal of code that
// calls CreateObject.
#include "ScriptHostTestSupport.h"
#include "scripting/host/ScriptErrorBoxes.h"

using namespace hosttest;
using scripting::host::GameScriptHost;
using scripting::host::PluginScripts;

namespace {

// Hands the host whatever list the test has put into plugins, so a test can choose which plugins
// count as enabled.
class FixedPlugins : public scripting::host::PluginScriptsSource {
public:
    QList<PluginScripts> EnabledPluginScripts() const override { return plugins; }
    QList<PluginScripts> plugins;
};

// Offers a single component and refuses the rest with the engine's own error, so a test can tell a
// call that reached the components from one stopped earlier.
class RecordingComponents : public scripting::host::ScriptComponents {
public:
    vb::Value CreateObject(const QString& progId) override
    {
        // Recorded before the name is judged, so refused names are in the list too.
        created << progId;
        if (progId != QStringLiteral("Varnholt.Offered"))
            throw vb::VbError(vb::CannotCreateObject);
        return vb::Value::object(new vb::HostObject(u"Offered"));
    }
    void BuildAllEventsList(platform::ScriptControl& control) override { procedures = control.Procedures().size(); }
    void ResetComponents() override {}
    QStringList created;
    qsizetype procedures = -1;
};

// The last argument decides whether the object's members can be used as bare names or only through
// the object's name.
GameScriptObject Entry(const QString& name, vb::Ref<vb::Object> object, bool global)
{
    return GameScriptObject{name, std::move(object), global};
}

vb::Ref<vb::Object> Screen()
{
    auto* screen = new vb::HostObject(u"Screen");
    screen->addValue(u"Width", vb::Value::integer(800));
    return vb::Ref<vb::Object>(screen);
}

} // namespace

// Fills the fixture's game with variables and objects, some global and some not, and reads from
// the log what each name meant to the script.
TEST_F(ScriptHostTest, ScriptsSeeActionVariablesAndGameObjectsWithTheirGlobalFlags)
{
    game.variables = {Entry("score", MakeVariable("score", vb::Value::integer(3)), true),
                      Entry("Name", MakeVariable("Name", vb::Value::string(u"Ann")), true)};
    auto* menu = new vb::HostObject(u"Menu");
    menu->addValue(u"Caption", vb::Value::string(u"Exit"));
    // ExitMenuObject is the one entry here that is not global, so its Caption can be reached only
    // with the object's name in front.
    game.objects = {Entry("ScreenObject", Screen(), true), Entry("ExitMenuObject", vb::Ref<vb::Object>(menu), false)};
    auto* window = new vb::HostObject(u"Game");
    window->addValue(u"Caption", vb::Value::string(u"Window"));
    // Also flagged global, but that counts only in reference mode 2, as the second half of the
    // test shows.
    game.software = Entry("SoftwareObjects", vb::Ref<vb::Object>(window), true);

    const QString code = QStringLiteral(
        "score = score + 2\r\n"          // a variable's value by its name, read and assigned
        "Name = Name & \"!\"\r\n"
        "Action.Say score & Name\r\n"
        "Say Width & ExitMenuObject.Caption\r\n"   // members of global objects by bare name
        "Say Value\r\n"                  // the first variable's member: variables come first
        "Say TypeName(Caption)");        // not global: ExitMenuObject's caption is no bare name
    EXPECT_FALSE(host.ExecuteVBScript(code, false));
    // score is 3 + 2 and Name is Ann with "!" added, hence 5Ann!. The bare Value is 5 because
    // score is the first variable and already holds its new value. The bare Caption finds no
    // global member and is taken as a new, empty variable.
    EXPECT_EQ(log, (QStringList{"say 5Ann!", "say 800Exit", "say 5", "say Empty"}));
    EXPECT_TRUE(messages.shown().isEmpty());

    // "SoftwareObjects" only while the reference mode is 2: its members then are bare names.
    log.clear();
    game.referenceMode = 2;
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say TypeName(SoftwareObjects) & Caption"), false));
    game.referenceMode = 1;
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say TypeName(SoftwareObjects)"), false));
    // GameWindow is the type name Game joined to the caption Window. In mode 1 the name
    // SoftwareObjects is unknown to the script, so its type is Empty, although game.software is
    // still set.
    EXPECT_EQ(log, (QStringList{"say GameWindow", "say Empty"}));
}

TEST_F(ScriptHostTest, TheCodeTextHoldsTheWrapperThenPluginProceduresThenProjectProcedures)
{
    FixedPlugins plugins;
    // The first text of an entry is start-up code and the second its procedures. The second plugin
    // has neither and must add nothing to the code text.
    plugins.plugins = {{QString(), QStringLiteral("Function FromPlugin : FromPlugin = \"plugin\" : End Function"), false},
                       {QString(), QString(), false}};
    host.SetPlugins(&plugins);
    game.procedures = QStringLiteral("Function FromProject : FromProject = \"project\" : End Function");
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say FromPlugin & FromProject"), false));
    EXPECT_EQ(log, QStringList{"say pluginproject"});
    // Script-level names of one run are gone in the next.
    log.clear();
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say TypeName(Eval(\"FromPluginX\"))"), false));
    const QList<platform::ScriptProcedure> procedures = host.ScriptControl().Procedures();
    // Two runs have been made by now, yet there are three procedures and not six: each run starts
    // from an emptied control. Their order is the order in which the code text is put together.
    ASSERT_EQ(procedures.size(), 3);
    EXPECT_EQ(procedures[0].name, GameScriptHost::WrapperName);
    EXPECT_EQ(procedures[1].name, QStringLiteral("FromPlugin"));
    EXPECT_EQ(procedures[2].name, QStringLiteral("FromProject"));
}

// Running with true as the second argument logs "click 0,0" before the script, so that entry tells
// whether a run took place at all.
TEST_F(ScriptHostTest, BlankCodeRunsNothingAndATabRuns)
{
    // Spaces and line breaks alone count as blank, and the host returns before it touches the
    // click position. A tab is not blank and goes through a full run, though it does nothing.
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("  \r\n\r\n   \r\n"), true));
    EXPECT_TRUE(log.isEmpty());   // the click position stays
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("\t"), true));
    EXPECT_EQ(log, QStringList{"click 0,0"});
    // While the game is stopping no script is started: the division by zero would otherwise bring
    // up a box, and the log would get a second click entry.
    storage::EngineStatus().GameStopping = true;
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say 1 / 0"), true));
    EXPECT_EQ(log, QStringList{"click 0,0"});
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Compares whole texts, because the wording depends on two things: whether the game was started
// from the editor, and whether the error is one of syntax, which adds the note on characters.
TEST_F(ScriptHostTest, ErrorBoxesUseTheTestRunWordingOrTheGameTexts)
{
    struct Case {
        bool fromEditor;
        const char* code;
        QString title;
        QString text;
    };
    const QString blank = QStringLiteral("\r\n\r\n");
    const QString goOn = QStringLiteral("Please click OK to continue or Cancel to stop the application.");
    const QString note = QStringLiteral("(Note: if the error above is 'invalid character', make sure that you are using "
                                        "only ASCII characters and that your system is not set to use any special "
                                        "characters such as Chinese)");
    // Taken from the interface texts rather than spelled out, so the expectation follows whatever
    // those texts hold.
    const QString game30_31 = storage::InterfaceText(30) + QStringLiteral(" ") + storage::InterfaceText(31) + blank;
    const Case cases[] = {
        {true, "x = 1 / 0", QStringLiteral("Error"),
         QStringLiteral("Error executing script.") + blank + QStringLiteral("The Scripting Engine returned the following error message:")
             + blank + QStringLiteral("Division by zero") + blank + goOn},
        {false, "x = 1 / 0", storage::InterfaceText(29),
         game30_31 + QStringLiteral("Error executing script. The Scripting Engine returned the following error message:") + blank
             + QStringLiteral("Division by zero") + blank + goOn},
        {true, "If x Then\r\n  y = (1 + \r\nEnd If", QStringLiteral("Error"),
         QStringLiteral("Error executing script.") + blank + QStringLiteral("The Scripting Engine returned the following error message:")
             + blank + QStringLiteral("Expected expression") + blank + note + blank + goOn},
    };
    for (const Case& c : cases) {
        messages.clear();
        storage::SetRunningFromEditor(c.fromEditor);
        EXPECT_TRUE(host.ExecuteVBScript(QString::fromUtf8(c.code), false)) << c.code;
        // Has to stop the test when it fails, since first() may not be called on an empty list.
        ASSERT_FALSE(messages.shown().isEmpty()) << c.code;
        // A syntax error is reported while filling; the wrapper then is missing and its run fails too.
        const platform::MessageRequest& box = messages.shown().first();
        EXPECT_EQ(box.title, c.title) << c.code;
        EXPECT_EQ(box.text, c.text) << c.code;
        EXPECT_EQ(box.icon, platform::MessageIcon::Critical);
        EXPECT_EQ(box.buttons, platform::MessageButtons::OkCancel);
    }
}

TEST(ScriptErrorBoxTest, TheGamesBusyBoxLeadsWithTheGameTexts)
{
    const QString blank = QStringLiteral("\r\n\r\n");
    // Built directly, without a host or a nested run; the final false chooses the game's wording
    // over the editor's.
    const platform::MessageRequest box =
        scripting::host::ScriptErrorBox(scripting::host::ScriptErrorKind::Busy, QStringLiteral("Busy now"), false);
    EXPECT_EQ(box.title, storage::InterfaceText(29));
    EXPECT_EQ(box.text,
              storage::InterfaceText(30) + QStringLiteral(" ") + storage::InterfaceText(31) + blank
                  + QStringLiteral("Error executing script. Make sure that you are not trying to execute a script while "
                                   "another script is being executed. The Scripting Engine returned the following "
                                   "error message:")
                  + blank + QStringLiteral("Busy now") + blank
                  + QStringLiteral("Please click OK to continue or Cancel to stop the application."));
}

TEST_F(ScriptHostTest, OkGoesOnAndCancelStopsTheGameWithoutApplyingRequests)
{
    // The answer is queued before the run because the box is shown, and answered, inside it.
    messages.queueAnswer(platform::AnswerOk);
    // GoToFrame is carried out before the division fails, so a request is waiting when the run
    // ends. True means the script failed, and the host then leaves the request unapplied: neither
    // "areas" nor "open Hall" is logged.
    EXPECT_TRUE(host.ExecuteVBScriptAndConsequences(QStringLiteral("GoToFrame \"Hall\", 0, 0\r\nx = 1 / 0"), true));
    EXPECT_EQ(log, QStringList{"click 0,0"});          // no request applied, the game goes on
    EXPECT_FALSE(storage::EngineStatus().GameStopping);
    EXPECT_EQ(action.Requests().sFrameToLoad, QStringLiteral("Hall"));   // what the script set stays
    messages.queueAnswer(platform::AnswerCancel);
    EXPECT_TRUE(host.ExecuteVBScriptAndConsequences(QStringLiteral("Err.Raise 5"), true));
    // The log still holds the first run's entry, so this looks for the stop anywhere in it.
    EXPECT_TRUE(log.contains(QStringLiteral("stop game")));
}

// The code and the procedures are searched for calls before anything runs. A refusal shows its own
// box and returns false, as a run without an error does, so the box and the empty log are what
// tell the two apart.
TEST_F(ScriptHostTest, CodeCallingCreateObjectIsRefusedUnlessTheProjectAllowsIt)
{
    struct Case {
        const char* code;
        const char* procedures;
        bool refused;
    };
    // Letter case and blanks around the bracket make no difference, and the project's procedures
    // are searched as well as the code. Comments, string literals and longer names that merely
    // begin with CreateObject do not count as calls.
    const Case cases[] = {
        {"Set o = CreateObject(\"Scripting.FileSystemObject\")", "", true},
        {"Set o = createobject (\"x\")", "", true},
        {"Set o = CREATEOBJECT(  \"x\" )", "", true},
        {"Say 1", "Sub Helper\r\n  Set o = CreateObject(\"x\")\r\nEnd Sub", true},
        {"Say 1 ' Set o = CreateObject(\"x\")", "' CreateObject(\"x\") in a comment", false},
        {"Say \"CreateObject(\"\"x\"\")\"", "", false},
        {"Say Action.CreateObjectName", "", false},
    };
    // Gives the last case a real member to read, so that it runs through without an error.
    static_cast<vb::HostObject*>(action.ScriptObject())->addValue(u"CreateObjectName", vb::Value::string(u"member"));
    for (const Case& c : cases) {
        log.clear();
        messages.clear();
        game.procedures = QString::fromUtf8(c.procedures);
        EXPECT_FALSE(host.ExecuteVBScript(QString::fromUtf8(c.code) + QStringLiteral("\r\nSay \"ran\""), false)) << c.code;
        if (c.refused) {
            EXPECT_TRUE(log.isEmpty()) << c.code;   // the empty wrapper ran
            ASSERT_EQ(messages.shown().size(), 1) << c.code;
            EXPECT_EQ(messages.shown()[0].title, QStringLiteral("VBScript Execution Aborted"));
            EXPECT_EQ(messages.shown()[0].text,
                      QStringLiteral("WARNING! The VBScript code makes calls to the \"CreateObject\" function, which for "
                                     "security reasons is not allowed.\r\n\r\nPlease remove the calls to that function and try again."));
        } else {
            // Only the end is compared, because these cases log a line of their own before "ran".
            EXPECT_TRUE(log.endsWith(QStringLiteral("say ran"))) << c.code;
            EXPECT_TRUE(messages.shown().isEmpty()) << c.code;
        }
    }
    // "1 " or "true" do not allow it; "1" does, and then only components the program offers.
    game.procedures.clear();
    RecordingComponents components;
    host.SetComponents(&components);
    // "true" goes first and "1" last, so that CreateObject is still allowed for the run after the
    // loop.
    for (const QByteArray& value : {QByteArray("true"), QByteArray("1")}) {
        allowCreateObject(value);
        log.clear();
        messages.clear();
        host.ExecuteVBScript(QStringLiteral("Say TypeName(CreateObject(\"Varnholt.Offered\"))"), false);
        if (value == "1") {
            EXPECT_EQ(log, QStringList{"say Offered"});
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            EXPECT_TRUE(log.isEmpty());
        }
    }
    messages.clear();
    EXPECT_TRUE(host.ExecuteVBScript(QStringLiteral("Set o = CreateObject(\"Scripting.FileSystemObject\")"), false));
    // Two names from three runs: with "true" the call never reached the components. The second
    // name was passed on, and it was the components that turned it down.
    EXPECT_EQ(components.created, (QStringList{"Varnholt.Offered", "Scripting.FileSystemObject"}));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("ActiveX component can't create object")));
}

// Here the name stands in string literals, which the search leaves alone, so the scripts do start.
// The call itself then fails as an ordinary script error, with true as the result, and "ran" is
// never logged.
TEST_F(ScriptHostTest, CreateObjectReachedThroughExecuteEvalOrGetRefFailsWhenTheScriptRuns)
{
    const char* codes[] = {
        "Execute \"Set o = CreateObject(\"\"Scripting.FileSystemObject\"\")\"",
        "ExecuteGlobal \"Set o = Create\" & \"Object(\"\"x\"\")\"",
        "Set o = Eval(\"CreateObject(\"\"x\"\")\")",
        "Set f = GetRef(\"CreateObject\")",
    };
    for (const char* code : codes) {
        messages.clear();
        log.clear();
        EXPECT_TRUE(host.ExecuteVBScript(QString::fromUtf8(code) + QStringLiteral("\r\nSay \"ran\""), false)) << code;
        EXPECT_TRUE(log.isEmpty()) << code;
        ASSERT_EQ(messages.shown().size(), 1) << code;
        EXPECT_NE(messages.shown()[0].title, QStringLiteral("VBScript Execution Aborted")) << code;
    }
    // Nothing has been cleared since the loop, so this is the box of the last code, the one with
    // GetRef.
    EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("Invalid procedure call")));
}

TEST_F(ScriptHostTest, HostileScriptsEndWithABoxAndLeaveTheHostUsable)
{
    // Needed for scripts such as the endless loop below, which would otherwise hold up the test.
    host.SetScriptTimeout(300);
    // Endless recursion, an endless loop, a string that doubles on each pass (over a billion
    // characters after 30), text that is no script, and a class that makes a new object of itself
    // whenever one ends. Each must come back as a failed run with a box.
    const char* codes[] = {
        "Recurse 1",
        "Do : Loop",
        "s = \"x\" : Do : s = s & s : Loop",
        "\x01\x02 garbage (((",
        "Class C : Sub Class_Terminate : Set o = New C : End Sub : End Class : Set o = New C : Set o = Nothing",
    };
    game.procedures = QStringLiteral("Sub Recurse(n)\r\n  Recurse n + 1\r\nEnd Sub");
    for (const char* code : codes) {
        messages.clear();
        EXPECT_TRUE(host.ExecuteVBScript(QString::fromUtf8(code), false)) << code;
        EXPECT_FALSE(messages.shown().isEmpty()) << code;
    }
    // The same host, with the same procedures, must run a plain script after all of these.
    log.clear();
    messages.clear();
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say \"still here\""), false));
    EXPECT_EQ(log, QStringList{"say still here"});
}

TEST_F(ScriptHostTest, ARunStartedWhileAScriptRunsGetsTheBusyBoxAndIsSkipped)
{
    bool nestedFailed = false;
    // A member that lets events run (a wait) during which a click starts another script.
    static_cast<vb::HostObject*>(action.ScriptObject())->addMethod(u"Wait", [&](std::vector<vb::Value>&) {
        // Called from inside the outer run, so the host is asked for a second run while the first
        // is still on the stack.
        nestedFailed = host.ExecuteVBScript(QStringLiteral("Say \"nested\""), false);
        return vb::Value();
    });
    storage::SetRunningFromEditor(true);
    // The outer script is not disturbed: it goes on after Wait and ends without an error, while
    // the nested run reports failure and logs nothing.
    EXPECT_FALSE(host.ExecuteVBScript(QStringLiteral("Say \"before\" : Wait : Say \"after\""), false));
    EXPECT_TRUE(nestedFailed);
    EXPECT_EQ(log, (QStringList{"say before", "say after"}));
    ASSERT_EQ(messages.shown().size(), 1);
    // Only the start is compared, because the engine's own message follows it.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(
        QStringLiteral("Error executing script.\r\n\r\nMake sure that you are not trying to execute a script while another "
                       "script is being executed. The Scripting Engine returned the following error message:")));
}
