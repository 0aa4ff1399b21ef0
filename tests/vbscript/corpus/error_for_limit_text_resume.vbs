' for limit text, under On Error Resume Next.
' Expected output from the language: the reference host differs (not recorded (the reference loops on a failing limit)).
On Error Resume Next
For i = 1 To "abc"
  WScript.Echo "body " & i
Next
WScript.Echo "err " & Err.Number
