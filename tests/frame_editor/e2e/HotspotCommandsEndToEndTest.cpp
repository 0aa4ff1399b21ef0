// The hotspot menu in the real editor on a private X server with a temporary home: Hall of the
// three-frame game is opened, its door resized through "Resize" and duplicated, and its key
// brought to the top. `run`, copied beside the game, answers a click in the door's new extent and
// one on the duplicate with the door's message, and the frame's packs hold the new numbering.
#include "EditorEndToEndTest.h"
#include "FrameEditorScreen.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"
#include "storage/FramePacking.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::SaveScreenshot;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
// Hall's row in the Frames window.
constexpr run_e2e::Target HallRow = run_e2e::frames_window::ListRow(2);
// The frame editor's surface.
constexpr run_e2e::Target Surface = run_e2e::frame_editor::Surface;

// The bounding box of the pure red pixels: Hall's scene.
QRect RedArea(const QImage& screen)
{
    QRect box;
    for (int y = 0; y < screen.height(); y += 1)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) == qRgb(255, 0, 0))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

class HotspotCommandsEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    // xdotool on the session's display, then the editor's answer: the screen still again.
    void xdo(const QStringList& arguments)
    {
        editor->xdotool(arguments);
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the editor after " + arguments.join(' ')));
    }
    // A right click; the hotspot's pop-up menu open.
    void rightClick(QPoint at)
    {
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, "the hotspot's menu open", [&] {
            editor->xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
        }));
    }
    // Chooses the n-th entry of the open pop-up menu with the keyboard (separators are skipped);
    // the menu closed and the editor still.
    void menuEntry(int n)
    {
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(x, QStringLiteral("entry %1 of the menu chosen").arg(n), [&] {
            for (int i = 0; i < n; ++i)
                x.pressKey("Down");
            x.pressKey("Return");
        }));
    }
    // Waits until the frame editor shows what shown() looks for, answering the Frame Editor
    // panel's tip whenever it opens, then for the editor to settle (and a late tip).
    bool enterFrameEditor(const QString& what, const std::function<bool(const QImage&)>& shown)
    {
        const ::testing::AssertionResult entered = run_e2e::WaitFor(x, what, [&] {
            if (frame_editor_e2e::AnswerTip(x))
                return false;
            return shown(x.screenshot());
        });
        EXPECT_TRUE(entered);
        if (!entered || !run_e2e::WaitForSteadyScreen(x, what + " settled"))
            return false;
        if (frame_editor_e2e::AnswerTip(x))
            return bool(run_e2e::WaitForSteadyScreen(x, what + ", its tip answered"));
        return true;
    }
    void moveTo(QPoint at) { xdo({"mousemove", QString::number(at.x()), QString::number(at.y())}); }
};

} // namespace

