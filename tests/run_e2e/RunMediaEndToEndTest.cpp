// `run` carries its media module and loads it from memory when a file first plays: it starts with
// no sound library loaded, and a frame's video still gets the library's video widget in the game
// window on a private X server, and its pictures show there.
#include "Controls.h"
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "storage/StoredColour.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

constexpr int WindowTimeoutMs = run_e2e::EffectTimeoutMs;
const QColor FrameColour(40, 120, 60);

class RunMediaEndToEnd : public run_e2e::XSessionTest {};

} // namespace

TEST(RunBinary, StartsWithNoSoundLibraryLoaded)
{
    const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
    if (ldd.isEmpty())
        GTEST_SKIP() << "needs ldd";
    QProcess process;
    process.start(ldd, {QStringLiteral(VH_RUN_PROGRAM)});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString libraries = QString::fromLocal8Bit(process.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Widgets"))) << libraries.toStdString();
    for (const char* sound : {"libQt6Multimedia", "libpulse", "libasound", "libgst"})
        EXPECT_FALSE(libraries.contains(QLatin1String(sound))) << sound << " is loaded at the start";
}

TEST_F(RunMediaEndToEnd, AFramesVideoPlaysThroughTheCarriedModule)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed";
    ProjectFixture project(temp.path(), QStringLiteral("Porch"));
    WriteGameStartingOn(project, QStringLiteral("Porch"), QStringLiteral("Video Porch"));
    // Thirty seconds of a test picture at 80 x 60, long enough to be seen on a busy machine.
    QDir().mkpath(project.file(QStringLiteral("Frames")));
    ASSERT_EQ(QProcess::execute(gst, {"-q", "videotestsrc", "num-buffers=150", "!",
                                      "video/x-raw,width=80,height=60,framerate=5/1", "!", "jpegenc", "!", "avimux",
                                      "!", "filesink", "location=" + project.file(QStringLiteral("Frames/intro.avi"))}),
              0);
    storage::FrameSettings frame;
    frame.FrameStyle = 0;
    frame.FrameBackground = QString::number(storage::StoredColourNumber(FrameColour));
    frame.VideoFile = QStringLiteral("intro.avi");
    // Stretched into a rectangle of its own, so that it has a size before its file has loaded.
    frame.VideoWidth = 120;
    frame.VideoHeight = 90;
    WriteFrameSettings(project, QStringLiteral("Porch"), frame);

    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), QStringLiteral("Porch"));
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    const QString listing = temp.filePath(QStringLiteral("widget-listing.txt"));
    qputenv("VH_WIDGET_LISTING", listing.toLocal8Bit());
    const auto noListing = qScopeGuard([] { qunsetenv("VH_WIDGET_LISTING"); });
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<run_e2e::XWindow> window = x.waitForWindow(QStringLiteral("Video Porch$"), WindowTimeoutMs);
    ASSERT_TRUE(window.has_value()) << "no game window: " << game.errorOutput().toStdString();

    // The video's widget, which only the media library makes, stands in the game window.
    const run_e2e::Controls controls(x, listing);
    std::optional<QList<run_e2e::ListedControl>> listed;
    const bool played = run_e2e::WaitUntil(
        [&] {
            listed = controls.list(WindowTimeoutMs);
            return listed && std::any_of(listed->begin(), listed->end(), [](const run_e2e::ListedControl& control) {
                       return control.className == QStringLiteral("QVideoWidget");
                   });
        },
        WindowTimeoutMs);
    QStringList classes;
    for (const run_e2e::ListedControl& control : listed.value_or(QList<run_e2e::ListedControl>()))
        classes << control.className;
    EXPECT_TRUE(played) << "no video widget in the game window, only " << classes.join(u' ').toStdString()
                        << "; errors: " << game.errorOutput().toStdString();
    // The test picture's bars reach the screen: its cyan bar is nowhere else.
    const auto cyanShows = [&] {
        const QImage screen = x.screenshot().convertToFormat(QImage::Format_RGB32);
        int cyan = 0;
        for (int y = 0; y < screen.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            for (int column = 0; column < screen.width(); ++column)
                cyan += qRed(line[column]) < 60 && qGreen(line[column]) > 190 && qBlue(line[column]) > 190;
        }
        return cyan > 100;
    };
    EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the video's picture"), cyanShows))
        << game.errorOutput().toStdString();
    game.killGroup();
}
