// The host interface: named objects (with global members), default members,
// enumeration, running procedures, stopping scripts, object lifetime.
#include "ScriptTestSupport.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Conversions.h"
#include "vbscript/Operators.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vb;

namespace {

// A host object like the game's script API: a stored value, a method and a list.
Object* MakeGameObject(std::vector<std::u16string>& log)
{
    // The log is captured by reference in Say, so the caller's vector must outlive every script
    // call to that method.
    auto* game = new HostObject(u"Game");
    game->addValue(u"Score", Value::integer(10));
    game->addMethod(u"Add", [](std::vector<Value>& args) {
        // The argument list arrives as the script passed it, so the method checks the count itself
        // before it indexes.
        if (args.size() != 2)
            throw VbError(WrongNumberOfArguments);
        // This is the engine's own addition operator, so operands are coerced as they are for + in
        // a script.
        return Add(args[0], args[1]);
    });
    game->addMethod(u"Say", [&log](std::vector<Value>& args) {
        log.push_back(ToString(args.at(0)));
        return Value();
    });
    game->addMethod(u"Item", [](std::vector<Value>& args) {
        return Value::string(u"item" + ToString(args.at(0)));
    });
    // Lets a script write Game(7) and reach Item, which answers "item7".
    game->setDefaultMember(u"Item");
    // Supplies the items that For Each walks, in the order they are pushed.
    game->setEnumerator([](std::vector<Value>& items) {
        items.push_back(Value::string(u"a"));
        items.push_back(Value::string(u"b"));
    });
    return game;
}

TEST(HostInterface, ObjectsAddedByNameWithGlobalMembers)
{
    Engine engine;
    std::vector<std::u16string> log;
    Object* game = MakeGameObject(log);
    engine.addObject(u"Game", game, true);
    // Say, Add and Score are found without a prefix because the object was added with global
    // members, and names match in whatever case they are written. Score is logged as 10 before the
    // assignment changes it.
    engine.addCode(u"Say Add(2, 3)\n"
                   u"game.Say GAME.Score\n"
                   u"Score = 42\n"
                   u"Say Game(7)\n"
                   u"For Each x In Game : Say x : Next\n");
    EXPECT_EQ(log, (std::vector<std::u16string>{u"5", u"10", u"item7", u"a", u"b"}));
    std::vector<Value> none;
    // Reading through the object shows that the bare "Score = 42" changed Game's own value and did
    // not create a script variable of that name.
    EXPECT_EQ(ToLong(game->invoke(u"score", Invoke::Get, none)), 42);
}

TEST(HostInterface, LetOnANamedObjectAssignsItsDefaultProperty)
{
    Engine engine;
    auto* variable = new HostObject(u"ClassVariable");
    variable->addValue(u"Value", Value::integer(1));
    variable->setDefaultMember(u"Value");
    engine.addObject(u"Lives", variable, true);
    // The right side reads the default member, 1, and the Let stores 3 back into it; the object
    // stays bound to the name Lives.
    engine.addCode(u"Lives = Lives + 2\nWScript_Seen = Lives.Value");
    EXPECT_EQ(ToLong(variable->value(u"Value")), 3);
    EXPECT_EQ(ToLong(engine.global(u"WScript_Seen")), 3);
    // Appending, inside a procedure too; a script variable holding the same object is a variable:
    // a Let replaces its value and leaves the named object alone.
    engine.addCode(u"Lives = Lives & 0\nSub Twice\nLives = Lives * 2\nEnd Sub\nTwice\n"
                   u"Set copy = Lives\ncopy = 5\nKind = TypeName(copy)");
    // Lives & 0 turns 3 into "30", and Twice doubles it to 60. Had copy = 5 written through to the
    // object, the value would be 5.
    EXPECT_EQ(ToLong(variable->value(u"Value")), 60);
    EXPECT_EQ(ToText(engine.global(u"Kind")), u"Integer");
}

TEST(HostInterface, MissingMembersRaise438)
{
    Engine engine;
    std::vector<std::u16string> log;
    engine.addObject(u"Game", MakeGameObject(log));
    // A script error leaves addCode as a C++ exception that carries its number and line.
    try {
        engine.addCode(u"Game.Nope");
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), 438);
        EXPECT_EQ(error.line(), 1);
    }
}

TEST(HostInterface, RunsNamedProceduresWithArguments)
{
    Engine engine;
    engine.addCode(u"Dim calls\nFunction Sum(a, b) : Sum = a + b : calls = calls + 1 : End Function\n"
                   u"Sub Touch : calls = calls + 10 : End Sub");
    EXPECT_EQ(ToLong(engine.run(u"SUM", {Value::integer(2), Value::dbl(0.5)})) , 2);   // 2.5 rounds to even
    EXPECT_EQ(ToDouble(engine.run(u"sum", {Value::integer(2), Value::dbl(0.75)})), 2.75);
    engine.run(u"Touch");
    // Two runs of Sum add 1 each and Touch adds 10, so globals keep their values between runs.
    EXPECT_EQ(ToLong(engine.global(u"calls")), 12);
    EXPECT_TRUE(engine.hasProcedure(u"touch"));
    try {
        engine.run(u"Missing");
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), 35);
    }
    try {
        engine.run(u"Sum", {Value::integer(1)});
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), 450);
    }
}

