Function Run()
    Dim i, total
    total = 0
    For i = 1 To 3000000
        total = total + (i * 3) Mod 7
    Next
    Run = total
End Function
Result = Run()
