// The frame properties dialog in the real editor on a private X server with a temporary home:
// Hall of the three-frame game is selected in the Frames window and F6 opens its properties; the
// timer is ticked, set to one second with Cellar as its destination and a transition, and OK
// pressed. The frame file is read back with the game's reader, reopening the dialog and pressing
// OK leaves it byte for byte, and `run`, copied beside the game, shows Hall and then Cellar
// without a click.
#include "../../fixtures_support/TempFolder.h"
#include "EditorSession.h"
#include "FrameEditorScreen.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"
#include "XSession.h"
#include "storage/FrameSettingsFile.h"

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
constexpr int HallRow = 2;

// The dialog's controls, from its top-left corner: the tabs' captions, the timer's box, seconds,
// destination list and transition box on the "General" tab, and the status bar's OK.
constexpr int TabCount = 5;
constexpr int TabCentres[TabCount] = {31, 78, 121, 172, 227};
QPoint Tab(int n) { return QPoint(TabCentres[n - 1], 47); }
constexpr QPoint TimerBox(21, 250);
constexpr QPoint SecondsText(123, 274);
constexpr QPoint DestinationList(224, 303);
constexpr QPoint TransitionBox(43, 331);
constexpr QPoint OkLink(271, 430);

class FramePropertiesEndToEnd : public frame_editor_e2e::EditorEndToEndTest {
protected:
    void pause(int ms) const { QThread::msleep(ms); }
    // Hall's row selected in the Frames window, then F6.
    std::optional<XWindow> openHallsProperties(QPoint menu)
    {
        x.click(menu + frame_editor_e2e::FramesFromMenu + frame_editor_e2e::FramesListFirstRow
                + QPoint(0, HallRow * frame_editor_e2e::FramesRowHeight));
        pause(400);
        editor->xdotool({"key", "F6"});
        return x.waitForWindow("^Frame Properties$", WindowTimeoutMs);
    }
    bool pressOk(const XWindow& dialog)
    {
        x.click(dialog.geometry.topLeft() + OkLink);
        return x.waitForNoWindow("^Frame Properties$", WindowTimeoutMs);
    }
};

} // namespace

TEST_F(FramePropertiesEndToEnd, TheTimerSetInTheDialogOpensTheOtherFrameInTheGame)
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
    const QString fme = project + "/Frames/Hall.fme";

    std::optional<XWindow> dialog = openHallsProperties(*menu);
    ASSERT_TRUE(dialog.has_value()) << Shot("frame-properties-no-dialog");
    pause(600);
    const QPoint corner = dialog->geometry.topLeft();
    for (int n = TabCount; n >= 1; --n) {
        x.click(corner + Tab(n));
        pause(400);
        run_e2e::SaveScreenshot(x.screenshot(), QStringLiteral("frame-properties-tab-%1").arg(n));
    }
    x.click(corner + TimerBox);
    pause(300);
    // The seconds typed over the proposed ones; Cellar chosen in the destination list by its name.
    x.click(corner + SecondsText);
    editor->xdotool({"key", "ctrl+a"});
    editor->type(*dialog, "1");
    x.click(corner + DestinationList);
    pause(500);
    editor->xdotool({"type", "--delay", "50", "Cellar"});
    editor->xdotool({"key", "Return"});
    pause(400);
    x.click(corner + TransitionBox);
    pause(300);
    run_e2e::SaveScreenshot(x.screenshot(), "frame-properties-timer");
    ASSERT_TRUE(pressOk(*dialog)) << Shot("frame-properties-ok-refused");
    pause(500);

    const QByteArray written = FileBytes(fme);
    {
        const storage::FrameSettings settings = storage::LoadFrameSettingsFile(fme);
        EXPECT_TRUE(settings.TimerEnabled);
        EXPECT_EQ(settings.TimerSeconds, "1");
        EXPECT_EQ(settings.TimerDestination, "Cellar");
        EXPECT_TRUE(settings.UseTransition);
    }
    // Opened again, OK changes no byte.
    dialog = openHallsProperties(*menu);
    ASSERT_TRUE(dialog.has_value()) << Shot("frame-properties-no-reopen");
    pause(600);
    ASSERT_TRUE(pressOk(*dialog));
    pause(500);
    EXPECT_EQ(FileBytes(fme), written);
    editor->stop();

    // `run` starts on Hall, which gives way to Cellar about a second later.
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    ASSERT_TRUE(StartGame(game, ProjectName));
    QImage screen;
    QRect scene;
    QElapsedTimer clock;
    clock.start();
    do {
        pause(50);
        screen = x.screenshot();
        scene = ColourBox(screen, screen.rect(), game3::HallColour);
    } while ((scene.width() < 300 || scene.height() < 150) && clock.elapsed() < WindowTimeoutMs);
    ASSERT_GE(scene.width(), 300) << run_e2e::SaveForDiagnosis(screen, "frame-properties-game-no-hall").toStdString();
    const QPoint middle = scene.topLeft() + QPoint(160, 100);
    clock.restart();
    bool cellar = false;
    while (!cellar && clock.elapsed() < 20000) {
        pause(50);
        screen = x.screenshot();
        cellar = Near(screen.pixel(middle), game3::CellarColour, 8);
    }
    EXPECT_TRUE(cellar) << run_e2e::SaveForDiagnosis(screen, "frame-properties-game-no-cellar").toStdString();
    // Not at once: the timer waits its second (less what the first screenshot took).
    EXPECT_GE(clock.elapsed(), 500);
    run_e2e::SaveScreenshot(screen, "frame-properties-game-cellar");
    game.killGroup();
}
