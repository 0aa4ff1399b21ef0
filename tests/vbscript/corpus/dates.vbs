' DateDiff, DatePart, DateAdd, DateValue and TimeValue: every interval, leap years, week numbering
' options, the years 100 and 9999, and dates before 1900 (negative serial numbers).
' Expected output from the language: the reference host does not run this program. DatePart gives
' week 53 for Monday 12/31/2001 with vbFirstFourDays, as the language's own engine does.
WScript.Echo DateDiff("yyyy", #12/31/1999#, #1/1/2000#), DateDiff("q", #1/1/2000#, #12/31/2000#), DateDiff("m", #1/31/2000#, #2/1/2000#)
WScript.Echo DateDiff("d", #2/28/2000#, #3/1/2000#), DateDiff("d", #2/28/1900#, #3/1/1900#), DateDiff("y", #1/1/2000#, #1/1/2001#)
WScript.Echo DateDiff("w", #1/1/2000#, #1/31/2000#), DateDiff("ww", #1/1/2000#, #1/31/2000#), DateDiff("ww", #1/1/2000#, #1/31/2000#, vbMonday)
WScript.Echo DateDiff("h", #1/1/2000 10:30#, #1/1/2000 12:10#), DateDiff("n", #1/1/2000 10:30#, #1/1/2000 12:10#), DateDiff("s", #1/1/2000#, #1/2/2000#)
WScript.Echo DateDiff("d", #1/1/2001#, #1/1/2000#), DateDiff("yyyy", #1/1/100#, #12/31/9999#)
WScript.Echo DatePart("ww", #1/1/2000#), DatePart("ww", #1/1/2000#, vbMonday, vbFirstFourDays), DatePart("ww", #12/31/2000#, vbSunday, vbFirstFullWeek), DatePart("ww", #12/31/2001#, vbMonday, vbFirstFourDays)
WScript.Echo DatePart("q", #8/15/2000#), DatePart("y", #12/31/2000#), DatePart("w", #1/1/2000#), DatePart("w", #1/1/2000#, vbMonday), DatePart("d", #2/29/2000#)
WScript.Echo DateAdd("m", 1, #1/31/2000#), DateAdd("m", 1, #1/31/2001#), DateAdd("yyyy", 1, #2/29/2000#)
On Error Resume Next
x = DateAdd("d", -1, #1/1/100#)
WScript.Echo "before 100:", Err.Number, IsEmpty(x)
Err.Clear
x = DateAdd("yyyy", 1, #12/31/9999#)
WScript.Echo "after 9999:", Err.Number
On Error GoTo 0
WScript.Echo DateAdd("q", -1, #5/31/2000#), DateAdd("ww", 2, #12/25/1999#), DateAdd("h", 25, #1/1/2000#), DateAdd("n", -1, #1/1/2000#)
WScript.Echo DateValue("January 5, 2001"), DateValue("5 Jan 2001"), TimeValue("3:04:05 PM"), TimeValue("15:04")
WScript.Echo TypeName(DateDiff("d", Date, Date)), TypeName(DatePart("d", Date)), TypeName(DateAdd("d", 1, Date)), TypeName(DateValue("1/1/2000"))
WScript.Echo CDbl(#12/30/1899#), CDbl(#1/1/100#), CDbl(#12/31/9999#), CDbl(#12/29/1899 6:00#)
WScript.Echo Year(-1.5), Hour(-1.5), Weekday(-1)
