' Code given to Execute that doesn't parse stops the script with the run-time error "Syntax error"
' at the Execute statement.
' Expected output from the language reference (not recorded with the reference host).
WScript.Echo "before"
Execute "x = (1"
WScript.Echo "not reached"
