// String, byte-string, conversion and math built-ins: values, result types and the
// errors of bad arguments.
#include "LibraryTestSupport.h"

using vbtest::ExpectValues;

// Runs the string, byte, conversion and math built-ins against tables of expected type and text.
// Where a single expression is not enough, whole scripts go through RunScript and their echoed
// output is compared: one for variables that share a text, one for the state of Err between
// statements.
TEST(LibraryStrings, TextFunctions)
{
    // InStr positions count from the start of the whole text, even with a later starting point,
    // while Replace with a start returns only the text from there on: "a-b-c" from 3 gives "b+c".
    // Binary StrComp puts "a" (97) after "B" (66); text comparison reverses that. Chr and Asc map
    // through the Windows-1252 code page, so 128 becomes 8364 and a character outside the page
    // becomes 63, a question mark. Hex(-1) has four digits because the Integer is 16 bits wide.
    ExpectValues({
        {"Mid(\"abcdef\", 2, 3)", "String:bcd"},
        {"Mid(\"abcdef\", 5)", "String:ef"},
        {"Mid(\"abc\", 9)", "String:"},
        {"Mid(\"abc\", 0)", "error 5"},
        {"Mid(\"abc\", -1, 2)", "error 5"},
        {"Mid(\"abc\", 1, -1)", "error 5"},
        {"Mid(Null, 1)", "Null:"},
        {"Left(\"abc\", 5)", "String:abc"},
        {"Left(\"abc\", -1)", "error 5"},
        {"Right(\"abc\", 2)", "String:bc"},
        {"Len(12345)", "Long:5"},
        {"Len(Null)", "Null:"},
        {"InStr(\"abcabc\", \"c\")", "Long:3"},
        {"InStr(4, \"abcabc\", \"c\")", "Long:6"},
        {"InStr(1, \"ABC\", \"b\", vbTextCompare)", "Long:2"},
        {"InStr(0, \"abc\", \"b\")", "error 5"},
        {"InStr(\"abc\", Null)", "Null:"},
        {"InStrRev(\"abcabc\", \"b\")", "Long:5"},
        {"InStrRev(\"abcabc\", \"b\", 4)", "Long:2"},
        {"Replace(\"a-b-c\", \"-\", \"+\")", "String:a+b+c"},
        {"Replace(\"a-b-c\", \"-\", \"+\", 3)", "String:b+c"},
        {"Replace(\"a-b-c\", \"-\", \"+\", 1, 1)", "String:a+b-c"},
        {"Replace(\"aXbx\", \"x\", \"_\", 1, -1, vbTextCompare)", "String:a_b_"},
        {"Join(Split(\"a,b,,c\", \",\"), \"|\")", "String:a|b||c"},
        {"UBound(Split(\"a,b,c\", \",\", 2))", "Long:1"},
        {"UBound(Split(\"\"))", "Long:-1"},
        {"StrComp(\"a\", \"B\")", "Integer:1"},
        {"StrComp(\"a\", \"B\", vbTextCompare)", "Integer:-1"},
        {"StrReverse(\"abc\")", "String:cba"},
        {"String(3, \"xy\")", "String:xxx"},
        {"String(2, 65)", "String:AA"},
        {"String(-1, \"a\")", "error 5"},
        {"Space(3) & \"|\"", "String:   |"},
        {"UCase(\"aé\") & LCase(\"AÉ\")", "String:AÉaé"},
        {"Trim(\"  a  \") & \"|\" & LTrim(\" a \") & \"|\" & RTrim(\" a \") & \"|\"", "String:a|a | a|"},
        {"Asc(\"A\")", "Integer:65"},
        {"Asc(\"\")", "error 5"},
        {"AscW(ChrW(8364))", "Integer:8364"},
        {"Chr(65)", "String:A"},
        {"Chr(256)", "error 5"},
        {"AscW(Chr(128)) & \" \" & AscW(Chr(150)) & \" \" & AscW(Chr(233))", "String:8364 8211 233"},
        {"Asc(ChrW(8364)) & \" \" & Asc(ChrW(8211)) & \" \" & Asc(ChrW(1071)) & \" \" & Asc(\"é\")", "String:128 150 63 233"},
        {"ChrW(-1) = ChrW(65535)", "Boolean:True"},
        {"Hex(255) & \" \" & Hex(-1) & \" \" & Oct(8)", "String:FF FFFF 10"},
    });
}

