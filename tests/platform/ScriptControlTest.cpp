// The script control: language, objects with global members, code with syntax and
// run-time errors, procedures, time-out, reset while running and two live controls.
#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"
#include "vbscript/Object.h"
#include "vbscript/ScriptHost.h"

#include "platform/ScriptControl.h"
#include "platform/ScriptControlObject.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A control ready for code, as the game sets its controls up.
std::unique_ptr<ScriptControl> MakeControl()
{
    // The empty language name must be accepted without an error, as nothing here catches one. The
    // second call then selects the language that AddCode requires.
    auto control = std::make_unique<ScriptControl>();
    control->SetLanguage(QString());
    control->SetLanguage(QStringLiteral("VBScript"));
    return control;
}

// The error a call raised, or number 0 when it raised none.
template <typename Call>
ScriptError ErrorOf(Call call)
{
    // Only ScriptControlError is turned into a result. An exception of another type passes through
    // and fails the calling test.
    try {
        call();
    } catch (const ScriptControlError& error) {
        return error.error();
    }
    return ScriptError();
}

// An object like the game's "Action": a request field and methods.
vb::HostObject* MakeAction(QStringList& log)
{
    // The methods capture log by reference, so the list must still exist whenever a script calls
    // them. The callers pass the returned pointer to AddObject and do not delete it themselves.
    auto* action = new vb::HostObject(u"Action");
    action->addValue(u"sFrameToLoad", vb::Value::string(u""));
    action->addMethod(u"Say", [&log](std::vector<vb::Value>& args) {
        log.append(QString::fromStdU16String(vb::ToText(args.at(0))));
        return vb::Value();
    });
    // Only records the call, with a prefix that tells it apart from a plain Say in the log.
    action->addMethod(u"CreateObject", [&log](std::vector<vb::Value>& args) {
        log.append(QStringLiteral("Action.CreateObject ") + QString::fromStdU16String(vb::ToText(args.at(0))));
        return vb::Value();
    });
    return action;
}

} // namespace

TEST(ScriptControl, LanguageMustBeSetBeforeCodeAndOnlyVBScriptIsOffered)
{
    // Built directly rather than with MakeControl, because the checks need a control that has no
    // language yet.
    ScriptControl control;
    EXPECT_EQ(control.Timeout(), ScriptControl::DefaultTimeout);
    EXPECT_EQ(ErrorOf([&] { control.AddCode(QStringLiteral("x = 1")); }).number, ScriptControl::ErrorNoLanguage);
    // A refused language leaves the control without one, and the later "vbscript" is accepted in
    // any case but reported back as "VBScript".
    EXPECT_EQ(ErrorOf([&] { control.SetLanguage(QStringLiteral("JScript")); }).number, ScriptControl::ErrorNoLanguage);
    EXPECT_TRUE(control.Language().isEmpty());
    control.SetLanguage(QStringLiteral("vbscript"));
    EXPECT_EQ(control.Language(), QStringLiteral("VBScript"));
    control.AddCode(QStringLiteral("x = 1"));
    // Negative values are not all refused: -1 is NoTimeout, while -2 raises error 380.
    EXPECT_EQ(ErrorOf([&] { control.SetTimeout(-2); }).number, 380);
}

