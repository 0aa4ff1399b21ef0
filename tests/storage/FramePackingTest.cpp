/*
 * Packs the loose working files of a frame into its numbered packs and unpacks them again,
 * checking that nothing is lost on the way or when a step fails. A typical test calls makeFrame,
 * writes files into ProjectTempPath, runs PackFrameData and compares the pack records, then runs
 * ExtractFrameData and compares the files. Item drops go to .fm0, text boxes to .fm1, and the a, b
 * and c files of the hotspots to .fm2, .fm3 and .fm4. The hotspot count decides which numbers are
 * packed, so it has to be right before packing. Message boxes are recorded in boxes, which the
 * tests read to tell a quiet result from a reported one.
 */
#include "FrameFixture.h"
#include "platform/AtomicFile.h"
#include "storage/FramePacking.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"

#include <QDirIterator>
#include <QRegularExpression>

using namespace storage;

class FramePackingTest : public FrameProjectTest {
protected:
    // Sorting without regard to case fixes the order, so results can be compared with literal
    // lists. Sub-folders and hidden files aren't included.
    QStringList workingFiles() const
    {
        return QDir(paths().ProjectTempPath).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    // A hotspot record is named by its number, such as "1", and an item drop record by its whole
    // file name, so one helper serves both kinds of pack.
    QStringList packNames(const QString& pack) const
    {
        QStringList names;
        const FramePack read = FramePack::read(dataFile(pack));
        for (const FramePack::Record& record : read.records())
            names.append(record.name);
        return names;
    }
};

TEST_F(FramePackingTest, PackThenUnpackGivesBackEveryWorkingFileByteForByte)
{
    makeFrame("Hall", 2);
    writeHotspot(1, "one");
    // The comma sits inside a quoted text and must not be taken for the end of an item. The line
    // break in the text box below tests the same for line ends.
    writeHotspot(2, "two, with a comma");
    SaveHotspotActionFile(working("2_Brass Key.drg"), action("unlocked"));
    SaveTextBoxFile(working("Text01.lbl"), textBox("First\r\nline two"));
    writeBytes(working("1c.dat"), "#TRUE#\r\n\"Lamp\"\r\n");
    // An empty file still has to come back as a file, so it needs a record of its own although it
    // has no content.
    writeBytes(working("1d.dat"), QByteArray());
    // The contents are remembered now because packing with the last argument true empties the
    // folder.
    QMap<QString, QByteArray> before;
    for (const QString& file : workingFiles())
        before[file] = readBytes(working(file));

    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    EXPECT_TRUE(workingFiles().isEmpty());
    EXPECT_EQ(packNames("Hall.fm0"), QStringList{"2_Brass Key.drg"});
    EXPECT_EQ(packNames("Hall.fm2"), (QStringList{"1", "2"}));
    EXPECT_EQ(packNames("Hall.fm4"), QStringList{"1"});
    EXPECT_TRUE(readBytes(dataFile("Hall.fm3")).contains(before["2b.dat"]));

    ASSERT_TRUE(ExtractFrameData("Hall"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The hotspot count comes along as the open frame's working copy.
    QStringList expected = QStringList(before.keys()) << "Hall.lks";
    // The map sorts its keys by exact case and the count file was added at the end, so the list is
    // sorted again to match workingFiles().
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(workingFiles(), expected);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(readBytes(working(it.key())), it.value()) << it.key().toStdString();
}

TEST_F(FramePackingTest, HotspotPacksHoldOnlyNumbersUpToTheCountThatHaveAFile)
{
    makeFrame("Hall", 3);
    // Only the a files of hotspots 1 and 3 are written, which leaves a gap at 2 and no click file
    // within the count of 3.
    SaveHotspotAppearanceFile(working("1a.dat"), appearance(1));
    SaveHotspotAppearanceFile(working("3a.dat"), appearance(3));
    SaveHotspotActionFile(working("4b.dat"), action("beyond the count"));
    // These stand for packs of an earlier packing. No working file belongs in them any more, so
    // packing has to delete them, or the old records would be read again.
    writeBytes(dataFile("Hall.fm3"), PackRecordBytes("1", "0\r\n"));
    writeBytes(dataFile("Hall.fm5"), PackRecordBytes("1", "0\r\n"));
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, false));
    EXPECT_EQ(packNames("Hall.fm2"), (QStringList{"1", "3"}));
    EXPECT_FALSE(QFile::exists(dataFile("Hall.fm3")));
    EXPECT_FALSE(QFile::exists(dataFile("Hall.fm5")));
    EXPECT_EQ(workingFiles().size(), 3); // not emptied without the flag
    // Unfinished writes would show up as names that start with a dot, and they are listed only
    // when the Hidden filter is set.
    EXPECT_TRUE(QDir(paths().FramesDataPath).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")).isEmpty());
}

TEST_F(FramePackingTest, WorkingFilesInAnotherLetterCaseArePackedAndUnpackingHandsBackWhatItWrote)
{
    makeFrame("Hall", 3);
    writeHotspot(1, "one");
    // Hotspot 2 has just an a file and hotspot 3 just a b file, both in unusual letter case. A
    // lookup by exact name would miss them and drop the records.
    SaveHotspotAppearanceFile(working("2A.DAT"), appearance(2));
    SaveHotspotActionFile(working("3B.Dat"), action("three"));
    SaveTextBoxFile(working("Text01.lbl"), textBox("Hello"));
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    EXPECT_EQ(packNames("Hall.fm2"), (QStringList{"1", "2"}));
    EXPECT_EQ(packNames("Hall.fm3"), (QStringList{"1", "3"}));

    UnpackedWorkingFiles unpacked;
    ASSERT_TRUE(ExtractFrameData("Hall", &unpacked));
    QStringList written = workingFiles();
    // The count file is copied into the folder but isn't among the contents handed back, so it is
    // left out of the comparison.
    written.removeAll("Hall.lks");
    QStringList handedBack = unpacked.keys();
    handedBack.sort(Qt::CaseInsensitive);
    EXPECT_EQ(handedBack, written);
    for (const QString& file : written)
        EXPECT_EQ(unpacked.value(file), readBytes(working(file))) << file.toStdString();
}

TEST_F(FramePackingTest, TextBoxesAreRenumberedInTheOrderOfTheirNames)
{
    makeFrame("Hall");
    // Each caption holds the old file name, which makes the new order visible after unpacking.
    // Names are compared as text, so Text100 comes before Text11, and Text10.lbl, third in that
    // order, returns as number 3.
    for (const char* name : {"Text10.lbl", "Text02.lbl", "Text05.lbl", "Text100.lbl", "Text11.lbl"})
        SaveTextBoxFile(working(name), textBox(name));
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    EXPECT_EQ(packNames("Hall.fm1"), (QStringList{"1", "2", "3", "4", "5"}));
    ASSERT_TRUE(ExtractFrameData("Hall"));
    const QStringList expected = {"Text02.lbl", "Text05.lbl", "Text10.lbl", "Text100.lbl", "Text11.lbl"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(LoadTextBoxFile(working(TextBoxFileName(i + 1))).Caption, expected[i]);
}

TEST_F(FramePackingTest, UnpackingWritesEachItemOnItsOwnLine)
{
    makeFrame("Hall", 1);
    // Three items share one line here. The contents survive, but the line layout doesn't, so a
    // file comes back byte for byte only if it already had one item on each line.
    writeBytes(working("1c.dat"), "1,\"a, b\",#TRUE#\r\n");
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    ASSERT_TRUE(ExtractFrameData("Hall"));
    EXPECT_EQ(readBytes(working("1c.dat")), "1\r\n\"a, b\"\r\n#TRUE#\r\n");
}

TEST_F(FramePackingTest, NothingChangesWithoutASettingsFileOrWithAOneCharacterFolder)
{
    makeFrame("Hall", 1);
    writeHotspot(1, "one");
    writeBytes(dataFile("Gone.fm2"), "old");
    // Gone has a pack but no settings file. Packing stops before touching anything, so the old
    // pack keeps its bytes and the folder isn't emptied despite the flag.
    EXPECT_FALSE(PackFrameData("Gone", paths().ProjectTempPath, true));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              "An error has occurred while compiling the frame data. The frame named \"Gone\" was not found.");
    EXPECT_EQ(readBytes(dataFile("Gone.fm2")), "old");
    EXPECT_EQ(workingFiles().size(), 2);

    // A folder path of one character, such as the root, is refused before anything is packed or
    // deleted.
    EXPECT_FALSE(PackFrameData("Hall", "/", true));
    EXPECT_FALSE(QFile::exists(dataFile("Hall.fm2")));
    EXPECT_EQ(workingFiles().size(), 2);

    // Without an open project there is no working folder to unpack into.
    const ProjectPathState project = paths();
    ResetProjectPaths();
    EXPECT_FALSE(ExtractFrameData("Hall"));
    // The paths are shared state that workingFiles() also reads, so the saved copy has to be put
    // back before the last check.
    ProjectPaths() = project;
    EXPECT_EQ(workingFiles().size(), 2);
}

TEST_F(FramePackingTest, AFailedPackingKeepsTheOldPacksAndTheWorkingFiles)
{
    makeFrame("Hall", 2);
    writeHotspot(1, "one");
    writeHotspot(2, "two");
    // The working files are kept here because the failing attempts below need them.
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, false));
    const QByteArray oldAppearance = readBytes(dataFile("Hall.fm2"));
    const QByteArray oldClicks = readBytes(dataFile("Hall.fm3"));

