' The single-line If in its forms: with Else, with several statements, and with a closing End If
' on the same line.
' Expected output recorded with: wine64 cscript //nologo grammar_single_line_if.vbs (Debian wine64 8.0).
If 1 = 1 Then WScript.Echo "a" Else WScript.Echo "b"
If 1 = 2 Then WScript.Echo "a" Else WScript.Echo "b" End If
If 1 = 1 Then WScript.Echo "c": WScript.Echo "d" Else WScript.Echo "e"
If 1 = 2 Then WScript.Echo "f": WScript.Echo "g" Else WScript.Echo "h": WScript.Echo "i"
If 1 = 1 Then WScript.Echo "j" End If
If 1 = 2 Then WScript.Echo "k"
WScript.Echo "end"
