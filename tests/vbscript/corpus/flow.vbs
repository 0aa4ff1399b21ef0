' Control flow: Select Case forms, Do loops in all their forms, Exit, While/Wend, nested For with Step.
' Expected output from the language: the reference host refuses a Do loop written on one line.
' "7" meets the number literals of the Cases as a number: a string compared with a number literal
' is read as a number.
Dim i, j, n, s
For Each n In Array(1, 5, 12, "7", 0)
    Select Case n
        Case 1, 2: s = "small"
        Case 3 To 10: s = "middle"
        Case Is > 10: s = "large"
        Case "x": s = "text"
        Case Else: s = "other"
    End Select
    WScript.Echo n, s
Next
i = 0
Do While i < 3: i = i + 1: Loop
WScript.Echo "while", i
Do Until i = 0: i = i - 1: Loop
WScript.Echo "until", i
Do: i = i + 2: Loop While i < 5
WScript.Echo "loop while", i
Do: i = i - 1: If i = 2 Then Exit Do
Loop
WScript.Echo "exit do", i
While i < 4: i = i + 1: Wend
WScript.Echo "wend", i
s = ""
For i = 10 To 1 Step -3
    For j = 1 To 2
        s = s & i & ":" & j & " "
        If j = 2 And i = 4 Then Exit For
    Next
Next
WScript.Echo s, i
For i = 1 To 0: WScript.Echo "never": Next
WScript.Echo "after", i
