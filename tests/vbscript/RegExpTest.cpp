// The RegExp object: dialect, flags, Execute with submatches, Replace references,
// pattern errors and hostile patterns.
#include "LibraryTestSupport.h"

#include "vbscript/RegExpEngine.h"

using vbtest::RunScript;

namespace {

// Evaluates Test, the first match and a global Replace of one pattern with flags.
std::string Probe(const char* pattern, const char* flags, const char* text, const char* replacement = "<$&>")
{
    const std::string script = std::string("Set re = New RegExp\nre.Pattern = \"") + pattern + "\"\n" + flags
                             + "\nt = \"" + text + "\"\n"
                               "Set m = re.Execute(t)\n"
                               "WScript.Echo re.Test(t), m.Count, re.Replace(t, \"" + replacement + "\")\n";
    const vbtest::ScriptResult result = RunScript(script);
    if (result.errorNumber)
        return "error " + std::to_string(result.errorNumber);
    return result.output.substr(0, result.output.size() - 1);
}

} // namespace

TEST(RegExp, DialectTable)
{
    struct Case {
        const char* pattern;
        const char* flags;
        const char* text;
        const char* expected;   // Test, match count, replaced text
    };
    const Case cases[] = {
        {"\\d+", "re.Global = True", "a1b22c333", "True 3 a<1>b<22>c<333>"},
        {"\\d+", "", "a1b22c333", "True 1 a<1>b22c333"},
        {"[a-c]+", "re.Global = True", "xxabcabyy", "True 1 xx<abcab>yy"},
        {"[^a-c ]+", "re.Global = True", "ab xy cz", "True 2 ab <xy> c<z>"},
        {"colou?r", "re.Global = True", "color colour colouur", "True 2 <color> <colour> colouur"},
        {"a{2,3}", "re.Global = True", "a aa aaaa", "True 2 a <aa> <aaa>a"},
        {"a{2,}?", "re.Global = True", "aaaaa", "True 2 <aa><aa>a"},
        {"<.+?>", "re.Global = True", "<b>x</b>", "True 2 <<b>>x<</b>>"},
        {"HELLO", "re.IgnoreCase = True", "say hello", "True 1 say <hello>"},
        {"HELLO", "", "say hello", "False 0 say hello"},
        {"[A-Z]+", "re.IgnoreCase = True : re.Global = True", "ab1CD", "True 2 <ab>1<CD>"},
        {"^\\w+", "re.Global = True", "one\" & vbLf & \"two", "True 1 <one>\ntwo"},
        {"^\\w+", "re.Global = True : re.Multiline = True", "one\" & vbLf & \"two", "True 2 <one>\n<two>"},
        {"\\w+$", "re.Global = True : re.Multiline = True", "one\" & vbCrLf & \"two", "True 2 <one>\r\n<two>"},
        {"\\bcat\\b", "re.Global = True", "cat concat cat.", "True 2 <cat> concat <cat>."},
        {"\\Bcat", "re.Global = True", "cat concat", "True 1 cat con<cat>"},
        {"a(?=b)", "re.Global = True", "ab ac ab", "True 2 <a>b ac <a>b"},
        {"a(?!b)", "re.Global = True", "ab ac", "True 1 ab <a>c"},
        {"(a|bc)+", "re.Global = True", "abcax", "True 1 <abca>x"},
        {"(?:(a)|b)+", "", "ab", "True 1 <ab>"},
        {"(\\w)\\1", "re.Global = True", "aabccd", "True 2 <aa>b<cc>d"},
        {"x*", "re.Global = True", "ab", "True 3 <>a<>b<>"},
        {"(a*)*b", "", "aaab", "True 1 <aaab>"},
        {"\\x41\\u0042\\t", "", "AB\" & vbTab & \"", "True 1 <AB\t>"},
        {"[\\d.]+", "re.Global = True", "v1.25 and 3", "True 2 v<1.25> and <3>"},
        {"\\.", "re.Global = True", "a.b", "True 1 a<.>b"},
        {".", "re.Global = True", "a\" & vbLf & \"b", "True 2 <a>\n<b>"},
        {"\\s+", "re.Global = True", "a \" & vbTab & \" b", "True 1 a< \t >b"},
        {"", "re.Global = True", "ab", "True 3 <>a<>b<>"},
        {"(", "", "a", "error 5020"},
        {"[a-", "", "a", "error 5019"},
        {"*a", "", "a", "error 5018"},
        {"[z-a]", "", "a", "error 5021"},
        {"a)", "", "a", "error 5017"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Probe(c.pattern, c.flags, c.text), c.expected) << c.pattern << " / " << c.flags;
}

TEST(RegExp, GlobalReplaceWithSubmatchReferences)
{
    struct Case {
        const char* pattern;
        const char* replacement;
        const char* expected;
    };
    const char* text = "John Smith, Jane Doe";
    const Case cases[] = {
        {"(\\w+) (\\w+)", "$2 $1", "Smith John, Doe Jane"},
        {"(\\w+) (\\w+)", "[$&]", "[John Smith], [Jane Doe]"},
        {"(\\w+) (\\w+)", "$$1", "$1, $1"},
        {"(\\w+) (\\w+)", "$3$", "$3$, $3$"},
        {"(\\w+) (\\w+)", "$01", "John, Jane"},
        {"(x)?J", "[$1]", "[]ohn Smith, []ane Doe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Probe(c.pattern, "re.Global = True", text, c.replacement),
                  std::string("True 2 ") + c.expected) << c.pattern << " -> " << c.replacement;
    }
    // Groups inside a repeat start each pass unset: only the last pass's group counts.
    EXPECT_EQ(Probe("(?:(J)|(\\w))+", "re.Global = True", text, "[$1|$2]"), "True 4 [|n] [|h], [|e] [|e]");
    EXPECT_EQ(Probe(",", "re.Global = True", text, "($`|$')"), "True 1 John Smith(John Smith| Jane Doe) Jane Doe");
}

TEST(RegExp, ExecuteGivesMatchesWithPositionsAndSubMatches)
{
    const vbtest::ScriptResult result = RunScript(
        "Dim re, m, s\n"
        "Set re = New RegExp\n"
        "re.Pattern = \"(\\d+)-(\\d+)?(x)?\"\n"
        "re.Global = True\n"
        "Set ms = re.Execute(\"a 10-20 b 3- c\")\n"
        "WScript.Echo TypeName(re), TypeName(ms), ms.Count\n"
        "For Each m In ms\n"
        "  WScript.Echo TypeName(m), m.FirstIndex, m.Length, m.Value, m, m.SubMatches.Count, m.SubMatches(0), IsEmpty(m.SubMatches(1)), IsEmpty(m.SubMatches(2))\n"
        "  For Each s In m.SubMatches : WScript.Echo \"[\" & s & \"]\" : Next\n"
        "Next\n"
        "WScript.Echo ms(1).Value, ms.Item(0).SubMatches.Item(1)\n"
        "On Error Resume Next\n"
        "x = ms(2)\n"
        "WScript.Echo Err.Number\n"
        "Set c = CreateObject(\"VBScript.RegExp\")\n"
        "WScript.Echo TypeName(c), re.Pattern, re.Global, re.IgnoreCase, re.Multiline\n");
    EXPECT_EQ(result.errorNumber, 0) << result.description;
    EXPECT_EQ(result.output, "IRegExp2 IMatchCollection2 2\n"
                             "IMatch2 2 5 10-20 10-20 3 10 False True\n[10]\n[20]\n[]\n"
                             "IMatch2 10 2 3- 3- 3 3 True True\n[3]\n[]\n[]\n"
                             "3- 20\n5\n"
                             "IRegExp2 (\\d+)-(\\d+)?(x)? True False False\n");
}

TEST(RegExp, ScriptClassOfTheSameNameWinsAndUnknownClassesFail)
{
    const vbtest::ScriptResult own = RunScript("Class RegExp\n Public Pattern\nEnd Class\n"
                                               "Set r = New RegExp\nWScript.Echo TypeName(r)\n");
    EXPECT_EQ(own.output, "RegExp\n");
    EXPECT_EQ(RunScript("Set r = New NoSuchClass\n").errorNumber, 506);
    EXPECT_EQ(RunScript("Set r = New RegExp\nr.Test\n").errorNumber, 450);
    EXPECT_EQ(RunScript("Set r = New RegExp\nr.Nope = 1\n").errorNumber, 438);
}

TEST(RegExp, HostilePatternsAndTextsEndWithAnErrorOrAResult)
{
    // Catastrophic backtracking is bounded by steps, over all the searches of one operation.
    const vbtest::ScriptResult replaced = RunScript("Set r = New RegExp : r.Global = True : r.Pattern = \"(a*)*b\"\n"
                                                    "x = r.Replace(String(30, \"a\"), \"x\")\n");
    EXPECT_EQ(replaced.errorNumber, 5017);
    std::vector<std::ptrdiff_t> captures;
    EXPECT_THROW(vb::CompiledRegex(u"(a*)*(b*)*c", false, false).search(std::u16string(40, u'a'), 0, captures),
                 vb::VbError);
    // A long text does not use the call stack: a lazy and a greedy loop over a megabyte.
    const std::u16string text = std::u16string(1 << 20, u'a') + u"b";
    EXPECT_TRUE(vb::CompiledRegex(u"(?:a|c)*b", false, false).search(text, 0, captures));
    EXPECT_EQ(captures[1], static_cast<std::ptrdiff_t>(text.size()));
    EXPECT_TRUE(vb::CompiledRegex(u"^.*?b$", false, false).search(text, 0, captures));
    // Deep nesting and huge counts are refused as pattern errors.
    EXPECT_THROW(vb::CompiledRegex(std::u16string(5000, u'(') + std::u16string(5000, u')'), false, false), vb::VbError);
    EXPECT_THROW(vb::CompiledRegex(u"(abc){1000000}", false, false), vb::VbError);
}
