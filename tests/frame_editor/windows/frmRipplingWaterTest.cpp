// The rippling-water wizard on real frames of a test project: opening checks, the three steps
// driven with mouse events, and the files "Finish" writes read back by the game's reader, by Qt
// and by ImageMagick.
#include "FrameFixtures.h"
#include "MetafileFixtures.h"
#include "TempFolder.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "frame_editor/windows/frmRipplingWater.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "scripting/RipplingWater.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

using namespace frame_editor;

namespace {

// A picture of diagonal stripes, so waves change pixels and every spot differs from its neighbours.
QImage StripedPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // The colour depends on x + y alone and changes every three steps: sums 0 to 2 give the light
    // colour, 3 to 5 the blue one, 6 to 8 the light one again. A copy shifted by a few pixels
    // therefore no longer matches.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, ((x + y) / 3) % 2 ? qRgb(20, 90, 200) : qRgb(240, 230, 120));
    return picture;
}

// The button argument is the one that changed and held is the set still down, which is why a move
// passes NoButton together with a held LeftButton. sendEvent delivers before it returns and does
// not take ownership, so the event can live on the stack and the caller can check the result at
// once.
void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// One press, a single move straight to the end point and a release. The release passes no held
// buttons, because the left one is already up by then.
void Drag(QWidget* target, QPoint from, QPoint to)
{
    Mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(target, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Works on the 1-bit mask and on the coloured drawing alike, as it goes by grey value. Of the
// stripes, the light one has grey 216 and does not count as black, while the blue one has grey 83
// and does.
bool IsBlack(QRgb pixel)
{
    return qGray(pixel) < 128;
}

class RipplingWaterWizard : public ::testing::Test {
protected:
    // The picture has exactly the project's size and is saved as PNG, which loses nothing, so
    // tests can compare the wizard's pixels with the member picture at the same coordinates. The
    // project must be current before its settings are changed and the frame is written.
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        storage::ProjectSettings().ProjectWidth = 640;
        storage::ProjectSettings().ProjectHeight = 480;
        picture = StripedPicture(QSize(640, 480));
        picture.save(project->file("Frames/lake.png"), "PNG");
        WriteNewFrame(*project, "Lake", 1, "lake.png");
    }
    // The current frame is global state that one of the tests fills in, so it is reset here to
    // keep it from reaching the next test.
    void TearDown() override { storage::ResetCurrentFrame(); }

    // Opens the wizard and runs the steps inside its modal loop; the wizard is closed afterwards.
    void Run(frmRipplingWater& wizard, std::function<void()> steps, const QString& frame = QStringLiteral("Lake"))
    {
        bool ran = false;
        // A zero timer fires only once an event loop runs, which here is the modal loop inside
        // ShowWizard. The captures by reference hold because Run is still waiting in that call. A
        // wizard that refuses to open never gets to the steps, and ran stays false.
        QTimer::singleShot(0, &wizard, [&] {
            ran = true;
            steps();
            // Ends the modal loop, without which ShowWizard would not return. It also runs after
            // steps that clicked Finish or Cancel themselves, so closing twice has to be harmless.
            // A failed ASSERT inside the steps leaves only their lambda, so the wizard is still
            // closed.
            wizard.cmdCancel_Click();
        });
        wizard.ShowWizard(frame);
        ASSERT_TRUE(ran) << "the wizard did not open";
    }

    // Step 1 with the rectangle dragged, then "Next ->".
    void ChooseRectangle(frmRipplingWater& wizard, QRect shape)
    {
        // The end point is the corner plus the full width and height, not QRect's bottomRight(),
        // which lies one pixel short. For (10, 20, 100, 50) the drag goes from (10, 20) to (110,
        // 70) and selects exactly that rectangle.
        Drag(wizard.Pic1, shape.topLeft(), shape.topLeft() + QPoint(shape.width(), shape.height()));
        wizard.cmdNext->click();
    }

    // Declared before project, which is built from its path. Members are destroyed in reverse
    // order, so the folder outlives the project.
    TempFolder folder;
    std::optional<ProjectFixture> project;
    QImage picture;
    platform::ScopedRecordingMessageBox messages;
};

} // namespace

