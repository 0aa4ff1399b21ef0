' Class members: a default function and a default property, Property Get/Let/Set, Me and
' Exit Property.
' Expected output from the language: the reference host prints the first two lines (with
' TypeName "Object" where the language gives the class name) and then fails on the Property Set.
Class Doubler
    Private v
    Public Default Function Twice(a)
        Twice = a * 2
    End Function
    Public Property Get P
        P = v
        If v > 5 Then Exit Property
        P = v & "!"
    End Property
    Public Property Let P(x)
        v = x
    End Property
    Public Property Set Q(o)
        Set v = o
    End Property
    Public Property Get Q
        Set Q = v
    End Property
    Function Self
        Set Self = Me
    End Function
End Class
Class Counter
    Public Default Property Get Item(i)
        Item = i + 1
    End Property
End Class
Dim k, c, q
Set k = New Doubler
k.P = 3
WScript.Echo k(4), k.P, TypeName(k.Self)
k.P = 7
WScript.Echo k.P
Set k.Q = New Counter
Set q = k.Q
WScript.Echo TypeName(k.Q), q(1)
Set c = New Counter
WScript.Echo c(41)
