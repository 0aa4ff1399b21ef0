// Date and time built-ins: Date, Time, Now, Timer, DateAdd, DateDiff, DatePart,
// DateSerial, DateValue, TimeSerial, TimeValue, Year ... Second, Weekday, names.
#include "vbscript/Builtins.h"

#include "vbscript/Calendar.h"
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vb {
namespace {

bool Optional(std::span<Value> a, std::size_t i) { return i < a.size() && !IsMissing(a[i]) && !a[i].isNull(); }

struct Parts {
    int year, month, day, hour, minute, second;
};

Parts Split(double date)
{
    Parts p{};
    DateParts(date, p.year, p.month, p.day, p.hour, p.minute, p.second);
    return p;
}

// The local wall clock as a date value with whole seconds, and the seconds since midnight.
double LocalNow(double* secondsSinceMidnight = nullptr)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    double date = 0;
    DateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date);
    const int daySeconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    if (secondsSinceMidnight) {
        const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        *secondsSinceMidnight = daySeconds + static_cast<double>(millis) / 1000.0;
    }
    return date + daySeconds / 86400.0;
}

Value BuiltinNow(Engine&, std::span<Value>) { return Value::date(LocalNow()); }
Value BuiltinDate(Engine&, std::span<Value>) { return Value::date(std::trunc(LocalNow())); }
Value BuiltinTime(Engine&, std::span<Value>)
{
    const double now = LocalNow();
    return Value::date(now - std::trunc(now));
}

Value BuiltinTimer(Engine&, std::span<Value>)
{
    double seconds = 0;
    LocalNow(&seconds);
    return Value::single(static_cast<float>(seconds));
}

int FirstDayOfWeek(std::span<Value> a, std::size_t i)
{
    if (!Optional(a, i))
        return 1;
    const std::int32_t day = ToLong(a[i]);
    if (day < 0 || day > 7)
        throw VbError(InvalidProcedureCall);
    return day == 0 ? 1 : day;
}

int FirstWeekOfYear(std::span<Value> a, std::size_t i)
{
    if (!Optional(a, i))
        return 1;
    const std::int32_t rule = ToLong(a[i]);
    if (rule < 0 || rule > 3)
        throw VbError(InvalidProcedureCall);
    return rule == 0 ? 1 : rule;
}

double SerialDay(int year, int month, int day)
{
    double date = 0;
    if (!DateSerial(year, month, day, date))
        throw VbError(InvalidProcedureCall);
    return date;
}

// Week number of a date: week 1 holds 1 January (rule 1), its first four days (rule 2)
// or is the first full week (rule 3); days before week 1 belong to the last week of the year before.
int WeekOfYear(double date, int firstDayOfWeek, int rule)
{
    const double day = DayNumber(date);
    int year = Split(day).year;
    for (int attempt = 0; attempt < 2; ++attempt, --year) {
        const double january1 = SerialDay(year, 1, 1);
        const int weekday = WeekdayOf(january1, firstDayOfWeek);
        double start = january1 - (weekday - 1);
        if ((rule == 2 && 8 - weekday < 4) || (rule == 3 && weekday != 1))
            start = january1 + (8 - weekday);
        if (day >= start)
            return static_cast<int>(std::floor((day - start) / 7.0)) + 1;
    }
    return 1;
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };

Interval ReadInterval(const Value& value)
{
    const std::u16string text = FoldCase(ToString(value));
    static const std::pair<const char16_t*, Interval> names[] = {
        {u"yyyy", Interval::Year}, {u"q", Interval::Quarter}, {u"m", Interval::Month},
        {u"y", Interval::DayOfYear}, {u"d", Interval::Day}, {u"w", Interval::Weekday},
        {u"ww", Interval::Week}, {u"h", Interval::Hour}, {u"n", Interval::Minute}, {u"s", Interval::Second},
    };
    for (const auto& [name, interval] : names) {
        if (text == name)
            return interval;
    }
    throw VbError(InvalidProcedureCall);
}

