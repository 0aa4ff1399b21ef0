/*
 * Implements the arithmetic, logical, joining and comparison operators on script values. Add,
 * Subtract and Multiply share one path that ranks the operand types, computes in a wider type and
 * then picks a result type that holds the answer. Integer division and Mod share their operand
 * preparation, and the two-operand logical operators share one routine working on 64-bit integers.
 * Comparisons reduce two values to -1, 0 or 1, which Compare turns into a Boolean. Null operands
 * mostly give Null, and errors leave as VbError; no state is kept between calls.
 */
#include "vbscript/Operators.h"

#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vb {
namespace {

// Empty takes the other operand's type (Integer when both are Empty).
enum class Rank { Empty, Byte, Integer, Long, Single, Double, Currency, Date };

Rank RankOf(const Value& v)
{
    switch (v.type()) {
    case Type::Byte: return Rank::Byte;
    case Type::Empty: return Rank::Empty;
    // A Boolean counts as an Integer, so True + True gives the Integer -2.
    case Type::Integer: case Type::Boolean: return Rank::Integer;
    case Type::Long: return Rank::Long;
    case Type::Single: return Rank::Single;
    case Type::Currency: return Rank::Currency;
    case Type::Date: return Rank::Date;
    default: return Rank::Double;
    }
}

// Picks the type arithmetic aims for; apart from the special pairs handled first, the wider
// operand wins. That relies on the declaration order of Rank, as do the comparisons in
// FitIntegral, so a new rank must go in at its proper place.
Rank ResultRank(Rank a, Rank b)
{
    if (a == Rank::Date || b == Rank::Date)
        return Rank::Date;
    if (a == Rank::Currency || b == Rank::Currency) {
        const Rank other = a == Rank::Currency ? b : a;
        // Currency stays Currency beside the integer types, but a floating-point partner turns the
        // result into a Double.
        return (other == Rank::Single || other == Rank::Double) ? Rank::Double : Rank::Currency;
    }
    // Neither type wins here: a Single cannot hold each Long exactly (16777217 would become
    // 16777216), so the pair moves up to Double.
    if ((a == Rank::Long && b == Rank::Single) || (a == Rank::Single && b == Rank::Long))
        return Rank::Double;
    const Rank wider = a > b ? a : b;
    return wider == Rank::Empty ? Rank::Integer : wider;
}

std::int64_t IntegralOf(const Value& v)
{
    switch (v.type()) {
    case Type::Byte: return v.asByte();
    case Type::Integer: return v.asInteger();
    case Type::Long: return v.asLong();
    // True is all bits set, which lets the same number serve both arithmetic and bitwise use.
    case Type::Boolean: return v.asBoolean() ? -1 : 0;
    default: return 0;
    }
}

// The narrowest type from the given rank up that holds the integer result.
Value FitIntegral(std::int64_t result, Rank rank)
{
    // A Byte result that leaves its range moves up instead of failing: 200 + 100 becomes the
    // Integer 300, and 5 - 10 the Integer -5.
    if (rank == Rank::Byte && result >= 0 && result <= 255)
        return Value::byte(static_cast<std::uint8_t>(result));
    if (rank <= Rank::Integer && result >= -32768 && result <= 32767)
        return Value::integer(static_cast<std::int16_t>(result));
    if (result >= std::numeric_limits<std::int32_t>::min() && result <= std::numeric_limits<std::int32_t>::max())
        return Value::lng(static_cast<std::int32_t>(result));
    return Value::dbl(static_cast<double>(result));
}

Value CheckedDouble(double result)
{
    // Infinity and NaN never reach a script as values; both are reported as Overflow here.
    if (!std::isfinite(result))
        throw VbError(Overflow);
    return Value::dbl(result);
}

enum class Arith { Add, Subtract, Multiply };

Value Arithmetic(Arith op, const Value& left, const Value& right)
{
    const Value a = ToArithmetic(left);
    const Value b = ToArithmetic(right);
    if (a.isNull() || b.isNull())
        return Value::null();
    // Emptiness is tested on the original operand, not on the converted one, so that Empty can
    // take the other side's type: Empty plus a Byte aims for Byte, while two Empties aim for
    // Integer.
    const Rank rank = ResultRank(left.deref().isEmpty() ? Rank::Empty : RankOf(a), right.deref().isEmpty() ? Rank::Empty : RankOf(b));
    switch (rank) {
    case Rank::Empty: case Rank::Byte: case Rank::Integer: case Rank::Long: {
        // Operands are at most 32 bits wide, so the 64-bit sum, difference or product cannot
        // overflow; FitIntegral then chooses the type. For example 32767 * 2 is 65534, which no
        // longer fits an Integer and becomes a Long.
        const std::int64_t x = IntegralOf(a);
        const std::int64_t y = IntegralOf(b);
        const std::int64_t r = op == Arith::Add ? x + y : op == Arith::Subtract ? x - y : x * y;
        return FitIntegral(r, rank);
    }
    case Rank::Single: {
        const double r = op == Arith::Add ? ToDouble(a) + ToDouble(b)
                       : op == Arith::Subtract ? ToDouble(a) - ToDouble(b) : ToDouble(a) * ToDouble(b);
        // Computed in double, so a result too large for a Single can still be returned as a
        // Double; NaN also fails this test and ends as Overflow.
        if (std::fabs(r) <= std::numeric_limits<float>::max())
            return Value::single(static_cast<float>(r));
        return CheckedDouble(r);
    }
    case Rank::Currency: {
        // Currency is held as an integer count of ten-thousandths. Sums keep that scale, but a
        // product carries it twice and is divided once: 1.5 * 2 is 15000 * 20000 / 10000 = 30000,
        // that is 3.
        const double x = static_cast<double>(ToCurrency(a));
        const double y = static_cast<double>(ToCurrency(b));
        const double r = op == Arith::Add ? x + y : op == Arith::Subtract ? x - y : x * y / 10000.0;
        // Must come before the cast, since converting a double outside the 64-bit range is
        // undefined in C++. The negated form also rejects NaN.
        if (!(std::fabs(r) < 9.2233720368547758e18))
            throw VbError(Overflow);
        return Value::currency(static_cast<std::int64_t>(RoundHalfEven(r)));
    }
    case Rank::Date: {
        const double x = ToDouble(a);
        const double y = ToDouble(b);
        if (op == Arith::Multiply)
            return CheckedDouble(x * y);
        // The difference of two dates is a plain number of days, so it is a Double and skips the
        // range check below; a date plus or minus a number remains a date.
        if (op == Arith::Subtract && a.type() == Type::Date && b.type() == Type::Date)
            return CheckedDouble(x - y);
        const double r = op == Arith::Add ? x + y : x - y;
        // The upper bound is exclusive so that a fraction of the last day, such as 2958465.75, is
        // still accepted.
        if (r < -657434.0 || r >= 2958466.0)
            throw VbError(Overflow);
        return Value::date(r);
    }
    case Rank::Double: {
        const double x = ToDouble(a);
        const double y = ToDouble(b);
        return CheckedDouble(op == Arith::Add ? x + y : op == Arith::Subtract ? x - y : x * y);
    }
    }
    return {};
}

bool SmallIntegral(const Value& v)
{
    const Type t = v.type();
    return t == Type::Byte || t == Type::Integer || t == Type::Boolean || t == Type::Empty;
}

// Operands of \ and Mod, rounded to Long.
bool IntegerOperands(const Value& left, const Value& right, std::int64_t& x, std::int64_t& y, bool& small)
{
    // Both operands are converted before the zero test, so a Null on either side wins over a
    // division by zero. On a false return x, y and small are not set, and callers must return Null
    // without reading them.
    const Value a = ToArithmetic(left);
    const Value b = ToArithmetic(right);
    if (a.isNull() || b.isNull())
        return false;
    x = ToLong(a);
    y = ToLong(b);
    // Taken from the types before rounding to Long: a Double 7 is not small, so its quotient comes
    // back as a Long even though it would fit an Integer.
    small = SmallIntegral(a) && SmallIntegral(b);
    if (y == 0)
        throw VbError(DivisionByZero);
    return true;
}

enum class Logic { And, Or, Xor, Eqv, Imp };

std::int64_t Bits(Logic op, std::int64_t x, std::int64_t y)
{
    switch (op) {
    case Logic::And: return x & y;
    case Logic::Or: return x | y;
    case Logic::Xor: return x ^ y;
    case Logic::Eqv: return ~(x ^ y);
    case Logic::Imp: return ~x | y;
    }
    return 0;
}

// The type of a logical result: Boolean with Boolean, Byte with Byte, Integer up to Integer,
// else Long. Empty and Null take the other operand's type.
Type LogicalType(const Value& a, const Value& b)
{
    // Reduces a type to the few that matter here. Type::Empty stands for "no say in the result"
    // and covers Null as well, which is why the Boolean case below has to look at the operands
    // again.
    const auto typeOf = [](const Value& v) {
        switch (v.type()) {
        case Type::Boolean: case Type::Byte: case Type::Integer: return v.type();
        case Type::Empty: case Type::Null: return Type::Empty;
        default: return Type::Long;
        }
    };
    const Type x = typeOf(a);
    const Type y = typeOf(b);
    if (x == Type::Empty && y == Type::Empty)
        return Type::Integer;
    if (x == Type::Empty || y == Type::Empty) {
        const Type other = x == Type::Empty ? y : x;
        // Empty meets a Boolean as the Integer 0; Null leaves the Boolean as it is.
        if (other == Type::Boolean && (a.isEmpty() || b.isEmpty()))
            return Type::Integer;
        return other;
    }
    if (x == y)
        return x;
    if (x == Type::Long || y == Type::Long)
        return Type::Long;
    // What remains is a mix of Boolean, Byte and Integer, and Integer holds the values of all
    // three.
    return Type::Integer;
}

Value LogicalValue(Type type, std::int64_t bits)
{
    switch (type) {
    case Type::Boolean: return Value::boolean(bits != 0);
    case Type::Byte: return Value::byte(static_cast<std::uint8_t>(bits));
    // Narrowing drops only the upper bits. Eqv and Imp invert all 64 bits, so Byte 5 Eqv Byte 5
    // arrives as -1 and is cut to 255.
    case Type::Integer: return Value::integer(static_cast<std::int16_t>(bits));
    default: return Value::lng(static_cast<std::int32_t>(bits));
    }
}

// A string that names a truth value ("True", "#FALSE#", any case) takes part in Not, And, Or, Xor,
// Eqv and Imp as that Boolean; any other value as it is.
Value LogicalOperand(const Value& value)
{
    Value v = Primitive(value);
    if (v.isString()) {
        const std::u16string_view text = v.asString();
        // The accepted spellings run from 4 characters ("true") to 7 ("#false#"); other lengths
        // skip the folded copy.
        if (text.size() >= 4 && text.size() <= 7) {
            const std::u16string folded = FoldCase(text);
            if (folded == u"true" || folded == u"#true#")
                return Value::boolean(true);
            if (folded == u"false" || folded == u"#false#")
                return Value::boolean(false);
        }
    }
    return v;
}

Value Logical(Logic op, const Value& left, const Value& right)
{
    const Value a = LogicalOperand(left);
    const Value b = LogicalOperand(right);
    const Type type = LogicalType(a, b);
    if (a.isNull() || b.isNull()) {
        // Null is a value whose bits are unknown: the result is known only where the other
        // operand decides it alone (0 And Null, all bits Or Null, 0 Imp Null, Null Imp all bits).
        const Value& other = a.isNull() ? b : a;
        if (other.isNull())
            return Value::null();
        // "All bits set" depends on the result type: 255 for a Byte, -1 for the others. The
        // operand is masked the same way, so Byte 255 Or Null is known to be 255, while Byte 254
        // Or Null stays Null.
        const std::int64_t width = type == Type::Byte ? 0xFF : -1;
        const std::int64_t bits = ToLong(ToArithmetic(other)) & (type == Type::Byte ? 0xFF : -1);
        if (op == Logic::And && bits == 0)
            return LogicalValue(type, 0);
        if (op == Logic::Or && bits == width)
            return LogicalValue(type, width);
        // Imp is (Not a) Or b, so the side that holds the Null matters: 0 Imp Null is all bits
        // set, but Null Imp 0 is Null.
        if (op == Logic::Imp && ((a.isNull() && bits == width) || (b.isNull() && bits == 0)))
            return LogicalValue(type, width);
        return Value::null();
    }
    const std::int64_t r = Bits(op, ToLong(ToArithmetic(a)), ToLong(ToArithmetic(b)));
    return LogicalValue(type, r);
}

} // namespace

