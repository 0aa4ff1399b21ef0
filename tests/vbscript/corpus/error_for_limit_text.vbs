' for limit text, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
For i = 1 To "abc"
  WScript.Echo "body " & i
Next
WScript.Echo "end"
