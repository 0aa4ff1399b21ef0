#pragma once
// VB's number rules, shared by the script engine and by the storage layer:
// Val's leading-number read, numeric text as VBScript's conversions read it,
// banker's rounding and the 16-bit and 32-bit integer conversions.
// Errors are thrown as vb::VbError (6 "Overflow", 13 "Type mismatch").
#include "vbscript/VbError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// Val: reads the leading number of a text. Blanks, tabs and line feeds are skipped
// anywhere; "&H" and "&O" read hexadecimal and octal (values that fit 16 bits are
// read as a signed 16-bit Integer, others as a signed 32-bit Long); an exponent
// may follow with E or D. Reading stops at the first character that does not fit;
// a text without a number gives 0. Throws Overflow when the number is too large.
double Val(std::u16string_view text);

// The result of reading a whole text as a number, the way VBScript's conversions
// (CDbl, CLng, arithmetic on strings, IsNumeric) read it.
struct NumericText {
    enum class Status { Ok, NotNumeric, Overflow };
    Status status = Status::NotNumeric;
    double value = 0.0;
    bool hexOrOctal = false;   // "&H"/"&O" form: bits holds the raw value
    std::uint64_t bits = 0;
};

// Reads a whole text as a number: surrounding white space, a leading sign or
// parentheses for a negative value, thousands separators ("1,000"), a decimal
// point, an exponent with E or D, or the "&H"/"&O" forms.
NumericText ReadNumericText(std::u16string_view text);

// The value of a hexadecimal digit in either case, or -1.
int HexDigitValue(char16_t c);

// IsNumeric on a text.
bool IsNumeric(std::u16string_view text);

// CDbl on a text: Type mismatch (13) when it is not numeric, Overflow (6) when too large.
double TextToDouble(std::u16string_view text);

// Rounds to the nearest integer, halves to the even neighbour (banker's rounding).
double RoundHalfEven(double value);
// Round(value, digits) with halves to even; digits 0..22.
double RoundHalfEven(double value, int digits);

// A number rounded with halves to even and held to low..high, for values read from files that must
// fit an integer. The caller decides what a NaN stands for; here it gives low.
std::int32_t RoundHalfEvenWithin(double value, std::int32_t low, std::int32_t high);

// CInt / CLng: banker's rounding, Overflow (6) outside the 16-bit / 32-bit range.
std::int16_t CInt(double value);
std::int32_t CLng(double value);
// CInt / CLng of a text: as the numeric conversions read it; "&H" forms wrap to the
// signed type ("&HFFFF" is -1 for CInt). Type mismatch (13) when not numeric.
std::int16_t CInt(std::u16string_view text);
std::int32_t CLng(std::u16string_view text);

// Number to text as CStr writes it: up to 15 significant digits for a Double
// (7 for a Single), scientific form "1E+15" / "1E-05" outside the plain range.
std::u16string DoubleToText(double value);
std::u16string SingleToText(float value);

} // namespace vb
