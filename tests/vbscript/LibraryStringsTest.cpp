// String, byte-string, conversion and math built-ins: values, result types and the
// errors of bad arguments.
#include "LibraryTestSupport.h"

using vbtest::ExpectValues;

TEST(LibraryStrings, TextFunctions)
{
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

TEST(LibraryStrings, ByteFunctions)
{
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
    EXPECT_EQ(result.output, "5 Game No frame game.hlp 42\n0 [] 0\n6 Overflow\n5\n");
}
