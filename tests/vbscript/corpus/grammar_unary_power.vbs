' A sign binds tighter than ^: -3 ^ 2 is (-3) ^ 2; a minus between two operands subtracts after it.
' Expected output from the language's precedence rules (not recorded with the reference host).
Dim x
x = 3
WScript.Echo -3 ^ 2, -2 ^ 3, - x ^ 2, -(3 ^ 2), 0 - 3 ^ 2, 1 -3 ^ 2
WScript.Echo 2 * -3 ^ 2, 2 ^ -1, 2 ^ -2 ^ 2, --2 ^ 2, +-2 ^ 2, -+2 ^ 2
WScript.Echo TypeName(-3 ^ 2), -x ^ 2 = 9
