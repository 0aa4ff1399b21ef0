' Two literals, a string that is no number and a number: the comparison is a type mismatch.
' Expected output from the language's comparison rules (not recorded with the reference host).
WScript.Echo "before"
If "abc" = 5 Then WScript.Echo "then"
WScript.Echo "not reached"