Value Add(const Value& left, const Value& right)
{
    const Value& a = left.deref();
    const Value& b = right.deref();
    // Shortcut for the common pair, with the same outcome as Arithmetic: 32767 + 1 gives the Long
    // 32768.
    if (a.type() == Type::Integer && b.type() == Type::Integer)
        return FitIntegral(std::int64_t(a.asInteger()) + b.asInteger(), Rank::Integer);
    if (a.isString() || b.isString()) {
        const Value pa = Primitive(a);
        const Value pb = Primitive(b);
        if (pa.isNull() || pb.isNull())
            return Value::null();
        // Joins only when both sides are text or Empty: "1" + "2" is "12", but "1" + 2 falls
        // through to Arithmetic and is 3. The length is checked before the joined string is built.
        if ((pa.isString() || pa.isEmpty()) && (pb.isString() || pb.isEmpty())) {
            CheckStringLength(ToText(pa).size() + ToText(pb).size());
            return Value::string(ToText(pa) + ToText(pb));
        }
    }
    return Arithmetic(Arith::Add, a, b);
}

Value Subtract(const Value& a, const Value& b) { return Arithmetic(Arith::Subtract, a, b); }
Value Multiply(const Value& a, const Value& b) { return Arithmetic(Arith::Multiply, a, b); }

