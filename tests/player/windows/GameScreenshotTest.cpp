// The game window's layout on a real screen: under xvfb-run when it is installed (a plain X
// server without a window manager, 1024 x 768), else on the offscreen platform from the window's
// own picture. The helper program paints the scene magenta and the window's client area dark blue.
#include "ProjectFixture.h"
#include "TempFolder.h"

#include "platform/Display.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QRgb Magenta = qRgb(255, 0, 255);
const QRgb DarkBlue = qRgb(0, 0, 128);

// TakeScreenshot() returns this half-filled when the helper fails: the picture is then a null
// image, so each test asserts on the picture before it looks at anything else.
struct Screenshot {
    QImage picture;
    // In the same pixel coordinates as the picture, since the tests compare the two directly.
    QRect client;
    int menuHeight = 0;
    QSize screen;
};

Screenshot TakeScreenshot(const QString& projectFolder, const QString& picturePath, const QStringList& mode = {})
{
    // The helper gets an empty home of its own, so no settings of the user's account can change
    // the layout. The folder must outlive the helper and goes when this function returns.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path());
    QProcess helper;
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (!xvfb.isEmpty()) {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        helper.setProgram(xvfb);
        // With -a, xvfb-run looks for a free server number, so runs side by side do not collide;
        // -br gives the server a black root window, which BoundsOf() cannot take for either of the
        // two colours.
        helper.setArguments(QStringList{"-a", "-s", "-screen 0 1024x768x24 -br", VH_GAME_SCREENSHOT, projectFolder,
                                        picturePath} + mode);
    } else {
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        helper.setProgram(VH_GAME_SCREENSHOT);
        helper.setArguments(QStringList{projectFolder, picturePath} + mode);
    }
    helper.setProcessEnvironment(environment);
    helper.start();
    Screenshot shot;
    // The server's start and the helper's two waits (the window shown, the scene settled), each of
    // which ends at its event and gives up after a minute.
    constexpr int HelperDeadlineMs = 180000;
    // waitForFinished() is also false when the program could not be started, so a missing helper
    // ends here too.
    if (!helper.waitForFinished(HelperDeadlineMs) || helper.exitCode() != 0) {
        helper.kill();
        helper.waitForFinished(5000);
        ADD_FAILURE() << "the screenshot helper failed: " << helper.exitCode() << " "
                      << helper.readAllStandardError().toStdString();
        return shot;
    }
    // Words 1 to 4 are the client area, 6 the menu height, 8 and 9 the screen size, hence the
    // least count of ten. The split is at spaces only, so the last word can still carry the line
    // end.
    const QStringList words = QString::fromLocal8Bit(helper.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
    if (words.size() < 10) {
        ADD_FAILURE() << "unexpected helper output";
        return shot;
    }
    shot.client = QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
    shot.menuHeight = words[6].toInt();
    shot.screen = QSize(words[8].toInt(), words[9].trimmed().toInt());
    // BoundsOf() reads the scan lines as QRgb values, which this format guarantees. A picture that
    // cannot be loaded stays null.
    shot.picture = QImage(picturePath).convertToFormat(QImage::Format_RGB32);
    return shot;
}

// Unites the one-pixel rectangles of all matching pixels: matches at (2, 3) and (5, 4) give a
// rectangle at (2, 3) of 4 x 2. It is a bounding box, so gaps inside do not show, and it is empty
// when nothing matches. The alpha byte is left out of the comparison.
QRect BoundsOf(const QImage& picture, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] & 0xffffff) == (colour & 0xffffff))
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

class GameScreenshot : public ::testing::Test {
protected:
    // The helper is a separate process, so the settings have to be in the project's files before
    // TakeScreenshot() starts it.
    ProjectFixture& makeProject(bool windowed)
    {
        project = std::make_unique<ProjectFixture>(folder.path());
        project->settings().SoftwareTitle = "The Hall";
        project->settings().ProjectWidth = 320;
        project->settings().ProjectHeight = 200;
        project->settings().RunInWindow = windowed;
        project->writeGeneral();
        project->writeVariables({});
        return *project;
    }

