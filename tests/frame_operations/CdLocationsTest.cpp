/*
 * Checks how a project's media files are shared out between the hard disk and numbered discs.
 * SetUp writes the same small set of files for each test, and rows() lists them afresh with every
 * row on the hard disk. LoadCDs then moves the rows that the index in Config/CDContents names, and
 * SaveCDs writes that index from the rows. Tests address rows by position, so a file added to
 * SetUp shifts the numbers they use.
 */
#include "frame_operations/CdLocations.h"
#include "platform/SequentialFile.h"
#include "tests/frame_operations/OperationsFixture.h"

using namespace frame_operations;

namespace {

QByteArray Kilobytes(int count)
{
    return QByteArray(count * 1024, 'x');
}

// The pointer to a member picks the column, so one helper serves every text field of the row.
QStringList Column(const QList<CdFileRow>& rows, QString CdFileRow::*field)
{
    QStringList values;
    for (const CdFileRow& row : rows)
        values.append(row.*field);
    return values;
}

} // namespace

class CdLocationsTest : public OperationsTest {
protected:
    // Five of the six files are media; hall.fme is there to be left out. As theme.asf gives two
    // rows, rows() returns six: hall.jpg, PIC.BMP, theme.asf twice, key.gif and click.wav.
    void SetUp() override
    {
        OperationsTest::SetUp();
        file("Frames/hall.jpg", Kilobytes(3));
        file("Frames/PIC.BMP", Kilobytes(120));
        file("Frames/theme.asf", Kilobytes(1));
        file("Frames/hall.fme", "1\r\n");
        file("Areas/key.gif", Kilobytes(2));
        file("Areas/click.wav", Kilobytes(1500));
    }
    QList<CdFileRow> rows() const
    {
        return ListMediaFiles(storage::ProjectPaths().FramesPath, storage::ProjectPaths().AreasPath);
    }
    // The count is written as given and not checked against the entries, so a test can store a
    // disc above it. An entry holds the name, the disc and the folder kind, 1 for Frames and 2 for
    // Areas.
    void writeIndex(qint16 count, const QList<storage::CdIndexEntry>& entries)
    {
        storage::WriteCdIndexFile(project.file("Config/CDContents"), {count, entries});
    }
};

TEST_F(CdLocationsTest, ListsMediaOfBothFoldersInAnyCaseWithPaddedKilobytes)
{
    file("Frames/walk.WEBM", Kilobytes(4)); // a video as Linux tools make it
    const QList<CdFileRow> listed = rows();
    // An .asf file may hold sound or film, so it is listed once as each; the .WEBM file is a video
    // only.
    EXPECT_EQ(Column(listed, &CdFileRow::name),
              QStringList({"hall.jpg", "PIC.BMP", "theme.asf", "theme.asf", "walk.WEBM", "key.gif", "click.wav"}));
    EXPECT_EQ(Column(listed, &CdFileRow::type),
              QStringList({"Graphic", "Graphic", "Audio", "Video", "Video", "Graphic", "Audio"}));
    EXPECT_EQ(Column(listed, &CdFileRow::folder),
              QStringList({"Frames", "Frames", "Frames", "Frames", "Frames", "Areas", "Areas"}));
    // With four digits, sizes up to 9999 KB sort the same way as text and as numbers.
    EXPECT_EQ(Column(listed, &CdFileRow::sizeKB), QStringList({"0003", "0120", "0001", "0001", "0004", "0002", "1500"}));
    EXPECT_EQ(listed[6].sizeText, "1.5MB");
    EXPECT_EQ(listed[0].sizeText, "4KB");
    for (const CdFileRow& row : listed)
        EXPECT_EQ(row.location, HardDisk);
}

TEST_F(CdLocationsTest, WithoutAnIndexOneDiscAndTheDiscPreselected)
{
    QList<CdFileRow> listed = rows();
    qint16 count = 1;
    LoadCDs(listed, count, problems);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(LocationChoices(count), QStringList({"CD/DVD #1", "Hard Disk"}));
    EXPECT_TRUE(AllOnHardDisk(listed));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(CdLocationsTest, DiscTenSortsBetweenOneAndTwo)
{
    const QStringList choices = LocationChoices(10);
    // The captions are ordered as text, where "#10" comes before "#2"; the hard disk still ends
    // the list.
    EXPECT_EQ(choices.mid(0, 3), QStringList({"CD/DVD #1", "CD/DVD #10", "CD/DVD #2"}));
    EXPECT_EQ(choices.last(), HardDisk);
}

TEST_F(CdLocationsTest, LoadingPlacesStoredFilesAndDropsWhatNoLongerFits)
{
    writeIndex(2, {{"pic.bmp", 2, 1},      // any case, same folder kind
                   {"theme.ASF", 1, 1},    // both rows of the file
                   {"key.gif", 3, 2},      // disc above the count
                   {"gone.wav", 1, 2},     // no longer exists
                   {"click.wav", 1, 1},    // wrong folder kind
                   {"hall.jpg", 0, 1}});   // no disc
    QList<CdFileRow> listed = rows();
    qint16 count = 1;
    LoadCDs(listed, count, problems);
    EXPECT_EQ(count, 2);
    // Only pic.bmp and theme.ASF fit. The disc of key.gif is 3 with a count of 2, and click.wav is
    // stored under Frames but lies in Areas, so both stay on the hard disk.
    EXPECT_EQ(Column(listed, &CdFileRow::location),
              QStringList({HardDisk, "CD/DVD #2", "CD/DVD #1", "CD/DVD #1", HardDisk, HardDisk}));
}

TEST_F(CdLocationsTest, DamagedIndexIsReportedAndChangesNothing)
{
    // The first index ends after one heading, the second has text where the count belongs, and the
    // third breaks off after a file name. The third has a valid count of 2 by then, yet the
    // caller's count must stay 1.
    for (const QByteArray& bytes : {QByteArray("\"CONTENTS OF EACH CD\"\r\n"), QByteArray("\"a\"\r\n\"b\"\r\n\"c\"\r\nxyz\r\n"),
                                    QByteArray("\"a\"\r\n\"b\"\r\n\"c\"\r\n2\r\n\"\"\r\n\"\"\r\n\"hall.jpg\"\r\n")}) {
        problems.clear();
        file("Config/CDContents", bytes);
        QList<CdFileRow> listed = rows();
        qint16 count = 1;
        LoadCDs(listed, count, problems);
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(AllOnHardDisk(listed));
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].text.startsWith("Error loading CD/DVD contents.\r\n\r\n"));
        EXPECT_EQ(problems[0].title, "Error");
    }
}

