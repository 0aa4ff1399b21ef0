' for step global, under On Error Resume Next.
' Expected output recorded with: wine64 cscript //nologo error_for_step_global_resume.vbs (Debian wine64 8.0).
On Error Resume Next
Dim g
For g = 1 To 3 Step CInt("a")
  WScript.Echo "body " & g
Next
WScript.Echo "err " & Err.Number
