/*
 * Tests how a game spread over several discs finds its media: the index is loaded, a file is
 * looked up on the remembered disc, and the player is asked for another disc when the index places
 * the file on one that is not in. Folders stand in for discs, and the drive letter setting holds
 * the folder of the current one. The scripted host answers the dialog by writing that setting,
 * which the lookup then reads again. Index, seams, settings and paths are global, so the fixture
 * sets them up before each test and puts them back afterwards.
 */
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/MediaNames.h"
#include "storage/MultiCdPlay.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

// Stands in for the insert-CD dialog: each time it is shown the player "inserts" the next folder
// of the queue (an empty entry cancels).
class ScriptedDiscHost : public MultiCdHost {
public:
    // Taken from the front, one for each dialog. An exhausted queue counts as a cancel, so a
    // lookup that asks more often than planned stops the game instead of asking forever.
    QStringList answers;
    QStringList shown;
    int restored = 0;
    // Records both texts joined by " | ", then gives the answer through global state, since the
    // call returns nothing: a stopping game for cancel, or a new drive folder.
    void ShowInsertCdDialog(const QString& comboText, const QString& message) override
    {
        shown << comboText + " | " + message;
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer.isEmpty())
            EngineStatus().GameStopping = true;
        else
            WriteProjectSetting(ProjectSectionKey::DriveLetter, answer);
    }
    // Also notes how many dialogs had been shown by then, so a test can check the order of boxes
    // and dialogs and not just their numbers.
    void ShowWrongDiscBox(const platform::MessageRequest& box) override
    {
        wrongDiscBoxes.append(box);
        dialogsBeforeBox.append(shown.size());
    }
    void RememberTimers() override {}
    void RestoreTimersAndStartTimedEvents() override { ++restored; }
    QList<platform::MessageRequest> wrongDiscBoxes;
    QList<qsizetype> dialogsBeforeBox;
};

class MultiCdPlayTest : public ::testing::Test {
protected:
    // The settings root is redirected first, so that drive letters written by the tests stay in a
    // temporary folder. The project must be current before its title, marker and index are used.
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(settings.path());
        SetDefaultTexts(true);
        project.makeCurrent();
        ProjectSettings().SoftwareTitle = "Manor";
        project.writeFile("RunFromCD.dat", {});
        // Two discs and six entries, of which only the first two are usable. The others name disc
        // 3 of 2, have an empty name, have folder kind 0, or climb out of the folder with "..".
        writeIndex(2, {{"hall.jpg", 2, 1}, {"theme.wav", 1, 2}, {"far.jpg", 3, 1}, {"", 1, 1}, {"zero.jpg", 1, 0},
                       {"../up.jpg", 1, 1}});
        // An empty drive list keeps the real drives of the machine out of the results.
        MultiCdPlaySeams().listDrives = [] { return QList<DriveInfo>{}; };
        MultiCdPlaySeams().host = &host;
    }
    void TearDown() override
    {
        // The seams hold a pointer to the fixture's host, which dies with the fixture, so they go
        // back to their defaults here.
        MultiCdPlaySeams() = MultiCdSeams();
        MultiCd() = MultiCdState();
        platform::SettingsStore::SetDefaultRootFolder(QString());
        ResetEngineStatus();
        ClearProjectSettings();
        ResetInterfaceTexts();
        ResetProjectPaths();
    }
    void writeIndex(qint16 discs, const QList<CdIndexEntry>& entries)
    {
        WriteCdIndexFile(project.file("Config/CDContents"), {discs, entries});
    }
    // A disc: a folder holding Data/<title>/Frames and Areas.
    QString disc(TempFolder& folder, const QStringList& frames, const QStringList& areas = {})
    {
        for (const QString& f : frames)
            folder.write("Data/Manor/Frames/" + f);
        for (const QString& a : areas)
            folder.write("Data/Manor/Areas/" + a);
        return folder.path();
    }

    // Order matters: project is built from parent.path(), so parent must be declared before it.
    TempFolder parent;
    TempFolder settings;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
    ScriptedDiscHost host;
    platform::MessageRequests problems;
};

} // namespace

