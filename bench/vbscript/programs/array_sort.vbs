Function Run()
    Dim a(), n, i, j, t, seed
    n = 1500
    ReDim a(n - 1)
    seed = 12345
    For i = 0 To n - 1
        seed = (seed * 1103 + 12345) Mod 65536
        a(i) = seed
    Next
    For i = n - 1 To 1 Step -1
        For j = 0 To i - 1
            If a(j) > a(j + 1) Then
                t = a(j) : a(j) = a(j + 1) : a(j + 1) = t
            End If
        Next
    Next
    Run = a(0) + a(n - 1)
End Function
Result = Run()
