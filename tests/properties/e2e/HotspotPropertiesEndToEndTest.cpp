// The hotspot properties dialog in the real editor on a private X server with a temporary home: a
// hotspot is drawn on Hall of the three-frame game, and in its dialog "Go to another frame" is
// ticked, Cellar picked in the Frames window, the transition ticked and a message typed. The
// working files are read back with the game's readers, reopening the dialog and pressing OK
// leaves them byte for byte, and `run`, copied beside the game, shows the message for a click on
// the new hotspot and then Cellar.
#include "../../fixtures_support/TempFolder.h"
#include "EditorSession.h"
#include "FrameEditorScreen.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"
#include "XSession.h"
#include "storage/FramePacking.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::XWindow;
namespace game3 = three_frame_game;
using frame_editor_e2e::ColourBox;
using frame_editor_e2e::Near;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
const QString ProjectName = QStringLiteral("Manor");
// The new hotspot, on a part of Hall that no hotspot covers, in scene pixels. Hall has three
// hotspots: this one is number 4.
constexpr QRect NewSpot(270, 20, 40, 60);
const QString Message = QStringLiteral("The way down.");

// The dialog's controls, from its top-left corner: the tabs' captions, the boxes of the "General"
// and "Action" pages, the message's text and the status bar's OK.
constexpr int PageCount = 7;
constexpr int TabCentres[PageCount] = {31, 78, 121, 157, 202, 261, 316};
QPoint Tab(int n) { return QPoint(TabCentres[n - 1], 47); }
constexpr QPoint GoToAnotherFrameBox(30, 123);
constexpr QPoint TransitionBox(30, 203); // below the picker that the destination shows
constexpr QPoint ShowMessageBox(30, 207);
constexpr QPoint MessageText(190, 295);
constexpr QPoint OkLink(271, 638);
// The Frames window as the destination picker has no toolbar: its rows lie 64 pixels higher than
// in the Frames window itself.
QPoint PickerRow(int n)
{
    return frame_editor_e2e::FramesListFirstRow - QPoint(0, 64) + QPoint(0, n * frame_editor_e2e::FramesRowHeight);
}

class HotspotPropertiesEndToEnd : public frame_editor_e2e::EditorEndToEndTest {
protected:
    void pause(int ms) const { QThread::msleep(ms); }
    // The dialog of the hotspot at point, opened with the first entry of its menu.
    std::optional<XWindow> openFromMenu(QPoint point)
    {
        editor->xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "sleep", "0.2", "click", "3"});
        pause(700);
        x.pressKey("Down");
        x.pressKey("Return");
        return x.waitForWindow("^Hotspot Properties$", WindowTimeoutMs);
    }
    bool pressOk(const XWindow& dialog)
    {
        x.click(dialog.geometry.topLeft() + OkLink);
        return x.waitForNoWindow("^Hotspot Properties$", WindowTimeoutMs);
    }
};

} // namespace