TEST_F(RipplingWaterWizard, FramesThatCannotTakeWaterGiveTheirMessageAndNoWizard)
{
    // Each frame fails one check: a plain colour as background, the usual picture but tiled, and a
    // picture file that does not exist.
    WriteNewFrame(*project, "Sky", 0, "255");
    WriteNewFrame(*project, "Tiles", 1, "lake.png", true);
    WriteNewFrame(*project, "Gone", 1, "gone.png");
    struct Case {
        QString frame;
        QString message; // empty: nothing shown
    };
    const Case cases[] = {
        {"", ""},
        {"NoSuchFrame", ""},
        {"Sky", "You cannot apply the Rippling Water effect to a frame that has a solid color background."},
        {"Tiles", "You cannot apply the Rippling Water effects to a frame that has a TILED background."},
        {"Gone", "File Not Found:\n" + storage::ProjectPaths().FramesPath + "gone.png"},
    };
    for (const Case& c : cases) {
        messages.clear();
        frmRipplingWater wizard;
        bool opened = false;
        // A guard against hanging: if the wizard opened after all, this would fire in its modal
        // loop, note that it was visible and close it, so the test fails instead of waiting
        // forever.
        QTimer::singleShot(0, &wizard, [&] {
            opened = wizard.isVisible();
            wizard.cmdCancel_Click();
        });
        wizard.ShowWizard(c.frame);
        // When ShowWizard returns without a loop of its own, the timer is still pending. It is run
        // here, while the wizard and opened, which it refers to, still exist.
        QApplication::processEvents();
        EXPECT_FALSE(opened) << c.frame.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty()) << c.frame.toStdString();
        } else {
            ASSERT_EQ(messages.shown().size(), 1) << c.frame.toStdString();
            EXPECT_TRUE(messages.shown()[0].text.startsWith(c.message)) << messages.shown()[0].text.toStdString();
        }
    }
}

TEST_F(RipplingWaterWizard, TheRectangleIsCheckedNormalisedAndKeptOnThePicture)
{
    frmRipplingWater wizard;
    Run(wizard, [&] {
        EXPECT_EQ(wizard.Pic1->size(), QSize(640, 480));
        // Right to left and bottom to top give the rectangle of the opposite drag.
        Drag(wizard.Pic1, QPoint(110, 70), QPoint(10, 20));
        EXPECT_EQ(wizard.Selection(), QRect(10, 20, 100, 50));
        // Beyond the picture stops at the project's edge.
        Drag(wizard.Pic1, QPoint(600, 400), QPoint(900, 700));
        EXPECT_EQ(wizard.Selection(), QRect(600, 400, 40, 80));
        // 10 pixels wide is too small; 11 x 11 goes on.
        Drag(wizard.Pic1, QPoint(100, 100), QPoint(110, 150));
        // The height of 50 does not make up for the width of 10; each side has to be large enough.
        // After the message the wizard stays at step 0 and takes a new drag.
        wizard.cmdNext->click();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.shown()[0].text.startsWith("Invalid Selection."));
        EXPECT_EQ(wizard.iStep, 0);
        Drag(wizard.Pic1, QPoint(100, 100), QPoint(111, 111));
        wizard.cmdNext->click();
        EXPECT_EQ(wizard.iStep, 1);
        // From step 2 on, coordinates count from the corner of the selection: pixel (0, 0) of the
        // drawing is (100, 100) of the picture.
        EXPECT_EQ(wizard.PicDraw->image, picture.copy(100, 100, 11, 11));
    });
}