// Results built straight at their length, text comparison without folded copies, and
// operands of every type on either side.
TEST(LibraryStrings, BuiltTextsAndComparisons)
{
    // In the first row the search starts at "XbxcX" and stops after two replacements, leaving the
    // last X alone. Matches do not overlap, so "aaaa" holds "aa" twice, and an empty search text
    // replaces nothing. Numbers are searched as their text: 1234 with "23" replaced by "0" is 104.
    // Null joins as empty text, and only Null & Null stays Null.
    ExpectValues({
        {"Replace(\"aXbxcX\", \"x\", \"--\", 2, 2, vbTextCompare)", "String:--b--cX"},
        {"Replace(\"abcabc\", \"bc\", \"\")", "String:aa"},
        {"Replace(\"abc\", \"z\", \"y\")", "String:abc"},
        {"Replace(\"abc\", \"\", \"y\", 2)", "String:bc"},
        {"Replace(\"aaaa\", \"aa\", \"b\")", "String:bb"},
        {"Replace(\"abc\", \"b\", \"y\", 4)", "String:"},
        {"Replace(1234, 23, 0)", "String:104"},
        {"Join(Array(1, \"a\", True), \"\")", "String:1aTrue"},
        {"Join(Array(\"a\", \"b\", \"c\"))", "String:a b c"},
        {"Join(Array(\"a\", \"b\"), 0)", "String:a0b"},
        {"Join(Array())", "String:"},
        {"Join(Split(1020, 2), \"|\")", "String:10|0"},
        {"UBound(Split(Null))", "Long:-1"},
        {"InStr(1, \"aBcAbC\", \"ABC\", vbTextCompare)", "Long:1"},
        {"InStr(2, \"aBcAbC\", \"ABC\", vbTextCompare)", "Long:4"},
        {"InStr(3, \"abc\", \"\", vbTextCompare)", "Long:3"},
        {"InStr(1, \"abc\", \"abcd\", vbTextCompare)", "Long:0"},
        {"InStrRev(\"aBcAbC\", \"bc\", -1, vbTextCompare)", "Long:5"},
        {"InStrRev(12312, 12)", "Long:4"},
        {"StrComp(\"abc\", \"ABCD\", vbTextCompare)", "Integer:-1"},
        {"StrComp(\"abcd\", \"ABC\", vbTextCompare)", "Integer:1"},
        {"StrComp(\"ÀB\", \"àb\", vbTextCompare)", "Integer:0"},
        {"StrComp(\"b\", \"A\", vbTextCompare)", "Integer:1"},
        {"UCase(12) & LCase(True) & StrReverse(123) & StrReverse(\"\")", "String:12true321"},
        {"UCase(Null)", "Null:"},
        {"1 & \"a\" & Empty & Null & 2.5", "String:1a2.5"},
        {"Null & Null", "Null:"},
        {"Len(String(20, \"x\") & String(30, \"y\"))", "Long:50"},
    });
}

// Appending in place must never change another variable or element holding the same text.
TEST(LibraryStrings, AppendingLeavesSharedTextsAlone)
{
    // t copies s at the 40th of 100 appends, and u copies it before s is doubled, so an append
    // that wrote into a shared buffer would show up in t or u. s = s & s also has the target as
    // both operands. The array elements repeat the check for a(1), copied from a(0).
    const vbtest::ScriptResult result = vbtest::RunScript(
        "Dim s, t, u, i, a(1)\n"
        "For i = 1 To 100\n"
        "    s = s & Chr(64 + i Mod 26)\n"
        "    If i = 40 Then t = s\n"
        "Next\n"
        "u = s : s = s & s : s = s & \"!\"\n"
        "a(0) = \"ab\" : a(1) = a(0) : a(0) = a(0) & \"c\"\n"
        "WScript.Echo Len(t), Right(t, 3), Len(u), Len(s), Right(s, 2), Left(s, 3) = Left(u, 3)\n"
        "WScript.Echo a(0), a(1)\n");
    EXPECT_EQ(result.errorNumber, 0) << result.description;
    // Letter 40 is Chr(64 + 14), N, and letter 100 is Chr(64 + 22), V. s grows from 100 to 200 by
    // doubling and to 201 with the exclamation mark, while t stays at 40 and u at 100.
    EXPECT_EQ(result.output, "40 LMN 100 201 V! True\nabc ab\n");
}

