// Date built-ins: calendar arithmetic across month ends and leap years, parts,
// names, week numbers and their argument errors.
#include "LibraryTestSupport.h"

#include <cmath>
#include <ctime>

using vbtest::ExpectValues;

// Evaluates date expressions as script text and compares the printed type and value, or the error
// number, with a fixed answer. The table tests each hand their rows to ExpectValues, which runs
// them in order on one engine made for that call, so nothing carries over between tests. The last
// test has no fixed answers: it reads the C library's local time first and holds the script's
// clock functions against it.
TEST(LibraryDates, DateAddKeepsTheDayOrTakesTheMonthsLastDay)
{
    // A missing target day is clamped: 1/31/2024 plus one month would be 2/31, so it becomes 2/29.
    // "w" and "y" add plain days, as "d" does, and 1.5 days round to 2. Dates before 12/30/1899
    // have negative serials whose fraction still counts forward in the day: six hours after
    // 12/29/1899 (-1) is -1.25, while plain addition would give -0.75, which is 6 PM on 12/30.
    ExpectValues({
        {"DateAdd(\"m\", 1, #1/31/2024#)", "Date:2/29/2024"},
        {"DateAdd(\"m\", 1, #1/31/2023#)", "Date:2/28/2023"},
        {"DateAdd(\"m\", -1, #3/31/2023#)", "Date:2/28/2023"},
        {"DateAdd(\"yyyy\", 1, #2/29/2024#)", "Date:2/28/2025"},
        {"DateAdd(\"yyyy\", 4, #2/29/2024#)", "Date:2/29/2028"},
        {"DateAdd(\"q\", 1, #11/30/2023#)", "Date:2/29/2024"},
        {"DateAdd(\"m\", 13, #12/15/2023 6:30:00 PM#)", "Date:1/15/2025 6:30:00 PM"},
        {"DateAdd(\"d\", 1, #2/28/2023#)", "Date:3/1/2023"},
        {"DateAdd(\"d\", 1, #2/28/2024#)", "Date:2/29/2024"},
        {"DateAdd(\"d\", -1, #3/1/2100#)", "Date:2/28/2100"},
        {"DateAdd(\"d\", 1, #2/28/2000#)", "Date:2/29/2000"},
        {"DateAdd(\"ww\", 2, #12/25/2023#)", "Date:1/8/2024"},
        {"DateAdd(\"w\", 3, #1/1/2024#)", "Date:1/4/2024"},
        {"DateAdd(\"y\", 365, #1/1/2024#)", "Date:12/31/2024"},
        {"DateAdd(\"h\", 25, #12/31/2023 11:00:00 PM#)", "Date:1/2/2024"},
        {"DateAdd(\"n\", -90, #1/1/2024#)", "Date:12/31/2023 10:30:00 PM"},
        {"DateAdd(\"s\", 86399, #1/1/2024#)", "Date:1/1/2024 11:59:59 PM"},
        {"DateAdd(\"d\", 1.5, #1/1/2024#)", "Date:1/3/2024"},
        {"DateAdd(\"d\", 1, \"1/31/2024\")", "Date:2/1/2024"},
        {"DateAdd(\"d\", 1, Null)", "Null:"},
        {"DateAdd(\"x\", 1, #1/1/2024#)", "error 5"},
        {"DateAdd(\"yyyy\", 9000, #1/1/2024#)", "error 5"},
        {"DateAdd(\"d\", 1, \"not a date\")", "error 13"},
        {"DateAdd(\"d\", -1, #12/31/1899#)", "Date:12/30/1899"},
        {"DateAdd(\"h\", 6, #12/29/1899#)", "Date:12/29/1899 6:00:00 AM"},
    });
}

TEST(LibraryDates, DateDiffCountsBoundariesCrossed)
{
    // "ww" counts starts of a week, so Saturday 1/6 to Sunday 1/7 gives 1, while "w" counts whole
    // seven-day spans, so the 13 days from 1/1 to 1/14 also give 1. A bad first weekday (8) fails
    // even for "d", which has no use for it.
    ExpectValues({
        {"DateDiff(\"d\", #2/28/2024#, #3/1/2024#)", "Long:2"},
        {"DateDiff(\"d\", #2/28/2023#, #3/1/2023#)", "Long:1"},
        {"DateDiff(\"d\", #3/1/2024#, #2/28/2024#)", "Long:-2"},
        {"DateDiff(\"d\", #1/1/2024 11:59:00 PM#, #1/2/2024 12:01:00 AM#)", "Long:1"},
        {"DateDiff(\"yyyy\", #12/31/2023#, #1/1/2024#)", "Long:1"},
        {"DateDiff(\"m\", #1/31/2024#, #2/1/2024#)", "Long:1"},
        {"DateDiff(\"q\", #3/31/2024#, #4/1/2024#)", "Long:1"},
        {"DateDiff(\"h\", #1/1/2024 10:59:00 AM#, #1/1/2024 11:00:00 AM#)", "Long:1"},
        {"DateDiff(\"n\", #1/1/2024#, #1/2/2024#)", "Long:1440"},
        {"DateDiff(\"s\", #1/1/2024#, #1/1/2024 12:01:01 AM#)", "Long:61"},
        {"DateDiff(\"w\", #1/1/2024#, #1/14/2024#)", "Long:1"},
        {"DateDiff(\"ww\", #1/6/2024#, #1/7/2024#)", "Long:1"},
        {"DateDiff(\"ww\", #1/7/2024#, #1/8/2024#, vbMonday)", "Long:1"},
        {"DateDiff(\"ww\", #1/7/2024#, #1/13/2024#)", "Long:0"},
        {"DateDiff(\"d\", Null, #1/1/2024#)", "Null:"},
        {"DateDiff(\"d\", #1/1/2024#, #1/2/2024#, 8)", "error 5"},
        {"DateDiff(\"zz\", #1/1/2024#, #1/2/2024#)", "error 5"},
    });
}

