' Inside a class a declaration or statement can be followed on its line by the end of the block
' around it: the class, a procedure and then the class, a property and then the class; a call's
' closing parenthesis can touch End Function.
' Expected output from the language reference (not recorded with the reference host).
Class PublicField
    Public x End Class
Class DimField
    Dim x End Class
Class PrivateFields
    Private a, b End Class
Class Counter
    Public x
    Function Reset() x = 0 End Function End Class
Class Defaulted
    Private v
    Public Default Property Get P() P = v End Property
    Public Property Let P(n) v = n End Property End Class
Class Caller
    Function Go(v)
        Call Check(v)End Function
    Sub Plain
        Check "plain"End Sub
End Class
Sub Check(v)
    WScript.Echo "check", v
End Sub
Set p = New PublicField : p.x = 1 : WScript.Echo "public", p.x
Set d = New DimField : d.x = 2 : WScript.Echo "dim", d.x
Set c = New Counter : c.x = 5 : c.Reset : WScript.Echo "reset", c.x
Set v = New Defaulted : v.P = 7 : WScript.Echo "default", v
Set k = New Caller : k.Go 3 : k.Plain
