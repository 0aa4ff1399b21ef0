// Bringing pictures into the Frames folder: which are offered the resize, what the answers
// remembered by one command do, the size warning, names taken by other files, and the resized
// JPEG read back by djpeg and compared with ImageMagick's scale and crop.
#include "PictureComparison.h"
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "frame_editor/PictureImport.h"
#include "frame_editor/windows/PictureImportBoxes.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

using picture_comparison::Gradient;
using picture_comparison::Psnr;

// Gives each test a project with a 640x480 frame size, source pictures kept outside the Frames
// folder, and recorders in place of the message boxes. A test queues the answers, imports, then
// looks at the boxes shown, the returned result and the files in Frames.
class PictureImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        // Set after the project is made current, straight in the settings in memory. The expected
        // sizes and the text of the resize question below depend on these two numbers.
        storage::ProjectSettings().ProjectWidth = 640;
        storage::ProjectSettings().ProjectHeight = 480;
    }
    // The name and the format are independent: the name sets only the extension, the format picks
    // the encoder. That is how a JPEG named .jpeg or .JPG is made. 95 is the quality, kept high so
    // that compression hardly disturbs the later comparison of pixels.
    QString Picture(const QString& name, int width, int height, const char* format)
    {
        const QString path = folder.mkdir("pictures") + name;
        Gradient(width, height).save(path, format, 95);
        return path;
    }
    // Imports into Frames under the source's own name.
    qint16 Import(const QString& source, qint32& answer, QString* used = nullptr)
    {
        // The target goes in as a wish and comes back as the name really used: photo.JPG is saved
        // as photo.jpg, and Sunset.jpg may become Sunset01.jpg. Tests that care read it through
        // used.
        QString target = storage::ProjectPaths().FramesPath + QFileInfo(source).fileName();
        const qint16 result = ImportPicture(source, target, false, answer, questions);
        if (used)
            *used = target;
        return result;
    }
    // Reads the size from the picture's header without decoding the pixels.
    QSize SizeOf(const QString& path) const { return QImageReader(path).size(); }

    TempFolder folder;
    // Built in SetUp from the folder's path, and declared after the folder so that it is destroyed
    // first.
    std::optional<ProjectFixture> project;
    PictureImportBoxes questions; // the Frames window's boxes, answered by the recorder
    // Answers must be queued before the import that asks. The resize question, the size warning
    // and the failed resize are recorded here; the failed copy goes to plainBoxes instead.
    platform::ScopedRecordingSkinnedMessageBox boxes;
    platform::ScopedRecordingMessageBox plainBoxes;
};

} // namespace

