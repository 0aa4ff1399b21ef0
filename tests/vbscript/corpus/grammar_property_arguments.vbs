' A Property Let must take one argument more than the Property Get of the same name: error 1051.
' Expected output from the language.
Class C
    Public Property Get P(a)
        P = a
    End Property
    Public Property Let P(a, b, c)
    End Property
End Class
WScript.Echo "never"
