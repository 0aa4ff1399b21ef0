' terminate fails, under On Error Resume Next.
' Expected output from the language: the reference host differs (err -2147352558; the language does not report errors raised in Class_Terminate).
On Error Resume Next
Class C
  Private Sub Class_Terminate
    WScript.Echo "term"
    x = 1 / 0
    WScript.Echo "term after"
  End Sub
End Class
Dim o
Set o = New C
Set o = Nothing
WScript.Echo "next"
WScript.Echo "err " & Err.Number
