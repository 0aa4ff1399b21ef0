' for limit, under On Error Resume Next.
' Expected output from the language: the reference host differs (the reference host looped for ever, printing "body 1" and then "body 0").
On Error Resume Next
For i = 1 To CInt("a")
  WScript.Echo "body " & i
Next
WScript.Echo "err " & Err.Number
