/*
 * Checks the conversions between text and numbers, half-to-even rounding and the error object that
 * failed conversions throw. Larger groups of inputs sit in tables that a loop runs through, so a
 * new case is one more row, and the failing input is printed with the mismatch. Failures go
 * through one helper that calls a lambda and compares the number of the VbError it throws. The
 * tests share no state and can run in any order.
 */
#include "vbscript/VbNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace vb;

namespace {

struct ValCase {
    std::u16string_view text;
    double expected;
};

// Expects fn to throw a VbError with the given number.
void ExpectVbError(int number, const std::function<void()>& fn, const char* what)
{
    // ADD_FAILURE records the failure without throwing, so the catch sees only what fn raised. An
    // exception of another type passes through and fails the test in GoogleTest.
    try {
        fn();
        ADD_FAILURE() << what << ": no error, expected " << number;
    } catch (const VbError& error) {
        EXPECT_EQ(error.number(), number) << what;
    }
}

} // namespace

TEST(VbNumbers, ValReadsTheLeadingNumber)
{
    // Spaces, tabs and line feeds are skipped even between digits, but a carriage return stops the
    // reading. An exponent without digits is dropped, so 1e gives 1. Hex up to FFFF is signed
    // 16-bit: &H8000 is 32768 - 65536 = -32768, while &H10000 stays 65536.
    const ValCase cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"12abc", 12},
        {u"  1 2\t3\n4", 1234},
        {u"-5", -5},
        {u"- 5", -5},
        {u"+7.5", 7.5},
        {u".5", 0.5},
        {u"1.2.3", 1.2},
        {u"1e3", 1000},
        {u"1E-2", 0.01},
        {u"2d2", 200},
        {u"1e", 1},
        {u"1e+", 1},
        {u"3,5", 3},
        {u"&H10", 16},
        {u"&hff", 255},
        {u"&HFFFF", -1},
        {u"&H8000", -32768},
        {u"&H10000", 65536},
        {u"&HFFFFFFFF", -1},
        {u"&O17", 15},
        {u"&O", 0},
        {u"&X1", 0},
        {u"--1", 0},
        {u"1e-400", 0},
        {u"\r5", 0},
    };
    for (const ValCase& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
}

TEST(VbNumbers, ValOverflowsOnHugeNumbers)
{
    // Too large a value raises Overflow, whereas 1e-400 in the table above quietly becomes 0. Nine
    // hex digits need more than 32 bits.
    ExpectVbError(Overflow, [] { Val(u"1e400"); }, "1e400");
    ExpectVbError(Overflow, [] { Val(u"&H123456789"); }, "&H123456789");
}

TEST(VbNumbers, IsNumericAcceptsWhatTheConversionsRead)
{
    // Unlike Val, the whole text must form a number, so 12a and 1 2 fail; only surrounding white
    // space is allowed. 1e400 is well formed but too large, which also gives False.
    const std::pair<std::u16string_view, bool> cases[] = {
        {u"12", true},     {u" 12 ", true},   {u"-1.5", true},  {u"+3", true},     {u"1e5", true},
        {u"1.", true},     {u".5", true},     {u"1,000", true}, {u"(5)", true},    {u"&HFF", true},
        {u"&o17", true},   {u"1D3", true},    {u"", false},     {u" ", false},     {u".", false},
        {u"1e", false},    {u"abc", false},   {u"12a", false},  {u"&H", false},    {u"&HG", false},
        {u"1 2", false},   {u"--1", false},   {u",5", false},   {u"1e400", false}, {u"\t7\r\n", true},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsNumeric(text), expected) << std::string(text.begin(), text.end());
}

TEST(VbNumbers, TextToDoubleReadsOrRaisesTypeMismatch)
{
    EXPECT_DOUBLE_EQ(TextToDouble(u" 2.5 "), 2.5);
    // Parentheses around a number make it negative.
    EXPECT_DOUBLE_EQ(TextToDouble(u"(2)"), -2);
    EXPECT_DOUBLE_EQ(TextToDouble(u"1,234.5"), 1234.5);
    EXPECT_DOUBLE_EQ(TextToDouble(u"&H10"), 16);
    ExpectVbError(TypeMismatch, [] { TextToDouble(u"abc"); }, "abc");
    ExpectVbError(TypeMismatch, [] { TextToDouble(u""); }, "empty");
    ExpectVbError(Overflow, [] { TextToDouble(u"1e309"); }, "1e309");
}

