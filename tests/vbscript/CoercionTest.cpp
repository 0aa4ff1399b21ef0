// VB's coercion and comparison tables: result type and text of expressions.
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using vbtest::Evaluate;

namespace {

// Evaluates VB expressions and compares each result, written as a type name with its text or as an
// error number, with an expected string. A test builds its own vb::Engine and passes it with a
// table of rows to ExpectTable, which calls Evaluate row by row. The rows of a table share that
// engine, so globals added beforehand, as the comparison table needs, are visible to its
// expressions.
struct ExpressionCase {
    const char* expression;
    const char* expected;   // "TypeName:text" or "error N"
};

void ExpectTable(vb::Engine& engine, std::initializer_list<ExpressionCase> cases)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the wrong rows; the
    // streamed expression tells which row failed.
    for (const ExpressionCase& c : cases)
        EXPECT_EQ(Evaluate(engine, c.expression), c.expected) << c.expression;
}

// A result that leaves the range of its type moves to a wider one instead of failing: 32767 + 1
// passes the Integer limit and becomes Long, 2147483647 + 1 becomes Double, and bytes 1 + 255 give
// Integer 256 while 2 * 3 still fits Byte. "-32768" is Long because 32768 is read first, already
// too large for Integer, and then negated. The conversion functions do not widen, so CInt(40000)
// is error 6.
TEST(Coercion, ArithmeticResultTypesAndOverflowPromotion)
{
    vb::Engine engine;
    ExpectTable(engine, {
        {"1 + 1", "Integer:2"},
        {"32767 + 1", "Long:32768"},
        {"2147483647 + 1", "Double:2147483648"},
        {"-32768", "Long:-32768"},
        {"200 * 200", "Long:40000"},
        {"CByte(1) + CByte(255)", "Integer:256"},
        {"CByte(2) * CByte(3)", "Byte:6"},
        {"1.5 + 1", "Double:2.5"},
        {"CSng(1.5) + 1", "Single:2.5"},
        {"CSng(1.5) + 100000", "Double:100001.5"},
        {"CCur(1.5) * 2", "Currency:3"},
        {"#1/1/2000# + 1", "Date:1/2/2000"},
        {"5 / 2", "Double:2.5"},
        {"5 \\ 2", "Integer:2"},
        {"-7 \\ 2", "Integer:-3"},
        {"7.5 \\ 2", "Long:4"},
        {"6.5 Mod 4", "Long:2"},
        {"7.5 Mod 4", "Long:0"},
        {"-7 Mod 3", "Integer:-1"},
        {"2 ^ 3", "Double:8"},
        {"-2 ^ 2", "Double:4"},
        // Not opening an exponent takes what follows up to the next And, Or, Xor, Eqv or Imp.
        {"2 ^ Not 0", "Double:0.5"},
        {"2 ^ Not 1 + 1", "Double:0.125"},
        {"2 ^ Not 0 = 0.5", "Double:0.5"},
        {"-2 ^ Not 1", "Double:0.25"},
        {"3 * 2 ^ Not 0 ^ 2", "Double:1.5"},
        {"2 ^ Not -3 And 7", "Long:4"},
        {"2 ^ -Not 0", "Double:2"},
        {"True + True", "Integer:-2"},
        {"Empty + Empty", "Integer:0"},
        {"-True", "Integer:1"},
        {"1 / 0", "error 11"},
        {"0 / 0", "error 6"},
        {"5 \\ 0", "error 11"},
        {"5 Mod 0", "error 11"},
        {"2147483647.6 \\ 1", "error 6"},
        {"CInt(40000)", "error 6"},
        {"CByte(256)", "error 6"},
        {"CByte(-1)", "error 6"},
    });
}

// Two strings joined by + are concatenated, but one number among the operands makes the string
// numeric and the result Double, even for whole values. Null passes through +, while & treats a
// single Null as empty text and yields Null just when both sides are Null. CLng and CStr refuse
// Null with error 94.
TEST(Coercion, StringsNullAndEmptyInArithmetic)
{
    vb::Engine engine;
    ExpectTable(engine, {
        {"\"1\" + 1", "Double:2"},
        {"\"1\" + \"1\"", "String:11"},
        {"\"a\" + 1", "error 13"},
        {"Empty + \"a\"", "String:a"},
        {"\"2\" * \"3\"", "Double:6"},
        {"\" 4 \" - 1", "Double:3"},
        {"Null + 1", "Null:"},
        {"Null & \"a\"", "String:a"},
        {"Null & Null", "Null:"},
        {"1 & 2", "String:12"},
        {"True & \"\"", "String:True"},
        {"1.5 & \"\"", "String:1.5"},
        {"CStr(0.1 + 0.2)", "String:0.3"},
        {"CStr(1E+20)", "String:1E+20"},
        {"Len(Null)", "Null:"},
        {"CLng(Null)", "error 94"},
        {"CStr(Null)", "error 94"},
    });
}

