// The search behind InStr, InStrRev, InStrB, Replace, Split and Filter: the same answers as trying
// every start, and never reading a character of the text twice.
#include "LibraryTestSupport.h"

#include "vbscript/Conversions.h"
#include "vbscript/TextSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using vb::TextSearch;
constexpr std::size_t npos = TextSearch::npos;

bool Same(char16_t a, char16_t b, bool textCompare)
{
    return textCompare ? vb::FoldChar(a) == vb::FoldChar(b) : a == b;
}

bool MatchesAt(std::u16string_view text, std::u16string_view what, std::size_t at, bool textCompare)
{
    for (std::size_t i = 0; i < what.size(); ++i)
        if (!Same(text[at + i], what[i], textCompare))
            return false;
    return true;
}

// Trying every start, as the built-ins searched before.
std::size_t FindByEveryStart(std::u16string_view text, std::u16string_view what, std::size_t from, bool textCompare)
{
    for (std::size_t at = from; at + what.size() <= text.size(); ++at)
        if (MatchesAt(text, what, at, textCompare))
            return at;
    return npos;
}

std::size_t FindLastByEveryStart(std::u16string_view text, std::u16string_view what, std::size_t end, bool textCompare)
{
    for (std::size_t at = end + 1; at-- > 0;)
        if (at + what.size() <= end && MatchesAt(text, what, at, textCompare))
            return at;
    return npos;
}

void ExpectLikeEveryStart(std::u16string_view text, std::u16string_view what)
{
    for (const bool textCompare : {false, true}) {
        const TextSearch forward(what, textCompare);
        const TextSearch backward(what, textCompare, TextSearch::Direction::Backward);
        for (std::size_t from = 0; from <= text.size() + 1; ++from)
            ASSERT_EQ(forward.find(text, from), FindByEveryStart(text, what, from, textCompare))
                << vb::ToUtf8(std::u16string(text)) << " / " << vb::ToUtf8(std::u16string(what)) << " from " << from
                << (textCompare ? " text" : " binary");
        for (std::size_t end = 0; end <= text.size(); ++end)
            ASSERT_EQ(backward.findLast(text, end), FindLastByEveryStart(text, what, end, textCompare))
                << vb::ToUtf8(std::u16string(text)) << " / " << vb::ToUtf8(std::u16string(what)) << " to " << end
                << (textCompare ? " text" : " binary");
    }
}

// Every word of up to `length` letters of `alphabet`.
std::vector<std::u16string> Words(std::u16string_view alphabet, std::size_t length)
{
    std::vector<std::u16string> words{u""};
    for (std::size_t begin = 0, n = 0; n < length; ++n) {
        const std::size_t end = words.size();
        for (std::size_t i = begin; i < end; ++i)
            for (const char16_t c : alphabet)
                words.push_back(words[i] + c);
        begin = end;
    }
    return words;
}

} // namespace

// Every text of up to five letters against every needle of up to three, from every start, in
// both directions, binary and text compare; letters that fold into each other and one that does not.
TEST(TextSearch, AnswersAsTryingEveryStartOnAllShortWords)
{
    const std::vector<std::u16string> texts = Words(u"aAÉé", 5);
    const std::vector<std::u16string> needles = Words(u"aAÉé", 3);
    for (const std::u16string& text : texts)
        for (const std::u16string& what : needles)
            ExpectLikeEveryStart(text, what);
}

// Longer repetitive texts, where a failed partial match must fall back to the right border.
TEST(TextSearch, AnswersAsTryingEveryStartOnRepetitiveTexts)
{
    std::mt19937 random(88);
    const std::u16string letters = u"aAb";
    const auto word = [&](std::size_t most) {
        std::u16string text(std::uniform_int_distribution<std::size_t>(0, most)(random), u'a');
        for (char16_t& c : text)
            c = letters[std::uniform_int_distribution<std::size_t>(0, 9)(random) < 8 ? 0 : 1 + random() % 2];
        return text;
    };
    for (int round = 0; round < 400; ++round)
        ExpectLikeEveryStart(word(40), word(9));
    ExpectLikeEveryStart(u"aabaabaaabaabaab", u"aabaaab");
    ExpectLikeEveryStart(u"abababababc", u"ababc");
}