TEST(ScriptControl, AddedObjectsAreReachableByNameAndByTheirMembers)
{
    auto control = MakeControl();
    QStringList log;
    vb::HostObject* action = MakeAction(log);
    // The last argument makes the object's members global names, so the script can write Say as
    // well as Action.Say.
    control->AddObject(QStringLiteral("Action"), action, true);
    auto* hidden = new vb::HostObject(u"Menu");
    hidden->addValue(u"Caption", vb::Value::string(u"Exit"));
    control->AddObject(QStringLiteral("ExitMenuObject"), hidden, false);
    control->AddCode(QStringLiteral("Sub Main\r\n"
                                    "  Action.Say \"named\"\r\n"
                                    "  Say \"global\"\r\n"
                                    "  sFrameToLoad = \"Cellar\"\r\n"
                                    "  Say ExitMenuObject.Caption\r\n"
                                    "  Action.CreateObject(\"Scripting.FileSystemObject\")\r\n"
                                    "End Sub\r\n"));
    control->Run(QStringLiteral("Main"));
    // The assignment to sFrameToLoad logs nothing, so four entries come from five statements. The
    // next check reads the field from the object itself, which shows that the bare name wrote to
    // the member and did not create a script variable.
    EXPECT_EQ(log, (QStringList{"named", "global", "Exit", "Action.CreateObject Scripting.FileSystemObject"}));
    EXPECT_EQ(vb::ToString(action->value(u"sFrameToLoad")), u"Cellar");
    // Members of an object added without the option are not global names.
    control->AddCode(QStringLiteral("Function Probe : Probe = IsEmpty(Caption) : End Function"));
    // Caption is an undeclared variable here and so Empty. Had it resolved to the Menu object it
    // would hold "Exit" and the probe would return False.
    EXPECT_TRUE(control->Run(QStringLiteral("Probe")).asBoolean());
}

TEST(ScriptControl, MembersOfObjectsAddedAfterTheCodeAreGlobalNamesWhenItRuns)
{
    auto control = MakeControl();
    QStringList log;
    control->AddObject(QStringLiteral("Action"), MakeAction(log), true);
    // Main is compiled while score and the screen object are still unknown, so their names have to
    // be looked up when it runs.
    control->AddCode(QStringLiteral("Sub Main\r\n"
                                    "  Say score + 5\r\n"
                                    "  Say Width & \"x\" & Height\r\n"
                                    "  Call SetWidth(640)\r\n"
                                    "  Say Width\r\n"
                                    "  Say TypeName(unknownName)\r\n"
                                    "End Sub\r\n"
                                    "Sub SetWidth(w)\r\n"
                                    "  Width = w\r\n"   // an implicit local of SetWidth
                                    "  ScreenObject.Width = w\r\n"
                                    "End Sub\r\n"));
    // A project variable: its value is the default member, so its name reads it.
    auto* score = new vb::HostObject(u"ClassVariable");
    score->addValue(u"Value", vb::Value::integer(10));
    score->setDefaultMember(u"Value");
    control->AddObject(QStringLiteral("score"), score, true);
    auto* screen = new vb::HostObject(u"Screen");
    screen->addValue(u"Width", vb::Value::integer(800));
    screen->addValue(u"Height", vb::Value::integer(600));
    control->AddObject(QStringLiteral("ScreenObject"), screen, true);
    control->Run(QStringLiteral("Main"));
    // The first entry is 10 + 5 through the default member, and the second joins 800 and 600. The
    // third reads 640 after SetWidth has written through ScreenObject, and a name that matches
    // nothing stays an Empty variable instead of raising an error.
    EXPECT_EQ(log, (QStringList{"15", "800x600", "640", "Empty"}));
    // Top-level code assigns through the name.
    control->AddCode(QStringLiteral("score = score * 2 : Height = 480"));
    // Read from the C++ objects, so the assignments must have changed their values, 10 * 2 = 20
    // and 480, and not replaced the names with plain script variables.
    EXPECT_EQ(vb::ToLong(score->value(u"Value")), 20);
    EXPECT_EQ(vb::ToLong(screen->value(u"Height")), 480);
}

