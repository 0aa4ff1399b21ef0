' self default, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Class C
  Public Default Property Get V
    Set V = Me
  End Property
End Class
Dim o
Set o = New C
y = o + 1
WScript.Echo "y=" & y
WScript.Echo "end"