TEST(LibraryDates, PartsNamesAndWeekNumbers)
{
    // By default week 1 holds January 1, so Sunday 1/2/2022 already opens week 2. With
    // vbFirstFourDays, the Monday week around 1/1/2021 has only three days in 2021 and stays week
    // 53 of 2020. Numeric strings are read as date serials, so one out of range gives error 6, not
    // 13.
    ExpectValues({
        {"Year(#2/29/2024 1:02:03 PM#)", "Integer:2024"},
        {"Month(#2/29/2024#)", "Integer:2"},
        {"Day(#2/29/2024#)", "Integer:29"},
        {"Hour(#2/29/2024 1:02:03 PM#)", "Integer:13"},
        {"Minute(#1:02:03 PM#)", "Integer:2"},
        {"Second(\"1:02:03 PM\")", "Integer:3"},
        {"Year(Null)", "Null:"},
        {"Day(\"soon\")", "error 13"},
        {"Hour(\"1E+22\")", "error 6"},
        {"CDate(\"-700000\")", "error 6"},
        {"Year(\"45000\")", "Integer:2023"},
        {"Weekday(#1/1/2024#)", "Integer:2"},
        {"Weekday(#1/1/2024#, vbMonday)", "Integer:1"},
        {"Weekday(#12/30/1899#)", "Integer:7"},
        {"Weekday(#1/1/2024#, 9)", "error 5"},
        {"WeekdayName(1)", "String:Sunday"},
        {"WeekdayName(1, True, vbMonday)", "String:Mon"},
        {"WeekdayName(8)", "error 5"},
        {"MonthName(2)", "String:February"},
        {"MonthName(12, True)", "String:Dec"},
        {"MonthName(0)", "error 5"},
        {"DatePart(\"y\", #12/31/2024#)", "Integer:366"},
        {"DatePart(\"q\", #8/1/2024#)", "Integer:3"},
        {"DatePart(\"ww\", #1/1/2022#)", "Integer:1"},
        {"DatePart(\"ww\", #1/2/2022#)", "Integer:2"},
        {"DatePart(\"ww\", #1/1/2021#, vbMonday, vbFirstFourDays)", "Integer:53"},
        {"DatePart(\"ww\", #1/4/2021#, vbMonday, vbFirstFourDays)", "Integer:1"},
        {"DatePart(\"ww\", #1/1/2022#, vbSunday, vbFirstFullWeek)", "Integer:52"},
        {"DatePart(\"w\", #1/1/2024#)", "Integer:2"},
    });
}

TEST(LibraryDates, SerialsAndValues)
{
    // DateSerial carries parts that are out of range: day 0 is the last day of the month before,
    // and day -1 the one before that. Month 40000 does not fit an Integer and gives error 6; year
    // 10000 fits but is no valid year, hence error 5. DateValue does not carry, so "2/30/2024" is
    // a type mismatch.
    ExpectValues({
        {"DateSerial(2024, 2, 30)", "Date:3/1/2024"},
        {"DateSerial(2023, 13, 1)", "Date:1/1/2024"},
        {"DateSerial(2024, 3, 0)", "Date:2/29/2024"},
        {"DateSerial(2024, 1, -1)", "Date:12/30/2023"},
        {"DateSerial(99, 1, 1)", "Date:1/1/1999"},
        {"DateSerial(5, 1, 1)", "Date:1/1/2005"},
        {"DateSerial(10000, 1, 1)", "error 5"},
        {"DateSerial(2024, 40000, 1)", "error 6"},
        {"TimeSerial(13, 5, 0)", "Date:1:05:00 PM"},
        {"TimeSerial(0, 90, 0)", "Date:1:30:00 AM"},
        {"TimeSerial(25, 0, 0)", "Date:12/31/1899 1:00:00 AM"},
        {"DateValue(\"2/29/2024 6:00 PM\")", "Date:2/29/2024"},
        {"TimeValue(\"2/29/2024 6:00 PM\")", "Date:6:00:00 PM"},
        {"DateValue(\"2/30/2024\")", "error 13"},
        {"DateValue(Null)", "Null:"},
        {"IsDate(\"2/29/2023\")", "Boolean:False"},
        {"IsDate(\"2/29/2024\")", "Boolean:True"},
    });
}

TEST(LibraryDates, ClockFunctionsFollowTheLocalClock)
{
    vb::Engine engine;
    // This one reading supplies the expected value of both the date and the Timer checks.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    EXPECT_EQ(vbtest::Evaluate(engine, "Year(Date) & \"/\" & Month(Now)"),
              "String:" + std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1));
    // Time carries only the fraction of a day, so its whole part must be 0.
    EXPECT_EQ(vbtest::Evaluate(engine, "TypeName(Time) & CLng(Int(Time))"), "String:Date0");
    const vb::Value timer = engine.eval(u"Timer");
    // A fatal check, so that asSingle below is reached only with a Single.
    ASSERT_EQ(timer.type(), vb::Type::Single);
    // Timer gives seconds since midnight: 1:02:03 AM is 3600 + 120 + 3 = 3723.
    const double seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // The margin covers the time between the two clock readings and the fraction of a second that
    // tm_sec lacks.
    EXPECT_LT(std::fabs(timer.asSingle() - seconds), 5.0);
}
