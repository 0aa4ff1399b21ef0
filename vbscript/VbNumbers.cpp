/*
 * Converts between text and numbers by VBScript's rules, and rounds halves to the even neighbour.
 * Val reads as much of the start of a text as makes a number, while ReadNumericText wants the
 * whole text to be one; both use the same digit readers. Decimal digits are first copied to a
 * plain ASCII string, which ParseDecimal then converts. ReadNumericText reports trouble as a
 * status, and the conversions built on it turn that into Type mismatch or Overflow errors.
 * Formatting goes the other way with a fixed number of significant digits.
 */
#include "vbscript/VbNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vb {
namespace {

// ASCII digits alone, so ReadDecimal can narrow an accepted character to char without loss.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Includes the no-break space (0xA0). Val does not use this set; it drops just spaces, tabs and
// line feeds.
bool IsWhite(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0xA0;
}

// Reads the digits of a "&H"/"&O" number starting at text[pos]; returns the count read.
// Sets tooLarge when the value does not fit 32 bits.
std::size_t ReadRadixDigits(std::u16string_view text, std::size_t pos, int radix, std::uint64_t& bits, bool& tooLarge)
{
    bits = 0;
    tooLarge = false;
    std::size_t count = 0;
    while (pos + count < text.size()) {
        const int digit = HexDigitValue(text[pos + count]);
        // The digit value can be as high as 15, so the radix test is what ends an octal number at
        // an 8 or a letter: "&O18" has one digit.
        if (digit < 0 || digit >= radix)
            break;
        bits = bits * static_cast<unsigned>(radix) + static_cast<unsigned>(digit);
        if (bits > 0xFFFFFFFFull)
            tooLarge = true;
        if (bits > (1ull << 40))
            bits = 1ull << 40;   // keeps the loop free of wrap-around; the value is an overflow anyway
        // Counting continues after an overflow, so that ReadNumericText can still tell an
        // oversized number from one followed by other characters.
        ++count;
    }
    return count;
}

// VB's radix numbers: 16-bit signed when the value fits 16 bits, else 32-bit signed.
double RadixValue(std::uint64_t bits)
{
    // Examples: &HFFFF gives -1, &H10000 gives 65536 and &HFFFFFFFF gives -1. Callers rule out
    // tooLarge first, so bits fits 32 bits here.
    if (bits <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// Converts "digits[.digits][e[+-]digits]" (ASCII, no sign) to a double.
NumericText::Status ParseDecimal(const std::string& ascii, double& out)
{
    // from_chars ignores the locale, so the decimal separator is a point on every system.
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), out, std::chars_format::general);
    if (result.ec == std::errc())
        return std::isinf(out) ? NumericText::Status::Overflow : NumericText::Status::Ok;
    if (result.ec != std::errc::result_out_of_range)
        return NumericText::Status::NotNumeric;
    // Out of range: too small reads as 0, too large is an overflow. Decide by the
    // position of the first significant digit plus the exponent.
    long magnitude = 0;
    // magnitude counts the digits before the point from the first nonzero one, or goes negative by
    // the position of the first nonzero digit after it. "12e400" gives 2 + 400, an overflow;
    // "0.001e-400" gives -3 - 400, which reads as 0.
    bool seenPoint = false;
    bool significant = false;
    std::size_t i = 0;
    for (; i < ascii.size() && ascii[i] != 'e'; ++i) {
        const char c = ascii[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!significant && c == '0') {
            if (seenPoint)
                --magnitude;
        } else {
            if (!significant && seenPoint)
                --magnitude;
            significant = true;
            if (!seenPoint)
                ++magnitude;
        }
    }
    long exponent = 0;
    if (i < ascii.size()) {
        bool negative = false;
        ++i;
        if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-'))
            negative = ascii[i++] == '-';
        // The cap stops a very long exponent from overflowing the sum, and is still far beyond the
        // range of a double.
        for (; i < ascii.size(); ++i)
            exponent = std::min(exponent * 10 + (ascii[i] - '0'), 100000L);
        if (negative)
            exponent = -exponent;
    }
    if (significant && magnitude + exponent > 0)
        return NumericText::Status::Overflow;
    // from_chars leaves its output unchanged when the value is out of range, so the zero has to be
    // stored here.
    out = 0.0;
    return NumericText::Status::Ok;
}

// Reads mantissa and optional exponent from text[pos]; appends ASCII to out.
// Stops at the first character that does not fit. Thousands separators are skipped
// when allowCommas is set. Returns the position after the number and the digit count.
std::size_t ReadDecimal(std::u16string_view text, std::size_t pos, bool allowCommas, std::string& out, int& digits)
{
    digits = 0;
    // Commas count after the first digit and before the point, and their spacing is not checked:
    // "1,234" and "12,34" both read as 1234.
    while (pos < text.size() && (IsDigit(text[pos]) || (allowCommas && digits > 0 && text[pos] == u','))) {
        if (text[pos] != u',') {
            out += static_cast<char>(text[pos]);
            ++digits;
        }
        ++pos;
    }
    // The point may lack digits on one side, as in "5." or ".5". A lone "." leaves digits at 0,
    // which callers take as no number.
    if (pos < text.size() && text[pos] == u'.') {
        out += '.';
        ++pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            out += static_cast<char>(text[pos]);
            ++digits;
            ++pos;
        }
    }
    if (digits == 0)
        return pos;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E' || text[pos] == u'd' || text[pos] == u'D')) {
        // The exponent is collected apart and added once a digit is found. In "5e+" the position
        // stays at the "e", so Val returns 5 and ReadNumericText rejects the text.
        std::size_t next = pos + 1;
        // Written as a lowercase "e" whichever of e, E, d or D the text used, because ParseDecimal
        // looks for that letter.
        std::string exponent = "e";
        if (next < text.size() && (text[next] == u'+' || text[next] == u'-'))
            exponent += static_cast<char>(text[next++]);
        if (next < text.size() && IsDigit(text[next])) {
            while (next < text.size() && IsDigit(text[next]))
                exponent += static_cast<char>(text[next++]);
            out += exponent;
            pos = next;
        }
    }
    return pos;
}

} // namespace