TEST_F(HotspotCommandsEndToEnd, ResizeDuplicateAndBringToTopReachTheGame)
{
    platform::MessageRequests countBoxes;
    const std::optional<QPoint> menu = editor->start(true);
    ASSERT_TRUE(menu.has_value());
    ProjectFixture project(editor->documents() + "/Projects", "Hall");
    three_frame_game::Write(project);
    project.sign();
    const QMap<QString, QByteArray> before = run_e2e::FolderDigests(project.path());
    ASSERT_TRUE(editor->loadFirstProject(*menu));
    editor->showFramesAsDetails();
    // Hall, the third frame of the list, opened by a double click.
    const QPoint hall = editor->at(HallRow);
    editor->xdotool({"mousemove", QString::number(hall.x()), QString::number(hall.y()), "click", "--repeat", "2", "--delay", "100", "1"});
    ASSERT_TRUE(enterFrameEditor("Hall in the frame editor", [&](const QImage& screen) {
        const auto listing = editor->controls().list(WindowTimeoutMs);
        const auto shown = listing ? run_e2e::FindTarget(*listing, Surface) : std::nullopt;
        return shown
            && frame_editor_e2e::ColourBox(screen, QRect(shown->geometry.topLeft(), QSize(320, 200)),
                                           three_frame_game::HallColour)
                       .width()
                   >= 250;
    }));
    const std::optional<QRect> shownSurface = editor->rectOf(Surface);
    ASSERT_TRUE(shownSurface);
    const QPoint surface = shownSurface->topLeft();
    SaveScreenshot(x.screenshot(), "hotspots-hall");

    // The door, hotspot 2 at (200, 100) 60 x 80, resized to 80 x 70 with "Resize", the second
    // entry of its menu, and a left click at the new corner.
    rightClick(surface + QPoint(230, 140));
    SaveScreenshot(x.screenshot(), "hotspots-menu");
    menuEntry(2);
    moveTo(surface + QPoint(280, 170));
    xdo({"click", "1"});
    // Duplicated (the third entry): hotspot 4 at (220, 120), 80 x 70.
    rightClick(surface + QPoint(210, 110));
    menuEntry(3);
    // The reload passes through the panels again without the Frame Editor's tip.
    EXPECT_TRUE(run_e2e::ExpectNothingFor(x, "a reload shows the tip", 2000,
                                          [&] { return !x.visibleWindows("^Tips$").isEmpty(); }));
    // The key, hotspot 1 of 4, brought to the top (the fifth entry, after Follow Link).
    rightClick(surface + QPoint(40, 40));
    menuEntry(5);
    EXPECT_TRUE(run_e2e::ExpectNothingFor(x, "a reload shows the tip", 2000,
                                          [&] { return !x.visibleWindows("^Tips$").isEmpty(); }));
    SaveScreenshot(x.screenshot(), "hotspots-edited");
    // The stairs, hotspot 2 now, follow their link (the fourth entry): Attic opens in the frame
    // editor, and Hall is packed on the way.
    rightClick(surface + three_frame_game::StairsSpot);
    menuEntry(4);
    // Entering the Frame Editor for Attic (its tip answered when it shows).
    const bool attic = enterFrameEditor("Attic in the frame editor", [&](const QImage& screen) {
        return screen.pixel(surface + three_frame_game::AtticSpot) == qRgb(0, 0, 255);
    });
    EXPECT_TRUE(attic) << run_e2e::SaveForDiagnosis(x.screenshot(), "hotspots-no-attic").toStdString();
    // Back to the Project Menu: the frame is packed.
    ASSERT_TRUE(ClickAndWaitForChange(editor->at(run_e2e::main_menu::BackToProjectMenuLink), {}, "the Project Menu"));
    run_e2e::WaitFor(x, "Hall packed", [&] {
        return run_e2e::FolderDigests(project.path()).value("FramesData/Hall.fm2") != before.value("FramesData/Hall.fm2");
    });
    PictureOnceSteady({}, "hotspots-left");
    EXPECT_EQ(storage::ReadHotspotsCount("Hall", countBoxes), 4);
    // The other frames and the items stay byte for byte.
    const QMap<QString, QByteArray> after = run_e2e::FolderDigests(project.path());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if ((it.key().startsWith("Frames") || it.key().startsWith("Areas/")) && !it.key().contains("Hall")) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    editor->stop();

    run_e2e::RunningGame player(QStringLiteral(VH_RUN_PROGRAM), project.path(), QStringLiteral("Three"));
    ASSERT_TRUE(player.ok()) << player.error().toStdString();
    ASSERT_TRUE(player.start(x.display()));
    const std::optional<XWindow> title = SteadyWindow("^Hall$");
    ASSERT_TRUE(title.has_value()) << player.errorOutput().toStdString();
    x.click(title->geometry.center() - QPoint(0, 32)); // "Start"
    QRect scene;
    run_e2e::WaitUntil(
        [&] {
            scene = RedArea(x.screenshot());
            return scene.width() >= 320;
        },
        run_e2e::EffectTimeoutMs);
    ASSERT_EQ(scene.size(), QSize(320, 200)) << run_e2e::SaveForDiagnosis(x.screenshot(), "hotspots-no-hall").toStdString();
    // The message bar covers the scene's lower part while the door's "Locked" shows.
    const QPoint bar = scene.topLeft() + QPoint(160, 175);
    const auto barShownIn = [&](const QImage& screen) { return screen.pixel(bar) != qRgb(255, 0, 0); };
    // The bar shows for about a second: the screen is watched from before the click. Where no
    // bar is expected, it is looked for as long as a bar would take on a quiet machine.
    constexpr int NoBarWatchMs = 4000;
    const auto clickShowsTheMessage = [&](QPoint at, const char* name, bool expected) {
        EXPECT_TRUE(run_e2e::WaitFor(x, "the message bar gone", [&] { return !barShownIn(x.screenshot()); }));
        QImage screen;
        const QString what = QStringLiteral("the message bar after a click at (%1, %2)").arg(at.x()).arg(at.y());
        const auto click = [&] { x.click(scene.topLeft() + at); };
        const ::testing::AssertionResult result =
            expected ? run_e2e::SampleUntilShown(x, what, click, barShownIn, &screen)
                     : run_e2e::ExpectNothingShownFor(x, what, click, barShownIn, NoBarWatchMs, &screen);
        SaveScreenshot(screen, QStringLiteral("hotspots-game-") + name);
        return result;
    };
    // In the door's old extent, in the part it gained, and on the duplicate alone; the
    // background says nothing.
    EXPECT_TRUE(clickShowsTheMessage({230, 140}, "old-door", true));
    EXPECT_TRUE(clickShowsTheMessage({270, 105}, "door", true));
    EXPECT_TRUE(clickShowsTheMessage({290, 135}, "duplicate", true));
    EXPECT_TRUE(clickShowsTheMessage({120, 60}, "background", false));
    player.killGroup();

    // The packs: the key is hotspot 4 now, and the door's key drop followed the door to number 1.
    storage::FramePackingProblems problems;
    ASSERT_TRUE(storage::ExtractFrameData("Hall", problems));
    EXPECT_TRUE(problems.empty());
    const QString working = storage::ProjectPaths().ProjectTempPath;
    EXPECT_TRUE(QFile::exists(working + "1_Key.drg"));
    EXPECT_FALSE(QFile::exists(working + "2_Key.drg"));
    EXPECT_EQ(storage::LoadHotspotAppearanceFile(working + "4a.dat").Left, 20 * 15);
    EXPECT_EQ(storage::LoadHotspotAppearanceFile(working + "1a.dat").Width, 80 * 15);
    EXPECT_EQ(storage::LoadHotspotAppearanceFile(working + "3a.dat").Left, 220 * 15);
}
