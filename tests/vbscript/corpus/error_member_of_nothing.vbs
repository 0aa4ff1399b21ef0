' member of nothing, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim o
Set o = Nothing
x = o.Value
WScript.Echo "next"
WScript.Echo "end"