TEST_F(RipplingWaterWizard, BrushesEraserAndResetPaintTheMaskAndTheDrawing)
{
    frmRipplingWater wizard;
    Run(wizard, [&] {
        // The selection starts at (0, 0), so a spot in the drawing and the same spot in the
        // picture have equal coordinates in the checks below.
        ChooseRectangle(wizard, QRect(0, 0, 200, 100));
        EXPECT_EQ(wizard.iBrushSize, 21);
        const int widths[5] = {1, 2, 9, 21, 61};
        for (int i = 0; i < 5; ++i) {
            wizard.BrushSize[i]->click();
            EXPECT_EQ(wizard.iBrushSize, widths[i]);
        }
        // The loop ends on the widest brush, so the 21-pixel one is chosen again. It reaches about
        // 10 pixels to each side: a stroke along y = 50 covers (100, 55) but not (100, 5).
        wizard.BrushSize[3]->click();

        // A stroke blackens the mask and the drawing along it.
        Mouse(wizard.PicDraw, QEvent::MouseButtonPress, QPoint(20, 50), Qt::LeftButton, Qt::LeftButton);
        // A single move covers 160 pixels, so (100, 50), halfway along, turns black only if the
        // brush joins the two positions instead of stamping at each of them.
        Mouse(wizard.PicDraw, QEvent::MouseMove, QPoint(180, 50), Qt::NoButton, Qt::LeftButton);
        Mouse(wizard.PicDraw, QEvent::MouseButtonRelease, QPoint(180, 50), Qt::LeftButton, Qt::NoButton);
        EXPECT_TRUE(IsBlack(wizard.PicMask.pixel(100, 50)));
        EXPECT_TRUE(IsBlack(wizard.PicDraw->image.pixel(100, 55)));
        EXPECT_FALSE(IsBlack(wizard.PicMask.pixel(100, 5)));
        // A move without the left button held paints nothing.
        Mouse(wizard.PicDraw, QEvent::MouseMove, QPoint(100, 90), Qt::NoButton, Qt::NoButton);
        // Five pixels from the pointer and thus within reach of the brush, had the move painted.
        EXPECT_FALSE(IsBlack(wizard.PicMask.pixel(100, 85)));

        // The eraser whitens the mask and the picture shows again there; the rest stays water.
        wizard.chkEraser->setChecked(true);
        // A brush 2 pixels wide keeps the erasing to the spot at x = 100, so the stroke at x = 60
        // is still there for the checks that follow.
        wizard.BrushSize[1]->click();
        Mouse(wizard.PicDraw, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton, Qt::LeftButton);
        EXPECT_FALSE(IsBlack(wizard.PicMask.pixel(100, 50)));
        EXPECT_EQ(wizard.PicDraw->image.pixel(100, 50), picture.pixel(100, 50));
        // In the picture this spot is light, since (60 + 50) / 3 = 36 is even, so a dark pixel
        // here comes from the stroke.
        EXPECT_TRUE(IsBlack(wizard.PicDraw->image.pixel(60, 50)));

        wizard.cmdReset->click(); // Reset
        EXPECT_FALSE(IsBlack(wizard.PicMask.pixel(60, 50)));
        EXPECT_EQ(wizard.PicDraw->image, picture.copy(0, 0, 200, 100));
    });
}

TEST_F(RipplingWaterWizard, ThePreviewRunsOnlyAtStepThreeAndBackKeepsTheMask)
{
    frmRipplingWater wizard;
    Run(wizard, [&] {
        ChooseRectangle(wizard, QRect(40, 40, 120, 60));
        // The 61-pixel brush reaches 30 pixels around (60, 30). One press thus covers the full
        // height of 60 at that column, the last row included, which the check of row 59 needs.
        wizard.BrushSize[4]->click();
        Mouse(wizard.PicDraw, QEvent::MouseButtonPress, QPoint(60, 30), Qt::LeftButton, Qt::LeftButton);
        EXPECT_FALSE(wizard.TimerPreview->isActive());
        wizard.cmdNext->click();
        EXPECT_EQ(wizard.iStep, 2);
        // The same button leads on from step 2 and back from step 3, so the next click on it
        // returns to the drawing.
        EXPECT_EQ(wizard.cmdNext->text(), "<- Back");
        EXPECT_TRUE(wizard.TimerPreview->isActive());
        EXPECT_EQ(wizard.TimerPreview->interval(), 30);
        // The bottom rows are no water any more, even under the stroke.
        EXPECT_FALSE(IsBlack(wizard.PicMask.pixel(60, 59)));
        EXPECT_TRUE(IsBlack(wizard.PicMask.pixel(60, 30)));

        wizard.scrWavesSize->setValue(12);
        // Called directly, so a picture with the new wave size is drawn at once and the test does
        // not wait for the timer.
        wizard.TimerPreview_Timer();
        const QImage water = wizard.PicPreview->image;
        // Outside the water the picture is unchanged; inside it moves.
        EXPECT_EQ(water.pixel(115, 5), picture.pixel(40 + 115, 40 + 5));
        // The preview starts at (40, 40) of the picture, so its area at (40, 10) is compared with
        // (80, 50). A whole area is compared because a single pixel could keep its colour by
        // chance when stripes move.
        EXPECT_NE(water.copy(40, 10, 40, 30), picture.copy(80, 50, 40, 30));

        wizard.cmdNext->click(); // Back
        EXPECT_EQ(wizard.iStep, 1);
        EXPECT_FALSE(wizard.TimerPreview->isActive());
        // Going back does not bring the cleared bottom rows back; the rest of the stroke is kept.
        EXPECT_FALSE(IsBlack(wizard.PicMask.pixel(60, 59)));
        EXPECT_TRUE(IsBlack(wizard.PicMask.pixel(60, 30)));
    });
}

