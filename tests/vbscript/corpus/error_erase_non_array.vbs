' erase non array, without an error handler.
' Expected output from the language: the reference host shows run-time errors in a window, not on the console.
Dim s
s = "text"
Erase s
WScript.Echo "s=" & s
WScript.Echo "end"
