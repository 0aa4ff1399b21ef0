' for step global, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim g
For g = 1 To 3 Step CInt("a")
  WScript.Echo "body " & g
Next
WScript.Echo "end"
