// The frame properties dialog in the real editor on a private X server with a temporary home:
// Hall of the three-frame game is selected in the Frames window and F6 opens its properties; a
// picture of the project's frame backgrounds is chosen in the resources window, the timer is
// ticked, set to three seconds with Cellar as its destination and a transition, and OK pressed. The
// frame file is read back with the game's reader, reopening the dialog and pressing OK leaves it
// byte for byte, and `run`, copied beside the game, shows Hall's picture and then Cellar without
// a click.
#include "../../fixtures_support/PictureComparison.h"
#include "../../fixtures_support/TempFolder.h"
#include "EditorSession.h"
#include "FrameEditorScreen.h"
#include "PropertyDialogScreen.h"
#include "RunningGame.h"
#include "ThreeFrameGame.h"
#include "XSession.h"
#include "storage/FrameSettingsFile.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::XWindow;
namespace game3 = three_frame_game;
using frame_editor_e2e::Near;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
const QString ProjectName = QStringLiteral("Manor");
constexpr int HallRow = 2;

// The dialog's controls on the "General" tab (EditorWindows.h); its tab captions and status bar's
// OK (PropertyDialogScreen.h).
namespace fp = run_e2e::frame_properties;
constexpr int TabCount = 5;

// Hall's picture among the project's frame backgrounds: the scene's size, with smooth colours and
// sharp marks.
const QString PictureName = QStringLiteral("Gallery.bmp");
QImage HallPicture()
{
    return picture_comparison::Gradient(320, 200);
}

class FramePropertiesEndToEnd : public frame_editor_e2e::EditorEndToEndTest {
protected:
    // Hall's row selected in the Frames window, then F6.
    std::optional<XWindow> openHallsProperties(QPoint)
    {
        x.click(editor->at(run_e2e::frames_window::ListRow(HallRow)));
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "Hall selected"));
        editor->xdotool({"key", "F6"});
        return SteadyWindow(DialogTitle);
    }

    // Clicks a drop-down, types the start of an entry and Return; the list open before the typing
    // and closed after it.
    void pickFromList(QPoint combo, const QString& text)
    {
        const QRect around(combo - QPoint(80, 30), QSize(160, 80));
        ClickAndWaitForChange(combo, around, "the drop-down's list open");
        EXPECT_TRUE(run_e2e::ActAndWaitForChange(
            x, "the drop-down's list closed",
            [&] {
                editor->xdotool({"type", "--delay", "50", text});
                editor->xdotool({"key", "Return"});
            },
            around));
    }
    bool pressOk(const XWindow&) { return properties_e2e::PressOk(x, *editor, fp::Window, DialogTitle, WindowTimeoutMs); }

    const QString DialogTitle = QStringLiteral("^Frame Properties$");
};

} // namespace

