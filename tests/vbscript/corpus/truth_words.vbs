' The strings "#TRUE#" and "#FALSE#" (any case), like "True" and "False", convert to Boolean: in
' CBool, in conditions and as operands of Not, And, Or, Xor, Eqv and Imp.
' Expected output from the language reference (not recorded with the reference host).
WScript.Echo Not "#FALSE#"
WScript.Echo Not "#true#"
WScript.Echo Not "False"
WScript.Echo CBool("#TRUE#"), CBool("#False#")
WScript.Echo "#TRUE#" And True
WScript.Echo "#FALSE#" Or "#TRUE#"
WScript.Echo TypeName(Not "#FALSE#")
If "#TRUE#" Then WScript.Echo "condition"
WScript.Echo Not "1"
On Error Resume Next
x = Not "#maybe#"
WScript.Echo "not a truth word", Err.Number
