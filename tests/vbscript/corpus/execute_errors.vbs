' Errors of Execute, ExecuteGlobal and Eval: code that doesn't parse is the run-time error 1002
' "Syntax error" at the calling statement; a number is run as its text, Empty as no code, Null is a
' type mismatch; errors while the code runs pass as they are.
' Expected output from the language reference (not recorded with the reference host).
On Error Resume Next
Dim r
Sub Show(label)
    WScript.Echo label, Err.Number, Err.Description, "/", Err.Source
    Err.Clear
End Sub
Execute "x = " : Show "Execute x ="
ExecuteGlobal "Sub" : Show "ExecuteGlobal Sub"
r = Eval("1 +") : Show "Eval 1 +"
r = Eval("Dim y") : Show "Eval Dim"
Execute 5 : Show "Execute 5"
Execute Empty : Show "Execute Empty"
Execute Null : Show "Execute Null"
ExecuteGlobal Null : Show "ExecuteGlobal Null"
r = Eval(5) : WScript.Echo TypeName(r), r : Show "Eval 5"
r = Eval(Empty) : Show "Eval Empty"
r = Eval(Null) : Show "Eval Null"
Execute "z = 1 / 0" : Show "Execute 1 / 0"
Execute "Execute ""If"" : w = 1" : Show "nested"
WScript.Echo IsEmpty(w)
