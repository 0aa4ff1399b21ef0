' Numbers: rounding, integer division, conversions and their subtypes.
' Expected output from the language: the reference host rounds halves away from zero, where the
' language's Round rounds them to even, and prints Booleans as -1 and 0.
WScript.Echo Round(2.5), Round(3.5), Round(-2.5), Round(2.567, 2), CInt(2.5), CInt(3.5), CLng(-1.5)
WScript.Echo Int(-2.5), Fix(-2.5), Abs(-3), Sgn(0), Sgn(-0.5), 7 \ 2, -7 \ 2, 7 Mod -3, -7 Mod 3
WScript.Echo 1 / 3, 2 ^ 10, 10 / 4, 1E+20, 123456789012, 0.1 + 0.2
WScript.Echo CDbl("1.5"), CLng("12"), CBool("True"), CBool(0), CStr(True), CStr(1.5)
WScript.Echo TypeName(1), TypeName(32768), TypeName(2147483648), TypeName(1.5), TypeName(CCur(1)), TypeName(CByte(1))
WScript.Echo VarType(1), VarType("a"), VarType(Empty), VarType(Null), VarType(True), VarType(Array()), VarType(Nothing)
WScript.Echo IsNumeric("12"), IsNumeric("1e3"), IsNumeric("abc"), IsNumeric(""), IsEmpty(Empty), IsNull(Null)
WScript.Echo FormatNumber(1234.567, 2), FormatNumber(0.5, 0), FormatPercent(0.256, 1), FormatCurrency(3)
