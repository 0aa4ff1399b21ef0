/*
 * Checks the words the editor shows for a project file it cannot read. EscapedExcerpt makes a bad
 * value printable and short, EditorLoadErrorText sets out a FileError below the caller's sentence,
 * and EditorLoadErrorBox puts that same text in a warning box.
 */
#include "platform/FileError.h"
#include "storage/LoadErrorWords.h"

#include <gtest/gtest.h>

using storage::EditorLoadErrorText;
using storage::EscapedExcerpt;

TEST(LoadErrorWords, BadValuesAreEscapedAndCut)
{
    struct Case {
        QString text;
        int length;
        QString escaped;
    };
    // Backslashes are doubled so that an escape cannot be mistaken for text from the file. The
    // length counts characters before the dots: 100 letters cut at 10 give 13 characters in all.
    const Case cases[] = {
        {"plain value", 60, "plain value"},
        {QString("a\r\nb\tc\\d"), 60, "a\\r\\nb\\tc\\\\d"},
        {QString::fromLatin1("\x01\x7f\x9f", 3), 60, "\\x01\\x7F\\x9F"},
        {QString(QChar(0x2028)) + "z", 60, "\\u2028z"},
        {QString(100, u'x'), 10, QString(10, u'x') + "..."},
        {"", 60, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapedExcerpt(c.text, c.length), c.escaped) << qPrintable(c.escaped);
}

TEST(LoadErrorWords, TheEditorsTextNamesTheFileTheItemAndTheProblem)
{
    // A step of the form "Reading item 2" is shown as "Item: 2"; the control characters in the
    // problem come out escaped.
    const platform::FileError error("/p/Frames/Hall.fme", "Reading item 2",
                                    QString::fromLatin1("Type mismatch (\"\x01\x02garbage\" is not a number)"));
    const QString text = EditorLoadErrorText("The settings could not be read.", error);
    EXPECT_EQ(text, "The settings could not be read.\n\nFile: /p/Frames/Hall.fme\nItem: 2\n"
                    "Problem: Type mismatch (\"\\x01\\x02garbage\" is not a number)");
    EXPECT_FALSE(text.contains("Ctrl+Q"));
    // A step without an item number keeps its words, under "Step:" instead of "Item:".
    const platform::FileError other("/p/Config/General", "Reading", "Input past end of file");
    EXPECT_TRUE(EditorLoadErrorText("x", other).contains("\nStep: Reading\n"));

    const platform::MessageRequest box = storage::EditorLoadErrorBox("The settings could not be read.", error);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.title, "Error Reading Project File");
    EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
    EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
}
