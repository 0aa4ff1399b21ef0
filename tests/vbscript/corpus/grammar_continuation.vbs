' Line continuations between tokens, including before and after the dot of a member access.
' Expected output from the language: the reference host refuses a continuation before a member access.
Class Box
    Public Count
    Public Sub Add(n)
        Count = Count + n
    End Sub
    Public Function Item(i)
        Item = i * 10
    End Function
End Class
Dim x, d
x = 1 + _
  2
WScript.Echo x _
  , 3
Set d = New Box
d _
.Add 2
d _
    .Add 3
WScript.Echo d _
  .Count, d. _
  Item(1)
WScript.Echo Mid( _
  "abcdef", _
  2, _
  3)