TEST(ScriptControl, CodeThatCallsARefusedFunctionIsNotRun)
{
    // A refused case expects AddCodeUnlessItCalls to return false. The other cases set ran, which
    // shows that the code was executed as well as accepted.
    struct Case {
        const char* code;
        bool refused;
    };
    // The refused calls vary in case and spacing and also sit inside a Sub and a class method,
    // where they would not run at once. The name inside a comment or a string is no call, and a
    // script that declares its own CreateObject calls that one.
    const Case cases[] = {
        {"Set o = CreateObject(\"Scripting.FileSystemObject\")", true},
        {"Set o = createobject (\"x\")", true},
        {"Sub Hidden\r\n  Set o = CREATEOBJECT( \"x\" )\r\nEnd Sub", true},
        {"Class C\r\n  Sub M : Set o = CreateObject(\"x\") : End Sub\r\nEnd Class", true},
        {"ran = True ' Set o = CreateObject(\"x\")", false},
        {"ran = \"CreateObject(\"\"x\"\")\"", false},
        {"Function CreateObject(x) : End Function\r\no = CreateObject(\"x\") : ran = True", false},
    };
    for (const Case& c : cases) {
        auto control = MakeControl();
        const bool added = control->AddCodeUnlessItCalls(QString::fromUtf8(c.code), QStringLiteral("CreateObject"));
        EXPECT_EQ(added, !c.refused) << c.code;
        // A variable that was never assigned converts to empty text, so any text at all proves
        // that the assignment ran.
        if (!c.refused && QString::fromUtf8(c.code).contains(QStringLiteral("ran"))) {
            EXPECT_FALSE(vb::ToText(control->engine().global(u"ran")).empty()) << c.code;
        }
    }
}

TEST(ScriptControl, SyntaxErrorsGiveNumberPositionAndSourceLineAndAddNothing)
{
    auto control = MakeControl();
    control->AddCode(QStringLiteral("Dim kept : kept = 5"));
    const ScriptError error = ErrorOf([&] {
        control->AddCode(QStringLiteral("Sub Good\r\nEnd Sub\r\nIf x Then\r\n  y = (1 + \r\nEnd If\r\n"));
    });
    EXPECT_EQ(error.number, 1023);   // "Expected expression"
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_EQ(error.line, 4);
    EXPECT_GT(error.column, 0);
    // The source line comes back with its leading and trailing spaces but without the line break.
    EXPECT_EQ(error.text, QStringLiteral("  y = (1 + "));
    EXPECT_TRUE(error.source.contains(QStringLiteral("compilation")));
    // The control keeps the error after the exception has been caught, so it can still be asked
    // for.
    EXPECT_EQ(control->Error().number, error.number);
    EXPECT_TRUE(control->Procedures().isEmpty());
    // The variable from the earlier, valid code survives the failed addition.
    EXPECT_EQ(vb::ToLong(control->engine().global(u"kept")), 5);
}

TEST(ScriptControl, RunTimeErrorsNameTheLineOfTheCodeTheyHappenIn)
{
    auto control = MakeControl();
    control->AddCode(QStringLiteral("Sub First\r\nEnd Sub"));
    control->AddCode(QStringLiteral("Function Half(n)\r\n  Half = n / 2\r\n  Half = 1 / 0\r\nEnd Function"));
    // With 4 as the argument, the first assignment succeeds and only the third line fails.
    const ScriptError error = ErrorOf([&] { control->Run(QStringLiteral("Half"), {vb::Value::integer(4)}); });
    EXPECT_EQ(error.number, 11);
    EXPECT_EQ(error.description, QStringLiteral("Division by zero"));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.text, QStringLiteral("  Half = 1 / 0"));
    EXPECT_EQ(ErrorOf([&] { control->Run(QStringLiteral("Missing")); }).number, 35);
    // Module-level statements run when the code is added, and their errors come back too.
    EXPECT_EQ(ErrorOf([&] { control->AddCode(QStringLiteral("x = 1\r\nErr.Raise 1234, \"me\", \"custom\"")); }).description,
              QStringLiteral("custom"));
    // Err.Raise is the second line of the added text, after x = 1.
    EXPECT_EQ(control->Error().line, 2);
    control->ClearError();
    EXPECT_FALSE(control->Error().isSet());
}

