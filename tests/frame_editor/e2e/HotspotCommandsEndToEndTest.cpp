// The hotspot menu in the real editor on a private X server with a temporary home: Hall of the
// three-frame game is opened, its door resized through "Resize" and duplicated, and its key
// brought to the top. `run`, copied beside the game, answers a click in the door's new extent and
// one on the duplicate with the door's message, and the frame's packs hold the new numbering.
#include "EditorEndToEndTest.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"
#include "storage/FramePacking.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::SaveScreenshot;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
// Hall's row in the Frames window, from the main menu's corner.
constexpr QPoint HallRow(301, 156);
// The frame editor's surface and the Frame Editor panel's "Go back to project menu" link, from
// the main menu's corner.
constexpr QPoint SurfaceFromMenu(256, 21);
constexpr QPoint BackToProjectMenu(102, 62);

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
    // xdotool on the session's display, then a pause for the editor to answer.
    void xdo(const QStringList& arguments, int settleMs = 400)
    {
        editor->xdotool(arguments);
        QThread::msleep(settleMs);
    }
    void rightClick(QPoint at) { xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"}, 700); }
    // Chooses the n-th entry of the open pop-up menu with the keyboard (separators are skipped).
    void menuEntry(int n)
    {
        for (int i = 0; i < n; ++i)
            x.pressKey("Down");
        x.pressKey("Return");
        QThread::msleep(800);
    }
    // The Frame Editor panel's tip, answered when it shows.
    bool panelTipAnswered()
    {
        if (const std::optional<XWindow> tip = x.waitForWindow("^Tips$", 5000)) {
            x.pressKey(*tip, "Escape");
            if (!x.waitForNoWindow("^Tips$", WindowTimeoutMs))
                return false;
        }
        QThread::msleep(600);
        return true;
    }
    void moveTo(QPoint at) { xdo({"mousemove", QString::number(at.x()), QString::number(at.y())}); }
};

} // namespace