TEST_F(RipplingWaterWizard, FinishWritesWhatTheGamePlaysAndCancelWritesNothing)
{
    const QString rwe = project->file("Frames/Lake.rwe");
    const QString rwm = project->file("Frames/Lake.rwm");
    {
        frmRipplingWater wizard;
        Run(wizard, [&] {
            ChooseRectangle(wizard, QRect(10, 20, 100, 50));
            Mouse(wizard.PicDraw, QEvent::MouseButtonPress, QPoint(50, 20), Qt::LeftButton, Qt::LeftButton);
            wizard.cmdNext->click();
            // Cancelled at the last step, with a mask painted and the preview running, so that
            // nothing but the missing Finish can keep the files away.
            wizard.cmdCancel->click();
            EXPECT_FALSE(wizard.TimerPreview->isActive());
        });
        EXPECT_FALSE(QFile::exists(rwe));
        EXPECT_FALSE(QFile::exists(rwm));
    }

    // Chosen from the Frames window, the wizard works on the frame it is given, not on the one open
    // in the frame editor, and leaves the open frame's state alone.
    WriteNewFrame(*project, "Open", 0, "255");
    storage::CurrentFrame().CurrentFrameName = "Open";
    storage::CurrentFrame().FrameStyle = 0;
    storage::CurrentFrame().FrameBackground = "255";
    frmRipplingWater wizard;
    // Run passes "Lake" by default while the current frame says "Open", so files or changed values
    // under the wrong name would show below.
    Run(wizard, [&] {
        ChooseRectangle(wizard, QRect(10, 20, 100, 50));
        Mouse(wizard.PicDraw, QEvent::MouseButtonPress, QPoint(50, 20), Qt::LeftButton, Qt::LeftButton);
        wizard.cmdNext->click();
        wizard.cmdFinish->click(); // Finish
        EXPECT_FALSE(wizard.TimerPreview->isActive());
        EXPECT_FALSE(wizard.isVisible());
    });
    ASSERT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(project->file("Frames/Open.rwe")));
    EXPECT_EQ(storage::CurrentFrame().FrameStyle, 0);
    EXPECT_EQ(storage::CurrentFrame().FrameBackground, "255");

    // After the six header items: 10, 20, 100, 50, size 1, speed 8, "Down".
    QFile settingsFile(rwe);
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> items = settingsFile.readAll().split('\n');
    // The loop below reads items 6 to 12, so fewer than 13 would run past the end of the list. The
    // first four are the dragged rectangle; the other three are values this test never touched in
    // the wizard.
    ASSERT_GE(items.size(), 13);
    const char* expected[] = {"10", "20", "100", "50", "1", "8", "#FALSE#"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(items[6 + i].trimmed(), QByteArray(expected[i])) << i;

    // The mask: a 1-bit BMP of the rectangle, black where the water is (not in the bottom rows).
    const QImage mask(rwm);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.size(), QSize(100, 50));
    EXPECT_EQ(mask.depth(), 1);
    EXPECT_TRUE(IsBlack(mask.pixel(50, 20)));
    EXPECT_FALSE(IsBlack(mask.pixel(50, 48)));
    EXPECT_FALSE(IsBlack(mask.pixel(5, 5)));
    // ImageMagick gives a second opinion on the format where it is installed; without it this part
    // is skipped and the test still counts.
    if (!QStandardPaths::findExecutable("identify").isEmpty()) {
        QProcess identify;
        identify.start("identify", {"-format", "%m %w %h %z", rwm});
        ASSERT_TRUE(identify.waitForFinished(30000));
        EXPECT_EQ(identify.readAllStandardOutput().trimmed(), QByteArray("BMP3 100 50 1"));
    }

    // The game fed the saved files shows the wizard's preview at the same phase.
    const scripting::RipplingWaterSettings settings = scripting::ReadRipplingWaterSettings(rwe);
    // Both are prepared from the same picture and settings and stepped by the same 7.5, so only
    // the mask can differ: one read from the saved file, one still held by the wizard, which is
    // closed but not destroyed.
    scripting::RipplingWaterPictures game;
    game.prepare(picture, settings, mask);
    scripting::RipplingWaterPictures fromWizard;
    fromWizard.prepare(picture, settings, wizard.PicMask);
    game.step(7.5f);
    fromWizard.step(7.5f);
    EXPECT_EQ(game.water(), fromWizard.water());
    EXPECT_EQ(wizard.Preview().masked(), game.masked());
}