TEST_F(MultiCdPlayTest, TheIndexKeepsOnlyUsableEntriesAndGrowsPastTen)
{
    LoadCDIndex(problems);
    EXPECT_EQ(MultiCd().entries, (QList<CdIndexEntry>{{"hall.jpg", 2, 1}, {"theme.wav", 1, 2}}));

    QList<CdIndexEntry> many;
    // Twelve entries, f0.jpg to f11.jpg, all valid, so the count must be 12.
    for (int i = 0; i < 12; ++i)
        many.append({QString("f%1.jpg").arg(i), 1, 1});
    writeIndex(1, many);
    LoadCDIndex(problems);
    EXPECT_EQ(MultiCd().CDIndexCount(), 12);
}

TEST_F(MultiCdPlayTest, NoMarkerOrATestRunMeansNoIndexAndNoLookup)
{
    // The marker file is still there, so the editor flag alone must keep the index empty and hand
    // the path back unchanged.
    SetRunningFromEditor(true);
    LoadCDIndex(problems);
    EXPECT_EQ(MultiCd().CDIndexCount(), 0);
    EXPECT_EQ(LocateMediaOnCD(ProjectPaths().FramesPath + "hall.jpg"), ProjectPaths().FramesPath + "hall.jpg");
    SetRunningFromEditor(false);
    // Now the other way round: no editor run, but no marker either.
    QFile::remove(project.file("RunFromCD.dat"));
    EXPECT_FALSE(IsMultiCdMode());
    EXPECT_EQ(LocateMediaOnCD(ProjectPaths().FramesPath + "hall.jpg"), ProjectPaths().FramesPath + "hall.jpg");
    EXPECT_TRUE(host.shown.isEmpty());
}

TEST_F(MultiCdPlayTest, AGarbledIndexShowsTheBoxAndLeavesItEmpty)
{
    // The heading lines are followed by a word instead of a number, and the file ends there.
    project.writeLines("Config/CDContents", {"\"CONTENTS OF EACH CD\"", "\"---\"", "\"Version 4.7.1\"", "two"});
    LoadCDIndex(problems);
    EXPECT_EQ(MultiCd().CDIndexCount(), 0);
    // Loading shows nothing itself; it adds the message to the list it was given, and showing it
    // is left to the caller.
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, InterfaceText(29));
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(problems[0].text.endsWith(InterfaceText(31) + " Error loading CD index."));
}

TEST_F(MultiCdPlayTest, TheRememberedDiscIsSearchedFirstInFramesThenAreas)
{
    TempFolder discFolder;
    // The disc has the file in Areas only and in upper case, so the lookup has to ignore case. The
    // name is not in the index either, so it is found by searching the disc.
    const QString root = disc(discFolder, {}, {"SONG.WAV"});
    WriteProjectSetting(ProjectSectionKey::DriveLetter, root);
    LoadCDIndex(problems);
    EXPECT_EQ(LocateMediaOnCD(ProjectPaths().AreasPath + "song.wav"), root + "Data/Manor/Areas/SONG.WAV");
    EXPECT_TRUE(host.shown.isEmpty());
    // Not on the disc and not in the index: the compiled name on the hard disk.
    EXPECT_EQ(LocateMediaOnCD(ProjectPaths().FramesPath + "other.jpg"),
              GetCompiledFileName(ProjectPaths().FramesPath + "other.jpg", false, false));
}

TEST_F(MultiCdPlayTest, WithoutADiscDriveTheFallbackFolderIsSavedFirst)
{
    LoadCDIndex(problems);
    LocateMediaOnCD(ProjectPaths().FramesPath + "other.jpg");
    // The file is not in the index, yet the lookup has already stored the fallback folder as the
    // drive.
    EXPECT_EQ(ReadProjectSetting(ProjectSectionKey::DriveLetter), "/media/cdrom/");
    MultiCdPlaySeams().listDrives = [] {
        return QList<DriveInfo>{{"/mnt/a/", DriveType::CdRom}, {"/", DriveType::Fixed}, {"/mnt/b/", DriveType::CdRom}};
    };
    // With two disc drives the last one listed wins, and the fixed drive between them is passed
    // over.
    EXPECT_EQ(FindCDDrive(), "/mnt/b/");
}