TEST(VbNumbers, RoundingTakesHalvesToEven)
{
    // EXPECT_EQ holds 0 and -0 equal, so the sign of a zero result is not checked.
    const std::pair<double, double> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, -0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;
    // Ties go to the even last digit: 1.25 keeps the 2, 1.35 moves up to the 4.
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.25, 1), 1.2);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.35, 1), 1.4);
    EXPECT_DOUBLE_EQ(RoundHalfEven(1234.5678, 2), 1234.57);
}

TEST(VbNumbers, RoundingWithinARangeHoldsTheEnds)
{
    // Infinities take the end on their side and NaN takes the lower end, since none of them can be
    // converted to an integer.
    const double nan = std::nan("");
    const double infinity = HUGE_VAL;
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {2.5, 2}, {-2.5, -2}, {99.5, 100}, {100.4, 100}, {1e20, 100}, {infinity, 100}, {-1e20, -100},
        {-infinity, -100}, {nan, -100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEvenWithin(c.value, -100, 100), c.expected) << c.value;
    EXPECT_EQ(RoundHalfEvenWithin(3e9, INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(VbNumbers, CIntAndCLngRoundAndOverflow)
{
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    // The range applies after rounding: -32768.4 becomes -32768 and fits, while 32767.5 goes to
    // the even 32768 and overflows.
    EXPECT_EQ(CInt(-32768.4), -32768);
    EXPECT_EQ(CInt(32767.5 - 1.0), 32766);
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2.5), -2);
    ExpectVbError(Overflow, [] { CInt(32767.5); }, "CInt(32767.5)");
    ExpectVbError(Overflow, [] { CInt(-32769); }, "CInt(-32769)");
    ExpectVbError(Overflow, [] { CInt(std::nan("")); }, "CInt(NaN)");
    ExpectVbError(Overflow, [] { CLng(2147483647.5); }, "CLng(2147483647.5)");
    ExpectVbError(Overflow, [] { CLng(-2147483649.0); }, "CLng(-2147483649)");
}

TEST(VbNumbers, CIntAndCLngOfText)
{
    EXPECT_EQ(CInt(u"12.5"), 12);
    // The target's width decides the sign: &HFFFF fills 16 bits and is -1 for CInt, but is 65535
    // for CLng.
    EXPECT_EQ(CInt(u"&HFFFF"), -1);
    EXPECT_EQ(CLng(u"&HFFFF"), 65535);
    EXPECT_EQ(CLng(u"&HFFFFFFFF"), -1);
    EXPECT_EQ(CLng(u" -7 "), -7);
    ExpectVbError(TypeMismatch, [] { CInt(u"x"); }, "CInt(x)");
    ExpectVbError(Overflow, [] { CInt(u"&H10000"); }, "CInt(&H10000)");
    ExpectVbError(Overflow, [] { CInt(u"40000"); }, "CInt(40000)");
}

TEST(VbNumbers, DoubleToTextWritesLikeCStr)
{
    // Doubles keep 15 significant digits; the exponent form starts at 1E+15 and is used for
    // 0.00001 but not for 0.0001.
    const std::pair<double, std::u16string_view> cases[] = {
        {0, u"0"},         {1, u"1"},          {-2.5, u"-2.5"},        {0.1, u"0.1"},
        {1.0 / 3, u"0.333333333333333"},       {1e15, u"1E+15"},       {123456789012345.0, u"123456789012345"},
        {0.0001, u"0.0001"}, {0.00001, u"1E-05"}, {1e100, u"1E+100"},  {-0.0, u"0"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(DoubleToText(value), expected) << value;
    EXPECT_EQ(SingleToText(0.1f), u"0.1");
    EXPECT_EQ(SingleToText(1.0f / 3), u"0.3333333");
}

TEST(VbError, CarriesNumberTextAndSource)
{
    const VbError runtime(TypeMismatch);
    EXPECT_EQ(runtime.description(), u"Type mismatch");
    EXPECT_EQ(runtime.source(), u"Microsoft VBScript runtime error");
    EXPECT_STREQ(runtime.what(), "Type mismatch");
    const VbError compile(1025);
    EXPECT_EQ(compile.description(), u"Expected end of statement");
    EXPECT_EQ(compile.source(), u"Microsoft VBScript compilation error");
    EXPECT_EQ(StandardErrorText(28), u"Out of stack space");
}