TEST_F(HotspotCommandsEndToEnd, ResizeDuplicateAndBringToTopReachTheGame)
{
    const std::optional<QPoint> menu = editor->start(true);
    ASSERT_TRUE(menu.has_value());
    ProjectFixture project(editor->documents() + "/Projects", "Hall");
    three_frame_game::Write(project);
    project.sign();
    const QMap<QString, QByteArray> before = run_e2e::FolderDigests(project.path());
    ASSERT_TRUE(editor->loadFirstProject(*menu));
    editor->showFramesAsDetails(*menu);
    // Hall, the third frame of the list, opened by a double click.
    const QPoint hall = *menu + HallRow;
    xdo({"mousemove", QString::number(hall.x()), QString::number(hall.y()), "click", "--repeat", "2", "--delay", "100", "1"}, 1500);
    ASSERT_TRUE(panelTipAnswered());
    QThread::msleep(800);
    const QPoint surface = *menu + SurfaceFromMenu;
    SaveScreenshot(x.screenshot(), "hotspots-hall");

    // The door, hotspot 2 at (200, 100) 60 x 80, resized to 80 x 70 with "Resize", the second
    // entry of its menu, and a left click at the new corner.
    rightClick(surface + QPoint(230, 140));
    SaveScreenshot(x.screenshot(), "hotspots-menu");
    menuEntry(2);
    moveTo(surface + QPoint(280, 170));
    xdo({"click", "1"}, 800);
    // Duplicated (the third entry): hotspot 4 at (220, 120), 80 x 70.
    rightClick(surface + QPoint(210, 110));
    menuEntry(3);
    // The reload passes through the panels again without the Frame Editor's tip.
    EXPECT_FALSE(x.waitForWindow("^Tips$", 2000).has_value()) << "a reload shows the tip";
    // The key, hotspot 1 of 4, brought to the top (the fifth entry, after Follow Link).
    rightClick(surface + QPoint(40, 40));
    menuEntry(5);
    EXPECT_FALSE(x.waitForWindow("^Tips$", 2000).has_value()) << "a reload shows the tip";
    SaveScreenshot(x.screenshot(), "hotspots-edited");
    // The stairs, hotspot 2 now, follow their link (the fourth entry): Attic opens in the frame
    // editor, and Hall is packed on the way.
    rightClick(surface + three_frame_game::StairsSpot);
    menuEntry(4);
    ASSERT_TRUE(panelTipAnswered()); // entering the Frame Editor for Attic
    bool attic = false;
    for (int tries = 0; tries < 40 && !attic; ++tries) {
        attic = x.screenshot().pixel(surface + three_frame_game::AtticSpot) == qRgb(0, 0, 255);
        if (!attic)
            QThread::msleep(250);
    }
    EXPECT_TRUE(attic) << run_e2e::SaveForDiagnosis(x.screenshot(), "hotspots-no-attic").toStdString();
    // Back to the Project Menu: the frame is packed.
    x.click(*menu + BackToProjectMenu);
    QThread::msleep(1500);
    SaveScreenshot(x.screenshot(), "hotspots-left");
    EXPECT_EQ(storage::ReadHotspotsCount("Hall"), 4);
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
    const std::optional<XWindow> title = x.waitForWindow("^Hall$", WindowTimeoutMs);
    ASSERT_TRUE(title.has_value()) << player.errorOutput().toStdString();
    QThread::msleep(1000);
    x.click(title->geometry.center() - QPoint(0, 32)); // "Start"
    QRect scene;
    for (int tries = 0; tries < 60 && scene.width() < 320; ++tries) {
        QThread::msleep(250);
        scene = RedArea(x.screenshot());
    }
    ASSERT_EQ(scene.size(), QSize(320, 200)) << run_e2e::SaveForDiagnosis(x.screenshot(), "hotspots-no-hall").toStdString();
    // The message bar covers the scene's lower part while the door's "Locked" shows.
    const QPoint bar = scene.topLeft() + QPoint(160, 175);
    const auto barShown = [&](bool shown, int timeoutMs) {
        for (int waited = 0; waited <= timeoutMs; waited += 150) {
            if ((x.screenshot().pixel(bar) != qRgb(255, 0, 0)) == shown)
                return true;
            QThread::msleep(150);
        }
        return false;
    };
    const auto clickShowsTheMessage = [&](QPoint at, const char* name) {
        EXPECT_TRUE(barShown(false, 20000)) << "the bar stays; " << run_e2e::SaveForDiagnosis(x.screenshot(), "hotspots-bar-stays").toStdString();
        moveTo(scene.topLeft() + at);
        xdo({"click", "1"}, 0);
        const bool shown = barShown(true, 4000);
        SaveScreenshot(x.screenshot(), QStringLiteral("hotspots-game-") + name);
        return shown;
    };
    // In the door's old extent, in the part it gained, and on the duplicate alone; the
    // background says nothing.
    EXPECT_TRUE(clickShowsTheMessage({230, 140}, "old-door"));
    EXPECT_TRUE(clickShowsTheMessage({270, 105}, "door"));
    EXPECT_TRUE(clickShowsTheMessage({290, 135}, "duplicate"));
    EXPECT_FALSE(clickShowsTheMessage({120, 60}, "background"));
    player.killGroup();

    // The packs: the key is hotspot 4 now, and the door's key drop followed the door to number 1.
    ASSERT_TRUE(storage::ExtractFrameData("Hall"));
    const QString working = storage::ProjectPaths().ProjectTempPath;
    EXPECT_TRUE(QFile::exists(working + "1_Key.drg"));
    EXPECT_FALSE(QFile::exists(working + "2_Key.drg"));
    EXPECT_EQ(storage::LoadHotspotAppearanceFile(working + "4a.dat").Left, 20 * 15);
    EXPECT_EQ(storage::LoadHotspotAppearanceFile(working + "1a.dat").Width, 80 * 15);
    EXPECT_EQ(storage::LoadHotspotAppearanceFile(working + "3a.dat").Left, 220 * 15);
}