TEST(ScriptControl, ProceduresInDeclaredCaseAndOrder)
{
    auto control = MakeControl();
    control->AddCode(QStringLiteral("Sub zeta()\r\nEnd Sub\r\nFunction Alpha(a, b)\r\nEnd Function\r\n"
                                    "Class Thing\r\n Sub Hidden : End Sub\r\nEnd Class"));
    // Zeta replaces the earlier zeta, since names ignore case. It is listed once, in its new
    // spelling and after MIDDLE.
    control->AddCode(QStringLiteral("Sub MIDDLE(x)\r\nEnd Sub\r\nSub Zeta()\r\nEnd Sub"));
    QStringList names;
    for (const ScriptProcedure& procedure : control->Procedures())
        names.append(QStringLiteral("%1/%2/%3").arg(procedure.name).arg(procedure.argumentCount).arg(procedure.hasReturnValue));
    // Each entry is name, argument count and whether it returns a value, so Alpha/2/1 is a
    // function with two arguments. Hidden is missing because it belongs to a class.
    EXPECT_EQ(names, (QStringList{"Alpha/2/1", "MIDDLE/1/0", "Zeta/0/0"}));
    control->Reset();
    EXPECT_TRUE(control->Procedures().isEmpty());
    EXPECT_EQ(ErrorOf([&] { control->Run(QStringLiteral("Alpha")); }).number, 35);
}

TEST(ScriptControl, TimeoutEndsAnEndlessLoopWithItsOwnError)
{
    auto control = MakeControl();
    control->SetTimeout(200);
    // On Error Resume Next would skip over an ordinary run-time error and keep looping, so the
    // time-out must end the script in spite of it.
    control->AddCode(QStringLiteral("Sub Spin\r\n  On Error Resume Next\r\n  Do : Loop\r\nEnd Sub"));
    QElapsedTimer elapsed;
    elapsed.start();
    const ScriptError error = ErrorOf([&] { control->Run(QStringLiteral("Spin")); });
    EXPECT_EQ(error.number, ScriptControl::ErrorTimedOut);
    EXPECT_TRUE(error.description.startsWith(QStringLiteral("Script timed out")));
    // The bound is far above the time-out so that a slow machine does not fail the test, while a
    // loop that runs on still does.
    EXPECT_LT(elapsed.elapsed(), 5000);
    // The same during AddCode, and the control stays usable.
    EXPECT_EQ(ErrorOf([&] { control->AddCode(QStringLiteral("Do\r\nLoop")); }).number, ScriptControl::ErrorTimedOut);
    // The expired time must not count against later code: this is added and run under the same
    // limit.
    control->AddCode(QStringLiteral("Function Ok : Ok = 7 : End Function"));
    EXPECT_EQ(vb::ToLong(control->Run(QStringLiteral("Ok"))), 7);
    control->SetTimeout(ScriptControl::NoTimeout);
    EXPECT_EQ(control->Timeout(), -1);
}

TEST(ScriptControl, ResetWhileItsOwnScriptRunsFailsAndChangesNothing)
{
    auto control = MakeControl();
    auto other = MakeControl();
    ScriptError inner;
    auto* hook = new vb::HostObject(u"Hook");
    hook->addMethod(u"ResetMine", [&](std::vector<vb::Value>&) {
        // The error is caught inside the callback, so it is kept for the checks below and the
        // script goes on to its next statement.
        inner = ErrorOf([&] { control->Reset(); });
        return vb::Value();
    });
    hook->addMethod(u"ResetOther", [&](std::vector<vb::Value>&) {
        // The other control is not running a script, so it may be reset even while this one is.
        other->Reset();
        return vb::Value();
    });
    control->AddObject(QStringLiteral("Hook"), hook);
    other->AddCode(QStringLiteral("Sub InOther : End Sub"));
    // v starts at 1 and is raised after the refused reset. Ending at 2 shows that the variable
    // kept its value and that the script continued.
    control->AddCode(QStringLiteral("Dim v : v = 1\r\nSub Go\r\n Hook.ResetMine\r\n v = v + 1\r\n Hook.ResetOther\r\nEnd Sub"));
    control->Run(QStringLiteral("Go"));
    EXPECT_EQ(inner.number, ScriptControl::ErrorBusy);
    EXPECT_EQ(vb::ToLong(control->engine().global(u"v")), 2);
    EXPECT_EQ(control->Procedures().size(), 1);
    EXPECT_TRUE(other->Procedures().isEmpty());
    // Once Run has returned the control is no longer busy, and the same Reset that failed inside
    // the script succeeds.
    EXPECT_FALSE(control->IsRunning());
    control->Reset();
    EXPECT_TRUE(control->Procedures().isEmpty());
}