TEST_F(RipplingWaterWizard, AFailedSaveWritesNeitherFileAndSaysSo)
{
    const QString rwe = project->file("Frames/Lake.rwe");
    // Older settings are put in place first, so that a replaced file can be told from an untouched
    // one.
    project->writeFile("Frames/Lake.rwe", "old settings");
    // Only the write of the mask fails; the settings file meets no fault of its own. That it still
    // holds its old content shows that the two files are saved together or not at all.
    platform::ScopedAtomicWriteFault fault([](platform::AtomicWriteStep step, const QString& target) {
        return step == platform::AtomicWriteStep::Write && target.endsWith(".rwm") ? QString("disk full") : QString();
    });
    frmRipplingWater wizard;
    Run(wizard, [&] {
        ChooseRectangle(wizard, QRect(10, 20, 100, 50));
        wizard.cmdNext->click();
        wizard.cmdFinish->click();
    });
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Error while saving the Rippling Water effect.\n\n"));
    EXPECT_EQ(messages.shown()[0].title, "Error");
    EXPECT_EQ(project->readFile("Frames/Lake.rwe"), QByteArray("old settings"));
    EXPECT_FALSE(QFile::exists(project->file("Frames/Lake.rwm")));
}

TEST_F(RipplingWaterWizard, TheFirstStepLooksAsRecorded)
{
    frmRipplingWater wizard;
    // Compared inside the modal loop, while the wizard is open and before any drag.
    Run(wizard, [&] { window_pictures::ExpectRecordedPicture(&wizard, "rippling-water-step1"); });
}

TEST_F(RipplingWaterWizard, WmfAndEmfBackgroundsShowTheirDrawing)
{
    // The Inkscape drawings (320 x 240) at the top-left corner of the 640 x 480 picture, as the
    // game shows a background that is not tiled.
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), project->file("Frames/" + QLatin1String(name))));
        WriteNewFrame(*project, "Drawn", 1, QLatin1String(name));
        messages.clear();
        frmRipplingWater wizard;
        Run(wizard, [&] {
            const QImage shown = wizard.Pic1->grab().toImage();
            ASSERT_EQ(shown.size(), QSize(640, 480));
            // The drawing is shown unscaled from the corner, so the probe positions of the fixture
            // apply to the widget directly. Colours are compared with a tolerance.
            for (const auto& probe : metafile_fixtures::Probes)
                EXPECT_TRUE(metafile_fixtures::Near(shown.pixelColor(probe.at), probe.colour))
                    << probe.what << " shows " << shown.pixelColor(probe.at).name().toStdString();
        }, QStringLiteral("Drawn"));
        EXPECT_TRUE(messages.shown().isEmpty());
    }
}
