#pragma once
// VB's coercions between Variant types.
#include "vbscript/Value.h"

#include <cstdint>
#include <string>

namespace vb {

// The value behind a reference, with objects replaced by their default value
// (Nothing gives 91 "Object variable not set").
Value Primitive(const Value& value);

double ToDouble(const Value& value);            // CDbl
std::int32_t ToLong(const Value& value);        // CLng
std::int16_t ToInteger(const Value& value);     // CInt
std::uint8_t ToByte(const Value& value);        // CByte
bool ToBoolean(const Value& value);             // CBool
std::u16string ToString(const Value& value);    // CStr: Null gives 94 "Invalid use of Null"
std::u16string ToText(const Value& value);      // as & concatenates: Null reads as ""
double ToDate(const Value& value);              // CDate
std::int64_t ToCurrency(const Value& value);    // CCur, scaled by 10000

// Converts a value for arithmetic: numbers stay, Empty is Integer 0, a String is read
// as a Double (13 when not numeric). Null stays Null.
Value ToArithmetic(const Value& value);

// Text of numbers and dates as CStr writes them.
std::u16string CurrencyToText(std::int64_t scaled);
std::u16string DateToText(double date);
// Reads a date/time text (the forms of date literals and CDate); false when none fits.
bool ParseDate(std::u16string_view text, double& date);
// Days since 30 December 1899 for a calendar date; false when out of range.
bool DateSerial(int year, int month, int day, double& date);
void DateParts(double date, int& year, int& month, int& day, int& hour, int& minute, int& second);

std::u16string TypeName(const Value& value);

// Longest string the engine builds; longer results raise 14 "Out of string space".
constexpr std::size_t kMaxStringLength = std::size_t(1) << 28;
void CheckStringLength(std::size_t length);

} // namespace vb
