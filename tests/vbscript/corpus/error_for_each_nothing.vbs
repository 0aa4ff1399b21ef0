' for each nothing, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
For Each x In Nothing
  WScript.Echo "body"
Next
WScript.Echo "end"
