/*
 * Checks how the shared table of interface texts is filled from the program's wording and the
 * project's Config/Texts file, and how that file and text presets are written. The fixture tests
 * mostly write a Config/Texts file, load it with LoadInterfaceTexts and read the table back
 * through InterfaceText. A failed load reports twice: as the returned error and as a message
 * request added to `problems` for the caller's window to show. Settings, table, paths and failure
 * marks are global, so TearDown resets them after each test.
 */
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

class InterfaceTextsTest : public ::testing::Test {
protected:
    // LoadInterfaceTexts takes no path, so the project must be current before a test calls it.
    void SetUp() override { project.makeCurrent(); }
    void TearDown() override
    {
        // This state outlives the fixture object; a mark or text left behind would change what the
        // next test loads.
        ClearProjectSettings();
        ResetInterfaceTexts();
        ResetProjectPaths();
        ResetLoadFailures();
    }
    // Numbers start at 1 to match InterfaceText: index 0 holds "Custom, 1", the text that is
    // loaded as number 1.
    QStringList customTexts(int count) const
    {
        QStringList texts;
        for (int i = 1; i <= count; ++i)
            texts << QStringLiteral("Custom, %1").arg(i); // commas survive inside the quotes
        return texts;
    }
    // Declared before `project`, whose initialiser uses its path; members are built in this order
    // and destroyed in reverse.
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
};

} // namespace

TEST(InterfaceTextWordings, HoldFiftyTwoTextsWithTheEmptyOnesInBoth)
{
    for (bool game : {false, true}) {
        for (int number = 1; number <= InterfaceTextsInUse; ++number) {
            // The same five numbers are blank in both wordings, so a text missing elsewhere fails
            // under its own number.
            const bool empty = number == 16 || number == 20 || number == 28 || number == 39 || number == 42;
            EXPECT_EQ(DefaultInterfaceText(number, game).isEmpty(), empty) << number;
        }
    }
    EXPECT_EQ(DefaultInterfaceText(2, false), "  Load...");
    EXPECT_EQ(DefaultInterfaceText(2, true), "Load Game...");
    EXPECT_EQ(DefaultInterfaceText(48, true), "in the CD-Rom drive and click OK to continue...");
    EXPECT_EQ(DefaultInterfaceText(37, true), "CD-ROM Drive:");
    // Number 53 lies just past the 52 worded texts and gives an empty text instead of an error.
    EXPECT_EQ(DefaultInterfaceText(53, true), "");
}

TEST_F(InterfaceTextsTest, MissingFileGivesTheProgramWording)
{
    // Set by hand to show that filling in the program wording overwrites 1 and 2 but leaves the
    // numbers past 52 as they were.
    InterfaceTexts().Texts[55] = "kept";
    LoadInterfaceTexts(problems);
    EXPECT_EQ(InterfaceText(1), "Start");
    EXPECT_EQ(InterfaceText(2), "  Load...");
    EXPECT_EQ(InterfaceText(55), "kept");
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(InterfaceTextsTest, TheSetChoosesTheWording)
{
    // Set 1 picks the game wording, so the 52 custom texts in the same file are passed over: text
    // 30 is not "Custom, 30".
    project.writeTexts(1, customTexts(52));
    LoadInterfaceTexts(problems);
    EXPECT_EQ(InterfaceText(30),
              "An error has occurred. The game may not work properly. Click OK and then press Ctrl+Q to quit.");
    EXPECT_EQ(InterfaceText(48), "in the CD-Rom drive and click OK to continue...");

    // The table still holds set 1's wording here, so a change made by set 3 would show in text 1.
    project.writeTexts(3, customTexts(52));
    LoadInterfaceTexts(problems); // an unknown set leaves the table alone
    EXPECT_EQ(InterfaceText(1), "Start New Game");
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(InterfaceTextsTest, CustomTextsFillFromOneOverTheProgramWording)
{
    project.writeTexts(2, customTexts(10));
    SetDefaultTexts(true);
    LoadInterfaceTexts(problems);
    EXPECT_EQ(InterfaceText(1), "Custom, 1");
    EXPECT_EQ(InterfaceText(10), "Custom, 10");
    EXPECT_EQ(InterfaceText(11), "Cancel");
    EXPECT_EQ(InterfaceText(17), "Load");
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(InterfaceTextsTest, SixtyFirstTextFailsAfterKeepingFiftyThreeToSixty)
{
    // The table takes texts up to number 60. Seven items come before the texts (set, version, four
    // more quoted texts and the count), so text 61 is item 7 + 61 = 68, the one named in the
    // error.
    project.writeTexts(2, customTexts(61));
    const auto error = LoadInterfaceTexts(problems);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file(), project.file("Config/Texts"));
    EXPECT_EQ(error->step(), "Reading item 68");
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the caller's window shows the box";
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].text, "Unable to load text.");
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);
    // After the failure 1 to 52 are back at the program wording, while 53 to 60 keep what the file
    // gave before it failed.
    EXPECT_EQ(InterfaceText(1), "Start");
    EXPECT_EQ(InterfaceText(52), "Toggle Full-Screen / Windowed Mode");
    EXPECT_EQ(InterfaceText(53), "Custom, 53");
    EXPECT_EQ(InterfaceText(60), "Custom, 60");
}

