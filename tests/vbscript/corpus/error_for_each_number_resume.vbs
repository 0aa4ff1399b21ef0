' for each number, under On Error Resume Next.
' Expected output from the language: the reference host differs (err -2147467259 (a generic failure code instead of 451 "Object not a collection")).
On Error Resume Next
For Each x In 5
  WScript.Echo "body"
Next
WScript.Echo "err " & Err.Number
