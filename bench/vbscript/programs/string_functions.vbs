' String built-ins: Trim, Len, InStr (binary and text compare), UCase, Replace,
' Mid, InStrRev, Split, Join, StrReverse, Left and Right on short texts.
Dim i, s, t, total, parts
total = 0
For i = 1 To 200000
    s = "  The quick brown fox " & i & " jumps over the lazy dog  "
    t = Trim(s)
    total = total + Len(t) + InStr(t, "fox") + InStr(1, t, "LAZY", vbTextCompare)
    t = Replace(UCase(t), "O", "0")
    total = total + Len(Mid(t, 5, 10)) + InStrRev(t, "0")
    parts = Split(t, " ")
    total = total + UBound(parts) + Len(Join(parts, "-"))
    total = total + Len(StrReverse(Left(t, 8)) & Right(t, 3))
Next
Result = total
