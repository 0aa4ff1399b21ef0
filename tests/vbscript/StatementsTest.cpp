// Every statement form, each as a small script with its exact output.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using vbtest::RunScript;

namespace {

// The argument rows fix when a callee can change the caller's variable. In "Change x, y" the first
// parameter is ByRef by default, so x becomes 2, while the ByVal one leaves y at 1. Parentheses
// around the argument, or an object's property as the argument, hand over a copy, so the callee's
// assignment is lost; an array element is passed by reference and does change.
struct StatementCase {
    // Becomes the last part of the test's name, so it must be unique in the table and, as
    // GoogleTest requires, made of letters, digits and underscores.
    const char* name;
    // A whole program, run in a new engine. Variables that are not declared therefore start as
    // Empty, and rows such as WhileWend rely on this: i counts from Empty, taken as 0, up to 3. A
    // row that sets Option Explicit has to declare what it uses.
    const char* script;
    // Compared character by character. Echo puts one space between its arguments and a line feed
    // after the last, so "WScript.Echo a, b" with 1 and "x" gives "1 x\n".
    const char* expected;
};

// After a For loop the counter holds the first value past the limit: 10 To 1 Step -3 prints 10, 7,
// 4, 1 and leaves -2. The limit is read once, so setting n to 10 inside "For i = 1 To n" still
// ends with i at 4. A counter that outgrows Integer goes on as Long, at 32768. In
// DoWhileAndUntilForms the four loops carry i on to 2, 5, 7 and 9. &HFFFF is a 16-bit Integer and
// so prints -1, while the trailing & in &HFFFF& makes it a Long, 65535.
const StatementCase kStatements[] = {
    {"DimAndAssign", "Dim a, b\na = 1 : b = \"x\"\nWScript.Echo a, b", "1 x\n"},
    {"LetKeyword", "Let a = 4\nWScript.Echo a", "4\n"},
    {"ConstAndNegativeConst", "Const A = 3, B = -2, S = \"s\"\nWScript.Echo A + B, S", "1 s\n"},
    {"FixedArrayBounds", "Dim a(2, 3)\na(2, 3) = 7\nWScript.Echo UBound(a, 1), UBound(a, 2), a(2, 3)", "2 3 7\n"},
    {"ReDimPreserveKeepsItems", "ReDim a(1)\na(0) = \"p\" : a(1) = \"q\"\nReDim Preserve a(3)\nWScript.Echo UBound(a), a(0), a(1), IsEmpty(a(3))",
     "3 p q True\n"},
    {"ReDimWithoutPreserveClears", "ReDim a(1)\na(0) = 1\nReDim a(2)\nWScript.Echo IsEmpty(a(0))", "True\n"},
    {"EraseFixedArrayEmptiesItems", "Dim a(1)\na(1) = 5\nErase a\nWScript.Echo UBound(a), IsEmpty(a(1))", "1 True\n"},
    {"SetAndNothing", "Class C\nEnd Class\nDim o\nSet o = New C\nWScript.Echo TypeName(o), o Is Nothing\nSet o = Nothing\nWScript.Echo o Is Nothing",
     "C False\nTrue\n"},
    {"SingleLineIfElse", "x = 2\nIf x = 1 Then WScript.Echo \"one\" Else WScript.Echo \"other\" : WScript.Echo \"more\"", "other\nmore\n"},
    {"SingleLineIfWithSeveralStatements", "If True Then a = 1 : b = 2\nWScript.Echo a + b", "3\n"},
    {"BlockIfElseIf", "For Each x In Array(1, 2, 3)\nIf x = 1 Then\nWScript.Echo \"a\"\nElseIf x = 2 Then\nWScript.Echo \"b\"\nElse\nWScript.Echo \"c\"\nEnd If\nNext",
     "a\nb\nc\n"},
    {"SelectCaseForms",
     "For Each v In Array(1, 4, 9, 20, \"x\")\nSelect Case v\nCase \"x\"\nWScript.Echo \"text\"\nCase 1, 2\nWScript.Echo \"small\"\n"
     "Case 3 To 5\nWScript.Echo \"range\"\nCase Is >= 10\nWScript.Echo \"big\"\nCase Else\nWScript.Echo \"else\"\nEnd Select\nNext",
     "small\nrange\nelse\nbig\ntext\n"},
    {"ForStepDown", "For i = 10 To 1 Step -3\nWScript.Echo i\nNext\nWScript.Echo \"end\", i", "10\n7\n4\n1\nend -2\n"},
    {"ForWithFractionalStep", "For x = 0 To 1 Step 0.5\nWScript.Echo x\nNext", "0\n0.5\n1\n"},
    {"ForEvaluatesLimitOnce", "n = 3\nFor i = 1 To n\nn = 10\nNext\nWScript.Echo i", "4\n"},
    {"ForEachOverArrayAndExitFor", "For Each s In Split(\"a b c d\")\nIf s = \"c\" Then Exit For\nWScript.Echo s\nNext", "a\nb\n"},
    {"DoWhileAndUntilForms",
     "i = 0\nDo While i < 2\ni = i + 1\nLoop\nDo Until i = 5\ni = i + 1\nLoop\nDo\ni = i + 1\nLoop While i < 7\nDo\ni = i + 1\nLoop Until i >= 9\nWScript.Echo i",
     "9\n"},
    {"DoLoopExitDo", "Do\nn = n + 1\nIf n = 4 Then Exit Do\nLoop\nWScript.Echo n", "4\n"},
    {"ExitDoLeavesWhileWendToo", "Do\nWhile True\nExit Do\nWend\nLoop\nWScript.Echo \"out\"", "out\n"},
    {"WhileWend", "While i < 3\ni = i + 1\nWend\nWScript.Echo i", "3\n"},
    {"SubWithAndWithoutCall", "Sub Show(a, b)\nWScript.Echo a & b\nEnd Sub\nShow 1, 2\nCall Show(3, 4)\nShow (5), 6", "12\n34\n56\n"},
    {"FunctionReturnsItsNameValue", "Function Twice(x)\nTwice = x * 2\nEnd Function\nWScript.Echo Twice(21)", "42\n"},
    {"ExitSubAndFunction",
     "Sub S\nWScript.Echo 1\nExit Sub\nWScript.Echo 2\nEnd Sub\nFunction F\nF = 3\nExit Function\nF = 4\nEnd Function\nS\nWScript.Echo F",
     "1\n3\n"},
    {"ByRefIsDefaultByValCopies",
     "Sub Change(a, ByVal b)\na = a + 1 : b = b + 1\nEnd Sub\nx = 1 : y = 1\nChange x, y\nWScript.Echo x, y", "2 1\n"},
    {"ParenthesisedArgumentPassesByValue", "Sub Change(a)\na = 9\nEnd Sub\nx = 1\nChange (x)\nWScript.Echo x", "1\n"},
    {"ByRefArrayElement", "Sub Change(a)\na = \"changed\"\nEnd Sub\nDim arr(1)\nChange arr(1)\nWScript.Echo arr(1)", "changed\n"},
    {"ByRefObjectPropertyIsACopy",
     "Class C\nPublic V\nEnd Class\nSub Change(a)\na = 5\nEnd Sub\nSet o = New C\no.V = 1\nChange o.V\nWScript.Echo o.V", "1\n"},
    {"ArrayAssignmentCopies", "a = Array(1, 2)\nb = a\nb(0) = 9\nWScript.Echo a(0), b(0)", "1 9\n"},
    {"RecursionAndLocals", "Function Fact(n)\nIf n <= 1 Then\nFact = 1\nElse\nFact = n * Fact(n - 1)\nEnd If\nEnd Function\nWScript.Echo Fact(10)",
     "3628800\n"},
    {"UndeclaredVariableInSubIsLocal", "Sub S\nq = 5\nEnd Sub\nS\nWScript.Echo IsEmpty(q)", "True\n"},
    {"GlobalVariableSeenInSub", "Dim g\nSub S\ng = 5\nEnd Sub\nS\nWScript.Echo g", "5\n"},
    {"WithBlock", "Class P\nPublic X, Y\nEnd Class\nSet pt = New P\nWith pt\n.X = 1\n.Y = .X + 1\nEnd With\nWScript.Echo pt.X, pt.Y", "1 2\n"},
    {"LineContinuationAndComments", "x = 1 + _\n    2 ' comment\nRem another comment\nWScript.Echo x _\n, 3", "3 3\n"},
    {"CaseInsensitiveNames", "DIM Value\nvalue = 3\nwscript.echo VALUE", "3\n"},
    {"StringLiteralWithQuotes", "WScript.Echo \"say \"\"hi\"\"\"", "say \"hi\"\n"},
    {"HexOctalAndDateLiterals", "WScript.Echo &HFF, &O17, &HFFFF, &HFFFF&, #1/2/2003#, #3:04:05 PM#", "255 15 -1 65535 1/2/2003 3:04:05 PM\n"},
    {"OptionExplicitWithDim", "Option Explicit\nDim a\na = 1\nWScript.Echo a", "1\n"},
    {"ExecuteGlobalDefinesProcedures", "ExecuteGlobal \"Function Sq(x) : Sq = x * x : End Function\"\nWScript.Echo Sq(7)", "49\n"},
    {"ExecuteSeesLocals", "Sub S\nDim v\nv = 2\nExecute \"v = v * 10\"\nWScript.Echo v\nEnd Sub\nS", "20\n"},
    // Dim inside Execute in a procedure declares a variable of that call: later Execute and Eval
    // of the call (also from inside Execute) see it, a global of that name stays as it was, each
    // call (recursive ones too) starts without it, and nothing of it is left after the call.
    {"ExecuteDimDeclaresVariableOfTheCall",
     "Dim g\ng = \"global\"\n"
     "Sub S(n)\nExecute \"Dim g, t : g = n * 10\"\nIf n > 0 Then S n - 1\n"
     "Execute \"t = Eval(\"\"g + 1\"\")\"\nWScript.Echo n, Eval(\"g\"), Eval(\"t\")\nEnd Sub\n"
     "S 1\nS 0\nWScript.Echo g, IsEmpty(t)",
     "0 0 1\n1 10 11\n0 0 1\nglobal True\n"},
    {"ExecuteDimArrayAndReDimInProcedure",
     "Dim keep()\nSub S\nExecute \"Dim a(2) : a(2) = 5 : ReDim b(1) : b(1) = 6 : ReDim keep(3)\"\n"
     "WScript.Echo Eval(\"a(2) + b(1)\"), UBound(keep)\nEnd Sub\nS\nWScript.Echo IsEmpty(a), IsEmpty(b), UBound(keep)",
     "11 3\nTrue True 3\n"},
    // A procedure that Execute declares inside a procedure sees the globals, not the variables
    // of the call that declared it.
    {"ProcedureDeclaredByExecuteSeesGlobals",
     "Dim v\nv = \"global\"\nSub T\nDim v\nv = \"local\"\nExecute \"Sub Q : WScript.Echo v : End Sub\"\nEnd Sub\nT\nQ",
     "global\n"},
    {"EvalSeesLocals", "Function F(a)\nF = Eval(\"a + 1\")\nEnd Function\nWScript.Echo F(1), Eval(\"2 = 2\")", "2 True\n"},
    {"GetRefCallsProcedure", "Function Add(a, b)\nAdd = a + b\nEnd Function\nSet f = GetRef(\"Add\")\nWScript.Echo f(2, 3)", "5\n"},
    {"EvalInMethodSeesFields", "Class C\nPrivate v\nPublic Function F(x)\nv = 10\nF = Eval(\"v + x\")\nEnd Function\nEnd Class\nSet o = New C\nWScript.Echo o.F(5)",
     "15\n"},
    {"IndexedDefaultProperty",
     "Class L\nPrivate items(2)\nPublic Default Property Get Item(i)\nItem = items(i)\nEnd Property\nPublic Property Let Item(i, v)\nitems(i) = v\nEnd Property\nEnd Class\n"
     "Set lst = New L\nlst(1) = \"one\"\nlst.Item(2) = \"two\"\nWScript.Echo lst(1), lst.Item(2), IsEmpty(lst(0))",
     "one two True\n"},
    {"ExitPropertyAndPropertySet",
     "Class H\nPrivate o_\nPublic Property Set Obj(v)\nSet o_ = v\nEnd Property\nPublic Property Get Obj\nSet Obj = o_\nExit Property\nSet Obj = Nothing\nEnd Property\nEnd Class\n"
     "Set holder = New H\nSet holder.Obj = New H\nWScript.Echo TypeName(holder.Obj)",
     "H\n"},
    {"NestedWithAndMeArgument",
     "Class P\nPublic Name, Child\nPublic Function Describe(other)\nDescribe = Name & \">\" & other.Name\nEnd Function\nPublic Function Self\nSet Self = Me\nEnd Function\nEnd Class\n"
     "Set a = New P\nWith a\n.Name = \"a\"\nSet .Child = New P\nWith .Child\n.Name = \"b\"\nEnd With\nWScript.Echo .Describe(.Child), .Self.Name\nEnd With",
     "a>b a\n"},
    {"ForCounterTypesPromote", "For i = 32766 To 32768\nWScript.Echo TypeName(i), i\nNext", "Integer 32766\nInteger 32767\nLong 32768\n"},
    {"ForInProcedureWithByRefCounter", "Sub Count(n)\nFor n = 1 To 3\nNext\nEnd Sub\nCount k\nWScript.Echo k", "4\n"},
    // Let on a variable that holds an object replaces the object; on a member that holds one it
    // goes to the object's default property.
    {"LetOnAVariableReplacesItsObjectAndOnAMemberAssignsTheDefaultProperty",
     "Class Box\nPrivate v_\nPublic Default Property Get V : V = v_ : End Property\nPublic Property Let V(x) : v_ = x * 2 : End Property\nEnd Class\n"
     "Class Holder\nPublic Item\nEnd Class\n"
     "Set b = New Box\nb = 4\nWScript.Echo b, TypeName(b)\nSub Fill(x)\nx = 10\nEnd Sub\nSet b = New Box\nFill b\nWScript.Echo b, TypeName(b)\n"
     "Set h = New Holder\nSet h.Item = New Box\nh.Item = 4\nWScript.Echo h.Item, TypeName(h.Item)",
     "4 Integer\n10 Integer\n8 Box\n"},
    {"RandomizeAndRnd", "Randomize 1\nr = Rnd\nWScript.Echo r >= 0 And r < 1", "True\n"},
    {"OnErrorResumeNextContinues", "On Error Resume Next\nx = 1 / 0\nWScript.Echo \"next\", Err.Number\nOn Error GoTo 0\nWScript.Echo Err.Number",
     "next 11\n0\n"},
    {"ResumeNextStaysInTheLoop", "On Error Resume Next\nFor i = 1 To 3\nx = 1 / 0\nn = n + 1\nNext\nDo\nk = k + 1\nIf k = 3 Then Exit Do\ny = 1 / 0\nLoop\nWScript.Echo n, i, k",
     "3 4 3\n"},
    {"ErrorInConditionEntersThenBlock", "On Error Resume Next\nIf 1 / 0 Then\nWScript.Echo \"then\"\nEnd If", "then\n"},
    {"ErrorInCalleeResumesInCaller",
     "Sub Bad\nWScript.Echo \"before\"\nx = 1 / 0\nWScript.Echo \"not here\"\nEnd Sub\nOn Error Resume Next\nBad\nWScript.Echo \"caller\", Err.Number",
     "before\ncaller 11\n"},
    // x = x + y inside a procedure: the sum keeps the operator's types, order and assignment rules.
    {"AddToVariableInProcedure",
     "Function F\nDim i, l, d, s, t, e, n\ni = 32767 : i = i + 1 : l = 2147483647 : l = l + 1\nd = 1.5 : d = d + i\n"
     "s = \"3\" : s = s + 4 : t = \"a\" : t = t + \"b\" : t = t + (\"c\" & d) : e = e + 1 : n = Null : n = n + 1\n"
     "F = TypeName(i) & i & \" \" & TypeName(l) & l & \" \" & d & \" \" & TypeName(s) & s & \" \" & t & \" \" & TypeName(e) & e & \" \" & IsNull(n)\n"
     "F = F + \"!\"\nEnd Function\nWScript.Echo F()",
     "Long32768 Double2147483648 32769.5 Double7 abc32769.5 Integer1 True!\n"},
    {"AddToVariableThroughReferenceAndDefaultValue",
     "Class Box\nPrivate v\nPublic Default Property Get Value\nValue = v\nEnd Property\nPublic Property Let Value(x)\nv = x\nEnd Property\nEnd Class\n"
     "Sub Grow(total, ByVal k)\nDim b\nSet b = New Box\nb.Value = 10\nb = b + k\ntotal = total + k * 2\nWScript.Echo TypeName(b), b\nEnd Sub\n"
     "t = 1\nGrow t, 3\nWScript.Echo t",
     "Integer 13\n7\n"},
};

// Each test gets its own copy of a row. The copy holds just pointers, which stay valid because
// they point to string literals.
class Statements : public ::testing::TestWithParam<StatementCase> {};

// Rows that add to a variable check the type as well as the value: 32767 + 1 gives a Long,
// 2147483647 + 1 a Double, "3" + 4 the Double 7, Empty + 1 the Integer 1, and Null + 1 stays Null.
// With a Box holding 10, "b = b + k" reads its default property, adds 3 and puts the Integer 13 in
// place of the object. "h.Item = 4" instead goes through the Box's Property Let, which doubles it,
// so it prints 8 and the Box remains.
TEST_P(Statements, ProduceExactOutput)
{
    const StatementCase& c = GetParam();
    // For the rows with Execute, the variables belong to one call. S 1 sets its g to 10, then the
    // inner S 0 sets its own g to 0 and prints "0 0 1"; back in the outer call g is still 10, so t
    // becomes 11 and "1 10 11" follows. The global g keeps its text throughout. ReDim keep(3)
    // differs, as no Dim in the call hides the global: its new bound is still there after S ends.
    const auto result = RunScript(c.script);
    // This also holds for the rows that raise errors on purpose, since On Error Resume Next
    // handles them inside the script. An error in an If condition resumes at the first statement
    // of the Then block. An error in a procedure without its own handler abandons the rest of that
    // procedure, and the caller goes on after the call: "not here" is not printed, and Err.Number
    // is 11.
    EXPECT_EQ(result.errorNumber, 0) << result.description << " at line " << result.line;
    // Checked even if the error check above failed, so a failing row shows both its error and how
    // far its output got.
    EXPECT_EQ(result.output, c.expected);
}

// Takes its tests from the whole table, so adding a row is enough to add a test. The function
// turns the row's name into the test's name, which lets a single statement form be run with a
// filter.
INSTANTIATE_TEST_SUITE_P(Language, Statements, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
