/*
 * Saves pictures with SavePictureAsJPEG into a fresh temporary folder per test and judges the
 * outcome from outside: by the bytes of the file, by decoding it again, by the folder listing or
 * by the recorded progress events. Inspect reads the marker segments of a saved file, while
 * FirstLuminanceAt asks cJpeg which table entry a quality leads to, so the two can be compared
 * without fixed table numbers. In the calls the level is followed by the resample width and
 * height, the crop width and height, and a flag that hides the progress window.
 */
#include "ImagingTestSupport.h"
#include "imaging/StatusDisplay.h"
#include "imaging/ImagingError.h"
#include "imaging/SaveJPG.h"
#include "imaging/cJpeg.h"

#include <QFileInfo>

using namespace imaging;
using namespace imaging_test;

namespace {

// The first luminance entry and the frame size that a saved file holds.
struct SavedFile {
    // The -1 values remain when the file lacks the segment in question, so a broken file cannot
    // match an expected size by accident.
    int firstLuminance = -1;
    int width = -1;
    int height = -1;
    int lumaSampling = -1;
};

SavedFile Inspect(const QString& path)
{
    SavedFile saved;
    for (const Segment& segment : ParseJpeg(ReadFile(path))) {
        const auto* d = reinterpret_cast<const unsigned char*>(segment.data.constData());
        // 0xDB marks quantisation tables. The first byte holds the precision in its high half and
        // the table number in its low half, so 0 means table 0 with one-byte entries, and its
        // first entry follows.
        if (segment.marker == 0xDB && d[0] == 0)
            saved.firstLuminance = d[1];
        // 0xC0 is the baseline frame header: a precision byte, then height and width as two bytes
        // each, high byte first. A width of 200 is stored as 0, 200. Byte 7 holds the sampling
        // factors of the first component.
        if (segment.marker == 0xC0) {
            saved.height = d[1] * 256 + d[2];
            saved.width = d[3] * 256 + d[4];
            saved.lumaSampling = d[7];
        }
    }
    return saved;
}

int FirstLuminanceAt(int quality)
{
    cJpeg jpeg;
    jpeg.SetQuality(quality);
    return jpeg.QuantTables(0).Qk[0];
}

} // namespace

TEST(SavePictureAsJPEG, CompressionLevelGivesTheQuality)
{
    QTemporaryDir folder;
    QImage picture = PhotoLikePicture(30, 20);
    // The quality is 100 - level, so level 15 gives 85. Level 100 would give 0 and is held at 1,
    // the same as level 99.
    const std::pair<int, int> levels[] = {{0, 100}, {10, 90}, {15, 85}, {60, 40}, {99, 1}, {100, 1}};
    for (auto [level, quality] : levels) {
        QString path = folder.filePath(QString("level%1.jpg").arg(level));
        SavePictureAsJPEG(picture, path, level, 0, 0, 0, 0, true);
        SavedFile saved = Inspect(path);
        EXPECT_EQ(saved.firstLuminance, FirstLuminanceAt(quality)) << "level " << level;
        // 0x11 packs a horizontal factor of 1 and a vertical factor of 1.
        EXPECT_EQ(saved.lumaSampling, 0x11);
    }
}