TEST_F(HotspotPropertiesEndToEnd, ANewHotspotsMessageAndDestinationPlayInTheGame)
{
    QString project;
    const std::optional<QPoint> menu = StartOnProject(
        ProjectName, [](ProjectFixture& fixture) {
            game3::Write(fixture);
            fixture.sign();
        },
        &project);
    ASSERT_TRUE(menu.has_value());
    editor->showFramesAsDetails(*menu);
    const QRect hall = frame_editor_e2e::OpenFrame(x, *editor, *menu, 2, game3::HallColour);
    ASSERT_FALSE(hall.isNull()) << Shot("hotspot-properties-no-hall");
    const QPoint origin = hall.topLeft();

    // The hotspot drawn with the left button held.
    const QPoint from = origin + NewSpot.topLeft();
    const QPoint to = origin + NewSpot.topLeft() + QPoint(NewSpot.width(), NewSpot.height());
    ASSERT_TRUE(editor->xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.2",
                                 "mousedown", "1"}));
    for (int i = 1; i <= 6; ++i) {
        const QPoint step = from + (to - from) * i / 6;
        editor->xdotool({"mousemove", QString::number(step.x()), QString::number(step.y()), "sleep", "0.05"});
    }
    ASSERT_TRUE(editor->xdotool({"mouseup", "1"}));
    std::optional<XWindow> dialog = x.waitForWindow("^Hotspot Properties$", WindowTimeoutMs);
    ASSERT_TRUE(dialog.has_value()) << Shot("hotspot-properties-no-dialog");
    pause(600);
    const QPoint corner = dialog->geometry.topLeft();
    // Every page, for a look at its texts.
    for (int n = PageCount; n >= 1; --n) {
        x.click(corner + Tab(n));
        pause(400);
        run_e2e::SaveScreenshot(x.screenshot(), QStringLiteral("hotspot-properties-page-%1").arg(n));
    }

    // "Go to another frame" opens the Frames window as the picker at once; Cellar is its second row.
    const int framesWindows = x.visibleWindows("^Frames$").size();
    x.click(corner + GoToAnotherFrameBox);
    QElapsedTimer clock;
    clock.start();
    while (x.visibleWindows("^Frames$").size() <= framesWindows && clock.elapsed() < WindowTimeoutMs)
        pause(100);
    const QList<XWindow> frames = x.visibleWindows("^Frames$");
    ASSERT_GT(frames.size(), framesWindows) << Shot("hotspot-properties-no-picker");
    pause(600);
    run_e2e::SaveScreenshot(x.screenshot(), "hotspot-properties-picker");
    x.click(frames.last().geometry.topLeft() + PickerRow(1));
    clock.restart();
    while (x.visibleWindows("^Frames$").size() > framesWindows && clock.elapsed() < WindowTimeoutMs)
        pause(100);
    pause(400);
    x.click(corner + TransitionBox);
    pause(300);
    run_e2e::SaveScreenshot(x.screenshot(), "hotspot-properties-general");
    x.click(corner + Tab(2));
    pause(400);
    x.click(corner + ShowMessageBox);
    pause(300);
    x.click(corner + MessageText);
    pause(300);
    editor->type(*dialog, Message);
    pause(300);
    run_e2e::SaveScreenshot(x.screenshot(), "hotspot-properties-action");
    ASSERT_TRUE(pressOk(*dialog)) << Shot("hotspot-properties-ok-refused");
    pause(500);

    // The working files as the game reads them.
    const QString working = project + "/Temp/";
    const QByteArray appearance = FileBytes(working + "4a.dat");
    const QByteArray action = FileBytes(working + "4b.dat");
    ASSERT_FALSE(appearance.isEmpty());
    ASSERT_FALSE(action.isEmpty());
    {
        const storage::HotspotAppearance look = storage::LoadHotspotAppearanceFile(working + "4a.dat");
        EXPECT_EQ(QRect(int(look.Left / 15), int(look.Top / 15), int(look.Width / 15), int(look.Height / 15)), NewSpot);
        const storage::HotspotAction click = storage::LoadHotspotActionFile(working + "4b.dat");
        EXPECT_EQ(click.GoToFrame, 1);
        EXPECT_EQ(click.TargetFrame, "Cellar");
        EXPECT_EQ(click.UseTransition, 1);
        EXPECT_EQ(click.ShowMessage, 1);
        EXPECT_EQ(click.MessageText, Message);
    }

    // Reopened from the hotspot's menu, OK changes no byte.
    dialog = openFromMenu(origin + NewSpot.center());
    ASSERT_TRUE(dialog.has_value()) << Shot("hotspot-properties-no-reopen");
    pause(600);
    run_e2e::SaveScreenshot(x.screenshot(), "hotspot-properties-reopened");
    ASSERT_TRUE(pressOk(*dialog));
    pause(500);
    EXPECT_EQ(FileBytes(working + "4a.dat"), appearance);
    EXPECT_EQ(FileBytes(working + "4b.dat"), action);

    ASSERT_TRUE(frame_editor_e2e::LeaveFrame(x, *editor, hall, game3::HallColour)) << Shot("hotspot-properties-hall-stays");
    pause(500);
    editor->stop();

    // `run`: the message for a click on the new hotspot, then Cellar.
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    ASSERT_TRUE(StartGame(game, ProjectName));
    QRect scene;
    QImage screen;
    clock.restart();
    do {
        pause(150);
        screen = x.screenshot();
        scene = ColourBox(screen, screen.rect(), game3::HallColour);
    } while ((scene.width() < 300 || scene.height() < 150) && clock.elapsed() < WindowTimeoutMs);
    ASSERT_GE(scene.width(), 300) << run_e2e::SaveForDiagnosis(screen, "hotspot-properties-game-no-hall").toStdString();
    scene = QRect(scene.topLeft(), QSize(320, 200));
    pause(500);
    x.click(scene.topLeft() + NewSpot.center());
    // The message bar covers the scene's lower part while the transition to Cellar (green) runs.
    const QPoint bar = scene.topLeft() + QPoint(160, 175);
    const QPoint middle = scene.topLeft() + QPoint(160, 100);
    bool messageShown = false;
    bool cellar = false;
    bool clickedAway = false;
    clock.restart();
    while (!cellar && clock.elapsed() < 30000) {
        pause(100);
        screen = x.screenshot();
        cellar = Near(screen.pixel(middle), game3::CellarColour, 8);
        // The bar stands out from the scene above it, Hall's, Cellar's or a blend of both.
        if (!messageShown && !Near(screen.pixel(bar), QColor::fromRgb(screen.pixel(middle)), 8)) {
            messageShown = true;
            run_e2e::SaveScreenshot(screen, "hotspot-properties-game-message");
        }
        // A message that waits for the player is answered with a click once.
        if (messageShown && !clickedAway && clock.elapsed() > 8000) {
            x.click(bar);
            clickedAway = true;
        }
    }
    run_e2e::SaveScreenshot(screen, "hotspot-properties-game-end");
    EXPECT_TRUE(messageShown) << run_e2e::SaveForDiagnosis(screen, "hotspot-properties-game-no-message").toStdString();
    EXPECT_TRUE(cellar) << run_e2e::SaveForDiagnosis(screen, "hotspot-properties-game-no-cellar").toStdString();
    game.killGroup();
}
