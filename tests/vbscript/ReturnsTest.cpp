// Returning from procedures and methods: the result reaches the caller intact while the
// callee's locals and its object are released, and the release may run script code.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using vbtest::RunScript;

namespace {

TEST(Returns, ObjectReleasedOnReturnRunsTerminateAboveTheResult)
{
    // F and S drop the last outside reference to their object: returning releases it, and its
    // Class_Terminate calls a function while the result waits for the caller.
    const auto result = RunScript(
        "Dim g\n"
        "Class C\n"
        "    Public Function F(a)\n"
        "        Set g = Nothing\n"
        "        F = a * 2\n"
        "    End Function\n"
        "    Public Sub S\n"
        "        Set g = Nothing\n"
        "    End Sub\n"
        "    Sub Class_Terminate\n"
        "        WScript.Echo \"bye \" & Twice(3)\n"
        "    End Sub\n"
        "End Class\n"
        "Function Twice(n)\n"
        "    Twice = n + n\n"
        "End Function\n"
        "Sub Nothing0\n"
        "End Sub\n"
        "Set g = New C\n"
        "WScript.Echo g.F(21)\n"
        "Set g = New C\n"
        "g.S\n"
        "WScript.Echo TypeName(g)\n"
        "Nothing0\n"
        "WScript.Echo Twice(Twice(1)) & \"|\" & TypeName(Nothing0) & \"|\" & Twice(\"ab\")\n");
    EXPECT_EQ(result.errorNumber, 0) << result.description;
    EXPECT_EQ(result.output, "bye 6\n42\nbye 6\nNothing\n4|Empty|abab\n");
}

} // namespace
