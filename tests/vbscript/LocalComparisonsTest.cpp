// A procedure's local compared with a literal to decide a branch: the same outcome as the
// comparison computed as a value, the same error position and the same resumption.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using vbtest::RunScript;

namespace {

TEST(LocalComparisons, BranchAsTheComparisonValueSays)
{
    const char* values[] = {"1", "2", "-3", "40000", "1.5", "\"1\"", "\"12\"", "Empty", "Null", "True", "CDbl(2)"};
    const char* operators[] = {"=", "<>", "<", "<=", ">", ">="};
    const char* literals[] = {"2", "1.5", "\"1\"", "-32769"};
    std::string script = "Sub Check(x, name)\n";
    int line = 0;
    for (const char* op : operators) {
        for (const char* literal : literals) {
            const std::string comparison = std::string("x ") + op + " " + literal;
            // The value of the comparison, then the branch taken on it, and a loop that tests it.
            script += "r = (" + comparison + ")\n";
            script += "e = \"F\"\nIf Not IsNull(r) Then\nIf r Then e = \"T\"\nEnd If\n";
            script += "If " + comparison + " Then b = \"T\" Else b = \"F\"\n";
            script += "n = 0\nDo While " + comparison + "\nn = n + 1\nIf n = 2 Then Exit Do\nLoop\n";
            script += "If b <> e Or (n > 0) <> (e = \"T\") Then WScript.Echo name & \" " + std::to_string(++line) + "\"\n";
        }
    }
    script += "End Sub\n";
    int index = 0;
    for (const char* value : values)
        script += std::string("Check ") + value + ", " + std::to_string(index++) + "\n";
    script += "WScript.Echo \"done\"\n";
    const auto result = RunScript(script);
    EXPECT_EQ(result.errorNumber, 0) << result.description << " line " << result.line;
    EXPECT_EQ(result.output, "done\n");
}

TEST(LocalComparisons, ErrorsKeepTheirPositionAndResumption)
{
    const std::string procedures =
        "Sub T(x)\n"
        "    On Error Resume Next\n"
        "    If x < 2 Then\n"
        "        WScript.Echo \"then \" & Err.Number\n"
        "    Else\n"
        "        WScript.Echo \"else \" & Err.Number\n"
        "    End If\n"
        "    WScript.Echo \"after \" & Err.Number\n"
        "End Sub\n"
        "Sub U(x)\n"
        "    If x >= 2 Then WScript.Echo \"big\" Else WScript.Echo \"small\"\n"
        "End Sub\n"
        "Dim a(1)\n";
    // An array cannot be compared: under On Error Resume Next the statement after the If runs.
    auto result = RunScript(procedures + "T a\nT 1\nT Null\n");
    EXPECT_EQ(result.errorNumber, 0);
    EXPECT_EQ(result.output, "then 13\nafter 13\nthen 0\nafter 0\nelse 0\nafter 0\n");
    result = RunScript(procedures + "U 3\nU a\n");
    EXPECT_EQ(result.output, "big\n");
    EXPECT_EQ(result.errorNumber, 13);
    EXPECT_EQ(result.line, 11);
    EXPECT_EQ(result.column, 5);
}

TEST(LocalComparisons, DefaultMemberMayReleaseTheObjectCompared)
{
    // The ByRef parameter sees the global; the default property that the comparison calls
    // drops the global's object while the comparison still uses it.
    const auto result = RunScript(
        "Class C\n"
        "    Public Default Property Get V()\n"
        "        Set g = Nothing\n"
        "        V = 5\n"
        "    End Property\n"
        "End Class\n"
        "Dim g\n"
        "Set g = New C\n"
        "Sub W(ByRef x)\n"
        "    If x > 2 Then WScript.Echo \"gt \" & TypeName(g) Else WScript.Echo \"le\"\n"
        "End Sub\n"
        "W g\n");
    EXPECT_EQ(result.errorNumber, 0) << result.description;
    EXPECT_EQ(result.output, "gt Nothing\n");
}

} // namespace
