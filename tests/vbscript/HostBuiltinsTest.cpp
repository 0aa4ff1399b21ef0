// MsgBox, InputBox, CreateObject, GetObject and LoadPicture go through the host;
// without one they raise the errors a script gets from a host that offers nothing.
#include "ScriptTestSupport.h"

#include "vbscript/Conversions.h"
#include "vbscript/ScriptHost.h"

#include <gtest/gtest.h>

using vbtest::Evaluate;

namespace {

// Checks how built-in functions that need a host behave without one, with one, and beside host
// objects that have members of the same name. RecordingHost notes each request in calls and gives
// fixed answers, so a test can compare both what the script received and what reached the host. An
// engine uses it after setHost; without that call the requests end in the standard errors.
class RecordingHost : public vb::ScriptHost {
public:
    std::int32_t msgBox(const vb::MessageBoxCall& call) override
    {
        // The text is noted as title|prompt|buttons. vbYesNo + vbQuestion is 4 + 32, which gives
        // the 36 the test expects.
        calls.push_back(vb::ToUtf8(call.title + u"|" + call.prompt) + "|" + std::to_string(call.buttons));
        // 6 is the value of vbYes, which the script compares the answer with.
        return 6;
    }
    std::optional<std::u16string> inputBox(const vb::InputBoxCall& call) override
    {
        calls.push_back(vb::ToUtf8(call.prompt + u"|" + call.defaultText) + (call.x ? "|x" : ""));
        // The default text doubles as a switch, so one host can play both outcomes: no value
        // stands for a cancelled box, which the script sees as an empty string.
        if (call.defaultText == u"cancel")
            return std::nullopt;
        return u"typed";
    }
    vb::Value createObject(const std::u16string& className, const std::u16string& server) override
    {
        calls.push_back("create " + vb::ToUtf8(className) + "@" + vb::ToUtf8(server));
        // The base class answers for unknown names, which gives the script error 429. The request
        // has already been noted by then.
        if (className != u"Game.Thing")
            return ScriptHost::createObject(className, server);
        return vb::Value::object(new vb::HostObject(u"Thing"));
    }
    // Kept in call order and compared as a whole list, so an extra, missing or misplaced call
    // fails the test.
    std::vector<std::string> calls;
};

} // namespace

TEST(HostBuiltins, WithoutAHostScriptsGetTheStandardErrors)
{
    vb::Engine engine;
    EXPECT_EQ(Evaluate(engine, "MsgBox(\"hi\")"), "error 70");
    EXPECT_EQ(Evaluate(engine, "InputBox(\"name?\")"), "error 70");
    EXPECT_EQ(Evaluate(engine, "CreateObject(\"Scripting.FileSystemObject\")"), "error 429");
    EXPECT_EQ(Evaluate(engine, "GetObject(\"c:\\x.doc\")"), "error 429");
    EXPECT_EQ(Evaluate(engine, "GetObject()"), "error 5");
    EXPECT_EQ(Evaluate(engine, "LoadPicture(\"x.bmp\")"), "error 481");
    // The regular expression object comes from the engine itself and needs no host.
    EXPECT_EQ(Evaluate(engine, "TypeName(CreateObject(\"vbscript.regexp\"))"), "String:IRegExp2");
}

TEST(HostBuiltins, TheHostDecidesWhatIsShownAndCreated)
{
    vb::Engine engine;
    RecordingHost host;
    engine.setHost(&host);
    EXPECT_EQ(Evaluate(engine, "MsgBox(\"Save?\", vbYesNo + vbQuestion, \"Game\") = vbYes"), "Boolean:True");
    EXPECT_EQ(Evaluate(engine, "MsgBox(Null)"), "error 94");
    EXPECT_EQ(Evaluate(engine, "InputBox(\"Name?\", , \"Ann\", 100, 200)"), "String:typed");
    EXPECT_EQ(Evaluate(engine, "InputBox(\"Name?\", \"T\", \"cancel\")"), "String:");
    EXPECT_EQ(Evaluate(engine, "TypeName(CreateObject(\"Game.Thing\"))"), "String:Thing");
    EXPECT_EQ(Evaluate(engine, "CreateObject(\"Other\", \"server\")"), "error 429");
    // MsgBox(Null) has no entry: its error 94 is raised before the host is asked.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Game|Save?|36", "Name?|Ann|x", "Name?|cancel",
                                                    "create Game.Thing@", "create Other@server"}));
}

TEST(HostBuiltins, BuiltInFunctionsComeBeforeGlobalMembersOfHostObjects)
{
    vb::Engine engine;
    RecordingHost host;
    engine.setHost(&host);
    auto* action = new vb::HostObject(u"Action");
    action->addMethod(u"CreateObject", [](std::vector<vb::Value>& args) {
        return vb::Value::string(u"refused " + vb::ToString(args.at(0)));
    });
    action->addMethod(u"UBound", [](std::vector<vb::Value>&) { return vb::Value::string(u"member"); });
    action->addMethod(u"Greeting", [](std::vector<vb::Value>&) { return vb::Value::string(u"hello"); });
    // The last argument makes the members of Action usable as global names, which sets
    // CreateObject and UBound against the built-in functions of the same name.
    engine.addObject(u"Action", action, true);
    EXPECT_EQ(Evaluate(engine, "TypeName(createobject(\"Game.Thing\"))"), "String:Thing");
    EXPECT_EQ(Evaluate(engine, "Action.CreateObject(\"x\")"), "String:refused x");
    EXPECT_EQ(Evaluate(engine, "UBound(Array(1, 2, 3))"), "Long:2");
    // One entry proves the split: the bare createobject went to the host, while
    // Action.CreateObject ran the member and did not touch it.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"create Game.Thing@"}));
    // Members that are no function of the language are global names.
    EXPECT_EQ(Evaluate(engine, "Greeting & Len(\"abc\")"), "String:hello3");
}
