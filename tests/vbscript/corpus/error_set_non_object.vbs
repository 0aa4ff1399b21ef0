' set non object, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim o
Set o = 5
WScript.Echo "typename " & TypeName(o)
WScript.Echo "end"
