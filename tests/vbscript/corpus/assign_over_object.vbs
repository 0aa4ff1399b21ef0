' A plain assignment to a variable that holds an object replaces the variable's value; the old
' object is released and never asked for a default property. Only the right side's object gives
' its default value; the lines after such an assignment go on running.
' Expected output from the language reference (not recorded with the reference host).
Class Thing
    Public Name
    Private Sub Class_Terminate
        WScript.Echo "released", Name
    End Sub
End Class
Class Valued
    Public Default Property Get Value
        Value = 42
    End Property
End Class
Dim x
Set x = New Thing : x.Name = "first"
x = 5
WScript.Echo TypeName(x), x
Set x = New Thing : x.Name = "second"
x = Array(1, 2)
WScript.Echo TypeName(x), UBound(x)
Set x = New Thing : x.Name = "third"
x = Empty
WScript.Echo TypeName(x), IsEmpty(x)
Set x = New Thing : x.Name = "fourth"
x = New Valued
WScript.Echo TypeName(x), x
Set x = New Thing : x.Name = "fifth"
x = "text"
WScript.Echo TypeName(x), x
Sub Local()
    Dim z
    Set z = New Thing : z.Name = "local"
    z = 3
    WScript.Echo TypeName(z), z
End Sub
Local
Sub Replace(ByRef v)
    v = "by reference"
End Sub
Set x = New Thing : x.Name = "sixth"
Replace x
WScript.Echo TypeName(x), x
WScript.Echo "after"
