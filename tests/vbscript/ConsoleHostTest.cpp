// The command-line host: WScript.Echo/Quit/Arguments and the error line.
#include "ConsoleHost.h"

#include "vbscript/VbError.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Runs scripts through the console host's RunScript with string streams in place of the console,
// and returns exit code, output and error text together. RunText converts the script from UTF-8
// and passes the fixed name test.vbs, which therefore appears in the expected script name and
// error lines. The decoding test calls DecodeScript directly.
struct HostRun {
    int code;
    std::string out;
    std::string err;
};

HostRun RunText(const std::string& script, const std::vector<std::string>& arguments = {})
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = vbscript_tool::RunScript(vb::FromUtf8(script), "test.vbs", arguments, out, err);
    return {code, out.str(), err.str()};
}

TEST(ConsoleHost, EchoesArgumentsAndQuitsWithACode)
{
    const HostRun run = RunText("WScript.Echo WScript.Arguments.Count, WScript.Arguments(1)\n"
                            "For Each a In WScript.Arguments : WScript.Echo a : Next\n"
                            "WScript.Echo WScript.ScriptName\n"
                            "WScript.Quit 7\nWScript.Echo \"not reached\"",
                            {"one", "two"});
    EXPECT_EQ(run.code, 7);
    // Echo separates its arguments with a space, and Arguments counts from zero, so Arguments(1)
    // is "two".
    EXPECT_EQ(run.out, "2 two\none\ntwo\ntest.vbs\n");
    EXPECT_EQ(run.err, "");
}

TEST(ConsoleHost, UnhandledErrorsPrintFileLineColumnSourceAndDescription)
{
    HostRun run = RunText("WScript.Echo \"start\"\n  x = 1 / 0");
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.out, "start\n");
    // Line and column count from one: two leading spaces put the failing statement at column 3.
    EXPECT_EQ(run.err, "test.vbs(2, 3) Microsoft VBScript runtime error: Division by zero\n");
    run = RunText("x = 1 y");
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(run.err, "test.vbs(1, 7) Microsoft VBScript compilation error: Expected end of statement\n");
    run = RunText("Err.Raise 1000, \"Game\", \"broken\"");
    EXPECT_EQ(run.err, "test.vbs(1, 1) Game: broken\n");
}

TEST(ConsoleHost, DecodesScriptFiles)
{
    EXPECT_EQ(vbscript_tool::DecodeScript("\xEF\xBB\xBFx\xC3\xA9"), u"x\u00e9");
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first one.
    EXPECT_EQ(vbscript_tool::DecodeScript(std::string("\xFF\xFEx\0", 4)), u"x");
    // Without a byte order mark, bytes that are not valid UTF-8 are read as Windows-1252, where
    // 0x80 is the euro sign.
    EXPECT_EQ(vbscript_tool::DecodeScript("\x80\xE9"), u"\u20ac\u00e9");
}

} // namespace
