#include "authoring_tools/KeywordColouring.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace authoring_tools;

namespace {

constexpr quint32 Green = 0x8000;
constexpr quint32 Blue = 0xC00000;
constexpr quint32 Red = 0xC0;
constexpr quint32 Purple = 0x800080;

KeywordTables Tables(const QByteArray& keywordFile)
{
    return {ParseKeywordFile(keywordFile), FilledKeywordColors()};
}

FormatRun Colour(int start, int length, quint32 colour)
{
    return {start, length, colour, false, std::nullopt};
}

FormatRun Heading(int start, int length, quint32 colour = Blue)
{
    return {start, length, colour, true, HeadingFontPoints};
}

} // namespace

TEST(KeywordFile, ParsesEntriesEscapesAndSkipsCommentsAndBrokenLines)
{
    const QByteArray file = "# colours\r\n"
                            "\r\n"
                            "Dim,4,True\r\n"
                            " Then ,5,0,extra,fields\n"
                            "{End If,6,false\r"
                            "a}b,7,2\r\n"
                            "NoFlag,4\r\n"
                            "BadColour,11,True\r\n"
                            "BadFlag,4,maybe\r\n"
                            ",4,True\r\n"
                            "Sub";
    const QList<KeywordEntry> expected = {
        {"Dim", 4, true}, {" Then ", 5, false}, {"\nEnd If", 6, false}, {"a\tb", 7, true}};
    EXPECT_EQ(ParseKeywordFile(file), expected);
}

TEST(KeywordFile, MissingFileLeavesColoursBlackAndCommentOnlyFileFillsThem)
{
    TempFolder folder;
    KeywordTables missing = LoadKeywordTables(folder.path());
    EXPECT_TRUE(missing.Keywords.isEmpty());
    EXPECT_EQ(missing.KeywordColors, KeywordColorTable{});

    folder.write("Keywords.dat", "# only comments\r\n\r\n");
    KeywordTables comments = LoadKeywordTables(folder.path());
    EXPECT_TRUE(comments.Keywords.isEmpty());
    EXPECT_EQ(comments.KeywordColors, FilledKeywordColors());
    EXPECT_EQ(comments.KeywordColors[0], 0u);
    EXPECT_EQ(comments.KeywordColors[10], 0u);
}

TEST(KeywordFile, GarbledOrHostileFilesGiveNoCrash)
{
    TempFolder folder;
    const QList<QByteArray> files = {
        QByteArray(5000, ','),
        QByteArray("\xff\xfe\x00\x01,4,1\r\n", 11),
        QByteArray("Dim,4,True", 5), // cut inside the first field
        QByteArray(100000, '{') + ",4,1",
        QByteArray("Dim,99999999999999999999,True\r\nDim,-1,1\r\nDim,4,1e400\r\n"),
    };
    for (const QByteArray& bytes : files) {
        folder.write("Keywords.dat", bytes);
        const KeywordTables tables = LoadKeywordTables(folder.path());
        for (const KeywordEntry& entry : tables.Keywords) {
            EXPECT_GE(entry.ColorIndex, 0);
            EXPECT_LE(entry.ColorIndex, 10);
            ColourText(QStringLiteral("Dim x ' note\nSub A()"), 1, 100, tables);
        }
    }
    // A folder in the file's place counts as a missing file.
    folder.mkdir("other/Keywords.dat");
    EXPECT_TRUE(LoadKeywordTables(folder.file("other")).Keywords.isEmpty());
}

struct ColouringCase {
    const char* name;
    QByteArray keywords;
    QString text;
    int start;
    int end;
    QList<FormatRun> runs;
};

class Colouring : public ::testing::TestWithParam<ColouringCase> {};