    // A working file whose item is the separator text would split its record: refused.
    SaveHotspotAppearanceFile(working("2a.dat"), appearance(9, "----- SEPARATOR -----"));
    // This change is valid by itself. It must still not reach Hall.fm3, since one refused file
    // stops the whole set of packs from being replaced.
    SaveHotspotActionFile(working("1b.dat"), action("changed"));
    EXPECT_FALSE(PackFrameData("Hall", paths().ProjectTempPath, true));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("An error has occurred while saving frame data.\n\n"));
    EXPECT_TRUE(boxes.shown()[0].text.contains("2a.dat"));
    EXPECT_EQ(readBytes(dataFile("Hall.fm2")), oldAppearance);
    EXPECT_EQ(readBytes(dataFile("Hall.fm3")), oldClicks);
    EXPECT_EQ(workingFiles().size(), 4);

    // A pack that can not be written: every old pack stays, nothing is left behind.
    SaveHotspotAppearanceFile(working("2a.dat"), appearance(9));
    {
        // The fault lasts until the end of this block. It gives an error for the Write step of
        // Hall.fm3 only and lets the other steps pass, so the packing fails when part of the set
        // could already have been written.
        platform::ScopedAtomicWriteFault full([](platform::AtomicWriteStep step, const QString& target) {
            return step == platform::AtomicWriteStep::Write && target.endsWith("Hall.fm3") ? QString("No space left on device")
                                                                                            : QString();
        });
        EXPECT_FALSE(PackFrameData("Hall", paths().ProjectTempPath, true));
    }
    // Hotspot 2 has a new appearance in the working files, so unchanged bytes prove that Hall.fm2
    // wasn't replaced ahead of the failing pack.
    EXPECT_EQ(readBytes(dataFile("Hall.fm2")), oldAppearance);
    EXPECT_EQ(readBytes(dataFile("Hall.fm3")), oldClicks);
    EXPECT_TRUE(QDir(paths().FramesDataPath).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression("^\\.")).isEmpty());
    EXPECT_EQ(workingFiles().size(), 4);
}