// Returns -1 for other characters, so callers can test for a negative value and need no separate
// check.
int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Blanks are removed throughout before reading, so "1 2 3" gives 123. Text that does not start
// with a number gives 0 and not an error; a number too large throws Overflow.
double Val(std::u16string_view text)
{
    std::u16string compact;
    compact.reserve(text.size());
    for (const char16_t c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            compact += c;
    }
    if (compact.size() >= 2 && compact[0] == u'&') {
        const char16_t kind = compact[1];
        const int radix = (kind == u'h' || kind == u'H') ? 16 : (kind == u'o' || kind == u'O') ? 8 : 0;
        if (radix == 0)
            return 0.0;
        std::uint64_t bits = 0;
        bool tooLarge = false;
        // Characters after the digits are ignored: "&HFFzz" gives 255.
        if (ReadRadixDigits(compact, 2, radix, bits, tooLarge) == 0)
            return 0.0;
        if (tooLarge)
            throw VbError(Overflow);
        return RadixValue(bits);
    }
    std::size_t pos = 0;
    bool negative = false;
    if (pos < compact.size() && (compact[pos] == u'+' || compact[pos] == u'-'))
        negative = compact[pos++] == u'-';
    std::string ascii;
    int digits = 0;
    // Commas are not allowed here, so "1,234" gives 1. The end position is dropped because
    // trailing text does not matter to Val.
    ReadDecimal(compact, pos, false, ascii, digits);
    if (digits == 0)
        return 0.0;
    double value = 0.0;
    if (ParseDecimal(ascii, value) == NumericText::Status::Overflow)
        throw VbError(Overflow);
    return negative ? -value : value;
}

// Unlike Val, trims only the ends and accepts the text if nothing is left over. Callers must look
// at the status before using the value.
NumericText ReadNumericText(std::u16string_view text)
{
    NumericText result;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhite(text[begin]))
        ++begin;
    while (end > begin && IsWhite(text[end - 1]))
        --end;
    text = text.substr(begin, end - begin);
    if (text.empty())
        return result;

    if (text[0] == u'&') {
        // The shortest radix number is the prefix plus one digit. This also means the count
        // compared below is at least 1.
        if (text.size() < 3)
            return result;
        const char16_t kind = text[1];
        const int radix = (kind == u'h' || kind == u'H') ? 16 : (kind == u'o' || kind == u'O') ? 8 : 0;
        std::uint64_t bits = 0;
        bool tooLarge = false;
        // Trailing characters are checked before size, so an oversized number followed by other
        // text is not numeric instead of an overflow.
        if (radix == 0 || ReadRadixDigits(text, 2, radix, bits, tooLarge) != text.size() - 2)
            return result;
        if (tooLarge) {
            result.status = NumericText::Status::Overflow;
            return result;
        }
        result.status = NumericText::Status::Ok;
        result.hexOrOctal = true;
        // The raw bits are kept because value has lost the width: CInt and CLng each apply their
        // own to them.
        result.bits = bits;
        result.value = RadixValue(bits);
        return result;
    }

    bool negative = false;
    std::size_t pos = 0;
    bool parenthesised = false;
    // Parentheses mean a negative amount: "(5)" is -5. A sign inside them, as in "(-5)", is
    // rejected, and so is a blank after the opening one.
    if (text[0] == u'(' && text.back() == u')') {
        parenthesised = true;
        negative = true;
        text = text.substr(1, text.size() - 2);
    }
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        if (parenthesised)
            return result;
        negative = text[pos++] == u'-';
        // Blanks may stand between sign and digits: "- 5" is -5.
        while (pos < text.size() && IsWhite(text[pos]))
            ++pos;
    }
    std::string ascii;
    int digits = 0;
    pos = ReadDecimal(text, pos, true, ascii, digits);
    if (digits == 0 || pos != text.size())
        return result;
    result.status = ParseDecimal(ascii, result.value);
    if (negative)
        result.value = -result.value;
    return result;
}

