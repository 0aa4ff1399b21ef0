// `run` on the three-frame game whose first frame, Hall, has a WMF background, then an EMF one
// (the Inkscape fixtures): started from its title screen on a private X server, the scene on the
// screen shows the drawing, checked by pixel; and a background that asks for more drawing than a
// picture may take gives the game's damaged-picture box while the game window shows.
#include "FrameFixtures.h"
#include "GameScreen.h"
#include "MetafileFixtures.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"
#include "Waits.h"
#include "XSession.h"
#include "XSessionTest.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using run_e2e::RunningGame;
namespace fixtures = metafile_fixtures;

constexpr int TimeoutMs = run_e2e::EffectTimeoutMs;
const QString Title = QStringLiteral("Manor");
// The scene is 320 x 200: the probes below that are not on the screen.
constexpr int SceneHeight = 200;

// Where on the screen the drawing's top-left corner is, from which every probe shows its colour;
// nothing when none does. The inventory's tab covers the corner itself, so the corner is found
// from the red half's left edge below the tab: a red pixel whose left neighbour is not red, with
// the red half going on for the tab's height above it.
constexpr int BelowTab = 20;
std::optional<QPoint> DrawingOrigin(const QImage& screen)
{
    const QColor red = fixtures::Probes[0].colour;
    auto isRed = [&](int x, int y) { return x >= 0 && y >= 0 && fixtures::Near(screen.pixelColor(x, y), red); };
    for (int y = 0; y + SceneHeight <= screen.height(); ++y) {
        for (int x = 0; x + 320 <= screen.width(); ++x) {
            if (!isRed(x, y + BelowTab) || isRed(x - 1, y + BelowTab) || !isRed(x + 40, y) || isRed(x + 40, y - 1))
                continue;
            bool all = true;
            for (const auto& probe : fixtures::Probes)
                if (probe.at.y() < SceneHeight)
                    all = all && fixtures::Near(screen.pixelColor(QPoint(x, y) + probe.at), probe.colour);
            if (all)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

class MetafileRunEndToEnd : public run_e2e::XSessionTest {};

TEST_F(MetafileRunEndToEnd, TheFirstFramesWmfOrEmfBackgroundIsDrawn)
{
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        SCOPED_TRACE(name);
        const QString parent = temp.path() + "/" + QLatin1String(name);
        {
            ProjectFixture project(parent, Title);
            three_frame_game::Write(project);
            ASSERT_TRUE(fixtures::CopyTo(QLatin1String(name), project.file("Frames/" + QLatin1String(name))));
            WriteNewFrame(project, QStringLiteral("Hall"), 1, QLatin1String(name));
        }
        RunningGame game(QStringLiteral(VH_RUN_PROGRAM), parent + "/" + Title, Title);
        ASSERT_TRUE(game.ok()) << game.error().toStdString();
        ASSERT_TRUE(game.start(x.display()));
        // The title screen takes the click on Start once it stands still.
        run_e2e::XWindow titleScreen;
        ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^" + Title + "$", &titleScreen)) << game.errorOutput().toStdString();
        run_e2e::PressStart(x, titleScreen);

        // Screenshots until the scene shows the drawing (each takes a while to make).
        QElapsedTimer clock;
        clock.start();
        QImage screen;
        std::optional<QPoint> origin;
        do {
            screen = x.screenshot();
            origin = DrawingOrigin(screen);
        } while (!origin && clock.elapsed() < TimeoutMs);
        EXPECT_TRUE(origin.has_value()) << "the drawing is not on the screen; screenshot "
                                        << run_e2e::SaveForDiagnosis(screen, QStringLiteral("metafile-run-%1").arg(QLatin1String(name)))
                                               .toStdString()
                                        << "; " << game.errorOutput().toStdString();
        game.killGroup();
    }
}

TEST_F(MetafileRunEndToEnd, AZigzagOfMillionsOfPointsGivesTheDamagedPictureBoxAndTheGameWindowShows)
{
    // Eight polygons of a million points each (32 MB) whose edges cross every row of a 640 x 480
    // picture: drawn, they would keep `run` busy for hours.
    const QString parent = temp.path() + "/zigzag";
    {
        ProjectFixture project(parent, Title);
        three_frame_game::Write(project);
        project.writeFile("Frames/zigzag.emf", metafile_fixtures::ZigzagEmf(8, 1'000'000));
        WriteNewFrame(project, QStringLiteral("Hall"), 1, QStringLiteral("zigzag.emf"));
    }
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), parent + "/" + Title, Title);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    ASSERT_TRUE(game.start(x.display()));
    run_e2e::XWindow titleScreen;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^" + Title + "$", &titleScreen)) << game.errorOutput().toStdString();
    run_e2e::PressStart(x, titleScreen);

    const std::optional<run_e2e::XWindow> box = x.waitForWindow(QStringLiteral("^Error$"), TimeoutMs);
    ASSERT_TRUE(box.has_value()) << "no damaged-picture box; screenshot "
                                 << run_e2e::SaveForDiagnosis(x.screenshot(), QStringLiteral("metafile-run-zigzag")).toStdString()
                                 << "; " << game.errorOutput().toStdString();
    x.pressKey(*box, QStringLiteral("Return"));
    EXPECT_TRUE(x.waitForNoWindow(QStringLiteral("^Error$"), TimeoutMs));
    // The game window, over the whole screen (the game does not run in a window), goes on.
    const auto gameWindowShows = [&] {
        for (const run_e2e::XWindow& window : x.visibleWindows("^" + Title + "$"))
            if (window.geometry.size() == QSize(run_e2e::XSession::ScreenWidth, run_e2e::XSession::ScreenHeight))
                return true;
        return false;
    };
    EXPECT_TRUE(run_e2e::WaitUntil(gameWindowShows, TimeoutMs))
        << "no game window; screenshot "
        << run_e2e::SaveForDiagnosis(x.screenshot(), QStringLiteral("metafile-run-zigzag-window")).toStdString();
    EXPECT_GT(game.livingProcessesInGroup(), 0) << game.errorOutput().toStdString();
    game.killGroup();
}

} // namespace