Value Divide(const Value& left, const Value& right)
{
    const Value a = ToArithmetic(left);
    const Value b = ToArithmetic(right);
    if (a.isNull() || b.isNull())
        return Value::null();
    const double x = ToDouble(a);
    const double y = ToDouble(b);
    // Zero over zero is reported as Overflow, any other number over zero as DivisionByZero. The
    // test has to precede the division, since CheckedDouble would report Overflow for both.
    if (y == 0.0)
        throw VbError(x == 0.0 ? Overflow : DivisionByZero);
    return CheckedDouble(x / y);
}

Value IntegerDivide(const Value& a, const Value& b)
{
    std::int64_t x, y;
    bool small;
    if (!IntegerOperands(a, b, x, y, small))
        return Value::null();
    return FitIntegral(x / y, small ? Rank::Integer : Rank::Long);
}

Value Modulo(const Value& a, const Value& b)
{
    std::int64_t x, y;
    bool small;
    if (!IntegerOperands(a, b, x, y, small))
        return Value::null();
    // The remainder takes the sign of the left operand: -7 Mod 2 is -1 and 7 Mod -2 is 1.
    return FitIntegral(x % y, small ? Rank::Integer : Rank::Long);
}

Value Power(const Value& left, const Value& right)
{
    const Value a = ToArithmetic(left);
    const Value b = ToArithmetic(right);
    if (a.isNull() || b.isNull())
        return Value::null();
    const double x = ToDouble(a);
    const double y = ToDouble(b);
    const double r = std::pow(x, y);
    // pow gives NaN for a negative base with a fractional exponent, such as (-8) ^ 0.5.
    if (std::isnan(r))
        throw VbError(InvalidProcedureCall);
    // pow returns infinity here, so without this test 0 ^ -1 would be reported as Overflow by
    // CheckedDouble.
    if (x == 0.0 && y < 0.0)
        throw VbError(InvalidProcedureCall);
    return CheckedDouble(r);
}

