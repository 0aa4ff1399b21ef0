' with nothing, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim o
Set o = Nothing
With o
  WScript.Echo "body"
  .x = 1
  WScript.Echo "after member"
End With
WScript.Echo "end"
