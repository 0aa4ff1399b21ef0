/*
 * Checks that a project's general settings survive the trip to the Config/General file and back,
 * that files cut short or damaged are handled, and that the target platform is translated
 * properly. Values go from the fixture's own settings through GeneralFileLines or the writer to
 * disk, and LoadProjectInformation brings them into the shared state behind ProjectSettings().
 * That state, the interface texts, the project paths and the record of failed loads outlive a
 * single test, so TearDown has to reset them. Errors are collected in a MessageRequests list,
 * while a recording message box shows whether anything was displayed directly.
 */
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/InterfaceTexts.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace storage;

namespace {

// Holds a project on disk whose settings have recognisable values, so a field that is lost or read
// from the wrong position shows up. project.settings() is what gets written; it is separate from
// ProjectSettings(), which a load fills and a test may clear without changing the next file.
class ProjectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultTexts(false);
        project.makeCurrent();
        ProjectSettingsState& s = project.settings();
        s.SoftwareTitle = "The Hall";
        s.InitialFrame = "Entrance";
        // The comma has to stay inside one quoted item; a reader that split at each comma would
        // shift all later items.
        s.AuthorName = "Ann, Author";
        s.SchemeName = "Blue";
        s.HideSaveButton = true;
        s.TextsChoice = 2;
        s.InventorySpacingH = 70000; // a Long
        s.InventoryCustomGraphics = true;
        s.InventoryButtonPicture = "button.bmp";
        s.DisplayResolution = 1;
        s.DefaultCursor = "hand.cur";
        s.RunInWindow = true;
        s.HideDisableEffectsOption = true;
        s.ExecuteScriptOnLoad = true;
        // Holds both characters that are awkward in the file: double quotes, which are stored as
        // vertical bars, and a line break, which is stored as it is and makes this item cover two
        // lines.
        s.ScriptOnLoad = "MsgBox \"Welcome\"\r\nx = 1";
        s.ScriptOnMenu = "Action.Quit \"now\"";
        s.TargetPlatform = 3;
        s.DontSkipVideosOnClick = true;
    }
    void TearDown() override
    {
        ClearProjectSettings();
        ResetInterfaceTexts();
        ResetProjectPaths();
        ResetLoadFailures();
    }
    QString generalPath() const { return project.file("Config/General"); }
    // Writes the first count lines of the full file.
    void writeFirstLines(int count)
    {
        // The complete file is built first and then cut, so the remaining lines equal those of a
        // full save. The count is in lines, not items, so callers that cut behind the script
        // convert with LineOfItem.
        QStringList lines = GeneralFileLines(project.settings(), generalPath());
        // the start-up script spans two lines of the file
        project.writeLines("Config/General", lines.mid(0, count));
    }

    // Must be declared before project, which is built from its path; members are also destroyed in
    // reverse order, so the folder outlasts the project in it.
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
};

// The file line after which item n ends (the script at item 53 spans two lines).
int LineOfItem(int item)
{
    return item >= 53 ? item + 1 : item;
}

} // namespace

TEST_F(ProjectSettingsTest, FullFileLoadsAndWritesBackByteForByte)
{
    project.writeGeneral();
    const QByteArray written = project.readFile("Config/General");
    platform::MessageRequests problems;
    EXPECT_FALSE(LoadProjectInformation(problems).has_value());
    EXPECT_TRUE(problems.isEmpty());
    const ProjectSettingsState& s = ProjectSettings();
    EXPECT_EQ(s.ProjectName, "Hall");
    EXPECT_EQ(s.AuthorName, "Ann, Author");
    EXPECT_EQ(s.InventorySpacingH, 70000);
    EXPECT_EQ(s.ScriptOnLoad, "MsgBox \"Welcome\"\r\nx = 1");
    EXPECT_EQ(s.ScriptOnMenu, "Action.Quit \"now\"");
    // SetUp does not set this flag. It follows from item 23 of the file, as the test that replaces
    // that item shows.
    EXPECT_TRUE(s.SignatureRequired);
    EXPECT_EQ(s.TargetPlatform, 3);
    EXPECT_TRUE(s.DontSkipVideosOnClick);
    EXPECT_TRUE(written.contains("\"MsgBox |Welcome|\r\nx = 1\""));

    // Writes from the loaded state and not from the fixture's settings, so a value that the reader
    // dropped or changed would alter the bytes.
    WriteProjectSettingsFile(generalPath(), ProjectSettings());
    EXPECT_EQ(project.readFile("Config/General"), written);
    EXPECT_EQ(written.count("\r\n"), 65); // 64 items, the script holding one line break
}

