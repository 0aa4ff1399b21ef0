' String functions: Mid, Left, Right, InStr, InStrRev, Replace, Split, Join, StrComp, LCase, UCase, Trim, Space, String, StrReverse.
' Expected output from the language: the reference host stops at Split with an empty item, after
' printing the first four lines as here.
Dim s, parts
s = "  Hello, World  "
WScript.Echo "[" & Trim(s) & "]", "[" & LTrim(s) & "]", "[" & RTrim(s) & "]"
WScript.Echo Mid("abcdef", 2, 3), Mid("abcdef", 4), Left("abc", 5), Right("abc", 2), Len("")
WScript.Echo InStr("abcabc", "c"), InStr(4, "abcabc", "c"), InStr(1, "ABC", "b", 1), InStrRev("abcabc", "b"), InStr("", "a")
WScript.Echo Replace("a-b-c", "-", "+"), Replace("aaa", "a", "b", 2, 1), Replace("AbA", "a", "x", 1, -1, 1)
parts = Split("a,b,,c", ",")
WScript.Echo UBound(parts), Join(parts, "|"), Join(Split("x y z"), "-")
WScript.Echo StrComp("a", "B"), StrComp("a", "B", 1), StrComp("b", "a"), StrComp("a", "a")
WScript.Echo UCase("abc"), LCase("ABC"), Space(3) & "|", String(3, "x"), String(2, 65), StrReverse("abc")
WScript.Echo Asc("A"), Chr(66), AscW("a"), ChrW(67), Hex(255), Hex(-1), Oct(8)
WScript.Echo "a" < "b", "B" < "a", "10" < "9", 10 < 9, "abc" = "ABC"
