' Operators: Not inside comparisons, chained comparisons, Is, Imp and Eqv, every spelling of the
' comparison operators, and concatenation written without blanks.
' Expected output from the language: the reference host prints Booleans as -1 and 0 through
' WScript.Echo, where the language's console host prints True and False.
Dim a, b, hex, n
Set a = Nothing
b = 1
hex = 2
WScript.Echo Not 1 = 2, Not 3 > 2, 1 = 1 = True, 1 < 2 < 3, 3 > 2 > 1
WScript.Echo a Is Nothing, Not a Is Nothing
WScript.Echo True Imp False, False Eqv False, 5 Imp 3, 1 Eqv 2, True Or False Imp False
WScript.Echo 1 =< 2, 2 => 1, 1 >< 2, 1 <> 2, 1 <= 2, 2 >= 1
WScript.Echo "a"&b, "a" &hex, "x"&"y", "n"&b&hex
n = 2 ^ 3 ^ 2
WScript.Echo n, -2 ^ 2, 7 \ 2 * 3, 7 Mod 3 * 2, 1 + 2 & 3 + 4
