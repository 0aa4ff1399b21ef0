' RegExp: global Execute with submatches, Replace with $-references, Test, and
' an anchored pattern with white space classes.
Dim re, re2, i, total, text, m, ms
Set re = New RegExp
re.Global = True
re.Pattern = "(\w+)@(\w+)\.com"
text = "contact alice@example.com or bob@test.com for info; carol@site.org is not matched"
total = 0
For i = 1 To 20000
    Set ms = re.Execute(text & i)
    total = total + ms.Count
    For Each m In ms
        total = total + Len(m.SubMatches(0)) + m.FirstIndex
    Next
    total = total + Len(re.Replace(text, "$2 at $1"))
    If re.Test("user" & i & "@host.com") Then total = total + 1
Next
Set re2 = New RegExp
re2.Pattern = "^\s*(\d+)\s*,\s*(\d+)\s*$"
For i = 1 To 20000
    Set ms = re2.Execute(" " & i & " , " & (i * 2) & " ")
    total = total + CLng(ms(0).SubMatches(1))
Next
Result = total
