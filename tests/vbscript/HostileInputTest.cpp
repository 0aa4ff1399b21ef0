// Garbage, truncated, mutated and deeply nested scripts: a clean error or a clean
// run, never a crash or a hang.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

std::string Fixture(const std::string& name)
{
    std::ifstream file(std::string(VH_FIXTURES_DIR) + "/vbscript/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void ExpectCleanOutcome(const std::string& script)
{
    const auto result = vbtest::RunScript(script, std::chrono::milliseconds(100));
    if (result.errorNumber != 0) {
        EXPECT_FALSE(result.description.empty()) << script;
    }
}

TEST(HostileInput, TruncatedScriptsFailCleanly)
{
    for (const char* name : {"classes.vbs", "errors.vbs", "strings.vbs"}) {
        const std::string script = Fixture(name);
        ASSERT_FALSE(script.empty());
        for (std::size_t length = 0; length < script.size(); length += 13)
            ExpectCleanOutcome(script.substr(0, length));
    }
}

TEST(HostileInput, MutatedScriptsFailCleanly)
{
    std::mt19937 random(20261214);
    const std::string alphabet = "\"'()&:._,=<>#+-*/\\^ \n\r\tabcxyzEndIfForNextSubClass0123456789\x01\xff";
    for (const char* name : {"classes.vbs", "recursion.vbs", "arrays.vbs", "errors.vbs"}) {
        const std::string original = Fixture(name);
        for (int round = 0; round < 120; ++round) {
            std::string script = original;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !script.empty(); ++e) {
                const std::size_t at = random() % script.size();
                const char c = alphabet[random() % alphabet.size()];
                switch (random() % 3) {
                case 0: script[at] = c; break;
                case 1: script.insert(script.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: script.erase(at, 1 + random() % 8); break;
                }
            }
            ExpectCleanOutcome(script);
        }
    }
}

// Inputs that once failed, kept beside the programs (the script fuzzer starts from the same folder):
// each ends as it did once mended.
TEST(HostileInput, RegressionInputsEndAsMended)
{
    const struct {
        const char* name;
        int errorNumber;
        int line;
    } inputs[] = {
        // A mutated program whose errors, passed over by On Error Resume Next, once ran past the
        // time budget: here the misspelt call ends it first.
        {"resumed_errors_in_loops.vbs", 13, 9},
    };
    for (const auto& input : inputs) {
        const std::string script = Fixture(input.name);
        ASSERT_FALSE(script.empty()) << input.name;
        const auto result = vbtest::RunScript(script, std::chrono::milliseconds(100));
        EXPECT_EQ(result.errorNumber, input.errorNumber) << input.name << ": " << result.description;
        EXPECT_EQ(result.line, input.line) << input.name;
    }
}

TEST(HostileInput, DeepNestingIsRefusedNotOverflowed)
{
    const std::string parens = "x = " + std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(vbtest::RunScript(parens).errorNumber, 28);
    std::string chain = "x = 1";
    for (int i = 0; i < 50000; ++i)
        chain += " + 1";
    EXPECT_EQ(vbtest::RunScript(chain).errorNumber, 28);
    std::string members = "x = a";
    for (int i = 0; i < 50000; ++i)
        members += ".b";
    EXPECT_EQ(vbtest::RunScript(members).errorNumber, 28);
    std::string blocks;
    for (int i = 0; i < 5000; ++i)
        blocks += "If True Then\n";
    EXPECT_EQ(vbtest::RunScript(blocks).errorNumber, 28);
    EXPECT_EQ(vbtest::RunScript("x = " + std::string(50000, '-') + "1").errorNumber, 28);
    // Long but flat input is fine.
    std::string flat = "s = \"\"\n";
    for (int i = 0; i < 3000; ++i)
        flat += "s = s & \"x\"\n";
    flat += "WScript.Echo Len(s)";
    EXPECT_EQ(vbtest::RunScript(flat).output, "3000\n");
}

TEST(HostileInput, OddCharactersAndHugeValues)
{
    const char* scripts[] = {
        "x = \"a\0b\"",
        "\xef\xbb\xbfWScript.Echo 1",
        "x = 1e999",
        "x = 99999999999999999999999",
        "ReDim a(100000000)",
        "ReDim a(-5)\nWScript.Echo UBound(a)",
        "x = String(-1, \"a\")",
        "x = Space(2147483647)",
        "Dim a(1)\na(1) = a\nWScript.Echo UBound(a(1))",
        "Class C\nPublic Me2\nEnd Class\nSet c = New C\nSet c.Me2 = c\nSet c = Nothing",
        "x = #99/99/9999#",
        "[bad",
        "x = &H",
        "_",
        "If",
        "Class",
        "Sub",
        "With Nothing\nEnd With",
    };
    for (const char* script : scripts)
        ExpectCleanOutcome(script);
    EXPECT_EQ(vbtest::RunScript("x = 1e999").errorNumber, 1031);
    EXPECT_EQ(vbtest::RunScript("ReDim a(100000000)").errorNumber, 7);
}

TEST(HostileInput, RecursionThroughDefaultPropertiesEndsWithOutOfStackSpace)
{
    const auto result = vbtest::RunScript(
        "Class C\nPublic Default Property Get V\nV = Me + 1\nEnd Property\nEnd Class\n"
        "Set o = New C\nx = o + 0");
    EXPECT_EQ(result.errorNumber, 28);
    const auto terminate = vbtest::RunScript(
        "Class T\nPrivate Sub Class_Terminate\nDim t\nSet t = New T\nEnd Sub\nEnd Class\n"
        "Set a = New T\nSet a = Nothing\nWScript.Echo \"done\"");
    EXPECT_EQ(terminate.output, "done\n");
}

// Default properties and Class_Terminate run more code while an expression still has values
// on the stack, from each place the loop can meet them: operators, conditions, element and
// variable stores and element reads. That code calls procedures of its own and must leave the
// values under it intact.
TEST(HostileInput, CodeRunInsideAnExpressionLeavesItsValuesIntact)
{
    const std::string prelude =
        "Dim log\n"
        "Function Pad(a, b, c)\nPad = a & b & c\nEnd Function\n"
        "Class T\nPublic N\n"
        "Public Default Property Get V\nV = Pad(\"\", N, \"\")\nEnd Property\n"
        "Private Sub Class_Terminate\nlog = log & Pad(\"[\", N, \"]\")\nEnd Sub\nEnd Class\n"
        "Function Make(n)\nSet Make = New T\nMake.N = n\nEnd Function\n"
        "Function Pair(n)\nPair = Array(Make(n), \"k\")\nEnd Function\n";
    const struct {
        const char* body;   // of Function F, whose result is echoed with the log
        const char* expected;
    } cases[] = {
        {"Dim o\nSet o = Make(4)\nF = \"a\" & (o + 1) & (\"b\" & (2 * o)) & (\"c\" & (o - 1)) & \"d\"", "a5b8c3d [4]\n"},
        {"Dim o, s\nSet o = Make(4)\ns = \"c\" & (o > 3) & (\"e\" & (o = \"4\")) & (\"f\" & (1 < o))\n"
         "If o > 3 Then s = s & \"gt\"\nIf o Then s = s & \"t\"\nIf Not o = 5 Then s = s & \"ne\"\nF = s & (\"g\" & o & \"!\")",
         "cTrueeTruefTruegttneg4! [4]\n"},
        {"Dim a(1), s\nSet a(0) = Make(5)\na(0) = 7\ns = \"e\" & a(0) & log\nF = s", "e7[5] [5]\n"},
        {"Dim v, s\nv = Pair(6)\nv = 0\nF = \"v\" & v & log", "v0[6] [6]\n"},
        {"F = \"x\" & 10 & Pair(2)(1) & (3 + 4) & \"y\" & log", "x10k7y[2] [2]\n"},
        {"Dim i, t\nFor i = 1 To 3\nt = t & Pair(i)(1) & i\nNext\nF = t & \"|\" & log", "k1k2k3|[1][2][3] [1][2][3]\n"},
    };
    for (const auto& c : cases) {
        const auto result = vbtest::RunScript(prelude + "Function F\n" + c.body + "\nEnd Function\nWScript.Echo F(), log");
        EXPECT_EQ(result.errorNumber, 0) << c.body << ": " << result.description;
        EXPECT_EQ(result.output, c.expected) << c.body;
    }
}

TEST(HostileInput, LongObjectChainsAreFreedWithoutDeepRecursion)
{
    const auto result = vbtest::RunScript(
        "Class N\nPublic NextNode\nEnd Class\n"
        "Set head = Nothing\n"
        "For i = 1 To 200000\nSet node = New N\nSet node.NextNode = head\nSet head = node\nNext\n"
        "Set node = Nothing\nSet head = Nothing\nWScript.Echo \"freed\"");
    EXPECT_EQ(result.output, "freed\n");
}

} // namespace

namespace {

// Execute and Eval that call themselves, and conversions that call back into a script, end in
// Out of stack space with room to spare under the sanitizers; Resume Next then goes on.
TEST(HostileInput, SelfCallingExecuteAndEvalEndWithOutOfStackSpace)
{
    const char* scripts[] = {
        "Sub R\nExecute \"R\"\nEnd Sub\nR",
        "Function F\nF = Eval(\"F()\")\nEnd Function\nx = F",
        "ExecuteGlobal \"Sub G : ExecuteGlobal \"\"G\"\" : End Sub\"\nG",
        "Class C\nPublic Default Property Get V\nV = CStr(Eval(\"o\"))\nEnd Property\nEnd Class\nSet o = New C\nx = CStr(o)",
        "Class C\nPublic Default Property Get V\nSet V = Me\nEnd Property\nEnd Class\nSet o = New C\nx = o & \"\"",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        EXPECT_EQ(vbtest::RunScript(script).errorNumber, 28);
        const auto resumed = vbtest::RunScript(std::string("On Error Resume Next\n") + script + "\nWScript.Echo Err.Number");
        EXPECT_EQ(resumed.errorNumber, 0);
        EXPECT_EQ(resumed.output, "28\n");
    }
}

// ReDim Preserve grows in place when nothing else holds the array, and copies when something does.
TEST(HostileInput, ReDimPreserveKeepsElementsAndSharedCopies)
{
    const auto result = vbtest::RunScript(
        "Dim a(), b\nReDim a(-1)\n"
        "For i = 0 To 99999\nReDim Preserve a(i)\na(i) = i\nNext\n"
        "b = a\nReDim Preserve a(2)\nReDim Preserve b(100000)\n"
        "WScript.Echo UBound(a), a(2), UBound(b), b(99999), IsEmpty(b(100000))\n"
        "ReDim m(1, 1)\nm(1, 1) = 5\nReDim Preserve m(1, 3)\nWScript.Echo m(1, 1), UBound(m, 2)");
    EXPECT_EQ(result.errorNumber, 0) << result.description;
    EXPECT_EQ(result.output, "2 2 100000 99999 True\n5 3\n");
}

} // namespace
