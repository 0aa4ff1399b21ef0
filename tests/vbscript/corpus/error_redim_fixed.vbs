' redim fixed, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim a(3)
ReDim a(5)
WScript.Echo "ubound " & UBound(a)
WScript.Echo "end"
