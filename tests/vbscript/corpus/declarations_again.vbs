' Declaring a name again. In a later unit (ExecuteGlobal): Dim over a constant and Const over any
' declared name are "Name redefined"; Dim over a variable keeps it. A Dim of an array run again (in
' a loop, in a later unit) keeps the array its variable holds; each call of a procedure has its own.
' Expected output from the language reference (not recorded with the reference host).
On Error Resume Next
Const c = 5
ExecuteGlobal "Dim c"
WScript.Echo "Dim over Const", Err.Number, Err.Description, c
Err.Clear
Dim v : v = 1
ExecuteGlobal "Const v = 2"
WScript.Echo "Const over Dim", Err.Number, Err.Description, v
Err.Clear
ExecuteGlobal "Const c = 6"
WScript.Echo "Const over Const", Err.Number, c
Err.Clear
ExecuteGlobal "Dim v"
WScript.Echo "Dim over Dim", Err.Number, v
Dim a(3) : a(3) = "kept"
ExecuteGlobal "Dim a(5)"
WScript.Echo "Dim of an array again", Err.Number, UBound(a), a(3)
Dim d() : ReDim d(2) : d(2) = "grown"
ExecuteGlobal "Dim d()"
WScript.Echo "Dim of a dynamic array again", Err.Number, UBound(d), d(2)
For i = 1 To 3
    Dim b(3)
    b(i) = i
Next
WScript.Echo "Dim in a loop", b(1), b(2), b(3)
Sub Fill(n)
    For k = 1 To 2
        Dim p(2)
        p(k) = p(k) & n
    Next
    WScript.Echo "call", n, p(1), p(2)
End Sub
Fill "x"
Fill "y"