TEST(HostInterface, StopFlagEndsAnEndlessLoop)
{
    Engine engine;
    // Atomic because the stopper thread writes it while the engine reads it on this thread.
    std::atomic<bool> stop{false};
    engine.setStopFlag(&stop);
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop = true;
    });
    try {
        // Resume Next is there on purpose: a stop is not a script error and must get past it.
        engine.addCode(u"On Error Resume Next\nDo\nx = x + 1\nLoop");
        // ADD_FAILURE continues, where FAIL would return before the join; destroying a thread that
        // is still joinable ends the whole process.
        ADD_FAILURE() << "loop did not stop";
    } catch (const ScriptStopped& stopped) {
        EXPECT_EQ(stopped.reason(), ScriptStopped::Reason::StopRequested);
    }
    // The join has to come before the flag is lowered, or the thread could raise it again
    // afterwards.
    stopper.join();
    // The engine stays usable.
    stop = false;
    EXPECT_EQ(ToLong(engine.eval(u"1 + 1")), 2);
}

TEST(HostInterface, AStopIsSeenAfterAFewErrorsPassedOver)
{
    // Raising and passing over an error costs as much as hundreds of plain steps: a loop of them
    // is polled after a few, not after the thousands of loop steps between polls.
    Engine engine;
    std::atomic<bool> stop{false};
    int polls = 0;
    engine.setStopFlag(&stop);
    // The hook leaves the flag down at the first poll and raises it from the second on, so n
    // counts the rounds between the two without depending on a clock.
    engine.setPollHook([&] { stop = ++polls > 1; });   // the first poll comes as the run starts
    try {
        engine.addCode(u"On Error Resume Next\nDo\nn = n + 1\nx = 1 / 0\nLoop");
        ADD_FAILURE() << "loop did not stop";
    } catch (const ScriptStopped& stopped) {
        EXPECT_EQ(stopped.reason(), ScriptStopped::Reason::StopRequested);
    }
    EXPECT_LE(ToLong(engine.global(u"n")), 10);
}

TEST(HostInterface, TimeBudgetEndsEndlessLoopsAndRecursion)
{
    for (const char16_t* script : {u"While True : Wend", u"Function F(n) : F = F(n) + F(n) : End Function\nx = F(1)",
                                   u"Sub A : B : B : End Sub\nSub B : A : End Sub\nOn Error Resume Next\nDo : A : Loop"}) {
        // A new engine for each script, so neither globals nor spent time carry over.
        Engine engine;
        engine.setTimeBudget(std::chrono::milliseconds(40));
        try {
            engine.addCode(script);
            ADD_FAILURE() << "did not stop";
        } catch (const ScriptStopped& stopped) {
            EXPECT_EQ(stopped.reason(), ScriptStopped::Reason::TimeBudget);
        } catch (const VbError& error) {
            // The recursive scripts may use up the stack before the 40 ms are over, so error 28 is
            // an accepted end too.
            EXPECT_EQ(error.number(), 28) << ToUtf8(std::u16string(script));
        }
    }
}

TEST(HostInterface, CallbacksOutsideARunGetAFreshTimeBudget)
{
    Engine engine;
    engine.setTimeBudget(std::chrono::milliseconds(20));
    engine.addCode(u"Function F(x) : F = x * 2 : End Function");
    const Value callback = engine.eval(u"GetRef(\"F\")");
    // The pause is twice the budget. If time still counted from the earlier run, the callback
    // would be stopped at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    std::vector<Value> args{Value::integer(21)};
    // The empty name calls the procedure reference itself, so F(21) gives 42.
    EXPECT_EQ(ToLong(callback.asObject()->invoke(u"", Invoke::Get, args)), 42);
}

TEST(HostInterface, ScriptObjectsAreUsableFromTheHost)
{
    std::string output;
    // Declared outside the inner block so that it can outlive the engine; output is outside as
    // well, since Class_Terminate echoes into it.
    Value object;
    {
        Engine engine;
        vbtest::AddEcho(engine, output);
        engine.addCode(u"Class Box\n"
                       u"  Public Label\n"
                       u"  Private Sub Class_Terminate : WScript.Echo \"bye \" & Label : End Sub\n"
                       u"  Public Function Greet(who) : Greet = Label & \" greets \" & who : End Function\n"
                       u"End Class\n");
        object = engine.eval(u"New Box");
        std::vector<Value> args{Value::string(u"lid")};
        object.asObject()->invoke(u"label", Invoke::Let, args);
        std::vector<Value> who{Value::string(u"you")};
        EXPECT_EQ(ToString(object.asObject()->invoke(u"Greet", Invoke::Get, who)), u"lid greets you");
        EXPECT_EQ(TypeName(object), u"Box");
        // Drops the last reference, which runs Class_Terminate at once while the engine still
        // exists.
        object = Value();
        EXPECT_EQ(output, "bye lid\n");
        // A second Box, left alive on purpose when the engine goes out of scope.
        object = engine.eval(u"New Box");
    }
    // The engine is gone: the object still answers safely and frees without running script code.
    std::vector<Value> none;
    EXPECT_THROW(object.asObject()->invoke(u"Label", Invoke::Get, none), VbError);
    object = Value();
}

