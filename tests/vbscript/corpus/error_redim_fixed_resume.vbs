' redim fixed, under On Error Resume Next.
' Expected output recorded with: wine64 cscript //nologo error_redim_fixed_resume.vbs (Debian wine64 8.0).
On Error Resume Next
Dim a(3)
ReDim a(5)
WScript.Echo "ubound " & UBound(a)
WScript.Echo "err " & Err.Number
