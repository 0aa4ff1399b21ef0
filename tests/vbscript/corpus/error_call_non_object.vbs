' call non object, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim n
n = 5
n.Foo
WScript.Echo "next"
x = n.Bar
WScript.Echo "x=" & x
WScript.Echo "end"
