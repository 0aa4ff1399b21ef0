/*
 * Covers the storage of a project's script procedures and the script options kept beside them.
 * Saving writes a plain three-line header followed by enciphered lines and records that in the
 * ProcEncr value of the More file; loading consults that value to decide whether to decipher. The
 * key depends on the project name held in the shared settings, so the fixture makes its project
 * current before each test and clears the shared state afterwards. Errors are added to a list of
 * message requests instead of being shown.
 */
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/TextCipher.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

class ProjectProceduresTest : public ::testing::Test {
protected:
    void SetUp() override { project.makeCurrent(); }
    void TearDown() override
    {
        ClearProjectSettings();
        ResetProjectPaths();
        ResetLoadFailures();
    }
    TempFolder parent;
    // Declared after parent, whose path it needs: members are initialised in the order of their
    // declaration.
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
};

const QString ThreeLines = QStringLiteral("Sub Greet()\r\n  MsgBox \"Hello\"\r\nEnd Sub");

} // namespace

TEST(TextChecksum, SumsTheCodePageValues)
{
    // "A" is 65 and "B" is 66, which gives 131.
    EXPECT_EQ(GetTextChecksum("AB"), 131);
    EXPECT_EQ(GetTextChecksum(""), 0);
    EXPECT_EQ(GetTextChecksum(QString(QChar(0xE9))), 233);
    // 1000 times 255 is 255000, more than 16 bits can hold, so the sum must neither wrap nor be
    // cut to a smaller type.
    EXPECT_EQ(GetTextChecksum(QString(1000, QChar(0xFF))), 255000);
}

TEST_F(ProjectProceduresTest, SavedProceduresComeBackLineForLine)
{
    ASSERT_TRUE(SaveProjectProcedures(ThreeLines, problems));
    EXPECT_EQ(ReadMoreValue("ProcEncr"), "1");
    const QByteArray bytes = project.readFile("Config/Procedures");
    EXPECT_TRUE(bytes.startsWith("PROJECT PROCEDURES\r\n------------------\r\nVersion 4.7.1\r\n"));
    // The header stays readable, but a word from the script must not be found in the file.
    EXPECT_FALSE(bytes.contains("MsgBox"));
    EXPECT_EQ(LoadProjectProcedures(problems), ThreeLines);
    EXPECT_TRUE(problems.isEmpty());

    // Procedures that end with a line break end with an empty line.
    ASSERT_TRUE(SaveProjectProcedures(ThreeLines + "\r\n", problems));
    EXPECT_EQ(LoadProjectProcedures(problems), ThreeLines + "\r\n");
}

TEST_F(ProjectProceduresTest, EmptyProceduresHoldTheHeaderAndOneEmptyLine)
{
    ASSERT_TRUE(SaveProjectProcedures("", problems));
    EXPECT_EQ(project.readFile("Config/Procedures"),
              QByteArray("PROJECT PROCEDURES\r\n------------------\r\nVersion 4.7.1\r\n\r\n"));
    EXPECT_EQ(LoadProjectProcedures(problems), "");
}

TEST_F(ProjectProceduresTest, RenamingTheProjectMakesThemUnreadable)
{
    SaveProjectProcedures(ThreeLines, problems);
    // The cipher key is the checksum of the project name. "Other" sums to 514, so lines saved
    // under a name with a different sum no longer decipher to the same text.
    ProjectSettings().ProjectName = "Other";
    EXPECT_NE(LoadProjectProcedures(problems), ThreeLines);
}

// The value is read as a number with blanks around it ignored, so "1.0" and " 1 " count as 1.
// Another number, an empty text, a word or a missing file means that the lines are taken as plain.
TEST_F(ProjectProceduresTest, ProcEncrDecidesWhetherLinesAreDeciphered)
{
    struct Case {
        const char* value; // nullptr: no More file
        bool enciphered;
    };
    const Case cases[] = {{nullptr, false}, {"1", true}, {"1.0", true}, {" 1 ", true}, {"2", false}, {"", false},
                          {"yes", false}};
    for (const Case& c : cases) {
        QFile::remove(project.file("Config/More"));
        if (c.value)
            project.writeMoreValue("ProcEncr", c.value);
        // The file is enciphered in every case, so the text comes back intact only if the loader
        // chose to decipher it.
        project.writeFile("Config/Procedures",
                          storage::ProjectProceduresFileBytes(ThreeLines, GetTextChecksum(project.name())));
        EXPECT_EQ(LoadProjectProcedures(problems) == ThreeLines, c.enciphered) << (c.value ? c.value : "none");
    }
    project.writeProcedures(ThreeLines, false); // an older project's plain lines
    QFile::remove(project.file("Config/More"));
    EXPECT_EQ(LoadProjectProcedures(problems), ThreeLines);
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(ProjectProceduresTest, MissingFileIsEmptyAndAHeaderOnlyFileIsReported)
{
    EXPECT_EQ(LoadProjectProcedures(problems), "");
    EXPECT_TRUE(problems.isEmpty());
    // The header without any line after it counts as damaged. Empty procedures, by contrast, are
    // saved with one empty line after the header, so the two can be told apart.
    project.writeFile("Config/Procedures", "PROJECT PROCEDURES\r\n------------------\r\nVersion 4.7.1\r\n");
    EXPECT_EQ(LoadProjectProcedures(problems), "");
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].text, "Error loading projet procedures. Input past end of file");
    EXPECT_EQ(problems[0].title, "Error");
    // The damaged file is not replaced by the next save.
    EXPECT_FALSE(SaveProjectProcedures(ThreeLines, problems));
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[1].text.startsWith("Error saving project procedures. "));
    EXPECT_EQ(problems[1].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(project.readFile("Config/Procedures"),
              QByteArray("PROJECT PROCEDURES\r\n------------------\r\nVersion 4.7.1\r\n"));
}

TEST_F(ProjectProceduresTest, MoreOptionsFollowTheirValueRules)
{
    EXPECT_FALSE(ScriptTimeOutMilliseconds().has_value()); // no More file
    EXPECT_FALSE(IsCreateObjectAllowed());
    EXPECT_FALSE(IsSyntaxHighlightDisabled());
    struct Case {
        const char* value;
        std::optional<qint64> milliseconds;
    };
    // Seconds become milliseconds: "30" gives 30000 and "2.5" counts as 2 whole seconds, giving
    // 2000. "0.4" comes to zero and, like "0", gives no time-out; so do a word and a number too
    // large to convert.
    for (const Case& c : {Case{"30", 30000}, Case{"2.5", 2000}, Case{"0", std::nullopt}, Case{"0.4", std::nullopt},
                          Case{"soon", std::nullopt}, Case{"1e300", std::nullopt}}) {
        project.writeMoreValue("ScriptTimeOut", c.value);
        EXPECT_EQ(ScriptTimeOutMilliseconds(), c.milliseconds) << c.value;
    }
    project.writeMoreValue("AllowCreateObject", "1").writeMoreValue("DisableSyntaxHighlight", "1");
    EXPECT_TRUE(IsCreateObjectAllowed());
    EXPECT_TRUE(IsSyntaxHighlightDisabled());
    // This option is stricter than ProcEncr: only the text "1" turns it on, so "1.0" turns it off
    // again.
    project.writeMoreValue("AllowCreateObject", "1.0");
    EXPECT_FALSE(IsCreateObjectAllowed());
}
