' for start, under On Error Resume Next.
' Expected output from the language: the reference host differs (not recorded (the reference loops on a failing bound)).
On Error Resume Next
For i = CInt("a") To 3
  WScript.Echo "body " & i
Next
WScript.Echo "err " & Err.Number
