' Property is a keyword only where a property is declared: elsewhere it names a variable.
' Expected output from the language reference (not recorded with the reference host).
Dim Property
Property = True
WScript.Echo Property
For Property = 1 To 2
    WScript.Echo "loop", Property
Next
Property = Property * 10
WScript.Echo Property
Class WithProperty
    Public Property Get Value
        Value = "value"
    End Property
    Public Property Let Value(v)
    End Property
End Class
Set o = New WithProperty
WScript.Echo o.Value
Sub UsesIt
    Dim Property
    Property = "local"
    WScript.Echo Property
End Sub
UsesIt