TEST(HostInterface, CompileErrorsLeaveTheGlobalsAsTheyWere)
{
    Engine engine;
    engine.addCode(u"Dim keep\nkeep = 1\nFunction F : F = \"old\" : End Function");
    // Exit Do outside a loop fails to compile, and it stands last so that the declarations before
    // it have been read by then. None of them may take effect: F keeps its old body, keep its
    // value, and C is not defined.
    EXPECT_THROW(engine.addCode(u"Dim keep\nConst C = 2\nFunction F : F = \"new\" : End Function\nSub G\nExit Do\nEnd Sub"),
                 VbError);
    EXPECT_EQ(ToString(engine.run(u"F")), u"old");
    EXPECT_EQ(ToLong(engine.global(u"keep")), 1);
    // An undefined name reads as Empty here, since the script does not use Option Explicit.
    EXPECT_EQ(ToString(engine.eval(u"TypeName(C)")), u"Empty");
}

TEST(HostInterface, CheckSyntaxReportsTheFirstCompileError)
{
    EXPECT_NO_THROW(Engine::checkSyntax(u"Sub S\nx = 1\nEnd Sub"));
    try {
        Engine::checkSyntax(u"Sub S\nIf x Then\nEnd Sub");
        FAIL() << "no error";
    } catch (const VbError& error) {
        EXPECT_TRUE(IsCompilationError(error.number()));
        EXPECT_EQ(error.line(), 3);
    }
}

TEST(HostInterface, ObjectsKeptAcrossAResetNoLongerRunCode)
{
    Engine engine;
    std::string output;
    vbtest::AddEcho(engine, output);
    engine.addCode(u"Dim pad1, pad2\nClass Keeper\nPublic Tag\nPublic Function Hello : Hello = pad1 & \"hi\" : End Function\n"
                   u"Private Sub Class_Terminate : WScript.Echo \"bye\" : End Sub\nEnd Class\n");
    Value kept = engine.eval(u"New Keeper");
    engine.reset();
    // Echo is added again so that a Class_Terminate that still ran would show up in output.
    vbtest::AddEcho(engine, output);
    engine.addCode(u"Dim other\nFunction UsesSlots : UsesSlots = 1 : End Function");
    std::vector<Value> none;
    // Hello reads pad1, a global of the code that the reset dropped, so the call is refused and
    // does not run against the new globals.
    EXPECT_THROW(kept.asObject()->invoke(u"Hello", Invoke::Get, none), VbError);
    // Stored fields can still be read after the reset; Tag was not assigned and is therefore
    // Empty.
    EXPECT_TRUE(kept.asObject()->invoke(u"Tag", Invoke::Get, none).isEmpty());
    kept = Value();
    EXPECT_EQ(output, "");   // no terminate code runs for an object from before the reset
}

TEST(HostInterface, ResetFromInsideARunIsRefused)
{
    Engine engine;
    auto* host = new HostObject(u"Host");
    host->addMethod(u"ResetEngine", [&engine](std::vector<Value>&) {
        engine.reset();
        return Value();
    });
    engine.addObject(u"Host", host);
    // The refusal reaches the script as ordinary error 17, which Resume Next passes over, so the
    // last statement still runs. That survived can be read afterwards shows that the globals were
    // kept.
    engine.addCode(u"Dim survived\nOn Error Resume Next\nHost.ResetEngine\nsurvived = Err.Number");
    EXPECT_EQ(ToLong(engine.global(u"survived")), 17);
}

TEST(HostInterface, ResetDropsCodeAndRunsTerminate)
{
    Engine engine;
    std::string output;
    vbtest::AddEcho(engine, output);
    engine.addCode(u"Class T\nPrivate Sub Class_Terminate : WScript.Echo \"gone\" : End Sub\nEnd Class\n"
                   u"Set keep = New T\nFunction F : F = 1 : End Function");
    // The global keep holds the last reference to the T object, so letting it go runs
    // Class_Terminate, whose echo still works at that point.
    engine.reset();
    EXPECT_EQ(output, "gone\n");
    EXPECT_FALSE(engine.hasProcedure(u"F"));
    // Asking for a global that no longer exists gives Empty and not an error.
    EXPECT_TRUE(engine.global(u"keep").isEmpty());
}

} // namespace