TEST_F(CdLocationsTest, DiscCountAnswers)
{
    struct Case {
        const char* answer;
        DiscCountAnswer::Kind kind;
        qint16 count;
    };
    // The current count is 5, and a refused answer hands it back. " 3 discs" is read up to its
    // number, 32767 is the largest qint16 and 40000 no longer fits.
    const Case cases[] = {{"", DiscCountAnswer::Cancelled, 0}, {"0", DiscCountAnswer::Invalid, 5},
                          {"x", DiscCountAnswer::Invalid, 5},  {"2.5", DiscCountAnswer::Invalid, 5},
                          {"-2", DiscCountAnswer::Invalid, 5}, {"40000", DiscCountAnswer::Invalid, 5},
                          {"5", DiscCountAnswer::Unchanged, 5}, {" 3 discs", DiscCountAnswer::Changed, 3},
                          {"32767", DiscCountAnswer::Changed, 32767}};
    for (const Case& c : cases) {
        const DiscCountAnswer answer = CheckDiscCount(c.answer, 5);
        EXPECT_EQ(answer.kind, c.kind) << c.answer;
        if (c.kind != DiscCountAnswer::Cancelled) {
            EXPECT_EQ(answer.count, c.count) << c.answer;
        }
    }
}

TEST_F(CdLocationsTest, LoweringTheCountMovesTheDroppedDiscsToTheHardDisk)
{
    QList<CdFileRow> listed(5);
    for (int i = 0; i < 5; ++i)
        listed[i].location = DiscCaption(i + 1);
    FallBackAboveDiscCount(listed, 3);
    EXPECT_EQ(Column(listed, &CdFileRow::location),
              QStringList({"CD/DVD #1", "CD/DVD #2", "CD/DVD #3", HardDisk, HardDisk}));
}

TEST_F(CdLocationsTest, EstimateCountsEachLocationsOwnFiles)
{
    QList<CdFileRow> listed = rows();
    listed[5].location = DiscCaption(1); // 1500 KB
    listed[1].location = DiscCaption(1); // 120 KB
    // Disc 1 holds 1500 + 120 = 1620 KB, shown as 1.6MB. The remaining rows add up to a few KB and
    // show as 0MB, and discs without files get a line too.
    EXPECT_EQ(EstimateUsedSpace(listed, 3),
              "Hard Disk : 0MB\r\nCD/DVD #1 : 1.6MB\r\nCD/DVD #2 : 0MB\r\nCD/DVD #3 : 0MB\r\n");
}

TEST_F(CdLocationsTest, SavingWritesDiscFilesOnlyAndAlwaysTheCountForTheGameToRead)
{
    QList<CdFileRow> listed = rows();
    ASSERT_TRUE(SaveCDs(listed, 4, problems));
    EXPECT_EQ(storage::ReadCdIndexFile(project.file("Config/CDContents")).cdCount, 4);
    EXPECT_TRUE(storage::ReadCdIndexFile(project.file("Config/CDContents")).entries.isEmpty());

    listed[1].location = DiscCaption(2);
    listed[4].location = DiscCaption(1);
    ASSERT_TRUE(SaveCDs(listed, 2, problems));
    file("RunFromCD.dat");
    platform::MessageRequests indexProblems;
    storage::LoadCDIndex(indexProblems);
    EXPECT_TRUE(indexProblems.isEmpty());
    // Entries follow the order of the rows, not of the discs, so disc 2 comes first. Rows on the
    // hard disk leave no entry.
    const QList<storage::CdIndexEntry> expected{{"PIC.BMP", 2, 1}, {"key.gif", 1, 2}};
    EXPECT_EQ(storage::MultiCd().entries, expected);

    QList<CdFileRow> reread = rows();
    qint16 count = 1;
    LoadCDs(reread, count, problems);
    // Compares whole rows, so files without an entry must come back on the hard disk as well.
    EXPECT_EQ(reread, listed);
}