Value Concatenate(const Value& left, const Value& right)
{
    const Value& a = left.deref();
    const Value& b = right.deref();
    // Unlike the other operators, joining yields Null only when both sides are Null; a single Null
    // goes on to the text conversion.
    if (a.isNull() && b.isNull())
        return Value::null();
    // Strings are read in place; other values are converted first, the left one before the right.
    std::u16string leftCopy;
    std::u16string rightCopy;
    if (!a.isString())
        leftCopy = ToText(Primitive(a));
    if (!b.isString())
        rightCopy = ToText(Primitive(b));
    // The views may point into leftCopy and rightCopy, so those must stay alive and unchanged
    // until both parts have been copied.
    const std::u16string_view x = a.isString() ? a.asString() : std::u16string_view(leftCopy);
    const std::u16string_view y = b.isString() ? b.asString() : std::u16string_view(rightCopy);
    CheckStringLength(x.size() + y.size());
    StringData* joined = StringData::create(x.size() + y.size());
    std::copy(x.begin(), x.end(), joined->data());
    std::copy(y.begin(), y.end(), joined->data() + x.size());
    return Value::string(joined);
}

Value Negate(const Value& value)
{
    const Value a = ToArithmetic(value);
    switch (a.type()) {
    case Type::Null: return a;
    // A Byte has no negative values, so the result is always an Integer: 200 gives -200.
    case Type::Byte: return Value::integer(static_cast<std::int16_t>(-a.asByte()));
    case Type::Boolean: return Value::integer(a.asBoolean() ? 1 : 0);
    // Widened before negating because the lowest value has no positive counterpart of its own
    // type: -32768 turns into the Long 32768, and the lowest Long into a Double.
    case Type::Integer: return FitIntegral(-std::int64_t(a.asInteger()), Rank::Integer);
    case Type::Long: return FitIntegral(-std::int64_t(a.asLong()), Rank::Long);
    case Type::Single: return Value::single(-a.asSingle());
    case Type::Currency:
        // There is no wider Currency to move up to, so the one value that cannot be negated fails.
        if (a.asCurrency() == INT64_MIN)
            throw VbError(Overflow);
        return Value::currency(-a.asCurrency());
    case Type::Date: return Value::date(-a.asDouble());
    default: return Value::dbl(-ToDouble(a));
    }
}

