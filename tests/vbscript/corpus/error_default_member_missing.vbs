' default member missing, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Class C
  Public V
End Class
Dim o
Set o = New C
x = o(1)
WScript.Echo "next"
y = o + 1
WScript.Echo "y=" & y
WScript.Echo "end"
