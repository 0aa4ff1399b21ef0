' A Sub or Function declared inside a block (an If that never runs, a loop) is declared when the
' code is loaded, as one at top level, and can be called from anywhere, before its block too; the
' one-line form as well.
' Expected output from the language reference (not recorded with the reference host).
Dim flag
WScript.Echo Later()
If False Then
    Sub Helper
        WScript.Echo "helper"
    End Sub
End If
Helper
For i = 1 To 2
    Function Twice(n)
        Twice = n * 2
    End Function
Next
WScript.Echo Twice(4)
Do While False
    Function Later() Later = "later" End Function
Loop
If True Then
    Sub OneLine() flag = True End Sub
End If
OneLine
WScript.Echo flag
Select Case 1
    Case 2
        Private Sub Hidden
            WScript.Echo "hidden"
        End Sub
End Select
While False
    Public Function Nested(a)
        If a Then
            Nested = "yes"
        Else
            Nested = "no"
        End If
    End Function
Wend
Hidden
WScript.Echo Nested(True), Nested(False)
With New RegExp
    Sub InWith : WScript.Echo "in with" : End Sub
End With
InWith
