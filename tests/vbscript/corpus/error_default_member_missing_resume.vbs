' default member missing, under On Error Resume Next.
' Expected output recorded with: wine64 cscript //nologo error_default_member_missing_resume.vbs (Debian wine64 8.0).
On Error Resume Next
Class C
  Public V
End Class
Dim o
Set o = New C
x = o(1)
WScript.Echo "next"
y = o + 1
WScript.Echo "y=" & y
WScript.Echo "err " & Err.Number