TEST_F(MultiCdPlayTest, AMissingDiscIsAskedForUntilTheRightOneIsInserted)
{
    TempFolder wrong, right;
    const QString wrongRoot = disc(wrong, {"other.jpg"});
    // The right disc carries the file under its compiled name, the one the lookup is expected to
    // return.
    const QString rightRoot = disc(right, {GetFileNameOnly(GetCompiledFileName("hall.jpg", false, false))});
    WriteProjectSetting(ProjectSectionKey::DriveLetter, wrongRoot);
    LoadCDIndex(problems);
    // The remembered disc is wrong, so a dialog comes. The first answer is the same wrong disc,
    // which brings the box and a second dialog; the second answer ends the search.
    host.answers = {wrongRoot, rightRoot};
    const QString found = LocateMediaOnCD(ProjectPaths().FramesPath + "Hall.JPG");
    EXPECT_EQ(found, rightRoot + GetCompiledFileName("Data/Manor/Frames/hall.jpg", false, false));
    ASSERT_EQ(host.shown.size(), 2);
    // The dialog gets the remembered folder and the disc number 2 that the index gives for
    // hall.jpg, although the path asked for is spelled Hall.JPG.
    EXPECT_EQ(host.shown[0], wrongRoot + " | " + InterfaceText(47) + "2 " + InterfaceText(48));
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(host.wrongDiscBoxes.size(), 1) << "the wrong disc is reported once";
    EXPECT_EQ(host.dialogsBeforeBox, QList<qsizetype>{1}) << "between the two dialogs";
    EXPECT_EQ(host.wrongDiscBoxes[0].title, "Manor");
    EXPECT_EQ(host.wrongDiscBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(host.wrongDiscBoxes[0].text.startsWith(InterfaceText(45) + "\n\n" + wrongRoot));
    // Timers are restored once for the whole search, not once for each dialog.
    EXPECT_EQ(host.restored, 1);
    EXPECT_EQ(ReadProjectSetting(ProjectSectionKey::DriveLetter), rightRoot);
}

TEST_F(MultiCdPlayTest, CancellingTheDialogStopsTheGame)
{
    LoadCDIndex(problems);
    host.answers = {QString()};
    const QString found = LocateMediaOnCD(ProjectPaths().AreasPath + "theme.wav");
    EXPECT_TRUE(EngineStatus().GameStopping);
    EXPECT_EQ(host.shown.size(), 1);
    // A path still comes back after a cancel, made of the fallback drive and the Areas folder, so
    // callers must check GameStopping and not the path.
    EXPECT_EQ(found, "/media/cdrom/Data/Manor/Areas/theme.wav");
    EXPECT_EQ(host.restored, 0);
}

TEST_F(MultiCdPlayTest, CaptionAndFolderConversions)
{
    EXPECT_EQ(GetCDNumberFromCaption("Hard Disk"), 0);
    EXPECT_EQ(GetCDNumberFromCaption("CD/DVD #2"), 2);
    EXPECT_EQ(GetCDNumberFromCaption("CD/DVD #12"), 12);
    EXPECT_EQ(GetFolderKindFromName("Frames"), 1);
    EXPECT_EQ(GetFolderKindFromName("Areas"), 2);
    // Folder names are matched with their case; an unknown name gives kind 0, and an unknown kind
    // gives an empty path.
    EXPECT_EQ(GetFolderKindFromName("areas"), 0);
    EXPECT_EQ(GetFolderPathByKind(1), ProjectPaths().FramesPath);
    EXPECT_EQ(GetFolderPathByKind(3), "");
    WriteProjectSetting(ProjectSectionKey::DriveLetter, "d");
    EXPECT_EQ(RememberedDiscFolder(), "") << "a drive letter is no folder here";
}
