// Integer and Long arithmetic on the engine's fast paths: negative values, the results
// that feed the next operation, and the promotion from Integer to Long to Double.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using vbtest::RunScript;

namespace {

TEST(IntegerArithmetic, ResultsFeedTheNextOperationWithTheirSign)
{
    struct Case {
        const char* expression;   // over the locals a = -2 (Integer) and arr(5)
        const char* expected;     // value and VarType
    };
    const Case cases[] = {
        {"a * 2", "-4 2"},
        {"a - 32767", "-32769 3"},
        {"(a * 3) Mod 4", "-2 2"},
        {"(a - 5) \\ 2", "-3 2"},
        {"(a + 1) * CLng(100000)", "-100000 3"},
        {"a < 0", "True 11"},
        {"a + 1 = -1", "True 11"},
        {"arr(a + 3)", "one 8"},
        {"(a - 32766) - 1", "-32769 3"},
        {"(a - 32766) * -1", "32768 3"},
        {"(a * 1000) * CLng(2000000)", "-4000000000 5"},
        {"-a", "2 2"},
    };
    std::string script = "Function Check(expectedLine)\n    Dim a, arr(5), r\n    arr(1) = \"one\"\n    a = CInt(-3) + CInt(1)\n";
    std::string expected;
    for (const Case& c : cases) {
        script += std::string("    r = ") + c.expression + "\n    WScript.Echo r & \" \" & VarType(r)\n";
        expected += std::string(c.expected) + "\n";
    }
    // A loop whose counter starts from a computed negative Integer.
    script += "    Dim i, n\n    For i = a To -4 Step -1\n        n = n + 1\n    Next\n"
              "    WScript.Echo n & \" \" & i & \" \" & VarType(i)\nEnd Function\nCheck 0\n";
    expected += "3 -5 2\n";
    const auto result = RunScript(script);
    EXPECT_EQ(result.errorNumber, 0) << result.description << " line " << result.line;
    EXPECT_EQ(result.output, expected);
}

} // namespace
