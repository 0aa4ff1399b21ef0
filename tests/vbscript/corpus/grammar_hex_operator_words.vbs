' A hexadecimal or octal literal directly followed by an operator word reads as the literal and
' the operator.
' Expected output from the language reference (not recorded with the reference host).
WScript.Echo &h01Or&h02
WScript.Echo &h06Xor&h03
WScript.Echo &h07Mod&h04
WScript.Echo &o7Or&o10
WScript.Echo &h1Imp&h1
WScript.Echo &h10Or 1
WScript.Echo TypeName(&h01Or&h02)
