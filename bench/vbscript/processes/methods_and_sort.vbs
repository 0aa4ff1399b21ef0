Class Counter
    Private total_
    Public Sub Add(n)
        total_ = total_ + n
    End Sub
    Public Property Get Total()
        Total = total_
    End Property
End Class
Dim c, i, j, t, items(999)
Set c = New Counter
For i = 1 To 500000
    c.Add i Mod 3
Next
For i = 0 To 999
    items(i) = (i * 7919) Mod 1000
Next
For i = 0 To 998
    For j = 0 To 998 - i
        If items(j) > items(j + 1) Then
            t = items(j) : items(j) = items(j + 1) : items(j + 1) = t
        End If
    Next
Next
WScript.Echo c.Total, items(0), items(999)
