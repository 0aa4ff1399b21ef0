' Procedures and block Ifs whose statements share a line with the header or with the closing End:
' "Sub Greet() x = 7 End Sub", "Else x = 3 End If", "x = 3 End If" after a multi-line Then.
' Expected output from the language's grammar (not recorded with the reference host).
Dim x
Sub Seven() x = 7 End Sub
Sub Eight() x = 8 : End Sub
Sub Four()x = 3:x = x + 1
End Sub
Function Twice(n) Twice = n * 2 End Function
Function Thrice(n) Thrice = n * 3 : End Function
Function Sum(a, b)Sum = a:Sum = Sum + b
End Function
Class Box
    Public v
    Sub Fill(n) v = n End Sub
    Function Doubled() Doubled = v * 2 End Function
    Property Get Size() Size = 10 End Property
End Class
Seven : WScript.Echo x
Eight : WScript.Echo x
Four : WScript.Echo x
WScript.Echo Twice(4), Thrice(4), Sum(2, 5)
Dim b : Set b = New Box
b.Fill 6 : WScript.Echo b.v, b.Doubled(), b.Size
Sub Pick(c)
    If c = 1 Then
        x = 1
    Else x = 3 End If
    WScript.Echo "else", x
    If c = 1 Then
        x = 1
    ElseIf c = 2 Then x = 2 End If
    WScript.Echo "elseif", x
    If c = 3 Then
        x = 3 End If
    WScript.Echo "then", x
    If c = 4 Then
        x = 4
    Else
        x = 5 : WScript.Echo "colon" End If
End Sub
Pick 1
Pick 2
Pick 3
x = 0
For i = 1 To 2
    If i = 2 Then
        x = x + 10 End If
Next
WScript.Echo x
