#pragma once
// VB's operators on Variants: result types, overflow promotion, Null propagation
// and the comparison rules between strings and numbers.
#include "vbscript/Value.h"

#include <string_view>

namespace vb {

Value Add(const Value& a, const Value& b);
Value Subtract(const Value& a, const Value& b);
Value Multiply(const Value& a, const Value& b);
Value Divide(const Value& a, const Value& b);
Value IntegerDivide(const Value& a, const Value& b);
Value Modulo(const Value& a, const Value& b);
Value Power(const Value& a, const Value& b);
Value Concatenate(const Value& a, const Value& b);
Value Negate(const Value& a);
Value Not(const Value& a);
Value And(const Value& a, const Value& b);
Value Or(const Value& a, const Value& b);
Value Xor(const Value& a, const Value& b);
Value Eqv(const Value& a, const Value& b);
Value Imp(const Value& a, const Value& b);

enum class Comparison : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
// Which operands were literal constants: a string literal compared with a number
// is read as a number, a number literal compared with a string is written as text.
enum LiteralSide : std::uint8_t { NoLiteral = 0, LeftLiteral = 1, RightLiteral = 2 };

// Boolean result, or Null when either side is Null.
Value Compare(Comparison op, const Value& a, const Value& b, int literals = NoLiteral);
// -1, 0 or 1; sets isNull instead when either side is Null. textCompare ignores case.
int CompareValues(const Value& a, const Value& b, int literals, bool textCompare, bool& isNull);
// Compares two strings in binary or text mode.
int CompareStrings(std::u16string_view a, std::u16string_view b, bool textCompare);

// "Is": object identity (both Nothing is True); 424 when either side is no object.
bool SameObject(const Value& a, const Value& b);

} // namespace vb