TEST_F(PictureImport, WhichPicturesAreOfferedTheResizeAndWhatTheyBecome)
{
    struct Case {
        const char* name;
        int width, height;
        const char* format;
        const char* answer;       // to the resize question; "" when none is expected
        bool warned;              // the 2048 warning
        const char* savedAs;
        int savedWidth, savedHeight;
    };
    // Only the extension .jpg, in any letter case, is offered the resize; .bmp and .jpeg are not.
    // One side over the frame size is enough, as in tall.jpg with 600x1000, but the 3:1 band.jpg
    // gets the size warning alone. That warning starts above 2048: a 2048x2048 picture passes
    // silently, while 2049x100 is warned about. huge.jpg is not warned about, because after the
    // resize it is 640x480.
    const Case cases[] = {
        {"big.jpg", 1024, 768, "JPG", "yes", false, "big.jpg", 640, 480},
        {"wide.jpg", 1000, 500, "JPG", "yes", false, "wide.jpg", 640, 480},
        {"tall.jpg", 600, 1000, "JPG", "yes", false, "tall.jpg", 640, 480},
        {"kept.jpg", 1024, 768, "JPG", "no", false, "kept.jpg", 1024, 768},
        {"band.jpg", 3000, 1000, "JPG", "", true, "band.jpg", 3000, 1000},
        {"plain.bmp", 800, 600, "BMP", "", false, "plain.bmp", 800, 600},
        {"square.bmp", 2048, 2048, "BMP", "", false, "square.bmp", 2048, 2048},
        {"strip.bmp", 2049, 100, "BMP", "", true, "strip.bmp", 2049, 100},
        {"exact.jpg", 640, 480, "JPG", "", false, "exact.jpg", 640, 480},
        {"photo.JPG", 1024, 768, "JPG", "yes", false, "photo.jpg", 640, 480},
        {"photo2.jpeg", 1024, 768, "JPG", "", false, "photo2.jpeg", 1024, 768},
        {"huge.jpg", 4000, 3000, "JPG", "yes", false, "huge.jpg", 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the boxes of the case before, since the titles below are compared as a complete
        // list and one box too many fails as well.
        boxes.clear();
        // An empty string has its terminator as first character, so nothing is queued for it. The
        // queued words carry the trailing space of the captions "Yes " and "No ".
        if (*c.answer)
            boxes.queueAnswer(QString(c.answer) == "yes" ? "yes " : "no ");
        const QString source = Picture(c.name, c.width, c.height, c.format);
        qint32 answer = AskEachPicture;
        QString used;
        ASSERT_EQ(Import(source, answer, &used), PictureInFrames);
        EXPECT_EQ(QFileInfo(used).fileName(), QString(c.savedAs));
        EXPECT_EQ(SizeOf(used), QSize(c.savedWidth, c.savedHeight));
        QStringList titles;
        for (const auto& box : boxes.shown())
            titles << box.title;
        QStringList expected;
        if (*c.answer)
            expected << "Do you want to resize the picture?";
        if (c.warned)
            expected << "Picture bigger than 2048x2048";
        EXPECT_EQ(titles, expected);
        // A plain yes or no holds for one picture only, so the remembered answer must not change.
        EXPECT_EQ(answer, AskEachPicture);
    }
    // The question names the picture and both sizes.
    boxes.clear();
    qint32 answer = AskEachPicture;
    boxes.queueAnswer("skip");
    EXPECT_EQ(Import(Picture("Lake.jpg", 1000, 500, "JPG"), answer), PictureNotImported);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        "The size of the picture that you are importing (\"Lake.jpg\") is 1000x500, which is bigger than the \"Frame "
        "Size\" specified in the Project Properties (640x480)."));
    EXPECT_EQ(boxes.shown()[0].buttons, QStringList({"Yes ", "YesAll  ", "No ", "NoAll ", "Skip", "Cancel"}));
    EXPECT_FALSE(QFile::exists(project->file("Frames/Lake.jpg")));
    // Cancel at the size warning imports nothing.
    boxes.clear();
    // A 3000x1000 picture is not offered the resize, as band.jpg showed, so this answer reaches
    // the size warning.
    boxes.queueAnswer("cancel");
    EXPECT_EQ(Import(Picture("band2.jpg", 3000, 1000, "JPG"), answer), PictureNotImported);
    EXPECT_FALSE(QFile::exists(project->file("Frames/band2.jpg")));
}

