' nested arrays, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim a, i
a = Array(0)
For i = 1 To 300000
  a = Array(a)
Next
a = Empty
WScript.Echo "released"
WScript.Echo "end"