// CInt, CLng and Round take a plain half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
// Int goes down and Fix goes toward zero, which separates them at -1.5. &HFFFF is read as a signed
// 16-bit Integer, -1; the trailing & in &H8000& makes a Long, so it stays positive.
TEST(Coercion, ConversionsRoundHalvesToEven)
{
    vb::Engine engine;
    ExpectTable(engine, {
        {"CInt(2.5)", "Integer:2"},
        {"CInt(3.5)", "Integer:4"},
        {"CInt(-2.5)", "Integer:-2"},
        {"CLng(2.5)", "Long:2"},
        {"CLng(\"3.5\")", "Long:4"},
        {"CInt(\"&HFFFF\")", "Integer:-1"},
        {"CInt(True)", "Integer:-1"},
        {"CBool(\"true\")", "Boolean:True"},
        {"CBool(0)", "Boolean:False"},
        {"CBool(\"x\")", "error 13"},
        {"CDbl(\"1e3\")", "Double:1000"},
        {"CDbl(\"1,000.5\")", "Double:1000.5"},
        {"Round(2.5)", "Double:2"},
        {"Round(3.5)", "Double:4"},
        {"Round(2.345, 2)", "Double:2.35"},
        {"Int(-1.5)", "Double:-2"},
        {"Fix(-1.5)", "Double:-1"},
        {"&HFFFF", "Integer:-1"},
        {"&H8000&", "Long:32768"},
        {"Hex(255)", "String:FF"},
        {"Hex(-1)", "String:FFFF"},
        {"IsNumeric(\" 12 \")", "Boolean:True"},
        {"IsNumeric(\"1e\")", "Boolean:False"},
        {"IsNumeric(Empty)", "Boolean:True"},
        {"VarType(1.5)", "Integer:5"},
        {"TypeName(Array())", "String:Variant()"},
    });
}

TEST(Comparison, NumbersStringsNullAndEmpty)
{
    vb::Engine engine;
    // Variables are needed because a literal and a variable compare differently with a string.
    // With these values t > n compares "9" with "10" as text and is True, while s > 9 compares 10
    // with 9 as numbers. e holds Empty, which equals both "" and 0.
    engine.addCode(u"n = 10 : s = \"10\" : t = \"9\" : e = Empty");
    ExpectTable(engine, {
        {"True = -1", "Boolean:True"},
        {"1 = \"1\"", "Boolean:True"},
        {"\"10\" > 9", "Boolean:True"},
        // A computed number meets a string as text; a number literal reads the string as a number.
        {"n = s", "Boolean:True"},
        {"n < s", "Boolean:False"},
        {"n = \"10\"", "Boolean:True"},
        {"s = 10", "Boolean:True"},
        {"s > 9", "Boolean:True"},
        {"t > n", "Boolean:True"},
        {"\"x\" = 1", "error 13"},
        {"s & \"x\" > 9", "error 13"},
        {"\"0\" = False", "Boolean:False"},
        {"t > s", "Boolean:True"},
        {"\"abc\" < \"abd\"", "Boolean:True"},
        {"\"a\" < \"B\"", "Boolean:False"},
        {"\"\" = e", "Boolean:True"},
        {"0 = e", "Boolean:True"},
        {"e = e", "Boolean:True"},
        {"Null = Null", "Null:"},
        {"Null <> 1", "Null:"},
        {"1.0 = 1", "Boolean:True"},
        {"CByte(1) < 256", "Boolean:True"},
        {"StrComp(\"a\", \"A\", 1)", "Integer:0"},
        {"StrComp(\"a\", \"A\")", "Integer:1"},
    });
}

// On numbers the operators work bit by bit: 6 And 3 is 110 And 011 = 010, so 2. True counts as -1
// with all bits set, hence True And 5 = 5, while two Booleans give a Boolean. Null yields a
// definite answer just where the other operand settles it: Null And False is False, but Null And
// True remains Null.
TEST(Comparison, LogicalOperatorsAndNull)
{
    vb::Engine engine;
    ExpectTable(engine, {
        {"Not 0", "Integer:-1"},
        {"Not True", "Boolean:False"},
        {"True And 5", "Integer:5"},
        {"6 And 3", "Integer:2"},
        {"6 Or 3", "Integer:7"},
        {"6 Xor 3", "Integer:5"},
        {"True Eqv False", "Boolean:False"},
        {"False Imp True", "Boolean:True"},
        {"Null And False", "Boolean:False"},
        {"Null And True", "Null:"},
        {"Null Or True", "Boolean:True"},
        {"Null Or False", "Null:"},
        {"Not Null", "Null:"},
        {"Nothing Is Nothing", "Boolean:True"},
        {"1 Is Nothing", "error 424"},
    });
}

} // namespace
