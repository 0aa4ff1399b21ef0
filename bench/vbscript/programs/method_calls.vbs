Class Counter
    Private total_
    Public Sub Add(n)
        total_ = total_ + n
    End Sub
    Public Property Get Total()
        Total = total_
    End Property
End Class

Function Run()
    Dim c, i
    Set c = New Counter
    For i = 1 To 1000000
        c.Add i Mod 3
    Next
    Run = c.Total
End Function
Result = Run()
