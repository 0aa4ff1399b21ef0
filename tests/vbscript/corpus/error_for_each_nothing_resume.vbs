' for each nothing, under On Error Resume Next.
' Expected output from the language: the reference host differs (the reference host crashed with a page fault).
On Error Resume Next
For Each x In Nothing
  WScript.Echo "body"
Next
WScript.Echo "err " & Err.Number
