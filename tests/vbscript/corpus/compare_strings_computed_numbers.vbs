' A string compared with a number that is not a plain literal compares as text with the number's
' text and never raises an error: a variable, an arithmetic result, a negated literal, and a
' conversion's result of every numeric subtype. Against a plain number literal the string is read
' as a number.
' Expected output from the language's comparison rules (not recorded with the reference host).
v = 5
WScript.Echo "variable", "abc" = v, "5" = v
WScript.Echo "arithmetic", "abc" = 2 + 3, "5" = 2 + 3
WScript.Echo "negated", "abc" = -5, "-5" = -5
WScript.Echo "CByte", "abc" = CByte(5), "10" > CByte(5), "5" = CByte(5)
WScript.Echo "CInt", "abc" = CInt(5), "10" > CInt(5)
WScript.Echo "CLng", "abc" = CLng(5), "10" > CLng(5)
WScript.Echo "CSng", "abc" = CSng(1.5), "1.5" = CSng(1.5)
WScript.Echo "CDbl", "abc" = CDbl(2), "10" < CDbl(9)
WScript.Echo "CCur", "abc" = CCur(5), "10" > CCur(5), "5" = CCur(5)
WScript.Echo "left", CByte(5) < "abc", CCur(5) <> "x"
WScript.Echo "literal", "10" > 5, "5" = 5
On Error Resume Next
r = "-"
r = ("abc" = 5)
WScript.Echo "literal text", r, Err.Number