Value BuiltinDateAdd(Engine&, std::span<Value> a)
{
    const Interval interval = ReadInterval(a[0]);
    if (a[1].isNull() || a[2].isNull())
        return Value::null();
    const double number = ToDouble(a[1]);
    const double date = DateArgument(a[2]);
    if (!(std::fabs(number) < 1e10))
        throw VbError(InvalidProcedureCall);
    const double count = RoundHalfEven(number);
    switch (interval) {
    case Interval::Year: case Interval::Quarter: case Interval::Month: {
        const double months = count * (interval == Interval::Year ? 12 : interval == Interval::Quarter ? 3 : 1);
        if (std::fabs(months) > 200000)
            throw VbError(InvalidProcedureCall);
        const Parts p = Split(date);
        const int total = p.year * 12 + (p.month - 1) + static_cast<int>(months);
        const int year = total / 12;
        const int month = total % 12 + 1;
        if (total < 0 || year < 100 || year > 9999)
            throw VbError(InvalidProcedureCall);
        // The day is kept when the month has it, else the month's last day is taken.
        static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int lastDay = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
        const double day = SerialDay(year, month, std::min(p.day, lastDay));
        const double timeOfDay = DateToLinearSeconds(date) - DayNumber(date) * 86400.0;
        return Value::date(LinearSecondsToDate(day * 86400.0 + timeOfDay));
    }
    default: break;
    }
    double seconds = 0;
    switch (interval) {
    case Interval::DayOfYear: case Interval::Day: case Interval::Weekday: seconds = count * 86400.0; break;
    case Interval::Week: seconds = count * 7 * 86400.0; break;
    case Interval::Hour: seconds = count * 3600.0; break;
    case Interval::Minute: seconds = count * 60.0; break;
    default: seconds = count; break;
    }
    return Value::date(LinearSecondsToDate(DateToLinearSeconds(date) + seconds));
}

Value BuiltinDateDiff(Engine&, std::span<Value> a)
{
    const Interval interval = ReadInterval(a[0]);
    if (a[1].isNull() || a[2].isNull())
        return Value::null();
    const double first = DateArgument(a[1]);
    const double second = DateArgument(a[2]);
    const int firstDayOfWeek = FirstDayOfWeek(a, 3);
    FirstWeekOfYear(a, 4);
    const Parts p1 = Split(first);
    const Parts p2 = Split(second);
    const double s1 = std::floor(DateToLinearSeconds(first) + 0.5);
    const double s2 = std::floor(DateToLinearSeconds(second) + 0.5);
    double result = 0;
    switch (interval) {
    case Interval::Year: result = p2.year - p1.year; break;
    case Interval::Quarter: result = (p2.year * 4 + (p2.month - 1) / 3) - (p1.year * 4 + (p1.month - 1) / 3); break;
    case Interval::Month: result = (p2.year * 12 + p2.month) - (p1.year * 12 + p1.month); break;
    case Interval::DayOfYear: case Interval::Day: result = DayNumber(second) - DayNumber(first); break;
    case Interval::Weekday: result = std::trunc((DayNumber(second) - DayNumber(first)) / 7.0); break;
    case Interval::Week: {
        const double start1 = DayNumber(first) - (WeekdayOf(first, firstDayOfWeek) - 1);
        const double start2 = DayNumber(second) - (WeekdayOf(second, firstDayOfWeek) - 1);
        result = (start2 - start1) / 7.0;
        break;
    }
    case Interval::Hour: result = std::floor(s2 / 3600.0) - std::floor(s1 / 3600.0); break;
    case Interval::Minute: result = std::floor(s2 / 60.0) - std::floor(s1 / 60.0); break;
    case Interval::Second: result = s2 - s1; break;
    }
    if (std::fabs(result) > 2147483647.0)
        throw VbError(Overflow);
    return Value::lng(static_cast<std::int32_t>(result));
}

Value BuiltinDatePart(Engine&, std::span<Value> a)
{
    const Interval interval = ReadInterval(a[0]);
    if (a[1].isNull())
        return Value::null();
    const double date = DateArgument(a[1]);
    const int firstDayOfWeek = FirstDayOfWeek(a, 2);
    const int rule = FirstWeekOfYear(a, 3);
    const Parts p = Split(date);
    int result = 0;
    switch (interval) {
    case Interval::Year: result = p.year; break;
    case Interval::Quarter: result = (p.month - 1) / 3 + 1; break;
    case Interval::Month: result = p.month; break;
    case Interval::DayOfYear: result = static_cast<int>(DayNumber(date) - SerialDay(p.year, 1, 1)) + 1; break;
    case Interval::Day: result = p.day; break;
    case Interval::Weekday: result = WeekdayOf(date, firstDayOfWeek); break;
    case Interval::Week: result = WeekOfYear(date, firstDayOfWeek, rule); break;
    case Interval::Hour: result = p.hour; break;
    case Interval::Minute: result = p.minute; break;
    case Interval::Second: result = p.second; break;
    }
    return Value::integer(static_cast<std::int16_t>(result));
}

