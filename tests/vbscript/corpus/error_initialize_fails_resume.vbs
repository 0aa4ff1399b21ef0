' initialize fails, under On Error Resume Next.
' Expected output from the language: the reference host differs (err -2147352558, the division-by-zero failure code that the language numbers 11).
On Error Resume Next
Class C
  Private Sub Class_Initialize
    WScript.Echo "init"
    x = 1 / 0
    WScript.Echo "init after"
  End Sub
End Class
Dim o
Set o = New C
WScript.Echo "typename " & TypeName(o)
WScript.Echo "err " & Err.Number
