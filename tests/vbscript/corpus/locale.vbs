' SetLocale keeps the locale it is given and returns the one it replaces; GetLocale tells it.
' No argument, 0 or 1024 is the default, English (United States); an unknown locale is refused.
' Expected output from the language reference (not recorded with the reference host).
WScript.Echo GetLocale()
WScript.Echo SetLocale(1031), GetLocale()
WScript.Echo SetLocale("en-gb"), GetLocale()
WScript.Echo SetLocale(0), GetLocale()
WScript.Echo SetLocale("fr"), GetLocale()
WScript.Echo SetLocale(), GetLocale()
On Error Resume Next
SetLocale 1036
SetLocale 99999
WScript.Echo Err.Number, GetLocale()