TEST_F(FramePackingTest, AnUnreadableHotspotCountFailsThePackingInsteadOfDroppingTheHotspots)
{
    makeFrame("Hall", 1);
    writeHotspot(1, "one");
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, false));
    const QByteArray oldAppearance = readBytes(dataFile("Hall.fm2"));
    // The working folder has no count file, so this is the count that gets read. Taking it as zero
    // would remove the packs and then the working files too.
    writeBytes(paths().FramesPath + "Hall.lks", "garbage\r\n");
    EXPECT_FALSE(PackFrameData("Hall", paths().ProjectTempPath, true));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("An error has occurred while saving frame data.\n\n"));
    EXPECT_EQ(readBytes(dataFile("Hall.fm2")), oldAppearance);
    EXPECT_EQ(workingFiles().size(), 2);
}

TEST_F(FramePackingTest, TheWorkingCountIsUnpackedPackedByAndWrittenBackWithThePacks)
{
    platform::MessageRequests problems;
    makeFrame("Hall", 1);
    writeHotspot(1, "one");
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    ASSERT_TRUE(ExtractFrameData("Hall"));
    EXPECT_EQ(ReadWorkingHotspotsCount("Hall", problems), 1);

    // The editor adds hotspot 2 and counts it in the working copy only.
    writeHotspot(2, "two");
    // SaveWorkingHotspotsCount takes no frame name and relies on the current frame, so this has to
    // be set first.
    CurrentFrame().CurrentFrameName = "Hall";
    SaveWorkingHotspotsCount(2, problems);
    // Until the frame is packed, the count in the working folder (2) and the frame's own count (1)
    // differ. Packing goes by the working one and then stores it with the frame.
    EXPECT_EQ(ReadHotspotsCount("Hall", problems), 1);
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    EXPECT_EQ(packNames("Hall.fm2"), (QStringList{"1", "2"}));
    EXPECT_EQ(ReadHotspotsCount("Hall", problems), 2);
    EXPECT_TRUE(workingFiles().isEmpty());

    // Without a working copy (a folder of Areas), the frame's own count counts.
    writeHotspot(1, "one");
    writeHotspot(2, "two");
    writeHotspot(3, "three");
    // The last packing raised the frame's own count to 2 and removed the working copy, so hotspot
    // 3 is left out.
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    EXPECT_EQ(packNames("Hall.fm2"), (QStringList{"1", "2"}));
}

