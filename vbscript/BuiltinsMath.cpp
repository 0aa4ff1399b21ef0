// Numeric built-ins: Abs, Sgn, Int, Fix, Round, Sqr, Rnd, ...
#include "vbscript/Builtins.h"

#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"
#include "vbscript/Operators.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <cmath>
#include <cstring>

namespace vb {
namespace {

// Int and Fix keep the type of integral arguments.
Value Truncated(const Value& value, bool towardZero)
{
    const Value v = ToArithmetic(value);
    switch (v.type()) {
    // Integral values have no fraction to drop and skip the way through Double; Null passes
    // through.
    case Type::Null: case Type::Byte: case Type::Integer: case Type::Long: return v;
    // Int and Fix give a number even for a Boolean: True becomes -1.
    case Type::Boolean: return Value::integer(v.asBoolean() ? -1 : 0);
    default: break;
    }
    const double d = ToDouble(v);
    // The two differ only below zero: for -2.5, Int gives -3 and Fix gives -2.
    const double r = towardZero ? std::trunc(d) : std::floor(d);
    if (v.type() == Type::Single)
        return Value::single(static_cast<float>(r));
    // Currency is stored as a count of ten-thousandths: 12.5 is cut to 12 and stored as 120000.
    if (v.type() == Type::Currency)
        return Value::currency(static_cast<std::int64_t>(r * 10000.0));
    if (v.type() == Type::Date)
        return Value::date(r);
    return Value::dbl(r);
}

Value BuiltinInt(Engine&, std::span<Value> a) { return Truncated(a[0], false); }
Value BuiltinFix(Engine&, std::span<Value> a) { return Truncated(a[0], true); }

Value BuiltinAbs(Engine&, std::span<Value> a)
{
    const Value v = ToArithmetic(a[0]);
    // Null has to leave before the comparison with zero, which has no order for it.
    if (v.isNull())
        return v;
    bool isNull = false;
    if (CompareValues(v, Value::integer(0), 0, false, isNull) < 0)
        return Negate(v);
    // A Boolean that gets here still has to become a number, so it is returned as an Integer.
    if (v.type() == Type::Boolean)
        return Value::integer(v.asBoolean() ? 1 : 0);
    return v;
}

Value BuiltinSgn(Engine&, std::span<Value> a)
{
    // Null is an error here, while Int, Fix, Abs and Round hand it back.
    if (a[0].isNull())
        throw VbError(InvalidUseOfNull);
    const double d = ToDouble(a[0]);
    return Value::integer(static_cast<std::int16_t>(d > 0 ? 1 : d < 0 ? -1 : 0));
}

Value BuiltinRound(Engine&, std::span<Value> a)
{
    const Value v = ToArithmetic(a[0]);
    if (v.isNull())
        return v;
    const std::int32_t digits = a.size() > 1 && !IsMissing(a[1]) ? ToLong(a[1]) : 0;
    // Tested before the shortcut for integral values, so Round(5, -1) fails although 5 needs no
    // rounding. Round(Null, -1) has already returned Null.
    if (digits < 0)
        throw VbError(InvalidProcedureCall);
    if (v.type() == Type::Integer || v.type() == Type::Long || v.type() == Type::Byte)
        return v;
    const double r = RoundHalfEven(ToDouble(v), digits);
    if (v.type() == Type::Single)
        return Value::single(static_cast<float>(r));
    if (v.type() == Type::Currency)
        return Value::currency(static_cast<std::int64_t>(r * 10000.0));
    // The rounded value isn't used for a Boolean; True gives -1 whatever the digits.
    if (v.type() == Type::Boolean)
        return Value::integer(v.asBoolean() ? -1 : 0);
    return Value::dbl(r);
}

// The C math functions report trouble in their result, not by throwing. NaN becomes an invalid
// call and infinity an overflow, as for Exp(710), so neither gets into a script value.
Value Checked(double r)
{
    if (std::isnan(r))
        throw VbError(InvalidProcedureCall);
    if (std::isinf(r))
        throw VbError(Overflow);
    return Value::dbl(r);
}

Value BuiltinSqr(Engine&, std::span<Value> a)
{
    const double d = ToDouble(a[0]);
    // Tested first, as the square root of a negative number would be NaN.
    if (d < 0)
        throw VbError(InvalidProcedureCall);
    return Value::dbl(std::sqrt(d));
}

Value BuiltinLog(Engine&, std::span<Value> a)
{
    const double d = ToDouble(a[0]);
    // Zero is refused too, since its logarithm would be minus infinity.
    if (d <= 0)
        throw VbError(InvalidProcedureCall);
    return Value::dbl(std::log(d));
}

Value BuiltinExp(Engine&, std::span<Value> a) { return Checked(std::exp(ToDouble(a[0]))); }
Value BuiltinSin(Engine&, std::span<Value> a) { return Checked(std::sin(ToDouble(a[0]))); }
Value BuiltinCos(Engine&, std::span<Value> a) { return Checked(std::cos(ToDouble(a[0]))); }
Value BuiltinTan(Engine&, std::span<Value> a) { return Checked(std::tan(ToDouble(a[0]))); }
Value BuiltinAtn(Engine&, std::span<Value> a) { return Checked(std::atan(ToDouble(a[0]))); }

Value BuiltinRnd(Engine& engine, std::span<Value> a)
{
    // A call without an argument acts like one with a positive number: it draws the next value.
    const double n = a.empty() ? 1.0 : ToDouble(a[0]);
    // Rnd(0) repeats the last value and leaves the generator where it was.
    if (n == 0)
        return Value::single(engine.lastRandom());
    if (n < 0) {
        // The same negative number always gives the same sequence; its bits make the
        // seed, so that no value is out of range for the conversion.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &n, sizeof bits);
        // Both halves of the bits go into the seed. Small whole numbers such as -1 and -2 have
        // only zeros in the lower half, which alone would give them the same seed.
        engine.random().seed(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
    }
    // Made anew for each call, so that the sequence depends on the engine's generator alone.
    std::uniform_real_distribution<float> distribution(0.0f, 1.0f);
    float value = distribution(engine.random());
    // Rounding to float can produce the upper limit itself. Scripts count on a value below 1:
    // Int(Rnd * 6) must not give 6.
    if (value >= 1.0f)
        value = 0.0f;
    // Kept for a later Rnd(0).
    engine.lastRandom() = value;
    return Value::single(value);
}

} // namespace

void RegisterMathBuiltins(Builtins& b)
{
    b.add(u"Int", 1, 1, BuiltinInt);
    b.add(u"Fix", 1, 1, BuiltinFix);
    b.add(u"Abs", 1, 1, BuiltinAbs);
    b.add(u"Sgn", 1, 1, BuiltinSgn);
    b.add(u"Round", 1, 2, BuiltinRound);
    b.add(u"Sqr", 1, 1, BuiltinSqr);
    b.add(u"Log", 1, 1, BuiltinLog);
    b.add(u"Exp", 1, 1, BuiltinExp);
    b.add(u"Sin", 1, 1, BuiltinSin);
    b.add(u"Cos", 1, 1, BuiltinCos);
    b.add(u"Tan", 1, 1, BuiltinTan);
    b.add(u"Atn", 1, 1, BuiltinAtn);
    b.add(u"Rnd", 0, 1, BuiltinRnd);
    // True is -1, the number with all bits set, the same value that Int and Round give for it.
    b.addConstant(u"vbTrue", Value::integer(-1));
    b.addConstant(u"vbFalse", Value::integer(0));
    b.addConstant(u"vbUseDefault", Value::integer(-2));
    // The bit pattern is read as a signed Long, -2147221504. Scripts add their own error numbers
    // to it.
    b.addConstant(u"vbObjectError", Value::lng(static_cast<std::int32_t>(0x80040000u)));
}

} // namespace vb