// A needle that nearly matches everywhere: trying every start reads the text's length times the
// needle's; the search reads each character once, either way and in either direction.
TEST(TextSearch, ReadsEachCharacterOfTheTextOnce)
{
    const std::u16string text(100000, u'x');
    const std::u16string ending = std::u16string(50000, u'x') + u'y';
    const std::u16string starting = u'y' + std::u16string(50000, u'x');
    for (const bool textCompare : {false, true}) {
        std::size_t reads = 0;
        const auto read = [&](char16_t c) {
            ++reads;
            return textCompare ? vb::FoldChar(c) : c;
        };
        EXPECT_EQ(TextSearch(ending, textCompare).find(text, 0, read), npos);
        EXPECT_LE(reads, text.size());
        reads = 0;
        const TextSearch backward(starting, textCompare, TextSearch::Direction::Backward);
        EXPECT_EQ(backward.findLast(text, text.size(), read), npos);
        EXPECT_LE(reads, text.size());
    }
}

// The built-ins over the search: empty needles, starts past the end, text compare on the
// Windows-1252 letters that fold (É/é, Þ/þ) and the signs between them that do not (×/÷).
TEST(TextSearch, BuiltinsFindAsBefore)
{
    vbtest::ExpectValues({
        {"InStr(1, String(100000, \"x\"), String(50000, \"x\") & \"y\", vbTextCompare)", "Long:0"},
        {"InStr(1, String(100000, \"x\"), String(50000, \"x\") & \"y\")", "Long:0"},
        {"InStr(1, String(10, \"x\") & \"y\", String(5, \"x\") & \"y\")", "Long:6"},
        {"InStrRev(\"y\" & String(10, \"x\"), \"y\" & String(5, \"x\"))", "Long:1"},
        {"InStr(3, \"abc\", \"\")", "Long:3"},
        {"InStr(4, \"abc\", \"\")", "Long:0"},
        {"InStr(\"\", \"\")", "Long:0"},
        {"InStr(\"\", \"a\")", "Long:0"},
        {"InStrRev(\"abc\", \"\")", "Long:3"},
        {"InStrRev(\"abc\", \"\", 4)", "Long:0"},
        {"InStrRev(\"abc\", \"c\", 2)", "Long:0"},
        {"InStrRev(\"abcabc\", \"abc\", 5)", "Long:1"},
        {"InStrRev(\"aaaa\", \"aa\")", "Long:3"},
        {"InStr(1, \"CAFÉ\", \"é\", vbTextCompare)", "Long:4"},
        {"InStr(1, \"CAFÉ\", \"é\")", "Long:0"},
        {"InStrRev(\"éÉe\", \"É\", -1, vbTextCompare)", "Long:2"},
        {"InStrRev(\"éÉe\", \"é\", -1, vbBinaryCompare)", "Long:1"},
        {"InStr(1, \"Þorn\", \"þ\", vbTextCompare)", "Long:1"},
        {"InStr(1, \"a×b\", \"÷\", vbTextCompare)", "Long:0"},
        {"InStr(1, \"Straße\", \"SS\", vbTextCompare)", "Long:0"},
        {"Replace(\"éÉe\", \"É\", \"-\", 1, -1, vbTextCompare)", "String:--e"},
        {"Replace(\"aaaa\", \"aa\", \"b\", 2)", "String:ba"},
        {"Join(Split(\"aXbxc\", \"X\", -1, vbTextCompare), \"|\")", "String:a|b|c"},
        {"Join(Split(\"aaa\", \"aa\"), \"|\")", "String:|a"},
        {"Join(Filter(Array(\"Été\", \"ete\", \"ÉTÉ\"), \"été\", True, vbTextCompare), \",\")", "String:Été,ÉTÉ"},
        {"Join(Filter(Array(\"Été\", \"ete\"), \"\"), \",\")", "String:Été,ete"},
        {"InStrB(\"abab\", \"ba\")", "Long:3"},
        {"InStrB(\"a\" & String(20, \"x\"), String(5, \"x\") & \"a\")", "Long:0"},
        {"InStrB(9, \"abab\", \"\")", "Long:0"},
    });
}
