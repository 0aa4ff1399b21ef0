' call non object, under On Error Resume Next.
' Expected output from the language: the reference host differs (next / x= / err -2147467259 (a generic failure code instead of 424 "Object required")).
On Error Resume Next
Dim n
n = 5
n.Foo
WScript.Echo "next"
x = n.Bar
WScript.Echo "x=" & x
WScript.Echo "err " & Err.Number