    TempFolder folder;
    std::unique_ptr<ProjectFixture> project;
};

TEST_F(GameScreenshot, WindowedPlayShowsTheProjectSizeBelowTheMenuBarInACentredWindow)
{
    makeProject(true);
    const Screenshot shot = TakeScreenshot(project->path(), folder.file("windowed.png"));
    ASSERT_FALSE(shot.picture.isNull());
    const QRect scene = BoundsOf(shot.picture, Magenta);
    EXPECT_EQ(scene.size(), QSize(320, 200));
    EXPECT_GT(shot.menuHeight, 0);
    EXPECT_EQ(scene.topLeft(), shot.client.topLeft() + QPoint(0, shot.menuHeight));
    EXPECT_EQ(shot.client.size(), QSize(320, 200 + shot.menuHeight));
    // The pixel of tolerance covers rounding: 320 wide on a 1024 screen spans 352 to 671, whose
    // QRect centre is 511, against 1024 / 2 = 512.
    EXPECT_LE(qAbs(shot.client.center().x() - shot.screen.width() / 2), 1);
    EXPECT_LE(qAbs(shot.client.center().y() - shot.screen.height() / 2), 1);
    // Nothing of the client area shows beside the scene: the inner area is the scene.
    EXPECT_TRUE(BoundsOf(shot.picture, DarkBlue).isEmpty());
}

TEST_F(GameScreenshot, FullScreenCoversTheScreenWithoutBorderAndCentresTheScene)
{
    makeProject(false);
    const Screenshot shot = TakeScreenshot(project->path(), folder.file("fullscreen.png"));
    ASSERT_FALSE(shot.picture.isNull());
    EXPECT_EQ(shot.client, QRect(QPoint(0, 0), shot.screen));
    EXPECT_EQ(shot.menuHeight, 0);
    // On a 1024 x 768 screen this is 512 - 160 = 352 and 384 - 100 = 284.
    const QRect scene = BoundsOf(shot.picture, Magenta);
    EXPECT_EQ(scene, QRect(shot.screen.width() / 2 - 160, shot.screen.height() / 2 - 100, 320, 200));
    // The client area fills the rest of the screen, corners included.
    EXPECT_EQ(BoundsOf(shot.picture, DarkBlue), QRect(QPoint(0, 0), shot.screen));
    // The bounding box alone would also match if the corner pixels had another colour, so two of
    // them are read directly.
    for (const QPoint corner : {QPoint(0, 0), QPoint(shot.screen.width() - 1, shot.screen.height() - 1)})
        EXPECT_EQ(shot.picture.pixel(corner) & 0xffffff, DarkBlue & 0xffffff);
}

TEST_F(GameScreenshot, AnEmulatedGameModeScalesTheCentredSceneOntoTheScreen)
{
    makeProject(false);
    const Screenshot shot = TakeScreenshot(project->path(), folder.file("mode.png"), {"640", "480"});
    ASSERT_FALSE(shot.picture.isNull());
    EXPECT_EQ(shot.client, QRect(QPoint(0, 0), shot.screen));
    const QRect drawn = platform::ScaledSceneRect(QSize(640, 480), shot.screen);
    // The scene's place in the 640 x 480 mode is (640 - 320) / 2 = 160 and (480 - 200) / 2 = 140.
    // If the drawn area is 1024 wide, the scale is 1.6, which puts the scene 256 from its left
    // edge and makes it 512 wide. Sizes get two pixels of tolerance because both edges can round.
    const double scale = double(drawn.width()) / 640;
    const QRect scene = BoundsOf(shot.picture, Magenta);
    EXPECT_LE(qAbs(scene.left() - (drawn.left() + 160 * scale)), 1);
    EXPECT_LE(qAbs(scene.top() - (drawn.top() + 140 * scale)), 1);
    EXPECT_LE(qAbs(scene.width() - 320 * scale), 2);
    EXPECT_LE(qAbs(scene.height() - 200 * scale), 2);
}

} // namespace
