' A string compared with a number, a Boolean or Empty, literal and computed. Against a number
' literal the string is read as a number (text that is no number is a type mismatch); a computed
' number (a variable, an arithmetic result, a negated literal, a conversion's result of any
' subtype, Byte and Currency included) meets the string as its text. A Boolean meets a string as
' its text.
' Expected output from the language's comparison rules (not recorded with the reference host).
On Error Resume Next
Sub Show(label, r)
    WScript.Echo label, r, Err.Number
    Err.Clear
End Sub
Dim n, s, s5, s10, t, e, r
n = 5 : s = "abc" : s5 = "5" : s10 = "10" : t = True
r = "-" : r = ("abc" = 5) : Show "abc = 5", r
r = "-" : r = ("" = 5) : Show "empty text = 5", r
r = "-" : r = ("abc" > 5) : Show "abc > 5", r
r = "-" : r = (5 > "abc") : Show "5 > abc", r
r = "-" : r = ("5" = 5) : Show "5 = 5", r
r = "-" : r = ("10" > 9) : Show "10 > 9", r
r = "-" : r = ("abc" = -5) : Show "abc = -5", r
r = "-" : r = ("0" = False) : Show "0 = False", r
r = "-" : r = ("False" = False) : Show "False = False", r
r = "-" : r = ("-1" = True) : Show "-1 = True", r
r = "-" : r = ("abc" > n) : Show "abc > n", r
r = "-" : r = ("5" = n) : Show "5 = n", r
r = "-" : r = ("10" < n) : Show "10 < n", r
r = "-" : r = ("abc" = n) : Show "abc = n", r
r = "-" : r = ("5" = n + 0) : Show "5 = n + 0", r
r = "-" : r = ("5" = CInt(5)) : Show "5 = CInt(5)", r
r = "-" : r = ("5.0" = CDbl(5)) : Show "5.0 = CDbl(5)", r
r = "-" : r = (s = 5) : Show "s = 5", r
r = "-" : r = (s5 = 5) : Show "s5 = 5", r
r = "-" : r = (s10 > 9) : Show "s10 > 9", r
r = "-" : r = (s5 = -5) : Show "s5 = -5", r
r = "-" : r = (s10 > n) : Show "s10 > n", r
r = "-" : r = (s10 < n) : Show "s10 < n", r
r = "-" : r = (n < s) : Show "n < s", r
r = "-" : r = (s5 = n) : Show "s5 = n", r
r = "-" : r = (e = "") : Show "e = empty text", r
r = "-" : r = (e = s) : Show "e = s", r
r = "-" : r = ("True" = t) : Show "True = t", r
r = "-" : r = (s5 = t) : Show "s5 = t", r
r = "-" : r = ("0" = CBool(0)) : Show "0 = CBool(0)", r
r = "-" : r = (CByte(5) = "5") : Show "CByte(5) = 5", r
r = "-" : r = (CByte(5) = "abc") : Show "CByte(5) = abc", r
r = "-" : r = (s = CByte(5)) : Show "s = CByte(5)", r
r = "-" : r = ("10" > CByte(9)) : Show "10 > CByte(9)", r
r = "-" : r = (CCur(5) = "5") : Show "CCur(5) = 5", r
r = "-" : r = ("abc" = CCur(1)) : Show "abc = CCur(1)", r
r = "-" : r = (s10 > CCur(9)) : Show "s10 > CCur(9)", r
If "abc" = 5 Then WScript.Echo "then" Else WScript.Echo "else"
Show "If abc = 5", "-"
Select Case s10
    Case 9 : WScript.Echo "nine"
    Case 10 : WScript.Echo "ten"
End Select
