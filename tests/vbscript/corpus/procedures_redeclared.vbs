' A second declaration of a procedure with the same name replaces the first: the last one wins
' everywhere, since all are declared when the code is loaded, and a Function may replace a Sub.
' Dim or Const over a procedure's name is still "Name redefined".
' Expected output from the language reference (not recorded with the reference host).
Greet
Sub Greet
    WScript.Echo "first"
End Sub
Greet
Sub Greet
    WScript.Echo "second"
End Sub
Greet
Sub Answer
    WScript.Echo "sub"
End Sub
Function Answer(n)
    Answer = n + 1
End Function
WScript.Echo Answer(41)
On Error Resume Next
ExecuteGlobal "Sub Twice" & vbCrLf & "End Sub" & vbCrLf & "Dim Twice"
WScript.Echo "Dim over a Sub", Err.Number, Err.Description
Err.Clear
ExecuteGlobal "Function Once" & vbCrLf & "End Function" & vbCrLf & "Const Once = 1"
WScript.Echo "Const over a Function", Err.Number
Err.Clear
ExecuteGlobal "Sub Again : WScript.Echo ""again 1"" : End Sub" & vbCrLf & "Sub Again : WScript.Echo ""again 2"" : End Sub"
WScript.Echo "two Subs", Err.Number
Again
