/*
 * Maps VB dates to seconds on a straight line and back, so that times before 30 December 1899 add
 * up like later ones; day numbers and weekdays are derived from that line. The name lookups and
 * the conversion of script values stand beside it, and nothing here keeps state.
 */
#include "vbscript/Calendar.h"

#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include <cmath>

namespace vb {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kFirstDate = -657434.0;   // 1 January 100
constexpr double kLastDate = 2958466.0;    // 1 January 10000 (excluded)

} // namespace

double DateToLinearSeconds(double date)
{
    // For -1.25 the whole part is -1 and the fraction 0.25: -86400 + 21600 = -64800 seconds.
    const double whole = std::trunc(date);
    const double fraction = std::fabs(date - whole);
    return whole * kSecondsPerDay + fraction * kSecondsPerDay;
}

double LinearSecondsToDate(double seconds)
{
    // Whole milliseconds keep sums such as 0.1 s + 0.2 s from drifting past a second.
    seconds = std::round(seconds * 1000.0) / 1000.0;
    // Rounding down keeps the time of day positive on both sides of day 0: -64800 gives day -1 and
    // time 0.25, hence -1.25.
    const double days = std::floor(seconds / kSecondsPerDay);
    const double time = (seconds - days * kSecondsPerDay) / kSecondsPerDay;
    const double date = days >= 0 ? days + time : days - time;
    // The negated form lets NaN, which fails both comparisons, raise the error too.
    if (!(days >= kFirstDate && days < kLastDate))
        throw VbError(InvalidProcedureCall);
    return date;
}

double DayNumber(double date)
{
    return std::floor(DateToLinearSeconds(date) / kSecondsPerDay);
}

int WeekdayOf(double date, int firstDayOfWeek)
{
    if (firstDayOfWeek == 0)
        firstDayOfWeek = 1;
    // Day 0 (30 December 1899) was a Saturday: weekday 7 counted from Sunday.
    const auto day = static_cast<long long>(DayNumber(date));
    // Adding 7 again lifts negative remainders: day -7 gives -1, then 6, so Saturday like day 0.
    const int fromSunday = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
    return (fromSunday - firstDayOfWeek + 7) % 7 + 1;
}

std::u16string MonthNameText(int month, bool abbreviate)
{
    static const char16_t* const names[] = {u"January", u"February", u"March", u"April", u"May", u"June", u"July",
                                            u"August", u"September", u"October", u"November", u"December"};
    std::u16string name = names[(month - 1) % 12];
    return abbreviate ? name.substr(0, 3) : name;
}

std::u16string WeekdayNameText(int weekday, bool abbreviate)
{
    static const char16_t* const names[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday",
                                            u"Saturday"};
    std::u16string name = names[(weekday - 1) % 7];
    return abbreviate ? name.substr(0, 3) : name;
}

double DateArgument(const Value& value)
{
    const Value v = Primitive(value);
    if (v.type() == Type::Date)
        return v.asDouble();
    // Whatever else Primitive leaves ends in the type mismatch.
    if (v.isString() || v.isNumeric() || v.isEmpty())
        return ToDate(v);
    throw VbError(TypeMismatch);
}

} // namespace vb
