' for start, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
For i = CInt("a") To 3
  WScript.Echo "body " & i
Next
WScript.Echo "end"
