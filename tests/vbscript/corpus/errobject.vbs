' The Err object: Raise with and without description, Clear, Number after Resume Next, errors in procedures.
' Expected output from the language: the reference host describes Err.Raise 11 as "Unknown runtime
' error" and reports the error of a called Sub by its failure code.
On Error Resume Next
Err.Raise 1000, "src", "custom"
WScript.Echo Err.Number, Err.Source, Err.Description
Err.Clear
WScript.Echo Err.Number, "[" & Err.Description & "]"
Err.Raise 11
WScript.Echo Err.Number, Err.Description
Err.Raise vbObjectError + 5
WScript.Echo Err.Number
Sub Fails
    x = 1 / 0
    WScript.Echo "not reached"
End Sub
Err.Clear
Fails
WScript.Echo "after sub", Err.Number
On Error GoTo 0
WScript.Echo Err.Number