TEST_F(FramePackingTest, UnpackingIntoAFolderWithFilesWarnsAndMovesThemToABackup)
{
    makeFrame("Hall", 1);
    writeHotspot(1, "packed");
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    // Packing emptied the folder, so these two files are the only ones in the way: one with a name
    // that unpacking writes again, and one it doesn't use.
    SaveHotspotActionFile(working("1b.dat"), action("unsaved work"));
    writeBytes(working("5a.dat"), "left over");

    ASSERT_TRUE(ExtractFrameData("Hall"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Warning");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Warning! The \"Temp\" folder that is inside the project folder is "
                                                 "not empty."));
    const QString backup = LastWorkingFilesBackup();
    ASSERT_TRUE(backup.startsWith(paths().ProjectPath + "TempBackup/"));
    EXPECT_EQ(LoadHotspotActionFile(backup + "1b.dat").MessageText, "unsaved work");
    EXPECT_EQ(readBytes(backup + "5a.dat"), "left over");
    // 5a.dat is gone from the folder, which shows that the files were moved and not just copied.
    EXPECT_EQ(workingFiles(), (QStringList{"1a.dat", "1b.dat", "Hall.lks"}));
    EXPECT_EQ(LoadHotspotActionFile(working("1b.dat")).MessageText, "packed");
}

TEST_F(FramePackingTest, UnpackingNeverWritesOutsideTheWorkingFolder)
{
    makeFrame("Hall");
    QByteArray pack;
    // PackRecordBytes writes a name as given, so a text name has to bring its own quotes. The
    // usable name comes last, to show that refused records don't stop the ones after them.
    for (const char* name : {"\"../escape.drg\"", "\"..\"", "\"sub/x.drg\"", "\"\"", "\".hidden.drg\"", "\"1_Key.drg\""})
        pack += PackRecordBytes(name, "1\r\n");
    writeBytes(dataFile("Hall.fm0"), pack);
    // Hotspot records need a number for a name, so this one can't be turned into a working file.
    writeBytes(dataFile("Hall.fm2"), PackRecordBytes("oops", "1\r\n"));
    EXPECT_FALSE(ExtractFrameData("Hall"));
    EXPECT_EQ(workingFiles(), QStringList{"1_Key.drg"});
    EXPECT_FALSE(QFile::exists(paths().ProjectPath + "escape.drg"));
    // Several records were refused, yet they are gathered into a single message.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("An error has occurred while extracting frame data."));
    EXPECT_TRUE(boxes.shown()[0].text.contains("../escape.drg"));
}

TEST_F(FramePackingTest, PackAllFramesPacksTheAreasSubfoldersAndRemovesThem)
{
    makeFrame("Hall", 1);
    temp.mkdir("Project/Areas/Hall");
    temp.mkdir("Project/Areas/Orphan");
    SaveHotspotAppearanceFile(temp.file("Project/Areas/Hall/1a.dat"), appearance(1));
    SaveTextBoxFile(temp.file("Project/Areas/Hall/Text03.lbl"), textBox("hello"));
    // Orphan has no frame settings. Its folder gets no pack but is still removed, and no message
    // is shown for it.
    writeBytes(temp.file("Project/Areas/Orphan/1a.dat"), "x");
    writeBytes(temp.file("Project/Areas/picture.bmp"), "keep");
    EXPECT_TRUE(PackAllFrames(true));
    EXPECT_EQ(packNames("Hall.fm2"), QStringList{"1"});
    EXPECT_EQ(packNames("Hall.fm1"), QStringList{"1"});
    EXPECT_FALSE(QFile::exists(dataFile("Orphan.fm2")));
    EXPECT_TRUE(QDir(temp.file("Project/Areas")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(readBytes(temp.file("Project/Areas/picture.bmp")), "keep");
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A sub-folder that stays behind is reported.
    temp.mkdir("Project/Areas/Stubborn/inner");
    // The nested folder keeps Stubborn from being deleted. The call still returns true, so the
    // message is the only sign of what stayed behind.
    EXPECT_TRUE(PackAllFrames(true));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Unable To Delete Folders");
}
