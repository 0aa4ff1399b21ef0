' self default, under On Error Resume Next.
' Expected output from the language: the reference host differs (y= / err 13; the language reaches no value by following a default property that returns its own object, and ends in 28 "Out of stack space").
On Error Resume Next
Class C
  Public Default Property Get V
    Set V = Me
  End Property
End Class
Dim o
Set o = New C
y = o + 1
WScript.Echo "y=" & y
WScript.Echo "err " & Err.Number
