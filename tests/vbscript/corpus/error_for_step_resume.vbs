' for step, under On Error Resume Next.
' Expected output recorded with: wine64 cscript //nologo error_for_step_resume.vbs (Debian wine64 8.0).
On Error Resume Next
For i = 1 To 3 Step CInt("a")
  WScript.Echo "body " & i
Next
WScript.Echo "err " & Err.Number
