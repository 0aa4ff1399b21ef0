' Stop is a statement that does nothing when no debugger is attached.
' Expected output recorded with: wine64 cscript //nologo grammar_stop.vbs (Debian wine64 8.0).
Stop
WScript.Echo "after Stop"
