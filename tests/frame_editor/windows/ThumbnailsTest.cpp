// Frame thumbnails drawn from fixture frames, checked pixel by pixel, and the generator's runs:
// which frames are drawn, the progress window, Cancel, and the files left behind.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/MessageBox.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Outline = 0xFF606060;

// A stored colour number (red in the low byte).
QString Stored(QRgb colour)
{
    return QString::number(qRed(colour) | (qGreen(colour) << 8) | (qBlue(colour) << 16));
}

storage::TextBoxFile Text(int x, int y, const QString& caption, QRgb colour)
{
    storage::TextBoxFile text;
    text.Caption = caption;
    text.X = x * 15;
    text.Y = y * 15;
    text.FontSize = 12;
    text.ForeColor = Stored(colour).toInt();
    return text;
}

class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        storage::ProjectSettings().ProjectWidth = 640;
        storage::ProjectSettings().ProjectHeight = 480;
        QDir().mkpath(project->file("Thumbnails"));
    }
    void TearDown() override { frmThumbnails::AfterDrawingHook() = nullptr; }

    QImage Solid(QSize size, QRgb colour) const
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

bool Fills(const QImage& image, QRect area, QRgb colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

} // namespace

TEST_F(Thumbnails, BackgroundsFillTheCardOrLeaveItEmpty)
{
    WriteNewFrame(*project, "Sky", 0, Stored(Red));
    // Only the frame-size area from the top left of a larger picture shows.
    QImage big = Solid(QSize(1280, 960), Blue);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            big.setPixel(x, y, Red);
    big.save(project->file("Frames/big.png"));
    WriteNewFrame(*project, "Big", 1, "big.png");
    big.save(project->file("Frames/big.jpg"), "JPG", 95); // decoded at a reduced size
    WriteNewFrame(*project, "BigJpeg", 1, "big.jpg");
    WriteNewFrame(*project, "Gone", 1, "gone.png");
    WriteNewFrame(*project, "Odd", 7, "x");

    const QImage sky = DrawFrameThumbnail("Sky");
    EXPECT_EQ(sky.size(), QSize(114, 84));
    EXPECT_TRUE(Fills(sky, QRect(QPoint(10, 10), QPoint(99, 69)), Red));
    EXPECT_NE(sky.pixel(100, 70), Red);
    EXPECT_NE(sky.pixel(9, 9), Red);
    EXPECT_TRUE(Fills(DrawFrameThumbnail("Big"), QRect(QPoint(10, 10), QPoint(99, 69)), Red));
    const QImage jpeg = DrawFrameThumbnail("BigJpeg");
    for (const QPoint at : {QPoint(10, 10), QPoint(55, 40), QPoint(99, 69), QPoint(99, 10), QPoint(10, 69)}) {
        EXPECT_GT(qRed(jpeg.pixel(at)), 200) << at.x() << "," << at.y();
        EXPECT_LT(qBlue(jpeg.pixel(at)), 60) << at.x() << "," << at.y();
    }

    // The empty card with its cross, as the backdrop draws it.
    const QImage backdrop = ThumbnailBackdrop();
    for (const char* frame : {"Gone", "Odd", "NoSuchFrame"}) {
        const QImage empty = DrawFrameThumbnail(frame);
        EXPECT_EQ(empty.copy(0, 0, 110, 80).convertToFormat(QImage::Format_RGB32), backdrop) << frame;
        EXPECT_LT(qGray(empty.pixel(55, 40)), 240) << frame; // the cross
        EXPECT_EQ(empty.pixel(30, 15), 0xFFFFFFFF) << frame;
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    // A project without a frame size draws the empty card.
    storage::ProjectSettings().ProjectWidth = 0;
    EXPECT_EQ(DrawFrameThumbnail("Sky").copy(0, 0, 110, 80).convertToFormat(QImage::Format_RGB32), backdrop);
}

TEST_F(Thumbnails, TextsAndHotspotsAreOutlinedAndCutAtTheCard)
{
    WriteNewFrame(*project, "Hall", 1, "gone.png"); // missing picture: outlines over the empty card
    Solid(QSize(64, 64), Blue).save(project->file("Areas/door.png"));
    QList<FixtureHotspot> hotspots(3);
    // A picture hotspot reaching beyond the frame's right and bottom.
    hotspots[0].appearance = HotspotRect(320, 240, 640, 480);
    hotspots[0].appearance.HasPicture = true;
    hotspots[0].appearance.PictureFile = "door.png";
    // The same picture marked as an animated GIF: outline only.
    hotspots[1].appearance = HotspotRect(64, 48, 64, 48);
    hotspots[1].appearance.HasPicture = true;
    hotspots[1].appearance.IsAnimatedGif = 1;
    hotspots[1].appearance.PictureFile = "door.png";
    // A transparent hotspot: outline only.
    hotspots[2].appearance = HotspotRect(0, 320, 128, 96);
    const QList<storage::TextBoxFile> texts = {Text(64, 400, "Hello", Red), Text(700, 32, "Far", Blue)};
    WriteFramePacks(*project, "Hall", hotspots, texts);

    const QImage thumbnail = DrawFrameThumbnail("Hall");
    // Hotspot 1: (320, 240) maps to (55, 40); the picture fills to the card's corner and beyond is
    // cut by the thumbnail only; the outline stops at 100 and 70.
    EXPECT_EQ(thumbnail.pixel(70, 55), Blue);
    EXPECT_EQ(thumbnail.pixel(55, 40), Outline);
    EXPECT_EQ(thumbnail.pixel(100, 55), Outline);
    EXPECT_EQ(thumbnail.pixel(70, 70), Outline);
    // Hotspot 2 at (64, 48): maps to (19, 16); outline only.
    EXPECT_EQ(thumbnail.pixel(19, 16), Outline);
    EXPECT_NE(thumbnail.pixel(22, 19), Blue);
    // Hotspot 3 at (0, 320): its outline starts at the card's left edge.
    EXPECT_EQ(thumbnail.pixel(10, 60), Outline);
    // The text at (64, 400) is a dotted red outline from (19, 60): red pixels with gaps between.
    int red = 0;
    for (int x = 19; x < 26; ++x)
        red += thumbnail.pixel(x, 60) == Red;
    EXPECT_GE(red, 2);
    EXPECT_LT(red, 7);
    // The text beyond the card's right edge is drawn from its left edge back to the card's edge.
    int blue = 0;
    for (int y = 12; y < 18; ++y)
        for (int x = 100; x < 110; ++x)
            blue += thumbnail.pixel(x, y) == Blue;
    EXPECT_GE(blue, 2);

    // A frame without packs draws no outlines; a damaged pack draws what it read before the damage.
    WriteNewFrame(*project, "Bare", 0, Stored(0xFFFFFFFF));
    EXPECT_TRUE(Fills(DrawFrameThumbnail("Bare"), QRect(QPoint(10, 10), QPoint(99, 69)), 0xFFFFFFFF));
    project->writeFile("FramesData/Bare.fm2", "\"Version 4.7.1\"\r\n1\r\n\"garbled");
    EXPECT_TRUE(Fills(DrawFrameThumbnail("Bare"), QRect(QPoint(10, 10), QPoint(99, 69)), 0xFFFFFFFF));
}

TEST_F(Thumbnails, AHotspotRectangleFarBeyondTheFrameIsADamagedRecordAndDrawsNoPicture)
{
    Solid(QSize(64, 64), Blue).save(project->file("Areas/door.png"));
    WriteNewFrame(*project, "Hall", 0, Stored(0xFFFFFFFF));
    struct Case {
        double left, top, width, height;
    };
    const Case cases[] = {
        {0, 0, 2147483647.0, -2147483648.0},
        {0, 0, 2147483647.0, 2147483647.0},
        {-2147483648.0, -2147483648.0, 2147483647.0, 2147483647.0},
        {1e300, 1e300, 1e300, 1e300},
        {0, 0, 640 * 15 * 5, 480 * 15 * 5}, // five frames wide and high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        FixtureHotspot hotspot;
        hotspot.appearance.Left = c.left;
        hotspot.appearance.Top = c.top;
        hotspot.appearance.Width = c.width;
        hotspot.appearance.Height = c.height;
        hotspot.appearance.HasPicture = true;
        hotspot.appearance.PictureFile = "door.png";
        WriteFramePacks(*project, "Hall", {hotspot});
        const QImage thumbnail = DrawFrameThumbnail("Hall");
        ASSERT_EQ(thumbnail.size(), QSize(114, 84));
        int blue = 0;
        for (int y = 10; y < 70; ++y)
            for (int x = 10; x < 100; ++x)
                blue += thumbnail.pixel(x, y) == Blue;
        EXPECT_EQ(blue, 0);
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(Thumbnails, RunsMakeOnlyMissingThumbnailsAndShowProgressFromThree)
{
    // No frames: nothing drawn, no "Version".
    RefreshThumbnails();
    EXPECT_FALSE(QFile::exists(project->file("Thumbnails/Version")));

    WriteNewFrame(*project, "A", 0, "0");
    WriteNewFrame(*project, "B", 0, "0");
    project->writeFile("Thumbnails/Vanished.bmp", "old");
    QList<bool> visible;
    QList<int> progress;
    frmThumbnails::AfterDrawingHook() = [&](frmThumbnails& window, int) {
        visible << window.isVisible();
        progress << window.ProgressBar1->value();
    };
    RefreshThumbnails();
    EXPECT_EQ(visible, QList<bool>({false, false}));
    EXPECT_FALSE(QFile::exists(project->file("Thumbnails/Vanished.bmp")));
    EXPECT_EQ(QImageReader(project->file("Thumbnails/A.bmp")).size(), QSize(114, 84));
    EXPECT_TRUE(QFile::exists(project->file("Thumbnails/Version")));
    if (!QStandardPaths::findExecutable("identify").isEmpty()) {
        QProcess identify;
        identify.start("identify", {"-format", "%m %w %h", project->file("Thumbnails/A.bmp")});
        ASSERT_TRUE(identify.waitForFinished(30000));
        EXPECT_TRUE(identify.readAllStandardOutput().startsWith("BMP"));
    }

    // Present thumbnails are not drawn again; three missing ones open the window.
    visible.clear();
    progress.clear();
    RefreshThumbnails();
    EXPECT_TRUE(visible.isEmpty());
    for (const char* frame : {"C", "D", "E"})
        WriteNewFrame(*project, frame, 0, "255");
    RefreshThumbnails();
    EXPECT_EQ(visible, QList<bool>({true, true, true}));
    EXPECT_EQ(progress, QList<int>({0, 33, 66}));
}

TEST_F(Thumbnails, CancelAfterTheSecondOfFiveSavesTheFirstAndTheNextDisplayMakesTheRest)
{
    for (const char* frame : {"A", "B", "C", "D", "E"})
        WriteNewFrame(*project, frame, 0, "0");
    messages.queueAnswer(platform::AnswerYes);
    frmThumbnails::AfterDrawingHook() = [](frmThumbnails& window, int index) {
        if (index == 1)
            window.ClickCancel();
    };
    RefreshThumbnails();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Abort?");
    EXPECT_TRUE(QFile::exists(project->file("Thumbnails/A.bmp")));
    for (const char* frame : {"B", "C", "D", "E"})
        EXPECT_FALSE(QFile::exists(project->file(QString("Thumbnails/") + frame + ".bmp"))) << frame;

    QStringList drawn;
    frmThumbnails::AfterDrawingHook() = [&](frmThumbnails& window, int) { drawn << window.lblFrame->text(); };
    RefreshThumbnails();
    EXPECT_EQ(drawn, QStringList({"B", "C", "D", "E"}));
    for (const char* frame : {"B", "C", "D", "E"})
        EXPECT_TRUE(QFile::exists(project->file(QString("Thumbnails/") + frame + ".bmp"))) << frame;
}

TEST_F(Thumbnails, ThumbnailsBelongToFramesWithoutRegardToCaseAndStrayOnesGo)
{
    for (const char* frame : {"Hall", "Attic", "Cellar"})
        WriteNewFrame(*project, frame, 0, "0");
    ASSERT_TRUE(QFile::rename(project->file("Frames/Cellar.fme"), project->file("Frames/CELLAR.FME")));
    project->writeFile("Thumbnails/HALL.BMP", "kept");
    project->writeFile("Thumbnails/cellar.bmp", "kept");
    project->writeFile("Thumbnails/Gone.bmp", "stray");
    QStringList drawn;
    frmThumbnails::AfterDrawingHook() = [&](frmThumbnails& window, int) { drawn << window.lblFrame->text(); };
    RefreshThumbnails();
    EXPECT_EQ(drawn, QStringList({"Attic"}));
    EXPECT_EQ(QDir(project->file("Thumbnails")).entryList({"*.bmp"}, QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"Attic.bmp", "HALL.BMP", "cellar.bmp"}));
    EXPECT_TRUE(messages.shown().isEmpty());
}
