Function Run()
    Dim s, i
    s = ""
    For i = 1 To 200000
        s = s & Chr(65 + i Mod 26)
    Next
    Run = Len(s)
End Function
Result = Run()
