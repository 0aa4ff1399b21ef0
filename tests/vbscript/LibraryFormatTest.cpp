// Number and date formatting in the en-US conventions, Escape/Unescape, Filter,
// RGB and the locale functions.
#include "LibraryTestSupport.h"

#include "vbscript/Object.h"

#include <limits>

using vbtest::ExpectValues;

// Checks the text that the formatting functions produce, mostly through tables of expressions
// evaluated in order on one engine per test. That order matters for the locale rows, where a call
// changes what later rows see. The last test builds its own engine and host object, because it
// needs numbers that a script literal cannot express.
TEST(LibraryFormat, NumbersCurrencyAndPercent)
{
    // Halves round away from zero (-2.5 gives -3), and 2.675 gives 2.68 although the nearest
    // double lies just below it, so rounding the raw binary value would break that row. A result
    // that rounds to zero loses its minus sign. A digit count of -1 means the default of two;
    // anything lower is error 5.
    ExpectValues({
        {"FormatNumber(1234.5)", "String:1,234.50"},
        {"FormatNumber(1234567.891, 2)", "String:1,234,567.89"},
        {"FormatNumber(2.675, 2)", "String:2.68"},
        {"FormatNumber(-2.5, 0)", "String:-3"},
        {"FormatNumber(0.5, 2, False)", "String:.50"},
        {"FormatNumber(-0.5, 2, vbFalse)", "String:-.50"},
        {"FormatNumber(-1234.5, 1, , True)", "String:(1,234.5)"},
        {"FormatNumber(1234.5, 1, , , False)", "String:1234.5"},
        {"FormatNumber(-0.001, 2)", "String:0.00"},
        {"FormatNumber(\"12\", 3)", "String:12.000"},
        {"FormatNumber(Empty)", "String:0.00"},
        {"FormatNumber(1E+20, 0)", "String:100,000,000,000,000,000,000"},
        {"FormatNumber(1, -1)", "String:1.00"},
        {"FormatNumber(1, -2)", "error 5"},
        {"FormatNumber(\"abc\")", "error 13"},
        {"FormatNumber(Null)", "error 13"},
        {"FormatCurrency(1234.5)", "String:$1,234.50"},
        {"FormatCurrency(-1234.5)", "String:($1,234.50)"},
        {"FormatCurrency(-1234.5, 0, , False)", "String:-$1,235"},
        {"FormatPercent(0.256)", "String:25.60%"},
        {"FormatPercent(-0.5, 0)", "String:-50%"},
        {"FormatPercent(12.5, 0)", "String:1,250%"},
    });
}

TEST(LibraryFormat, DatesAndTimes)
{
    // The general format leaves out a midnight time, while vbLongTime prints it as 12:00:00 AM.
    // vbShortTime uses the 24-hour clock with a leading zero.
    ExpectValues({
        {"FormatDateTime(#2/29/2024 6:05:09 PM#)", "String:2/29/2024 6:05:09 PM"},
        {"FormatDateTime(#2/29/2024 6:05:09 PM#, vbLongDate)", "String:Thursday, February 29, 2024"},
        {"FormatDateTime(#2/29/2024 6:05:09 PM#, vbShortDate)", "String:2/29/2024"},
        {"FormatDateTime(#2/29/2024 6:05:09 PM#, vbLongTime)", "String:6:05:09 PM"},
        {"FormatDateTime(#2/29/2024 6:05:09 AM#, vbShortTime)", "String:06:05"},
        {"FormatDateTime(#12:00:00 AM#, vbLongTime)", "String:12:00:00 AM"},
        {"FormatDateTime(#2/29/2024#, vbGeneralDate)", "String:2/29/2024"},
        {"FormatDateTime(#2/29/2024#, 5)", "error 5"},
        {"FormatDateTime(\"tomorrow\")", "error 13"},
    });
}

TEST(LibraryFormat, EscapeFilterRgbAndLocale)
{
    // SetLocale returns the locale it replaces, so setting 1031 still answers 1033 and the next
    // GetLocale shows 1031. The two rejected calls must leave 1031 in place, which SetLocale()
    // then confirms; keep these rows in order. RGB puts red in the low byte, 255 + 128 * 256 + 1 *
    // 65536 = 98559, and caps parts above 255.
    ExpectValues({
        {"Escape(\"a b&c/é\" & ChrW(8364))", "String:a%20b%26c/%E9%u20AC"},
        {"Unescape(\"a%20b%26c/%E9%u20AC\") = \"a b&c/é\" & ChrW(8364)", "Boolean:True"},
        {"Unescape(\"100%\" & \"%zz%u12\")", "String:100%%zz%u12"},
        {"Escape(Null)", "Null:"},
        {"Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"an\"), \",\")", "String:Banana"},
        {"Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"A\", True, vbTextCompare), \",\")", "String:apple,Banana"},
        {"Join(Filter(Array(\"apple\", \"Banana\", \"cherry\"), \"an\", False), \",\")", "String:apple,cherry"},
        {"UBound(Filter(Array(\"a\"), \"z\"))", "Long:-1"},
        {"Filter(\"abc\", \"a\")", "error 13"},
        {"Filter(Array(\"a\"), Null)", "error 94"},
        {"RGB(255, 128, 1)", "Long:98559"},
        {"RGB(300, 0, 0)", "Long:255"},
        {"RGB(-1, 0, 0)", "error 5"},
        {"vbRed = RGB(255, 0, 0)", "Boolean:True"},
        {"GetLocale()", "Long:1033"},
        {"SetLocale(\"en-us\")", "Long:1033"},
        {"SetLocale(1031)", "Long:1033"},
        {"GetLocale()", "Long:1031"},
        {"SetLocale(12345)", "error 5"},
        {"SetLocale(\"xx-yy\")", "error 5"},
        {"SetLocale()", "Long:1031"},
        {"ScriptEngine & ScriptEngineMajorVersion & \".\" & ScriptEngineMinorVersion", "String:VBScript5.8"},
        {"TypeName(ScriptEngineBuildVersion)", "String:Long"},
    });
}

TEST(LibraryFormat, ExtremeValuesFromAHostGiveOverflow)
{
    vb::Engine engine;
    auto* host = new vb::HostObject(u"Host");
    host->addValue(u"Nan", vb::Value::dbl(std::numeric_limits<double>::quiet_NaN()));
    host->addValue(u"Inf", vb::Value::dbl(std::numeric_limits<double>::infinity()));
    // The lowest 64-bit value has no positive counterpart, so both Abs and negation must report
    // overflow.
    host->addValue(u"Low", vb::Value::currency(std::numeric_limits<std::int64_t>::min()));
    engine.addObject(u"Host", host);
    // NaN compares false with everything, so a range check that only looks for values too low or
    // too high would let it through.
    for (const char* expression : {"CDate(Host.Nan)", "FormatNumber(Host.Inf)", "FormatPercent(Host.Nan)",
                                   "DateAdd(\"d\", 1, Host.Nan)", "Year(Host.Inf)", "Abs(Host.Low)", "-Host.Low"})
        EXPECT_EQ(vbtest::Evaluate(engine, expression), "error 6") << expression;
}
