' with nothing, under On Error Resume Next.
' Expected output from the language: the reference host differs (err -2147467259 (a generic failure code instead of 91 "Object variable not set")).
On Error Resume Next
Dim o
Set o = Nothing
With o
  WScript.Echo "body"
  .x = 1
  WScript.Echo "after member"
End With
WScript.Echo "err " & Err.Number
