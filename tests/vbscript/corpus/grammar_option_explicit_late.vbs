' Option Explicit after another statement is refused when the script compiles.
' Expected output from the language.
Dim x
Option Explicit
x = 1
