// Compile and run-time errors: standard numbers and texts, positions, Err and
// On Error Resume Next.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using vbtest::RunScript;

namespace {

// Runs short failing scripts and checks the number and position of the error they end in, then
// checks what the Err object holds while a script handles errors itself. The tables of ErrorCase
// rows go through RunScript, whose result carries the error that left the script, or number 0 when
// none did. Where the error's source matters, the test uses vb::Engine directly and catches the
// VbError.
struct ErrorCase {
    const char* script;
    // 0 means that the script must run to its end without an error; line is then 0 as well.
    int number;
    int line;
    int column;   // 0: not checked
};

TEST(CompileErrors, CarryStandardNumbersAndPositions)
{
    const ErrorCase cases[] = {
        {"x = ", 1023, 1, 5},
        {"x = 1 y", 1025, 1, 7},
        {"y = 5 +* 2", 1023, 1, 8},
        {"x = \"abc", 1033, 1, 5},
        {"x = @", 1032, 1, 5},
        {"Dim if", 1010, 1, 5},
        {"If x Then\nx = 1\n", 1014, 3, 0},
        {"For i = 1 To 2\nx = 1\n", 1020, 3, 0},
        {"Do\nx = 1\n", 1019, 3, 0},
        {"While x\n", 1018, 2, 0},
        {"Select Case 1\nCase 1\nEnd If", 1022, 3, 5},
        {"If x\nEnd If", 1017, 1, 5},
        {"For i = 1 2\nNext", 1013, 1, 11},
        {"Exit Do", 1039, 1, 1},
        {"Function F\nExit Sub\nEnd Function", 1039, 2, 1},
        {"Sub A\nEnd Sub\nDim A", 1041, 3, 5},
        {"Class A\nEnd Class\nSub A\nEnd Sub", 1041, 3, 1},
        {"Dim a, a", 1041, 1, 8},
        {"Class C\nPrivate Default Function F\nEnd Function\nEnd Class", 1057, 2, 0},
        {"Class C\nProperty Let P\nEnd Property\nEnd Class", 1054, 2, 0},
        {"Class C\nSub Class_Initialize(x)\nEnd Sub\nEnd Class", 1053, 2, 0},
        {"x = Me", 1037, 1, 5},
        {"Const c = x", 1045, 1, 7},
        {"Dim a(n)", 1026, 1, 5},
        {"Sub S\nx = 1\nEnd Function", 1016, 3, 5},
        {"Property Get P\nEnd Property", 1048, 1, 1},
        {"Loop", 1038, 1, 1},
        {"Next", 1055, 1, 1},
        {"Class C\nx = 1\nEnd Class", 1024, 2, 1},
        {"Show(1, 2)", 1044, 1, 5},
        {"x = &HFFFFFFFFF", 1031, 1, 5},
    };
    for (const ErrorCase& c : cases) {
        const auto result = RunScript(c.script);
        // The expectations do not end the loop, so a wrong row still lets the later ones run; the
        // description shows which error came instead.
        EXPECT_EQ(result.errorNumber, c.number) << c.script << " -> " << result.description;
        EXPECT_EQ(result.line, c.line) << c.script;
        if (c.column) {
            EXPECT_EQ(result.column, c.column) << c.script;
        }
    }
}

TEST(CompileErrors, ReportTheStandardTextAndSource)
{
    try {
        vb::Engine engine;
        engine.addCode(u"x = 1 y");
        // Reached only when addCode accepts the bad script. The checks on text and source sit in
        // the handler, so without this line a missing error would pass unnoticed.
        FAIL() << "no error";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.description(), u"Expected end of statement");
        EXPECT_EQ(error.source(), u"Microsoft VBScript compilation error");
    }
}

TEST(RuntimeErrors, CarryStandardNumbersAndLines)
{
    const ErrorCase cases[] = {
        {"x = 1 / 0", 11, 1, 1},
        {"Dim a(2)\n  a(3) = 1", 9, 2, 3},
        {"x = Array(1)(5)", 9, 1, 0},
        {"Option Explicit\ny = 1", 500, 2, 0},
        {"Option Explicit\nDim a\na = b", 500, 3, 0},
        {"Set x = 5", 424, 1, 0},
        {"x = Nothing", 91, 1, 0},
        {"Dim o\no.Foo", 424, 2, 0},
        {"Set o = Nothing\no.Foo", 91, 2, 0},
        {"Class C\nEnd Class\nSet o = New C\no.Missing", 438, 4, 0},
        {"Class C\nPrivate p\nEnd Class\nSet o = New C\nx = o.p", 438, 5, 0},
        {"Class C\nEnd Class\nx = New C", 438, 3, 0},
        {"Class C\nPublic p\nEnd Class\nClass D\nEnd Class\nSet o = New C\nSet o.p = New D\no.p = 5", 438, 8, 0},
        {"Set WScript = Nothing", 501, 1, 0},
        {"x = CInt(\"a\")", 13, 1, 0},
        {"Foo 1", 13, 1, 0},
        {"Dim a(1)\nReDim a(2)", 10, 2, 0},
        {"Sub S(a)\nErase a\nEnd Sub\nReDim b(1)\nS b(0)", 13, 2, 0},
        {"Function F(a)\nEnd Function\nx = F()", 450, 3, 0},
        {"x = Len()", 450, 1, 0},
        {"Err.Raise 5", 5, 1, 0},
        {"x = New Undefined", 506, 1, 0},
        {"Const c = 1\nc = 2", 501, 2, 0},
        {"For Each x In 5\nNext", 451, 1, 0},
        {"x = Mid(\"abc\", 0)", 5, 1, 0},
        {"Sub R(n)\nR n + 1\nEnd Sub\nR 1", 28, 2, 0},
        {"Function F\nF = F2()\nEnd Function\nFunction F2\nx = 1 / 0\nEnd Function\ny = F()", 11, 5, 0},
        {"Sub S(a)\nReDim a(5)\nEnd Sub\nReDim b(1)\nS b(0)", 0, 0, 0},
        {"Sub S\nDim x\nx = \"a\"\n  x = x + 1\nEnd Sub\nS", 13, 4, 3},
        {"Function F(n)\nF = 32767\nF = F + n * 2 \nEnd Function\nx = CInt(F(1))", 6, 5, 0},
    };
    for (const ErrorCase& c : cases) {
        const auto result = RunScript(c.script);
        EXPECT_EQ(result.errorNumber, c.number) << c.script << " -> " << result.description;
        EXPECT_EQ(result.line, c.line) << c.script;
        if (c.column) {
            EXPECT_EQ(result.column, c.column) << c.script;
        }
    }
}