TEST(ScriptControl, TwoControlsKeepTheirOwnCodeAndVariables)
{
    auto first = MakeControl();
    auto second = MakeControl();
    // Both controls use the name n, so shared variables would make Get1 and Get2 return the same
    // number.
    first->AddCode(QStringLiteral("Dim n : n = 1\r\nFunction Get1 : Get1 = n : End Function"));
    second->AddCode(QStringLiteral("Dim n : n = 2\r\nFunction Get2 : Get2 = n : End Function"));
    EXPECT_EQ(vb::ToLong(first->Run(QStringLiteral("Get1"))), 1);
    EXPECT_EQ(vb::ToLong(second->Run(QStringLiteral("Get2"))), 2);
    // A procedure of the other control is unknown here and gives the same error 35 as a missing
    // one.
    EXPECT_EQ(ErrorOf([&] { first->Run(QStringLiteral("Get2")); }).number, 35);
    first->Reset();
    EXPECT_EQ(vb::ToLong(second->Run(QStringLiteral("Get2"))), 2);
}

TEST(ScriptControl, HostServesMessageBoxesAndKeepsServingAfterReset)
{
    // Stands in for the user: it records each prompt and answers 7, which is the value of vbNo. It
    // is declared before the control, so it is still alive when the control is destroyed.
    struct Host : vb::ScriptHost {
        std::int32_t msgBox(const vb::MessageBoxCall& call) override
        {
            prompts.push_back(call.prompt);
            return 7;
        }
        std::vector<std::u16string> prompts;
    } host;
    auto control = MakeControl();
    // Without a host to show it, a message box raises error 70.
    EXPECT_EQ(ErrorOf([&] { control->AddCode(QStringLiteral("MsgBox \"x\"")); }).number, 70);
    control->SetHost(&host);
    // The reset comes after SetHost on purpose: the call in Ask must still reach the host.
    control->Reset();
    control->AddCode(QStringLiteral("Function Ask : Ask = (MsgBox(\"Quit?\", vbYesNo) = vbNo) : End Function"));
    EXPECT_TRUE(control->Run(QStringLiteral("Ask")).asBoolean());
    EXPECT_EQ(host.prompts, std::vector<std::u16string>{u"Quit?"});
}