// A guard is an item number before which a file may end without an error, as files with fewer
// items do. For each guard the file stops just before that item, and the expectations tell which
// fields were read, which were reset to a default and which kept their previous value.
TEST_F(ProjectSettingsTest, FileEndingAtAnyGuardLoadsSilentlyWithResetOrKeptValues)
{
    const int guards[] = {12, 13, 17, 23, 39, 42, 45, 47, 48, 49, 56, 57, 58, 59, 62};
    for (int guard : guards) {
        // Guard 12 leaves items 1 to 11, which are 11 lines; guard 57 leaves items 1 to 56, which
        // are 57 lines because of the two-line script.
        writeFirstLines(LineOfItem(guard - 1));
        // Without this, values loaded in the previous round would still be there and could pass
        // for values read in this one.
        ClearProjectSettings();
        ProjectSettings().HideCursorDuringVideo = true; // kept over the reset
        ProjectSettings().SchemeName = "Previous";
        ProjectSettings().RunInWindow = true;           // reset
        platform::MessageRequests problems;
        EXPECT_FALSE(LoadProjectInformation(problems).has_value()) << guard;
        EXPECT_TRUE(problems.isEmpty()) << guard;
        const ProjectSettingsState& s = ProjectSettings();
        EXPECT_EQ(s.InitialFrame, "Entrance");
        EXPECT_TRUE(s.HideCursorDuringVideo) << guard;
        // Files that end before item 12 or 13 do not reach the scheme, so the old name stays; from
        // guard 17 on it is read.
        EXPECT_EQ(s.SchemeName, guard <= 13 ? "Previous" : "Blue") << guard;
        // At guard 39 the item is still missing, and the true set above has become false; from
        // guard 42 on the file supplies true.
        EXPECT_EQ(s.RunInWindow, guard > 41) << guard;
        EXPECT_EQ(s.InventorySpacingH, guard > 23 ? 70000 : 10) << guard;
        EXPECT_EQ(s.DefaultCursor, guard > 23 ? "hand.cur" : "DEFAULT") << guard;
        EXPECT_EQ(s.TargetPlatform, guard > 57 ? 3 : 0) << guard;
        EXPECT_EQ(s.SignatureRequired, guard > 23) << guard;
    }
}

