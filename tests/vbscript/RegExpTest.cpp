// The RegExp object: dialect, flags, Execute with submatches, Replace references,
// pattern errors and hostile patterns.
#include "LibraryTestSupport.h"

#include "vbscript/RegExpEngine.h"

using vbtest::RunScript;

namespace {

// Evaluates Test, the first match and a global Replace of one pattern with flags.
std::string Probe(const char* pattern, const char* flags, const char* text, const char* replacement = "<$&>")
{
    // The flags go in as script statements on a line of their own, while pattern, text and
    // replacement are pasted between double quotes as they are. A text can therefore close the
    // literal and go on as an expression: one" & vbLf & "two puts a line feed into t. A quote
    // meant as a character would have to be doubled.
    const std::string script = std::string("Set re = New RegExp\nre.Pattern = \"") + pattern + "\"\n" + flags
                             + "\nt = \"" + text + "\"\n"
                               "Set m = re.Execute(t)\n"
                               "WScript.Echo re.Test(t), m.Count, re.Replace(t, \"" + replacement + "\")\n";
    const vbtest::ScriptResult result = RunScript(script);
    // An error in any statement of the script replaces the whole result, so an expected value of
    // the form "error N" says nothing about which call raised it.
    if (result.errorNumber)
        return "error " + std::to_string(result.errorNumber);
    // Cuts the line feed that Echo adds. Without an error the single Echo has run, so the output
    // holds at least that character and the subtraction cannot wrap round.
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
    // Some rows worth tracing: a{2,3} over "a aa aaaa" skips the lone a, takes aa, then takes
    // three of the four and leaves one that is too short, hence 2 matches. x* over "ab" matches
    // empty at 0, 1 and 2, the end included, hence 3. With Multiline, \w+$ finds "one" before
    // vbCrLf, so $ has to hold in front of the carriage return too. Rows without Global count and
    // replace just the first match, however many the text has.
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
    // Two names, and also two capital J's, so that each pattern in the table matches twice.
    const char* text = "John Smith, Jane Doe";
    // "$$" gives one dollar sign and the digit after it stays plain text, so "$$1" prints $1. A
    // reference to a group the pattern lacks, as "$3" here, is left as written, and so is a lone
    // "$" at the end. "$01" is read as group 1. A group that took no part, as (x)? before J, puts
    // in nothing.
    const Case cases[] = {
        {"(\\w+) (\\w+)", "$2 $1", "Smith John, Doe Jane"},
        {"(\\w+) (\\w+)", "[$&]", "[John Smith], [Jane Doe]"},
        {"(\\w+) (\\w+)", "$$1", "$1, $1"},
        {"(\\w+) (\\w+)", "$3$", "$3$, $3$"},
        {"(\\w+) (\\w+)", "$01", "John, Jane"},
        {"(x)?J", "[$1]", "[]ohn Smith, []ane Doe"},
    };
    for (const Case& c : cases) {
        // The prefix is fixed: a row added to this table has to match the text exactly twice.
        EXPECT_EQ(Probe(c.pattern, "re.Global = True", text, c.replacement),
                  std::string("True 2 ") + c.expected) << c.pattern << " -> " << c.replacement;
    }
    // Groups inside a repeat start each pass unset: only the last pass's group counts.
    EXPECT_EQ(Probe("(?:(J)|(\\w))+", "re.Global = True", text, "[$1|$2]"), "True 4 [|n] [|h], [|e] [|e]");
    // The text before and after the match comes from the whole source text: the comma becomes
    // "(John Smith| Jane Doe)", and the unmatched parts around it are still copied once.
    EXPECT_EQ(Probe(",", "re.Global = True", text, "($`|$')"), "True 1 John Smith(John Smith| Jane Doe) Jane Doe");
}

TEST(RegExp, ExecuteGivesMatchesWithPositionsAndSubMatches)
{
    // Positions count from 0: in "a 10-20 b 3- c" the matches start at 2 and 10, with lengths 5
    // and 2. The second match takes neither optional group, yet SubMatches.Count stays 3 and the
    // untaken ones are Empty, which print as "[]". Reading ms(2), one past the last match, raises
    // error 5, which the script prints itself.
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
    // The error from ms(2) does not show up here, because On Error Resume Next passes over it.
    EXPECT_EQ(result.errorNumber, 0) << result.description;
    EXPECT_EQ(result.output, "IRegExp2 IMatchCollection2 2\n"
                             "IMatch2 2 5 10-20 10-20 3 10 False True\n[10]\n[20]\n[]\n"
                             "IMatch2 10 2 3- 3- 3 3 True True\n[3]\n[]\n[]\n"
                             "3- 20\n5\n"
                             "IRegExp2 (\\d+)-(\\d+)?(x)? True False False\n");
}

TEST(RegExp, ScriptClassOfTheSameNameWinsAndUnknownClassesFail)
{
    // The type name tells the two classes apart: the built-in object answers IRegExp2, the
    // script's own class answers RegExp.
    const vbtest::ScriptResult own = RunScript("Class RegExp\n Public Pattern\nEnd Class\n"
                                               "Set r = New RegExp\nWScript.Echo TypeName(r)\n");
    EXPECT_EQ(own.output, "RegExp\n");
    // Each kind of failure keeps its own number: 506 for a class that is not defined, 450 for Test
    // called without its argument, 438 for a property the object does not have.
    EXPECT_EQ(RunScript("Set r = New NoSuchClass\n").errorNumber, 506);
    EXPECT_EQ(RunScript("Set r = New RegExp\nr.Test\n").errorNumber, 450);
    EXPECT_EQ(RunScript("Set r = New RegExp\nr.Nope = 1\n").errorNumber, 438);
}

TEST(RegExp, HostilePatternsAndTextsEndWithAnErrorOrAResult)
{
    // Catastrophic backtracking is bounded by steps, over all the searches of one operation.
    const vbtest::ScriptResult replaced = RunScript("Set r = New RegExp : r.Global = True : r.Pattern = \"(a*)*b\"\n"
                                                    "x = r.Replace(String(30, \"a\"), \"x\")\n");
    // The pattern is valid, as "(a*)*b" matches "aaab" in the dialect table, so this error comes
    // from running the search. With 30 a's and no b, the ways to split the run between the two
    // stars grow exponentially.
    EXPECT_EQ(replaced.errorNumber, 5017);
    std::vector<std::ptrdiff_t> captures;
    EXPECT_THROW(vb::CompiledRegex(u"(a*)*(b*)*c", false, false).search(std::u16string(40, u'a'), 0, captures),
                 vb::VbError);
    // A long text does not use the call stack: a lazy and a greedy loop over a megabyte.
    const std::u16string text = std::u16string(1 << 20, u'a') + u"b";
    // The loop passes over 1048576 a's and the final b ends the match, so the end offset checked
    // next is 1048577, the size of the text.
    EXPECT_TRUE(vb::CompiledRegex(u"(?:a|c)*b", false, false).search(text, 0, captures));
    EXPECT_EQ(captures[1], static_cast<std::ptrdiff_t>(text.size()));
    EXPECT_TRUE(vb::CompiledRegex(u"^.*?b$", false, false).search(text, 0, captures));
    // Deep nesting and huge counts are refused as pattern errors.
    EXPECT_THROW(vb::CompiledRegex(std::u16string(5000, u'(') + std::u16string(5000, u')'), false, false), vb::VbError);
    // No search is asked for here or in the check above: the constructor itself has to throw.
    EXPECT_THROW(vb::CompiledRegex(u"(abc){1000000}", false, false), vb::VbError);
}

namespace {

// The first match of a pattern as "start-end" followed by " start-end" (or " -") for each group,
// or "none".
std::string FirstMatch(std::u16string_view pattern, bool ignoreCase, bool multiline, std::u16string_view text)
{
    // Filled by the search as start and end offsets in pairs: the whole match at 0 and 1, group 1
    // at 2 and 3, and so on.
    std::vector<std::ptrdiff_t> captures;
    if (!vb::CompiledRegex(pattern, ignoreCase, multiline).search(text, 0, captures))
        return "none";
    std::string result = std::to_string(captures[0]) + "-" + std::to_string(captures[1]);
    // Starts at 2 to pass over the whole match. A negative start, or an end before its start,
    // counts as a group that is not set: "(a)|b" on "b" gives "0-1 -".
    for (std::size_t g = 2; g + 1 < captures.size(); g += 2) {
        result += captures[g] >= 0 && captures[g + 1] >= captures[g]
                      ? " " + std::to_string(captures[g]) + "-" + std::to_string(captures[g + 1])
                      : std::string(" -");
    }
    return result;
}

} // namespace

TEST(RegExp, SearchShortcutsKeepEveryMatchAndGroup)
{
    // Patterns and texts are UTF-16 and go straight to the engine, without a script in between, so
    // the offsets in expected count UTF-16 units.
    struct Case {
        const char16_t* pattern;
        bool ignoreCase;
        bool multiline;
        const char16_t* text;
        const char* expected;
    };
    // In "12345" the repeat of \d+5 first takes all five digits and must give one back. For
    // (\w+)-\1 on "xab-ab", start 0 would need "xab" after the hyphen, but start 1 captures "ab"
    // and matches 1-6, so the rest of a run cannot be skipped. In the last row, starts 1 and 2
    // capture "aaa" and "aa", which do not follow the b; start 3 captures "a" and ends at 6. The
    // lookahead is not entered again to try a shorter group.
    const Case cases[] = {
        // A repeat gives back characters when what follows can take them.
        {u"\\d+5", false, false, u"12345", "0-5"},
        {u"a*\\s*a", false, false, u"aa", "0-2"},
        {u"k+K", true, false, u"kKk", "0-3"},
        {u"\\u0400+\\u0450", true, false, u"\u0450\u0400\u0450", "0-3"},
        {u"[^x]*$\\s", false, true, u"ab\ncd", "0-3"},
        {u"[a-c]+(?:b|d)", false, false, u"abcb", "0-4"},
        // A failed search from a run's start does not hide a match starting later in it,
        // and a back-reference can make a later start succeed.
        {u"(\\w+)@(\\w+)\\.com", false, false, u"contact alice@example.com", "8-25 8-13 14-21"},
        {u"\\w+:", false, false, u"abc def:", "4-8"},
        {u"\\w*:", false, false, u"ab :", "3-4"},
        {u"(\\w+)-\\1", false, false, u"xab-ab", "1-6 1-3"},
        // Start positions are only skipped for characters no match can start with.
        {u"[^a]+", false, false, u"aa\u4e00", "2-3"},
        {u"[^\\u4e00]", false, false, u"\u4e00\u4e01", "1-2"},
        {u".", false, false, u"\n\u4e00", "1-2"},
        {u"\\u0410", true, false, u"x\u0430", "1-2"},
        {u"\\S+", false, false, u" \u4e00b", "1-3"},
        {u"[^\\d\\s]+", false, false, u"1 ab2", "2-4"},
        {u"\\d+", false, false, u"abc", "none"},
        // Groups set on a path that failed are unset again.
        {u"(a)|b", false, false, u"b", "0-1 -"},
        {u"(a)b|ac", false, false, u"ac", "0-2 -"},
        {u"(?!(a)c)(\\w)", false, false, u"ab", "0-1 - 0-1"},
        {u"(?=(a+))a*b\\1", false, false, u"baaabac", "3-6 3-4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstMatch(c.pattern, c.ignoreCase, c.multiline, c.text), c.expected) << vb::ToUtf8(c.pattern);
}

TEST(RegExp, ChangedPropertiesApplyToTheNextCallAndArgumentsAreConverted)
{
    // One object is used throughout, so each line depends on the properties set before it. "^b"
    // finds nothing in "a", line feed, "b" until Multiline is on, and the count falls from 2 to 1
    // when IgnoreCase is turned off again.
    const vbtest::ScriptResult result = RunScript(
        "Set re = New RegExp\n"
        "re.Pattern = \"a\"\n"
        "WScript.Echo re.Test(\"A\"), re.Replace(\"aXa\", \"-\")\n"
        "re.IgnoreCase = True\n"
        "WScript.Echo re.Test(\"A\")\n"
        "re.Global = True\n"
        "WScript.Echo re.Replace(\"AxA\", \"-\")\n"
        "re.Pattern = \"^b\"\n"
        "WScript.Echo re.Test(\"a\" & vbLf & \"b\")\n"
        "re.Multiline = True\n"
        "WScript.Echo re.Test(\"a\" & vbLf & \"b\"), re.Execute(\"b\" & vbLf & \"B\").Count\n"
        "re.IgnoreCase = False\n"
        "WScript.Echo re.Execute(\"b\" & vbLf & \"B\").Count\n"
        "re.Pattern = \"\\d\"\n"
        "n = 1234.5\n"
        "WScript.Echo re.Replace(n, 7), re.Execute(n).Count, re.Execute(n)(1).Length, re.Test(True)\n"
        "Set m = re.Execute(\"x9\")(0)\n"
        "WScript.Echo m, m.Value, m.FirstIndex, m.Length, m.SubMatches.Count\n"
        "On Error Resume Next\n"
        "x = m.SubMatches(0)\n"
        "WScript.Echo Err.Number\n"
        "Err.Clear\n"
        "x = re.Test(Null)\n"
        "WScript.Echo Err.Number\n");
    EXPECT_EQ(result.errorNumber, 0) << result.description;
    // The number 1234.5 is searched as text: its five digits each become 7, giving "7777.7" and a
    // count of 5. True becomes a word without a digit, hence False. In "x9" the match sits at 1
    // with length 1 and no groups, so SubMatches(0) raises 5. Null is not converted to text and
    // raises 94.
    EXPECT_EQ(result.output, "False -Xa\nTrue\n-x-\nFalse\nTrue 2\n1\n7777.7 5 1 False\n9 9 1 1 0\n5\n94\n");
}