TEST(LibraryStrings, ByteFunctions)
{
    // Text is stored as 16-bit units, low byte first, so byte positions run at twice the character
    // positions: "b" in "abc" starts at byte 3. AscB takes the low byte of 8364 (hex 20AC), which
    // is AC or 172. ChrB still fills a whole unit, hence a length of 2.
    ExpectValues({
        {"LenB(\"abc\")", "Long:6"},
        {"AscB(\"A\")", "Byte:65"},
        {"AscB(ChrW(8364))", "Byte:172"},
        {"AscB(\"\")", "error 5"},
        {"LenB(ChrB(65))", "Long:2"},
        {"ChrB(256)", "error 5"},
        {"LeftB(\"abc\", 4)", "String:ab"},
        {"RightB(\"abc\", 2)", "String:c"},
        {"MidB(\"abc\", 3, 2)", "String:b"},
        {"MidB(\"abc\", 0)", "error 5"},
        {"InStrB(\"abc\", \"b\")", "Long:3"},
        {"InStrB(4, \"abc\", \"b\")", "Long:0"},
        {"LeftB(Null, 1)", "Null:"},
    });
}

TEST(LibraryStrings, ConversionsAndMath)
{
    // Several rows join results to check them at once: "241.23" is 2, 4 and 1.23, since CInt and
    // Round take halves to the even neighbour, unlike FormatNumber. Int goes down to -3 where Fix
    // cuts to -2. A negative argument seeds Rnd, so equal arguments must repeat the number, even
    // one far beyond the range of a Single. 8204 is the array flag 8192 plus 12 for Variant.
    ExpectValues({
        {"CInt(2.5) & CInt(3.5)", "String:24"},
        {"CInt(32768)", "error 6"},
        {"CLng(\"abc\")", "error 13"},
        {"CByte(-1)", "error 6"},
        {"CBool(\"True\")", "Boolean:True"},
        {"CDbl(\"1,000.5\")", "Double:1000.5"},
        {"CDate(\"2/29/2024\")", "Date:2/29/2024"},
        {"CSng(1E+39)", "error 6"},
        {"CCur(1.23456)", "Currency:1.2346"},
        {"CStr(Null)", "error 94"},
        {"Abs(-3)", "Integer:3"},
        {"Sgn(-2.5)", "Integer:-1"},
        {"Int(-2.5) & Fix(-2.5)", "String:-3-2"},
        {"Round(2.5) & Round(3.5) & Round(1.2345, 2)", "String:241.23"},
        {"Round(1, -1)", "error 5"},
        {"Sqr(16)", "Double:4"},
        {"Sqr(-1)", "error 5"},
        {"Log(0)", "error 5"},
        {"Exp(1000)", "error 6"},
        {"Atn(1) * 4 > 3.14159", "Boolean:True"},
        {"Rnd(-1E+300) = Rnd(-1E+300) And Rnd(-2) <> Rnd(-3)", "Boolean:True"},
        {"TypeName(Rnd) & (Rnd >= 0 And Rnd < 1)", "String:SingleTrue"},
        {"IsNumeric(\"1e5\") & IsNumeric(\"x\")", "String:TrueFalse"},
        {"VarType(Array(1)) & \" \" & TypeName(Array(1))", "String:8204 Variant()"},
        {"IsArray(Array()) & IsEmpty(Empty) & IsNull(Null) & IsObject(Nothing)", "String:TrueTrueTrueTrue"},
        {"UBound(Array(1, 2), 2)", "error 9"},
        {"LBound(\"x\")", "error 13"},
        {"Eval(\"1 + 2\")", "Integer:3"},
        {"vbCrLf = Chr(13) & Chr(10)", "Boolean:True"},
        {"vbString & \" \" & vbTextCompare & \" \" & vbOKCancel & \" \" & vbSunday", "String:8 1 1 1"},
    });
}

TEST(LibraryStrings, ErrRaiseCarriesEveryArgumentAndClearEmptiesThem)
{
    // Resume Next keeps the script running past each Raise, so the following line can read what it
    // left in Err.
    const vbtest::ScriptResult result = vbtest::RunScript(
        "On Error Resume Next\n"
        "Err.Raise vbObjectError + 5, \"Game\", \"No frame\", \"game.hlp\", 42\n"
        "WScript.Echo Err.Number - vbObjectError, Err.Source, Err.Description, Err.HelpFile, Err.HelpContext\n"
        "Err.Clear\n"
        "WScript.Echo Err.Number, \"[\" & Err.Source & Err.Description & Err.HelpFile & \"]\", Err.HelpContext\n"
        "Err.Raise 6\n"
        "WScript.Echo Err.Number, Err.Description\n"
        "Err.Raise 0\n"
        "WScript.Echo Err.Number\n");
    // Subtracting vbObjectError gives back the 5 that was added. Raise 6 without a description
    // supplies the standard text, and Raise 0 is itself an invalid call, so Err holds 5 and not 0.
    EXPECT_EQ(result.output, "5 Game No frame game.hlp 42\n0 [] 0\n6 Overflow\n5\n");
}
