#pragma once
// Calendar arithmetic over VB date values (days since 30 December 1899; before that
// day the fraction counts the time forwards from the whole day below, so -1.25 is
// 29 December 1899 06:00). Shared by the date and the formatting built-ins.
#include "vbscript/Value.h"

#include <string>

namespace vb {

// Seconds on a straight time line (0 = 30 December 1899 00:00) and back.
double DateToLinearSeconds(double date);
// Error 5 when the result lies outside the years 100 to 9999.
double LinearSecondsToDate(double seconds);
// The whole day of a date on the straight line.
double DayNumber(double date);

// 1..7 counted from firstDayOfWeek (1 = Sunday; 0 = the system's, Sunday).
int WeekdayOf(double date, int firstDayOfWeek);

// en-US names; month 1..12, weekday 1 = Sunday.
std::u16string MonthNameText(int month, bool abbreviate);
std::u16string WeekdayNameText(int weekday, bool abbreviate);

// A date argument: a date, a number or a date text (13 "Type mismatch" otherwise).
double DateArgument(const Value& value);

} // namespace vb
