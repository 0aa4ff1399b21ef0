' erase non array, under On Error Resume Next.
' Expected output from the language: the reference host differs (err 445; Erase of a non-array is a type mismatch (13) in the language).
On Error Resume Next
Dim s
s = "text"
Erase s
WScript.Echo "s=" & s
WScript.Echo "err " & Err.Number
