/*
 * Checks that text can be appended to a file as a trailer and read back from it. The trailer is
 * the text, a nine-digit start position counted from 1, and a closing '^'. The fixture supplies a
 * temporary folder and a list in which both functions report their problems. The tests write raw
 * bytes, call the functions, then compare the returned text, the bytes on disk and the reported
 * problems. That list keeps growing between calls, so loops that count its entries clear it first.
 */
#include "DistributionTestSupport.h"

#include "distribution/modAddInfoToFile.h"
#include "platform/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace distribution;
using namespace distribution_test;

namespace {

class TrailerTest : public ::testing::Test {
protected:
    // Uses the same name on each call, so a later call replaces the earlier content; a test that
    // needs two files at once must name the second itself.
    QString file(const QByteArray& content)
    {
        const QString path = temp.filePath("package.vh1");
        WriteFile(path, content);
        return path;
    }

    QTemporaryDir temp;
    platform::ScopedRecordingMessageBox messages;
    platform::MessageRequests problems;
};

} // namespace

TEST_F(TrailerTest, AppendsTheTextItsStartAndTheMarker)
{
    const QString path = file(QByteArray(1000, 'x'));
    ASSERT_TRUE(AddInfoToFile(path, "123456789", problems));
    const QByteArray bytes = ReadFile(path);
    // 1000 bytes of content, 9 of text, 9 digits and the marker make 1019. The text follows byte
    // 1000, so its recorded start is 1001.
    EXPECT_EQ(bytes.size(), 1019);
    EXPECT_TRUE(bytes.endsWith("123456789000001001^"));
    EXPECT_EQ(ReadInfoToFile(path, problems), "123456789");
    EXPECT_TRUE(problems.isEmpty());

    // Windows-1252 text and line breaks come back as they were written.
    const QString text = QString::fromUtf8("[General]\r\nProjectTitle=Café €\r\n");
    const QString second = temp.filePath("second.vh1");
    WriteFile(second, "HE0\r");
    ASSERT_TRUE(AddInfoToFile(second, text, problems));
    EXPECT_EQ(ReadInfoToFile(second, problems), text);
    // Skips the 4 bytes already in the file. The length in characters also serves as the length in
    // bytes because Windows-1252 stores each of these characters in one byte.
    EXPECT_EQ(ReadFile(second).mid(4, text.size()), QByteArray("[General]\r\nProjectTitle=Caf\xE9 \x80\r\n"));
}

TEST_F(TrailerTest, ContentEndingInTheMarkerStillTakesAndFindsItsTrailer)
{
    // A final '^' alone must not count as a trailer: the nine characters before it are not digits.
    const QString path = file("compressed data that ends in ^");
    ASSERT_TRUE(AddInfoToFile(path, "EngineVersion=Version 4.7.1", problems));
    EXPECT_EQ(ReadInfoToFile(path, problems), "EngineVersion=Version 4.7.1");
}

TEST_F(TrailerTest, RefusesWhatCannotTakeATrailerAndLeavesTheFile)
{
    struct Case {
        QByteArray content;
        QString text;
        QString message;
    };
    // The last content holds a real trailer: "data" fills bytes 1 to 4, so its text starts at 5.
    const Case cases[] = {
        {"data", "", "Error in AddInfoToFile: no text to add."},
        {"", "text", "Error in AddInfoToFile: the size of the destination file in invalid."},
        {"data" "text000000005^", "more", "Error in AddInfoToFile: the destination file already contains some text."},
    };
    for (const Case& c : cases) {
        problems.clear();
        const QString path = file(c.content);
        EXPECT_FALSE(AddInfoToFile(path, c.text, problems));
        EXPECT_EQ(ReadFile(path), c.content);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems.first().text, c.message);
        EXPECT_EQ(problems.first().title, "Error");
        EXPECT_EQ(problems.first().icon, platform::MessageIcon::Critical);
    }
    problems.clear();
    EXPECT_FALSE(AddInfoToFile(temp.filePath("missing.vh1"), "text", problems));
    EXPECT_EQ(problems.first().text, "Error in AddInfoToFile: destination file not found.");
}

TEST_F(TrailerTest, ReadsDamagedAndHostileTrailersSafely)
{
    struct Case {
        QByteArray content;
        QString expected;
        QString message;
    };
    // Nine bytes are fewer than the ten that digits and marker take, hence "Invalid file." Start 8
    // after the seven bytes of "content" points at the digits themselves, so the text is empty. Of
    // the bad starts, 0 alone gives a message; a non-digit or a start past the end gives empty
    // text silently.
    const Case cases[] = {
        {"123456789", "", "Invalid file."},
        {"some content without a trailer", "", ""},
        {"content" "text00000000a^", "", ""},
        {"content" "text000000000^", "", "Error in ReadInfoToFile: the trailer's start position is 0."},
        {"content" "text999999999^", "", ""},
        {"content" "text000000001^", "contenttext", ""},   // a start before the text reads from there
        {"content" "000000008^", "", ""},                 // an empty text
        {"content" "text000000008X", "text", ""},         // the marker itself is not examined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.constData());
        problems.clear();
        EXPECT_EQ(ReadInfoToFile(file(c.content), problems), c.expected);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(problems.isEmpty());
        } else {
            ASSERT_EQ(problems.size(), 1);
            EXPECT_EQ(problems.first().text, c.message);
            EXPECT_EQ(problems.first().icon, platform::MessageIcon::Warning);
        }
    }
    EXPECT_EQ(ReadInfoToFile(temp.filePath("missing.vh1"), problems), "");
    EXPECT_EQ(ReadInfoToFile("", problems), "");
}
