' set non object, under On Error Resume Next.
' Expected output from the language: the reference host differs (err -2147467259 (a generic failure code instead of 424 "Object required")).
On Error Resume Next
Dim o
Set o = 5
WScript.Echo "typename " & TypeName(o)
WScript.Echo "err " & Err.Number
