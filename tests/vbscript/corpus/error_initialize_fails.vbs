' initialize fails, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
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
WScript.Echo "end"
