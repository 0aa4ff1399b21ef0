' Property Get, Let and Set of one name with consistent arguments, and a property with only a Let.
' Expected output from the language.
Class Grid
    Private cells(2, 2)
    Private store
    Public Property Get Cell(r, c)
        If IsObject(cells(r, c)) Then Set Cell = cells(r, c) Else Cell = cells(r, c)
    End Property
    Public Property Let Cell(r, c, v)
        cells(r, c) = v
    End Property
    Public Property Set Cell(r, c, v)
        Set cells(r, c) = v
    End Property
    Public Property Let Only(v)
        store = v
    End Property
    Public Property Get Kept
        Kept = store
    End Property
End Class
Dim g
Set g = New Grid
g.Cell(1, 2) = 7
Set g.Cell(0, 0) = g
g.Only = "x"
WScript.Echo g.Cell(1, 2), TypeName(g.Cell(0, 0)), g.Kept
