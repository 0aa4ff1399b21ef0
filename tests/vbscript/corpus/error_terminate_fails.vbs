' terminate fails, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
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
WScript.Echo "end"
