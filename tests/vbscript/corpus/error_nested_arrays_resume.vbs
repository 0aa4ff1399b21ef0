' nested arrays, under On Error Resume Next.
' Expected output recorded with: wine64 cscript //nologo error_nested_arrays_resume.vbs (Debian wine64 8.0).
On Error Resume Next
Dim a, i
a = Array(0)
For i = 1 To 300000
  a = Array(a)
Next
a = Empty
WScript.Echo "released"
WScript.Echo "err " & Err.Number