TEST_F(InterfaceTextsTest, DamagedFilesShowTheMessageAndAreNotOverwritten)
{
    const QList<QStringList> damaged = {
        {"2", "\"Version 4.7.1\"", "\"\"", "\"\"", "\"\"", "\"\"", "52", "\"only one\""}, // ends before N texts
        {"2", "\"Version 4.7.1\"", "\"\"", "\"\"", "\"\"", "\"\"", "many"},             // N is no number
        {"2", "\"Version 4.7.1\""},                                                       // ends in the header
    };
    for (const QStringList& lines : damaged) {
        project.writeLines("Config/Texts", lines);
        // Taken before the load, so the comparison at the end covers both the failed load and the
        // refused write.
        const QByteArray before = project.readFile("Config/Texts");
        problems.clear();
        LoadInterfaceTexts(problems);
        EXPECT_EQ(problems.size(), 1) << lines.join('|').toStdString();
        EXPECT_EQ(InterfaceText(1), "Start");
        // These 52 texts are accepted by the writer in the next test; what stops it here is the
        // mark that the failed load left on this path.
        EXPECT_THROW(WriteInterfaceTextsFile(project.file("Config/Texts"), 0, "", customTexts(52)),
                     platform::FileError);
        EXPECT_EQ(project.readFile("Config/Texts"), before);
        // Each round uses the same path, so the mark has to go before the next damaged file is
        // written.
        ResetLoadFailures();
    }
}

TEST_F(InterfaceTextsTest, WriterRefusesADoubleQuoteAndWritesEveryItem)
{
    QStringList texts = customTexts(52);
    // Index 40 is text 41. The file must stay empty even though the forty texts before it could be
    // written.
    texts[40] = "say \"hi\"";
    EXPECT_THROW(WriteInterfaceTextsFile(project.file("Config/Texts"), 2, "Mine", texts), platform::FileError);
    EXPECT_TRUE(project.readFile("Config/Texts").isEmpty());

    WriteInterfaceTextsFile(project.file("Config/Texts"), 2, "Mine", customTexts(52));
    const QByteArray bytes = project.readFile("Config/Texts");
    EXPECT_TRUE(bytes.startsWith("2\r\n\"Version 4.7.1\"\r\n\"Mine\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n52\r\n\"Custom, 1\"\r\n"));
    // Seven items before the texts and 52 texts make 59 line ends, so the last text is closed by
    // one too.
    EXPECT_EQ(bytes.count("\r\n"), 7 + 52);
}

TEST_F(InterfaceTextsTest, PresetsRoundTripAndFewerTextsKeepTheRest)
{
    const QString path = TextPresetPath(parent.path(), "Short");
    // The date is written month first: 5 February 2026 becomes "02/05/2026".
    WriteTextPreset(path, "Short", customTexts(3), QDate(2026, 2, 5));
    EXPECT_TRUE(parent.read("Short.pre").startsWith("\"Short\"\r\n\"Version 4.7.1\"\r\n\"02/05/2026\"\r\n"));
    // Fills the table first, so that text 4 shows what a preset of three texts leaves untouched.
    SetDefaultTexts(true);
    ReadTextPreset(path, InterfaceTexts());
    EXPECT_EQ(InterfaceText(3), "Custom, 3");
    EXPECT_EQ(InterfaceText(4), "Created By:");
    // A name with a path in it gives an empty path and no exception, so callers have to test for
    // that.
    EXPECT_TRUE(TextPresetPath(parent.path(), "../outside").isEmpty());
    EXPECT_TRUE(TextPresetPath(parent.path(), "a/b").isEmpty());
}