// S receives g(0) by reference, so resizing g inside S would move or free the element that a still
// refers to; the ReDim is refused with error 10. The table above has the permitted counterpart,
// where S resizes the element it was given and not the array around it.
TEST(RuntimeErrors, ArrayElementPassedByRefLocksTheArray)
{
    const auto result = RunScript("Dim g()\nReDim g(1)\nSub S(a)\nReDim g(5)\nEnd Sub\nS g(0)");
    EXPECT_EQ(result.errorNumber, 10);
    EXPECT_EQ(result.description, "This array is fixed or temporarily locked");
}

TEST(RuntimeErrors, UndefinedNamesAreNamedInTheDescription)
{
    EXPECT_EQ(RunScript("Option Explicit\nzz = 1").description, "Variable is undefined: 'zz'");
    EXPECT_EQ(RunScript("NoSuchSub 1").description, "Type mismatch: 'NoSuchSub'");
}

// Err alone prints its Number. vbObjectError is -2147221504, so adding 1 gives -2147221503.
// Err.Raise 1234 passes no text and must get the general description, not the "Custom text" of the
// error before it. On Error GoTo 0 clears Err too, hence the final 0.
TEST(ErrObject, HoldsTheHandledErrorUntilCleared)
{
    const auto result = RunScript(
        "On Error Resume Next\n"
        "x = 1 / 0\n"
        "WScript.Echo Err.Number, Err.Description, Err.Source\n"
        "WScript.Echo Err\n"
        "Err.Clear\n"
        "WScript.Echo Err.Number, \"[\" & Err.Description & \"]\"\n"
        "Err.Raise vbObjectError + 1, \"Mine\", \"Custom text\"\n"
        "WScript.Echo Err.Number, Err.Source, Err.Description\n"
        "Err.Raise 1234\n"
        "WScript.Echo Err.Number, Err.Description\n"
        "On Error GoTo 0\n"
        "WScript.Echo Err.Number\n");
    // Each error was passed over by Resume Next, so none may reach the host.
    EXPECT_EQ(result.errorNumber, 0);
    EXPECT_EQ(result.output,
              "11 Division by zero Microsoft VBScript runtime error\n"
              "11\n"
              "0 []\n"
              "-2147221503 Mine Custom text\n"
              "1234 Unknown runtime error\n"
              "0\n");
}

TEST(ErrObject, ResumeNextBelongsToTheProcedureThatSetIt)
{
    const auto result = RunScript(
        "Sub Inner\n"
        "  On Error Resume Next\n"
        "  x = 1 / 0\n"
        "  WScript.Echo \"inner goes on\", Err.Number\n"
        "End Sub\n"
        "Sub Outer\n"
        "  Inner\n"
        "  y = CLng(\"bad\")\n"
        "  WScript.Echo \"never\"\n"
        "End Sub\n"
        "Outer\n");
    EXPECT_EQ(result.output, "inner goes on 11\n");
    EXPECT_EQ(result.errorNumber, 13);
    EXPECT_EQ(result.line, 8);
}

// The error leaves Check and is handled at the caller's level, where Resume Next continues after
// the whole assignment. Number, source and text arrive unchanged, and a is still Empty because the
// assignment was not carried out.
TEST(ErrObject, RaisedErrorsKeepTheirNumberThroughCallers)
{
    const auto result = RunScript(
        "Function Check(v)\n"
        "  If v < 0 Then Err.Raise 5, \"Check\", \"negative\"\n"
        "  Check = v\n"
        "End Function\n"
        "On Error Resume Next\n"
        "a = Check(-1)\n"
        "WScript.Echo Err.Number, Err.Source, Err.Description, IsEmpty(a)\n");
    EXPECT_EQ(result.output, "5 Check negative True\n");
}

} // namespace