TEST_F(PictureImport, AnswersForAllHoldForOneCommandButNeverCoverTheSizeWarning)
{
    const QString a = Picture("a.jpg", 1024, 768, "JPG");
    const QString b = Picture("b.jpg", 1280, 960, "JPG");
    const QString small = Picture("small.jpg", 320, 240, "JPG");
    const QString giant = Picture("giant.jpg", 2400, 1800, "JPG");

    // One variable stands for one command: handing it on to the next import carries the choice
    // along, and setting it back to AskEachPicture begins a new command.
    qint32 answer = AskEachPicture;
    boxes.queueAnswer("yesall  ");
    EXPECT_EQ(Import(a, answer), PictureInFrames);
    EXPECT_EQ(answer, ResizeEveryPicture);
    EXPECT_EQ(Import(b, answer), PictureInFrames);
    // Two imports but one box: the second picture was resized, from 1280x960 to 640x480, without
    // being asked about.
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(SizeOf(project->file("Frames/b.jpg")), QSize(640, 480));

    // Cancel skips this and every later oversized picture of the command; small ones still come in.
    answer = AskEachPicture;
    boxes.clear();
    // Frees both names, so that the imports below do not meet the resized copies of the first
    // part.
    QFile::remove(project->file("Frames/a.jpg"));
    QFile::remove(project->file("Frames/b.jpg"));
    boxes.queueAnswer("cancel");
    EXPECT_EQ(Import(a, answer), PictureNotImported);
    EXPECT_EQ(answer, SkipEveryPicture);
    EXPECT_EQ(Import(b, answer), PictureNotImported);
    // At 320x240 the picture needs no resize question, so the remembered skip does not apply to it
    // and no box is added.
    EXPECT_EQ(Import(small, answer), PictureInFrames);
    EXPECT_EQ(boxes.shown().size(), 1);

    // "NoAll" keeps the pictures, yet each very large one is still warned about.
    answer = AskEachPicture;
    boxes.clear();
    boxes.queueAnswer("noall");
    EXPECT_EQ(Import(a, answer), PictureInFrames);
    // The giant picture skips the resize question because of the remembered answer, but still
    // raises the warning as the second box. No answer is queued for that warning, and the import
    // goes on at full size.
    EXPECT_EQ(Import(giant, answer), PictureInFrames);
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Picture bigger than 2048x2048");
    EXPECT_EQ(SizeOf(project->file("Frames/giant.jpg")), QSize(2400, 1800));

    // The next command asks again.
    answer = AskEachPicture;
    boxes.clear();
    boxes.queueAnswer("skip");
    EXPECT_EQ(Import(b, answer), PictureNotImported);
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(PictureImport, ANameHeldByADifferentPictureGivesAFreeNameAndAnIdenticalOneIsReused)
{
    const QString sunset = Picture("Sunset.jpg", 320, 240, "JPG");
    // Holds the name with different bytes. The source is smaller than the frame, so no question
    // gets in the way and only the clash of names is tested.
    project->writeFile("Frames/Sunset.jpg", "another picture");
    qint32 answer = AskEachPicture;
    QString used;
    ASSERT_EQ(Import(sunset, answer, &used), PictureInFrames);
    EXPECT_EQ(QFileInfo(used).fileName(), "Sunset01.jpg");
    EXPECT_EQ(project->readFile("Frames/Sunset.jpg"), QByteArray("another picture"));
    // The second import again finds Sunset.jpg different, goes on to Sunset01.jpg, finds the same
    // bytes there and returns that name without writing another file.
    ASSERT_EQ(Import(sunset, answer, &used), PictureInFrames);
    EXPECT_EQ(QFileInfo(used).fileName(), "Sunset01.jpg"); // identical: no third copy
    EXPECT_FALSE(QFile::exists(project->file("Frames/Sunset02.jpg")));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // A missing source imports nothing and says nothing.
    EXPECT_EQ(Import(folder.file("pictures/none.jpg"), answer), PictureNotImported);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(plainBoxes.shown().isEmpty());
}

TEST_F(PictureImport, AnUnreadableHeaderIsShownAndAFailedCopyIsTold)
{
    // A header cut short: the probe's box, then the picture is copied as it is.
    qint32 answer = AskEachPicture;
    // Two bytes are enough to look like a bitmap but hold no size. The box names the full path of
    // the source, and the copy must equal those two bytes.
    const QString cut = folder.write("pictures/cut.bmp", "BM");
    QString used;
    EXPECT_EQ(Import(cut, answer, &used), PictureInFrames);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Image probably too big");
    EXPECT_TRUE(boxes.shown()[0].text.contains(cut));
    EXPECT_EQ(project->readFile("Frames/cut.bmp"), QByteArray("BM"));
    EXPECT_TRUE(plainBoxes.shown().isEmpty());

    // A target under a plain file cannot be written.
    boxes.clear();
    // This is a file, so no folder can be made at its path and the copy below it has to fail.
    // ImportPicture is called directly here because the Import helper targets the Frames folder.
    const QString plain = folder.write("plain", "x");
    QString target = plain + "/small.bmp";
    EXPECT_EQ(ImportPicture(Picture("small.bmp", 32, 32, "BMP"), target, true, answer, questions), PictureNotImported);
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(plainBoxes.shown().size(), 1);
    EXPECT_EQ(plainBoxes.shown()[0].text, "unable to copy");
    EXPECT_EQ(plainBoxes.shown()[0].title, "");
    EXPECT_EQ(plainBoxes.shown()[0].icon, platform::MessageIcon::None);
}

TEST_F(PictureImport, ResizedPicturesMatchImageMagickAndHostileHeadersFailCleanly)
{
    // The resize is settled beforehand, so no question comes up and no answers need queuing.
    qint32 answer = ResizeEveryPicture;
    // The second picture is large enough to be decoded at a quarter of its size first.
    struct Case {
        const char* name;
        int width, height;
        const char* scaled;
    };
    // The picture is scaled until it covers the frame, then cropped around its centre. 1000x500
    // becomes 960x480 and loses 160 pixels on each side; 2600x1950 has the frame's 4:3 shape and
    // loses nothing. The "!" makes ImageMagick take the size exactly.
    const Case cases[] = {{"wide.jpg", 1000, 500, "960x480!"}, {"large.jpg", 2600, 1950, "640x480!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = Picture(c.name, c.width, c.height, "JPG");
        ASSERT_EQ(Import(source, answer), PictureInFrames);
        const QString saved = project->file(QString("Frames/") + c.name);
        // Both tools are optional: where one is not installed its check is skipped and the test
        // can still pass.
        if (!QStandardPaths::findExecutable("djpeg").isEmpty()) {
            QProcess djpeg;
            djpeg.start("djpeg", {"-outfile", folder.file("out.ppm"), saved});
            ASSERT_TRUE(djpeg.waitForFinished(30000));
            EXPECT_EQ(djpeg.exitCode(), 0);
            // djpeg can report damaged data here and still write a picture, so silence is required
            // besides the exit code.
            EXPECT_TRUE(djpeg.readAllStandardError().isEmpty());
        }
        if (!QStandardPaths::findExecutable("convert").isEmpty()) {
            QProcess convert;
            // The crop leaves an offset in the picture's canvas, which "+repage" removes. PNG is
            // lossless, so the reference adds no compression error of its own.
            convert.start("convert", {source, "-resize", c.scaled, "-gravity", "center", "-crop", "640x480+0+0",
                                      "+repage", folder.file("reference.png")});
            ASSERT_TRUE(convert.waitForFinished(60000));
            const QImage reference(folder.file("reference.png"));
            const QImage ours(saved);
            // Both sizes are asserted before the pixels are compared. If convert failed, the
            // reference is a null image of size 0x0 and the test stops here.
            ASSERT_EQ(reference.size(), QSize(640, 480));
            ASSERT_EQ(ours.size(), QSize(640, 480));
            // Both images are brought to one pixel format first. The bound is a minimum in
            // decibels and leaves room for JPEG loss and small differences between the two
            // scalers.
            EXPECT_GT(Psnr(ours.convertToFormat(QImage::Format_RGB32), reference.convertToFormat(QImage::Format_RGB32)),
                      28.0);
        }
    }

    // A JPEG whose header claims 65000 x 60000: the resize fails with its box, no crash.
    QByteArray bytes;
    {
        QFile small(Picture("small.jpg", 64, 48, "JPG"));
        small.open(QIODevice::ReadOnly);
        bytes = small.readAll();
    }
    // Finds the baseline frame header. After the two marker bytes come two of length and one of
    // precision, so the height is at offset 5 and the width at offset 7, high byte first: 60000 is
    // written as 0xEA, 0x60.
    const int sof = bytes.indexOf("\xFF\xC0");
    // The search gives -1 when the marker is absent, and a JPEG opens with another marker, so a
    // valid position is above 0.
    ASSERT_GT(sof, 0);
    bytes[sof + 5] = char(60000 >> 8);
    bytes[sof + 6] = char(60000 & 0xFF);
    bytes[sof + 7] = char(65000 >> 8);
    bytes[sof + 8] = char(65000 & 0xFF);
    const QString hostile = folder.write("pictures/claims.jpg", bytes);
    boxes.clear();
    // The answer is still ResizeEveryPicture, so the import goes straight to the resize and the
    // failure box is the only one.
    EXPECT_EQ(Import(hostile, answer), PictureNotImported);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Unable to resize the picture");
    EXPECT_EQ(boxes.shown()[0].buttons, QStringList({"Close"}));
}
