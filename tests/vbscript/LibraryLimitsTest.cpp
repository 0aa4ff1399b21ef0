// Huge strings and arrays from the built-ins end in "Out of string space" (14) or
// "Out of memory" (7), never in a crash or an unbounded allocation.
#include "LibraryTestSupport.h"

using vbtest::ExpectValues;

TEST(LibraryLimits, HugeResultsGiveTheRightError)
{
    ExpectValues({
        {"Len(Space(2147483647))", "error 14"},
        {"Len(String(300000000, \"a\"))", "error 14"},
        {"Len(Replace(Space(100000), \" \", Space(10000)))", "error 14"},
        {"Len(Escape(Space(50000000)))", "error 14"},
        {"Len(Space(1000) & Space(1000))", "Long:2000"},
        {"Len(FormatNumber(1E+300, 255))", "Long:657"},
        {"UBound(Split(Space(100000)))", "Long:100000"},
    });
}

TEST(LibraryLimits, HugeArraysGiveTheRightError)
{
    const vbtest::ScriptResult joined = vbtest::RunScript(
        "s = Space(100000) : ReDim a(2999)\nFor i = 0 To 2999 : a(i) = s : Next\nx = Join(a, \"\")\n");
    EXPECT_EQ(joined.errorNumber, 14);
    const vbtest::ScriptResult result = vbtest::RunScript("ReDim a(2000000000)\n");
    EXPECT_TRUE(result.errorNumber == 7 || result.errorNumber == 14) << result.errorNumber;
    const vbtest::ScriptResult filled = vbtest::RunScript(
        "Dim r : Set r = New RegExp : r.Global = True : r.Pattern = \"\"\n"
        "Set m = r.Execute(Space(200000))\nWScript.Echo m.Count\n");
    EXPECT_EQ(filled.output, "200001\n");
}
