' Err.Source, Err.HelpFile and Err.HelpContext: the engine's errors name the VBScript runtime and no
' help; Err.Raise takes what it leaves out from what Err holds and was not cleared; Err.Clear and
' On Error clear them all.
' Expected output from the language reference (not recorded with the reference host).
On Error Resume Next
x = 1 / 0
WScript.Echo Err.Number, Err.Source, "[" & Err.HelpFile & "]", Err.HelpContext
Err.Raise 1000
WScript.Echo Err.Number, Err.Source, Err.Description
Err.Clear
Err.Raise 1000
WScript.Echo Err.Number, Err.Source, Err.Description
Err.Raise 1001, "mine", "desc", "help.chm", 42
WScript.Echo Err.Number, Err.Source, Err.Description, Err.HelpFile, Err.HelpContext
Err.Raise 1001
WScript.Echo Err.Number, Err.Source, Err.Description, Err.HelpFile, Err.HelpContext
Err.Raise 1002, , , , 7
WScript.Echo Err.Number, Err.Source, Err.Description, Err.HelpFile, Err.HelpContext
x = 1 / 0
WScript.Echo Err.Number, Err.Source, "[" & Err.HelpFile & "]", Err.HelpContext
Err.Source = "set" : Err.HelpFile = "f.chm" : Err.HelpContext = 9
WScript.Echo Err.Source, Err.HelpFile, Err.HelpContext
Err.Clear
WScript.Echo "[" & Err.Source & "]", "[" & Err.HelpFile & "]", Err.HelpContext
Err.Raise 5, "here", "text", "g.chm", 3
On Error Resume Next
WScript.Echo Err.Number, "[" & Err.Source & "]", "[" & Err.HelpFile & "]", Err.HelpContext