TEST_P(Colouring, FormatsTheExpectedSpans)
{
    const ColouringCase& c = GetParam();
    const ColouringResult result = ColourText(c.text, c.start, c.end, Tables(c.keywords));
    EXPECT_EQ(result.runs, c.runs) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Colouring,
    ::testing::Values(
        ColouringCase{"empty text", "Dim,4,0", "", 1, 0, {}},
        ColouringCase{"end before start", "Dim,4,0", "Dim a", 3, 2, {}},
        ColouringCase{"start 0 taken as 1", "Dim,4,0", "Dim a", 0, 5, {Colour(0, 3, Red)}},
        ColouringCase{"keyword inside a longer word", "Dim,4,0", "Dimension", 1, 9, {Colour(0, 3, Red)}},
        ColouringCase{"occurrence at the range end runs past it", "Dim,4,0", "a Dim", 1, 3, {Colour(2, 3, Red)}},
        ColouringCase{"occurrence after the range is left", "Dim,4,0", "a Dim", 1, 2, {}},
        ColouringCase{"later entry wins where they overlap", "Dim,4,0\r\nim,5,0", "Dim", 1, 3,
                      {Colour(0, 1, Red), Colour(1, 2, Purple)}},
        ColouringCase{"comment through its line break", "", "x ' c\ny", 1, 7, {Colour(2, 4, Green)}},
        ColouringCase{"comment on the last line to the end", "", "y\n' c", 1, 5, {Colour(2, 3, Green)}},
        ColouringCase{"comment cut at the range end when its break lies beyond", "", "' abc\nx", 1, 3,
                      {Colour(0, 3, Green)}},
        ColouringCase{"apostrophe inside a string starts a comment", "", "s = \"it's\"\nx", 1, 12,
                      {Colour(7, 4, Green)}},
        ColouringCase{"comment recolours a keyword inside it", "Dim,4,0", "' Dim", 1, 5, {Colour(0, 5, Green)}},
        ColouringCase{"function heading bold 12 to the line end", "", "function Go()\nx", 1, 15,
                      {Heading(0, 14)}},
        ColouringCase{"Sub heading after indentation", "", "  Sub Main()", 1, 12, {Heading(2, 10)}},
        ColouringCase{"End Sub is no heading", "", "End Sub\nx", 1, 9, {}},
        ColouringCase{"keyword braces need a line break before", "{End,6,0", "x\nEnd\nEnd", 1, 9,
                      {Colour(1, 8, 0x8080)}},
        ColouringCase{"the text's start stands for the line break before", "{End,6,0", "End\nx", 1, 5,
                      {Colour(0, 3, 0x8080)}},
        ColouringCase{"the text's end stands for the line break after", " Sub{,6,0", "End Sub", 1, 7,
                      {Colour(3, 4, 0x8080)}},
        ColouringCase{"a text that is the word alone", " Sub ,6,0", "sub", 1, 3, {Colour(0, 3, 0x8080)}},
        ColouringCase{"the range's start is no text start", "{End,6,0", "xEnd", 2, 4, {}},
        ColouringCase{"the text's end counts for a range that reaches it", " Sub{,6,0", "End Sub", 4, 4,
                      {Colour(3, 4, 0x8080)}},
        ColouringCase{"an occurrence starting after the range is left at the end too", " Sub{,6,0", "End Sub", 1, 3,
                      {}}),
    [](const ::testing::TestParamInfo<ColouringCase>& info) { return std::to_string(info.index); });

TEST(Colouring, WithoutKeywordFileCommentsAndHeadingsAreBlackButHeadingsStayBold)
{
    const KeywordTables none;
    const ColouringResult result = ColourText(QStringLiteral("' c\nSub A()"), 1, 11, none);
    const QList<FormatRun> expected = {Colour(0, 4, 0), Heading(4, 7, 0)};
    EXPECT_EQ(result.runs, expected);
}

TEST(Colouring, CorrectsLetterCaseOfWholeWordsInCodeOnly)
{
    const KeywordTables tables = Tables("Dim,4,True\r\nMsgBox,5,1\r\nEnd,6,False");
    const QString text = QStringLiteral("dim x: msgbox \"dim\" ' dim\ndimension: DIM: end");
    const ColouringResult result = ColourText(text, 1, text.size(), tables);
    const QList<CaseCorrection> expected = {{0, "Dim"}, {37, "Dim"}, {7, "MsgBox"}};
    EXPECT_EQ(result.corrections, expected);
    // Inside the word "dimension", the string and the comment the colour still applies.
    EXPECT_EQ(result.runs.first(), Colour(0, 3, Red));
}

TEST(Colouring, CorrectsLetterCaseAtTheTextsStartAndEnd)
{
    const KeywordTables tables = Tables("{Sub ,6,True\r\n End{,6,True");
    const QString text = QStringLiteral("sub A()\nx end");
    const ColouringResult result = ColourText(text, 1, text.size(), tables);
    const QList<CaseCorrection> expected = {{0, "Sub "}, {9, " End"}};
    EXPECT_EQ(result.corrections, expected);
}

TEST(LineRecolouring, SpansTheLineTheCaretLeaves)
{
    struct Case {
        QString text;
        int caret;
        bool enter;
        RecolourSpan span;
    };
    const QList<Case> cases = {
        {"abc\ndef\nghi", 6, true, {3, 6}},   // Enter mid-line: line start (its break) to the caret
        {"abc\ndef\nghi", 6, false, {3, 8}},  // Down: through the line's break
        {"abc\ndef\nghi", 10, false, {7, 11}}, // last line: to the end
        {"abc", 0, false, {0, 3}},
        {"", 0, false, {0, 0}},
        {"abc\ndef", 99, false, {3, 7}},      // a caret past the end is clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineRecolourSpan(c.text, c.caret, c.enter), c.span) << c.text.toStdString() << c.caret;
}
