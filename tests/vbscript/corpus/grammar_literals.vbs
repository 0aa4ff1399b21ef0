' Hex and octal literals with and without the & suffix, and date literals, with month names too.
' Expected output from the language: the reference host refuses the date literals with month names.
WScript.Echo &H10, &H10&, &O17, &17, &17&, &HFFFF, &HFFFF&, &H7FFFFFFF, &H80000000
WScript.Echo TypeName(&HFFFF), TypeName(&HFFFF&), TypeName(&H10), TypeName(&H10000)
WScript.Echo Year(#1 Jan 2000#), Month(#January 5, 2001#), Day(#January 5, 2001#), Month(#2000-03-04#)
WScript.Echo Month(#Mar 3 1999#), Year(#Mar 3 1999#), TypeName(#Mar 3 1999#), Day(#31-Dec-1999#)