// Item 56 is an old flag that selects platform 1 when the file ends with it. Once item 57 is
// present, its number wins, even though the flag is still set.
TEST_F(ProjectSettingsTest, RetiredHandheldFlagSetsThePspUntilPositionFiftySeven)
{
    QStringList lines = GeneralFileLines(project.settings(), generalPath());
    lines[LineOfItem(56) - 1] = "#TRUE#";
    project.writeLines("Config/General", lines.mid(0, LineOfItem(56)));
    platform::MessageRequests problems;
    LoadProjectInformation(problems);
    EXPECT_EQ(ProjectSettings().TargetPlatform, 1);
    EXPECT_TRUE(IsPortableTarget());
    project.writeLines("Config/General", lines.mid(0, LineOfItem(57)));
    LoadProjectInformation(problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(ProjectSettings().TargetPlatform, 3);
}

TEST_F(ProjectSettingsTest, PositionTwentyThreeDecidesTheSignatureRequirement)
{
    QStringList lines = GeneralFileLines(project.settings(), generalPath());
    // Index 22 is item 23, as the script that shifts the line numbers comes later.
    lines[22] = "\"\"";
    project.writeLines("Config/General", lines);
    platform::MessageRequests problems;
    LoadProjectInformation(problems);
    EXPECT_FALSE(ProjectSettings().SignatureRequired);
}

// A load that fails midway keeps what it had read, leaves the remaining fields alone and marks the
// file as failed. From then on the writer refuses to replace that file until it has been set
// aside, so a half-read state cannot wipe out the author's data.
TEST_F(ProjectSettingsTest, BrokenItemHandsBackTheMessageKeepsEarlierValuesAndIsNotOverwritten)
{
    // A marker in the shared state: item 7 is the width, so 320 must still be there after the read
    // fails on it.
    ProjectSettings().ProjectWidth = 320;
    QStringList lines = GeneralFileLines(project.settings(), generalPath());
    lines[6] = "wide";
    project.writeLines("Config/General", lines);
    const QByteArray before = project.readFile("Config/General");

    platform::MessageRequests problems;
    const std::optional<platform::FileError> error = LoadProjectInformation(problems);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file(), generalPath());
    EXPECT_EQ(error->step(), "Reading item 7");
    EXPECT_TRUE(boxes.shown().isEmpty()); // the window shows it
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, InterfaceText(29));
    EXPECT_EQ(problems[0].text, InterfaceText(30) + "\n\n" + InterfaceText(31) + " Error loading project information.");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);

    // With the editor's words the box names the file and the item.
    problems.clear();
    ASSERT_TRUE(LoadProjectInformation(problems, LoadErrorWords::Editor).has_value());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error Reading Project File");
    EXPECT_TRUE(problems[0].text.startsWith("The project's settings could not be read whole.")) << problems[0].text.toStdString();
    EXPECT_TRUE(problems[0].text.contains("\nItem: 7\n")) << problems[0].text.toStdString();
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(ProjectSettings().SoftwareVersion, "1.0"); // item 6, read before the fault
    EXPECT_EQ(ProjectSettings().ProjectWidth, 320);       // kept

    EXPECT_THROW(WriteProjectSettingsFile(generalPath(), ProjectSettings()), platform::FileError);
    EXPECT_EQ(project.readFile("Config/General"), before);
    // Once the author chose to replace it, the damaged file is kept beside the new one.
    const QString copy = SetAsideDamagedFile(generalPath());
    EXPECT_TRUE(copy.endsWith("General.damaged"));
    // The same call threw a moment ago; setting the damaged file aside is what lifts the refusal.
    WriteProjectSettingsFile(generalPath(), ProjectSettings());
    EXPECT_EQ(parent.read("Hall/Config/General.damaged"), before);
}

// Separates three cases: no file gives a message but does not block a later save, 11 items load
// silently, and 10 items are an error because the first guard is at item 12.
TEST_F(ProjectSettingsTest, MissingOrOldestFilesBehaveAsDescribed)
{
    platform::MessageRequests problems;
    LoadProjectInformation(problems); // no file at all
    EXPECT_EQ(problems.size(), 1);
    EXPECT_FALSE(HasFailedLoad(generalPath())); // nothing in it to lose: a new one may be written

    writeFirstLines(11); // the oldest layout
    ClearProjectSettings();
    problems.clear();
    EXPECT_FALSE(LoadProjectInformation(problems).has_value());
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(ProjectSettings().ShowChangeResolutionOption, 0);
    EXPECT_TRUE(ProjectSettings().UseDropDownInventory);
    // The project properties dialog reads items 1 to 12 in one run.
    platform::SequentialReader reader = platform::SequentialReader::fromFile(generalPath());
    ProjectSettingsState dialog;
    // The editor's reader has no guard at item 12, so the 11-item file that just loaded now
    // throws. The items before the gap are already in dialog by then.
    EXPECT_THROW(ReadProjectSettings(reader, dialog, SettingsReader::Editor), platform::FileError);
    EXPECT_EQ(dialog.AuthorHomepage, ProjectSettings().AuthorHomepage);
    writeFirstLines(10); // before the first guard
    EXPECT_TRUE(LoadProjectInformation(problems).has_value());
}

// Scripts have their double quotes turned into vertical bars, but other texts have no such
// replacement, so a quote in them would end the item early. The writer throws before anything
// reaches the file.
TEST_F(ProjectSettingsTest, WriterRefusesFreeTextsWithDoubleQuotes)
{
    project.settings().AuthorEmail = "a\"b";
    EXPECT_THROW(project.writeGeneral(), platform::FileError);
    EXPECT_TRUE(project.readFile("Config/General").isEmpty());
}

