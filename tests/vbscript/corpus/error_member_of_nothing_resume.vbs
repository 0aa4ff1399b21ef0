' member of nothing, under On Error Resume Next.
' Expected output from the language: the reference host differs (err -2147467259 (a generic failure code instead of 91 "Object variable not set")).
On Error Resume Next
Dim o
Set o = Nothing
x = o.Value
WScript.Echo "next"
WScript.Echo "err " & Err.Number