// A number beyond the range of a double, such as "1e999", is not numeric either.
bool IsNumeric(std::u16string_view text)
{
    return ReadNumericText(text).status == NumericText::Status::Ok;
}

double TextToDouble(std::u16string_view text)
{
    const NumericText number = ReadNumericText(text);
    if (number.status == NumericText::Status::NotNumeric)
        throw VbError(TypeMismatch);
    if (number.status == NumericText::Status::Overflow)
        throw VbError(Overflow);
    return number.value;
}

// floor makes fraction lie between 0 and 1 for negative values too: 2.5 gives 2, 3.5 gives 4, and
// -2.5 has floor -3, which is odd, so gives -2.
double RoundHalfEven(double value)
{
    // Infinity and NaN pass through unchanged, leaving the callers' range checks to deal with
    // them.
    if (!std::isfinite(value))
        return value;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1.0;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

double RoundHalfEven(double value, int digits)
{
    if (digits <= 0)
        return RoundHalfEven(value);
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    // If scaling overflows, the value is returned as it came: 1e300 to 20 digits stays 1e300.
    // Otherwise 0.125 to 2 digits goes 12.5, 12, 0.12.
    if (!std::isfinite(scaled))
        return value;
    return RoundHalfEven(scaled) / scale;
}

std::int32_t RoundHalfEvenWithin(double value, std::int32_t low, std::int32_t high)
{
    const double rounded = RoundHalfEven(value);
    // Written as a negated test so that NaN gives low. Both limits are handled before the cast,
    // which is undefined for values out of range.
    if (!(rounded > double(low)))
        return low;
    if (rounded >= double(high))
        return high;
    return static_cast<std::int32_t>(rounded);
}

std::int16_t CInt(double value)
{
    const double rounded = RoundHalfEven(value);
    // The range is tested after rounding: 32767.5 becomes 32768 and overflows, while -32768.5
    // becomes -32768 and fits. The negated form makes NaN an overflow too.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw VbError(Overflow);
    return static_cast<std::int16_t>(rounded);
}

std::int32_t CLng(double value)
{
    const double rounded = RoundHalfEven(value);
    // A double holds each 32-bit integer exactly, so these limits are exact.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw VbError(Overflow);
    return static_cast<std::int32_t>(rounded);
}

std::int16_t CInt(std::u16string_view text)
{
    const NumericText number = ReadNumericText(text);
    if (number.status == NumericText::Status::NotNumeric)
        throw VbError(TypeMismatch);
    if (number.status == NumericText::Status::Overflow)
        throw VbError(Overflow);
    if (number.hexOrOctal) {
        // A radix number may use all 16 bits, the top one being the sign: "&HFFFF" gives -1 and
        // "&H10000" overflows.
        if (number.bits > 0xFFFF)
            throw VbError(Overflow);
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(number.bits));
    }
    return CInt(number.value);
}

std::int32_t CLng(std::u16string_view text)
{
    const NumericText number = ReadNumericText(text);
    if (number.status == NumericText::Status::NotNumeric)
        throw VbError(TypeMismatch);
    if (number.status == NumericText::Status::Overflow)
        throw VbError(Overflow);
    // Takes the bits as 32-bit, so "&HFFFF" gives 65535 here, whereas TextToDouble gives -1 for
    // the same text.
    if (number.hexOrOctal)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(number.bits));
    return CLng(number.value);
}

namespace {

std::u16string FormatGeneral(double value, int precision)
{
    // Catches negative zero as well, which would otherwise print with a minus sign.
    if (value == 0.0)
        return u"0";
    if (std::isnan(value))
        return u"NaN";
    if (std::isinf(value))
        return value > 0 ? u"1.#INF" : u"-1.#INF";
    char buffer[64];
    // precision counts significant digits, and trailing zeros are dropped. With 15 digits, 1e14
    // prints in full and 1e15 as 1E+15.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::u16string out;
    // to_chars writes no terminating null, so the loop runs to the end pointer it returned.
    for (const char* p = buffer; p != result.ptr; ++p)
        out += static_cast<char16_t>(*p == 'e' ? 'E' : *p);
    return out;
}

} // namespace

// Fifteen digits hide the last binary rounding errors: 0.1 + 0.2 prints as 0.3. Reading the text
// back may therefore give a slightly different double.
std::u16string DoubleToText(double value)
{
    return FormatGeneral(value, 15);
}

// Seven digits suit a Single's precision: 0.1 widened to double would show as 0.100000001490116
// with fifteen.
std::u16string SingleToText(float value)
{
    return FormatGeneral(static_cast<double>(value), 7);
}

} // namespace vb