// Feeds 300 cut and altered files to the reader. Each may load or throw a FileError that names the
// file and an item; another kind of exception would escape the catch and fail the test.
TEST_F(ProjectSettingsTest, TruncatedAndGarbledFilesNeverCrash)
{
    const QByteArray full = ProjectSettingsFileBytes(project.settings(), generalPath());
    // The fixed seed makes each run produce the same files, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        // The upper bound is exclusive, so adding 1 lets the length run from 0 to the whole file.
        // The loop below then overwrites 0 to 3 bytes.
        QByteArray bytes = full.left(random.bounded(full.size() + 1));
        for (int flips = random.bounded(4); flips > 0 && !bytes.isEmpty(); --flips)
            bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        platform::SequentialReader reader(bytes, generalPath());
        ProjectSettingsState settings;
        try {
            ReadProjectSettings(reader, settings);
        } catch (const platform::FileError& error) {
            EXPECT_EQ(error.file(), generalPath());
            EXPECT_TRUE(error.step().startsWith("Reading item "));
        }
    }
}

// The name is compared as a whole and without trimming: a longer word or a leading blank makes it
// an ordinary file name.
TEST(ProjectSettingsPictures, EmptyOrDefaultInAnyCaseMeansTheBuiltInPicture)
{
    for (const char* name : {"", "DEFAULT", "default", "Default"})
        EXPECT_TRUE(IsDefaultPictureName(name)) << name;
    for (const char* name : {"button.bmp", "defaults", " default"})
        EXPECT_FALSE(IsDefaultPictureName(name)) << name;
}

// Numbers 0 to 3 are valid and map to the option button of the same number in both directions; 2
// and 3 share a name. Other numbers give an empty name or button 0.
TEST_F(ProjectSettingsTest, TargetPlatformQueries)
{
    struct Case {
        qint32 platform;
        bool portable;
        const char* name;
    };
    platform::MessageRequests problems;
    for (const Case& c : {Case{0, false, "Windows"}, Case{1, true, "the PSP"}, Case{2, true, "the iPhone / iPod touch"},
                          Case{3, true, "the iPhone / iPod touch"}}) {
        ProjectSettings().TargetPlatform = c.platform;
        EXPECT_EQ(IsPortableTarget(), c.portable);
        EXPECT_EQ(GetTargetPlatformName(problems), c.name);
        EXPECT_EQ(TargetPlatformName(c.platform), c.name);
        EXPECT_EQ(TargetPlatformToOptionButtonNumber(c.platform, problems), c.platform);
        EXPECT_EQ(OptionButtonNumberToTargetPlatform(qint16(c.platform), problems), c.platform);
    }
    EXPECT_TRUE(problems.isEmpty());
    for (qint32 odd : {-1, 4}) {
        ProjectSettings().TargetPlatform = odd;
        EXPECT_FALSE(IsPortableTarget());
        EXPECT_EQ(GetTargetPlatformName(problems), "");
        EXPECT_EQ(TargetPlatformName(odd), "");
    }
    EXPECT_EQ(TargetPlatformToOptionButtonNumber(7, problems), 0);
    EXPECT_EQ(OptionButtonNumberToTargetPlatform(-2, problems), 0);
    EXPECT_TRUE(boxes.shown().isEmpty()); // handed back, not shown
    // GetTargetPlatformName adds one message for -1 and one for 4, and the two conversions add one
    // each. TargetPlatformName and IsPortableTarget add none, which makes 4 and fixes the indexes
    // below.
    ASSERT_EQ(problems.size(), 4);
    EXPECT_EQ(problems[0].text, "Error in GetTargetPlatformName(). Please report this bug to the authors.");
    EXPECT_EQ(problems[2].text, "Error in TargetPlatformToOptionButtonNumber(). Please report this bug to the authors.");
    EXPECT_EQ(problems[3].text, "Error in OptionButtonNumberToTargetPlatform(). Please report this bug to the authors.");
    EXPECT_EQ(problems[3].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(problems[3].title, "Error");
}