Value Not(const Value& value)
{
    const Value a = LogicalOperand(value);
    switch (a.type()) {
    case Type::Null: return a;
    case Type::Boolean: return Value::boolean(!a.asBoolean());
    // Empty acts as the Integer 0, whose inverted bits are -1.
    case Type::Empty: return Value::integer(-1);
    case Type::Byte: return Value::byte(static_cast<std::uint8_t>(~a.asByte()));
    case Type::Integer: return Value::integer(static_cast<std::int16_t>(~a.asInteger()));
    // Other types are converted to Long and inverted bit by bit, so Not 5.0 is -6.
    default: return Value::lng(~ToLong(ToArithmetic(a)));
    }
}

Value And(const Value& a, const Value& b) { return Logical(Logic::And, a, b); }
Value Or(const Value& a, const Value& b) { return Logical(Logic::Or, a, b); }
Value Xor(const Value& a, const Value& b) { return Logical(Logic::Xor, a, b); }
Value Eqv(const Value& a, const Value& b) { return Logical(Logic::Eqv, a, b); }
Value Imp(const Value& a, const Value& b) { return Logical(Logic::Imp, a, b); }

// Returns exactly -1, 0 or 1, so callers may flip the sign to swap the operands. Without
// textCompare the order is by character code, putting "B" before "a"; with it, characters are
// folded one at a time, without building copies. When one string begins with the other, the
// shorter comes first.
int CompareStrings(std::u16string_view a, std::u16string_view b, bool textCompare)
{
    if (!textCompare) {
        const int r = a.compare(b);
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t x = FoldChar(a[i]);
        const char16_t y = FoldChar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

namespace {

int CompareNumbers(const Value& a, const Value& b)
{
    // Integers are compared as integers; IntegralOf gives 0 for Empty, so Empty equals 0. Its
    // fallback of 0 would be wrong for the types excluded here, which are compared as doubles.
    if (a.type() != Type::Double && b.type() != Type::Double && a.type() != Type::Single && b.type() != Type::Single
        && a.type() != Type::Date && b.type() != Type::Date && a.type() != Type::Currency && b.type() != Type::Currency) {
        const std::int64_t x = IntegralOf(a);
        const std::int64_t y = IntegralOf(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const double x = ToDouble(a);
    const double y = ToDouble(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

// Orders two values for Compare and other callers. When isNull is set, the returned 0 means "no
// answer", not "equal", so callers must test the flag first. The literals bits say which operand
// was written as a number in the script, which decides how a string meets a number.
int CompareValues(const Value& left, const Value& right, int literals, bool textCompare, bool& isNull)
{
    const Value a = Primitive(left);
    const Value b = Primitive(right);
    isNull = a.isNull() || b.isNull();
    if (isNull)
        return 0;
    if (a.isArray() || b.isArray())
        throw VbError(TypeMismatch);
    if (a.isString() && b.isString())
        return CompareStrings(a.asString(), b.asString(), textCompare);
    if (a.isString() || b.isString()) {
        // From here r is always the string's order against the other value, whichever side the
        // string was on; the final return flips it back when the string was on the right.
        const bool stringLeft = a.isString();
        const Value& text = stringLeft ? a : b;
        const Value& other = stringLeft ? b : a;
        int r;
        if (other.isEmpty()) {
            r = CompareStrings(text.asString(), std::u16string_view(), textCompare);
        } else if (other.type() == Type::Boolean) {
            // A Boolean meets a string as its text: "0" = False is False.
            r = CompareStrings(text.asString(), ToString(other), textCompare);
        } else {
            const bool numberIsLiteral = (literals & (stringLeft ? RightLiteral : LeftLiteral)) != 0;
            const Type kind = other.type();
            if (numberIsLiteral) {
                // Against a number literal the string is read as a number: text that is no
                // number is a type mismatch.
                if (kind == Type::Date) {
                    r = -CompareNumbers(other, Value::dbl(ToDate(text)));
                } else {
                    const NumericText number = ReadNumericText(text.asString());
                    if (number.status != NumericText::Status::Ok)
                        throw VbError(TypeMismatch);
                    // CompareNumbers takes the number first, so its sign is reversed. For "10" > 9
                    // it compares 9 with 10, gives -1, and r becomes 1. If the 9 were computed
                    // instead, the text "10" would sort before "9" and r would be -1.
                    r = -CompareNumbers(other, Value::dbl(number.value));
                }
            } else {
                // A computed number of any subtype meets a string as its text.
                r = CompareStrings(text.asString(), ToString(other), textCompare);
            }
        }
        return stringLeft ? r : -r;
    }
    return CompareNumbers(a, b);
}

Value Compare(Comparison op, const Value& a, const Value& b, int literals)
{
    bool isNull = false;
    // The operators always compare strings by character code, so "a" = "A" is False.
    const int r = CompareValues(a, b, literals, false, isNull);
    if (isNull)
        return Value::null();
    switch (op) {
    case Comparison::Equal: return Value::boolean(r == 0);
    case Comparison::NotEqual: return Value::boolean(r != 0);
    case Comparison::Less: return Value::boolean(r < 0);
    case Comparison::LessEqual: return Value::boolean(r <= 0);
    case Comparison::Greater: return Value::boolean(r > 0);
    case Comparison::GreaterEqual: return Value::boolean(r >= 0);
    }
    return {};
}

// Tests identity, not content: two objects with equal contents are still different. Only
// references are followed, and a non-object on either side is an error.
bool SameObject(const Value& left, const Value& right)
{
    const Value& a = left.deref();
    const Value& b = right.deref();
    if (!a.isObject() || !b.isObject())
        throw VbError(ObjectRequired);
    return a.asObject() == b.asObject();
}

} // namespace vb
