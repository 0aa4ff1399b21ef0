' Call takes a member of a parenthesised expression: (New Thing).Method, with or without its
' parentheses and arguments.
' Expected output from the language reference (not recorded with the reference host).
Class Thing
    Public Sub Method()
        WScript.Echo "method"
    End Sub
    Public Sub Greet(a, b)
        WScript.Echo "greet", a, b
    End Sub
    Public Function Self()
        Set Self = Me
    End Function
End Class
Call (New Thing).Method()
Call (New Thing).Method
Call (New Thing).Greet(1, "two")
Call (New Thing).Self().Method
Set t = New Thing
Call (t).Greet("a", "b")