Value BuiltinDateSerial(Engine&, std::span<Value> a)
{
    std::int32_t year = ToInteger(a[0]);
    const std::int32_t month = ToInteger(a[1]);
    const std::int32_t day = ToInteger(a[2]);
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    return Value::date(SerialDay(year, month, day));
}

Value BuiltinTimeSerial(Engine&, std::span<Value> a)
{
    const double seconds = ToInteger(a[0]) * 3600.0 + ToInteger(a[1]) * 60.0 + ToInteger(a[2]);
    return Value::date(LinearSecondsToDate(seconds));
}

Value BuiltinDateValue(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::date(std::trunc(DateArgument(a[0])));
}

Value BuiltinTimeValue(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const double date = DateArgument(a[0]);
    return Value::date(std::fabs(date - std::trunc(date)));
}

template <int Parts::*field>
Value PartOf(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const Parts p = Split(DateArgument(a[0]));
    return Value::integer(static_cast<std::int16_t>(p.*field));
}

Value BuiltinWeekday(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const double date = DateArgument(a[0]);
    return Value::integer(static_cast<std::int16_t>(WeekdayOf(date, FirstDayOfWeek(a, 1))));
}

Value BuiltinWeekdayName(Engine&, std::span<Value> a)
{
    const std::int32_t weekday = ToLong(a[0]);
    const bool abbreviate = Optional(a, 1) && ToBoolean(a[1]);
    const int firstDayOfWeek = FirstDayOfWeek(a, 2);
    if (weekday < 1 || weekday > 7)
        throw VbError(InvalidProcedureCall);
    return Value::string(WeekdayNameText((weekday - 1 + firstDayOfWeek - 1) % 7 + 1, abbreviate));
}

Value BuiltinMonthName(Engine&, std::span<Value> a)
{
    const std::int32_t month = ToLong(a[0]);
    if (month < 1 || month > 12)
        throw VbError(InvalidProcedureCall);
    return Value::string(MonthNameText(month, Optional(a, 1) && ToBoolean(a[1])));
}

} // namespace

void RegisterDateBuiltins(Builtins& b)
{
    b.add(u"Now", 0, 0, BuiltinNow);
    b.add(u"Date", 0, 0, BuiltinDate);
    b.add(u"Time", 0, 0, BuiltinTime);
    b.add(u"Timer", 0, 0, BuiltinTimer);
    b.add(u"DateAdd", 3, 3, BuiltinDateAdd);
    b.add(u"DateDiff", 3, 5, BuiltinDateDiff);
    b.add(u"DatePart", 2, 4, BuiltinDatePart);
    b.add(u"DateSerial", 3, 3, BuiltinDateSerial);
    b.add(u"TimeSerial", 3, 3, BuiltinTimeSerial);
    b.add(u"DateValue", 1, 1, BuiltinDateValue);
    b.add(u"TimeValue", 1, 1, BuiltinTimeValue);
    b.add(u"Year", 1, 1, PartOf<&Parts::year>);
    b.add(u"Month", 1, 1, PartOf<&Parts::month>);
    b.add(u"Day", 1, 1, PartOf<&Parts::day>);
    b.add(u"Hour", 1, 1, PartOf<&Parts::hour>);
    b.add(u"Minute", 1, 1, PartOf<&Parts::minute>);
    b.add(u"Second", 1, 1, PartOf<&Parts::second>);
    b.add(u"Weekday", 1, 2, BuiltinWeekday);
    b.add(u"WeekdayName", 1, 3, BuiltinWeekdayName);
    b.add(u"MonthName", 1, 2, BuiltinMonthName);
    const std::pair<const char16_t*, int> constants[] = {
        {u"vbUseSystemDayOfWeek", 0}, {u"vbSunday", 1}, {u"vbMonday", 2}, {u"vbTuesday", 3}, {u"vbWednesday", 4},
        {u"vbThursday", 5}, {u"vbFriday", 6}, {u"vbSaturday", 7}, {u"vbUseSystem", 0}, {u"vbFirstJan1", 1},
        {u"vbFirstFourDays", 2}, {u"vbFirstFullWeek", 3}, {u"vbGeneralDate", 0}, {u"vbLongDate", 1},
        {u"vbShortDate", 2}, {u"vbLongTime", 3}, {u"vbShortTime", 4},
    };
    for (const auto& [name, value] : constants)
        b.addConstant(name, Value::integer(static_cast<std::int16_t>(value)));
}

} // namespace vb