TEST(SavePictureAsJPEG, NothingHappensForEmptyInputOrALevelOutOfRange)
{
    QTemporaryDir folder;
    SavePictureAsJPEG(PhotoLikePicture(8, 8), folder.filePath("101.jpg"), 101, 0, 0, 0, 0, true);
    SavePictureAsJPEG(PhotoLikePicture(8, 8), folder.filePath("minus.jpg"), -1, 0, 0, 0, 0, true);
    SavePictureAsJPEG(QImage(), folder.filePath("empty.jpg"), 10, 0, 0, 0, 0, true);
    SavePictureAsJPEG(PhotoLikePicture(8, 8), QString(), 10, 0, 0, 0, 0, true);
    // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(SavePictureAsJPEG, ResamplesAndCropsOnlyWhenBothSizesAreGiven)
{
    QTemporaryDir folder;
    QImage picture = PhotoLikePicture(200, 100);
    struct Case { int rw, rh, cw, ch, width, height; };
    // A pair with a zero in it skips its step: 0x300 and 800x0 leave 200x100 alone. With both
    // pairs given, the crop works on the resampled picture: 200x100 becomes 100x60, then 80x40.
    const Case cases[] = {{0, 300, 800, 0, 200, 100}, {100, 60, 0, 0, 100, 60}, {100, 60, 80, 40, 80, 40}, {0, 0, 50, 50, 50, 50}};
    for (const Case& c : cases) {
        QString path = folder.filePath("sized.jpg");
        SavePictureAsJPEG(picture, path, 10, c.rw, c.rh, c.cw, c.ch, true);
        SavedFile saved = Inspect(path);
        EXPECT_EQ(saved.width, c.width);
        EXPECT_EQ(saved.height, c.height);
    }
    // The crop is the centre of the resampled picture.
    QString path = folder.filePath("centre.jpg");
    // The crop starts at (200 - 100) / 2 = 50 and (100 - 50) / 2 = 25. Level 0 means quality 100,
    // which keeps the JPEG loss small enough for the 35 dB limit.
    SavePictureAsJPEG(picture, path, 0, 0, 0, 100, 50, true);
    QImage decoded(path);
    EXPECT_GE(Psnr(decoded, picture.copy(50, 25, 100, 50)), 35);
}

TEST(SavePictureAsJPEG, ReplacesReadOnlyAndHiddenFiles)
{
    QTemporaryDir folder;
    for (QString name : {"readonly.jpg", ".hidden.jpg"}) {
        QString path = folder.filePath(name);
        WriteFile(path, "old picture");
        // The permissions are taken away only after the old content is written, since WriteFile
        // needs a writable file.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        SavePictureAsJPEG(PhotoLikePicture(16, 16), path, 10, 0, 0, 0, 0, true);
        EXPECT_EQ(Inspect(path).width, 16) << name.toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(SavePictureAsJPEG, AFailureKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir folder;
    QString path = folder.filePath("kept.jpg");
    WriteFile(path, "old picture");
    // A negative width counts as given, unlike zero, so the resampling is tried and fails.
    EXPECT_THROW(SavePictureAsJPEG(PhotoLikePicture(16, 16), path, 10, -4, 10, 0, 0, true), ImagingError);
    // This is a 32-bit picture, a depth that cImage does not accept.
    QImage withAlpha(8, 8, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(10, 20, 30, 128));
    EXPECT_THROW(SavePictureAsJPEG(withAlpha, path, 10, 0, 0, 0, 0, true), ImagingError);
    EXPECT_EQ(ReadFile(path), "old picture");

    // A directory already holds the target name, so the finished picture cannot take its place.
    // The file count below is 1 because kept.jpg is a file and folder.jpg is not.
    QDir(folder.path()).mkdir("folder.jpg");
    EXPECT_THROW(SavePictureAsJPEG(PhotoLikePicture(16, 16), folder.filePath("folder.jpg"), 10, 0, 0, 0, 0, true), ImagingError);
    EXPECT_TRUE(QFileInfo(folder.filePath("folder.jpg")).isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SavePictureAsJPEG, ShowsTheProgressWindowUnlessHidden)
{
    QTemporaryDir folder;
    {
        ScopedRecordingStatusDisplay progress;
        SavePictureAsJPEG(PhotoLikePicture(16, 16), folder.filePath("a.jpg"), 10, 0, 0, 0, 0, false);
        ASSERT_GE(progress.events.size(), 3);
        EXPECT_EQ(progress.events.first().kind, RecordingStatusDisplay::Event::Show);
        EXPECT_EQ(progress.events.first().message, "Please wait while applying JPEG compression...");
        EXPECT_EQ(progress.events.first().title, "Compressing the picture");
        EXPECT_EQ(progress.events.last().kind, RecordingStatusDisplay::Event::Hide);
    }
    {
        ScopedRecordingStatusDisplay progress;
        SavePictureAsJPEG(PhotoLikePicture(16, 16), folder.filePath("b.jpg"), 10, 0, 0, 0, 0, true);
        // A hidden window still receives its updates; only Show and Hide are left out.
        for (const auto& event : progress.events)
            EXPECT_EQ(event.kind, RecordingStatusDisplay::Event::Update);
    }
    {
        // A failure hides the window it showed.
        ScopedRecordingStatusDisplay progress;
        QDir(folder.path()).mkdir("dir.jpg");
        EXPECT_THROW(SavePictureAsJPEG(PhotoLikePicture(16, 16), folder.filePath("dir.jpg"), 10, 0, 0, 0, 0, false), ImagingError);
        EXPECT_FALSE(progress.windowShown());
    }
}

TEST(SavePictureAsJPEG, PicturesOfEveryDepthAreSaved)
{
    QTemporaryDir folder;
    QImage colour = PhotoLikePicture(40, 30);
    const QImage pictures[] = {colour.convertToFormat(QImage::Format_RGB16), colour.convertToFormat(QImage::Format_Indexed8),
                               colour.convertToFormat(QImage::Format_Mono), colour.convertToFormat(QImage::Format_Grayscale8),
                               colour.convertToFormat(QImage::Format_RGB888)};
    for (const QImage& picture : pictures) {
        QString path = folder.filePath("depth.jpg");
        SavePictureAsJPEG(picture, path, 0, 0, 0, 0, 0, true);
        QImage decoded(path);
        // The decoded file is compared with the picture after its reduction to the lower depth, so
        // colours lost in that reduction don't count against the JPEG.
        EXPECT_GE(Psnr(decoded.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32)), 38)
            << "format " << picture.format();
    }
}