TEST_F(FramePropertiesEndToEnd, APictureAndATimerSetInTheDialogPlayInTheGame)
{
    QString project;
    const std::optional<QPoint> menu = StartOnProject(
        ProjectName, [](ProjectFixture& fixture) {
            game3::Write(fixture);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            HallPicture().save(&buffer, "BMP");
            fixture.writeFile("Frames/" + PictureName, bytes);
            fixture.sign();
        },
        &project);
    ASSERT_TRUE(menu.has_value());
    editor->showFramesAsDetails();
    const QString fme = project + "/Frames/Hall.fme";

    std::optional<XWindow> dialog = openHallsProperties(*menu);
    ASSERT_TRUE(dialog.has_value()) << Shot("frame-properties-no-dialog");
    const QList<QPoint> tabs = properties_e2e::TabCaptions(*editor, fp::Window);
    ASSERT_EQ(tabs.size(), TabCount) << Shot("frame-properties-tabs");
    for (int n = TabCount; n >= 1; --n) {
        ClickAndWaitForChange(tabs[n - 1], dialog->geometry, QStringLiteral("tab %1 shown").arg(n));
        run_e2e::SaveScreenshot(x.screenshot(), QStringLiteral("frame-properties-tab-%1").arg(n));
    }

    // The picture, the only frame background of the project, chosen in the resources window.
    ClickAndWaitForChange(editor->at(fp::PictureOption), dialog->geometry, "the picture option chosen");
    run_e2e::SaveScreenshot(x.screenshot(), "frame-properties-picture");
    x.click(editor->at(fp::PictureSelect));
    const std::optional<XWindow> picker = SteadyWindow("^Resources$");
    ASSERT_TRUE(picker.has_value()) << Shot("frame-properties-no-picker");
    // The only file may be selected already.
    x.click(editor->at(run_e2e::resources_window::Row(0)));
    PictureOnceSteady(picker->geometry, "frame-properties-picker");
    x.click(editor->at(run_e2e::resources_window::UseSelectedFile));
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Resources$")) << Shot("frame-properties-picker-stays");
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the dialog with the picture", dialog->geometry));

    ClickAndWaitForChange(editor->at(fp::TimerBox), dialog->geometry, "the timer ticked");
    // The seconds typed over the proposed ones; Cellar chosen in the destination list by its name.
    x.click(editor->at(fp::SecondsText));
    editor->xdotool({"key", "ctrl+a"});
    editor->type(*dialog, "3");
    pickFromList(editor->at(fp::DestinationList), "Cellar");
    ClickAndWaitForChange(editor->at(fp::TransitionBox), dialog->geometry, "the transition ticked");
    run_e2e::SaveScreenshot(x.screenshot(), "frame-properties-timer");
    const QByteArray unset = FileBytes(fme);
    ASSERT_TRUE(pressOk(*dialog)) << Shot("frame-properties-ok-refused");
    run_e2e::WaitFor(x, "Hall's settings written", [&] { return FileBytes(fme) != unset; });
    ASSERT_TRUE(run_e2e::WaitForFile(x, fme));

    const QByteArray written = FileBytes(fme);
    {
        const storage::FrameSettings settings = storage::LoadFrameSettingsFile(fme);
        EXPECT_EQ(settings.FrameStyle, 1);
        EXPECT_EQ(settings.FrameBackground, PictureName);
        EXPECT_FALSE(settings.FrameTiled);
        EXPECT_TRUE(settings.TimerEnabled);
        EXPECT_EQ(settings.TimerSeconds, "3");
        EXPECT_EQ(settings.TimerDestination, "Cellar");
        EXPECT_TRUE(settings.UseTransition);
    }
    // Opened again, OK changes no byte.
    dialog = openHallsProperties(*menu);
    ASSERT_TRUE(dialog.has_value()) << Shot("frame-properties-no-reopen");
    run_e2e::SaveScreenshot(x.screenshot(), "frame-properties-reopened");
    ASSERT_TRUE(pressOk(*dialog));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the editor after OK"));
    EXPECT_EQ(FileBytes(fme), written);
    editor->stop();

    // `run` starts on Hall's picture, which gives way to Cellar about three seconds later.
    run_e2e::RunningGame game(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    ASSERT_TRUE(StartGame(game, ProjectName));
    const QImage picture = HallPicture();
    // The inventory's tab covers the scene's top-left corner: the picture is found by a patch of
    // its own away from the black around the scene, and compared below the tab's band.
    const int belowTab = 20;
    const QPoint patch(89, 53); // where four of the gradient's cells meet, so it fits one place only
    const QImage corner16 = picture.copy(QRect(patch, QSize(16, 16)));
    QImage screen;
    std::optional<QPoint> scene;
    run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            scene = frame_editor_e2e::FindPicture(screen, screen.rect(), corner16, 4);
            return scene.has_value();
        },
        run_e2e::EffectTimeoutMs);
    QElapsedTimer clock;
    ASSERT_TRUE(scene.has_value()) << run_e2e::SaveForDiagnosis(screen, "frame-properties-game-no-hall").toStdString();
    *scene -= patch;
    const QRect band(0, belowTab, picture.width(), picture.height() - belowTab);
    const QImage shown = screen.copy(band.translated(*scene)).convertToFormat(picture.format());
    run_e2e::SaveScreenshot(screen, "frame-properties-game-hall");
    EXPECT_GE(picture_comparison::Psnr(shown, picture.copy(band)), 35.0)
        << run_e2e::SaveForDiagnosis(screen, "frame-properties-game-hall-differs").toStdString();
    const QPoint middle = *scene + QPoint(160, 100);
    clock.start();
    const bool cellar = run_e2e::WaitUntil(
        [&] {
            screen = x.screenshot();
            return Near(screen.pixel(middle), game3::CellarColour, 8);
        },
        run_e2e::EffectTimeoutMs);
    EXPECT_TRUE(cellar) << run_e2e::SaveForDiagnosis(screen, "frame-properties-game-no-cellar").toStdString();
    // Not at once: the timer waits its three seconds (less what finding the picture took), and the
    // transition blends the frames.
    EXPECT_GE(clock.elapsed(), 1500);
    run_e2e::SaveScreenshot(screen, "frame-properties-game-cellar");
    game.killGroup();
}