TEST(ScriptControl, CheckSyntaxRunsNothing)
{
    // The text holds a module-level MsgBox, which would execute if this were added as code. An
    // empty result means that no syntax error was found.
    EXPECT_FALSE(ScriptControl::CheckSyntax(QStringLiteral("Sub A\r\n MsgBox 1\r\nEnd Sub\r\nMsgBox 2")).has_value());
    const std::optional<ScriptError> error = ScriptControl::CheckSyntax(QStringLiteral("Sub A\r\nEnd Function"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(error->text, QStringLiteral("End Function"));
    EXPECT_FALSE(error->description.isEmpty());
}

TEST(ScriptControl, ScriptsDriveAControlThroughItsObject)
{
    auto game = MakeControl();
    auto components = std::make_unique<ScriptControl>();
    // The game control gets an object for itself as well as one for the other control, so its
    // script can try to reset the control it is running on.
    game->AddObject(QStringLiteral("ScriptControlObject"), MakeScriptControlObject(*game));
    game->AddObject(QStringLiteral("ScriptControl2Object"), MakeScriptControlObject(*components));
    QStringList log;
    auto* output = new vb::HostObject(u"Log");
    output->addMethod(u"Add", [&log](std::vector<vb::Value>& args) {
        log.append(QString::fromStdU16String(vb::ToText(args.at(0))));
        return vb::Value();
    });
    game->AddObject(QStringLiteral("Log"), output);
    // The script cannot see the C++ constant, so its number is put into the text before the code
    // is added. That last Log.Add then logs the result of a comparison.
    game->AddCode(QStringLiteral(
        "Sub Main\r\n"
        "  Set c = ScriptControl2Object\r\n"
        "  c.Language = \"VBScript\" : c.Timeout = -1\r\n"
        "  c.AddCode \"Function Twice(x) : Twice = x * 2 : End Function\"\r\n"
        "  Log.Add c.Language & \" \" & c.Timeout & \" \" & c.Run(\"Twice\", 21)\r\n"
        "  Log.Add c.Procedures.Count & \" \" & c.Procedures(1).Name & \" \" & c.Procedures(1).NumArgs & \" \" & c.Procedures.Item(1).HasReturnValue\r\n"
        "  On Error Resume Next\r\n"
        "  c.AddCode \"y = (\"\r\n"
        "  Log.Add Err.Number & \" \" & c.Error.Number & \" \" & c.Error.Line & \" [\" & c.Error.Text & \"]\"\r\n"
        "  Err.Clear\r\n"
        "  ScriptControlObject.Reset\r\n"
        "  Log.Add Err.Number = ErrorBusy\r\n"
        "End Sub\r\n").replace(QStringLiteral("ErrorBusy"), QString::number(ScriptControl::ErrorBusy)));
    game->Run(QStringLiteral("Main"));
    ASSERT_EQ(log.size(), 4);
    // Twice(21) gives 42, and the language and time-out are those the script set through the
    // object.
    EXPECT_EQ(log[0], QStringLiteral("VBScript -1 42"));
    // Procedures are counted from 1 and can be reached both directly and through Item.
    EXPECT_EQ(log[1], QStringLiteral("1 Twice 1 True"));
    // The syntax error in the inner control reaches the calling script's Err, which goes on
    // because of On Error Resume Next. The inner control's own Error holds the same number along
    // with the line and its text.
    EXPECT_EQ(log[2], QStringLiteral("1023 1023 1 [y = (]"));
    EXPECT_EQ(log[3], QStringLiteral("True"));
    EXPECT_EQ(components->Timeout(), -1);
    // The object in the game control outlives the control it stands for. Using it afterwards must
    // raise error 424 in the script and not reach the destroyed control.
    components.reset();
    EXPECT_EQ(ErrorOf([&] { game->AddCode(QStringLiteral("x = ScriptControl2Object.Timeout")); }).number, 424);
}

TEST(ScriptControl, GarbledCodeGivesAnErrorAndLeavesTheControlUsable)
{
    auto control = MakeControl();
    QString noise;
    // The same characters come out on each run. The remainder plus one lies between 1 and 0xD7FF,
    // so there is no null and no surrogate: i = 0 gives 1, i = 1 gives 7920, and i = 7 wraps round
    // to 139.
    for (int i = 0; i < 20000; ++i)
        noise.append(QChar(static_cast<char16_t>((i * 7919) % 0xD7FF + 1)));
    // The inputs cover very deep nesting, a cut-off declaration, an open string, a block that is
    // never closed, a leading null character and plain noise.
    const QString inputs[] = {
        QString(100000, QLatin1Char('(')),
        QStringLiteral("Sub A(\r\n"),
        QStringLiteral("x = \"unterminated\r\ny = 1"),
        QStringLiteral("If x Then\r\n") + QString(3000, QLatin1Char('\n')),
        QString(QChar(0)) + QStringLiteral("x = 1"),
        noise,
    };
    // One control takes all the inputs in turn, so anything a failed text left behind would show
    // up in the later ones or in the final call to Ok.
    for (const QString& code : inputs) {
        const ScriptError error = ErrorOf([&] { control->AddCode(code); });
        EXPECT_NE(error.number, 0) << code.left(40).toStdString();
        EXPECT_FALSE(error.description.isEmpty());
    }
    control->AddCode(QStringLiteral("Function Ok : Ok = 1 : End Function"));
    EXPECT_EQ(vb::ToLong(control->Run(QStringLiteral("Ok"))), 1);
}
