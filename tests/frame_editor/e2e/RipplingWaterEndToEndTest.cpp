// The rippling-water wizard in the real editor on a private X server with a temporary home: on the
// sample's first frame (a picture background) the author draws the water's rectangle, paints the
// water, raises the waves and finishes; the main menu's REMOVE link then answers, and `run`, copied
// beside the project, shows water that moves inside the rectangle and nothing else that changes.
#include "EditorEndToEndTest.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include "scripting/RipplingWater.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using run_e2e::EditorSession;
using run_e2e::XSession;
using run_e2e::XWindow;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
const QString WizardTitle = QStringLiteral("^Rippling Water Effect wizard$");
const QString ConfirmTitle = QStringLiteral("^Confirm\\?$");
namespace rw = run_e2e::rippling_water_wizard;

// The water's rectangle, in pixels of the frame's picture.
constexpr QRect Water(58, 282, 200, 80);

class RipplingWaterEndToEnd : public run_e2e::EditorEndToEndTest {
protected:
    // The wizard as it stands now, showing the step's picture: each step gives it another size
    // than the step before had. *shown gets the picture's rectangle on the screen.
    std::optional<XWindow> wizard(const run_e2e::Target& picture, QRect* shown,
                                  const std::optional<XWindow>& before = std::nullopt) const
    {
        const ::testing::AssertionResult resized = run_e2e::WaitFor(x, "the wizard's next step", [&] {
            const QList<XWindow> windows = x.visibleWindows(WizardTitle);
            return !windows.isEmpty() && !(before && windows.last().geometry == before->geometry);
        });
        EXPECT_TRUE(resized);
        const std::optional<QRect> at = resized ? editor->rectOf(picture) : std::nullopt;
        const QList<XWindow> windows = x.visibleWindows(WizardTitle);
        if (!at || windows.isEmpty())
            return std::nullopt;
        *shown = *at;
        const ::testing::AssertionResult still
            = run_e2e::WaitForSteadyScreen(x, "the wizard's step, still", StepPanel(windows.last().geometry, *at));
        EXPECT_TRUE(still);
        return still ? std::optional<XWindow>(windows.last()) : std::nullopt;
    }

    // The step's own panel, left of the picture: step 3's picture is a live preview whose water
    // never stands still.
    static QRect StepPanel(const QRect& wizard, const QRect& picture)
    {
        return QRect(wizard.topLeft(), QPoint(picture.left() - 1, wizard.bottom()));
    }
};

// The pixels of the scene that differ between two screenshots, and whether any lies outside the
// rectangle.
struct SceneChange {
    int inside = 0;
    int outside = 0;
};

// Whether the menu's REMOVE link is drawn in the links' blue (a disabled one is grey).
bool LinkLooksEnabled(const QImage& screen, QPoint link)
{
    for (int y = -6; y <= 6; ++y)
        for (int x = -20; x <= 20; ++x) {
            const QColor c = screen.pixelColor(link + QPoint(x, y));
            if (c.blue() > 150 && c.red() < 90 && c.green() < 90)
                return true;
        }
    return false;
}

SceneChange Compare(const QImage& a, const QImage& b, QPoint scene, const QRect& water)
{
    SceneChange change;
    for (int y = 0; y < sample_game::SceneHeight; ++y)
        for (int x = 0; x < sample_game::SceneWidth; ++x)
            if (a.pixel(scene + QPoint(x, y)) != b.pixel(scene + QPoint(x, y)))
                ++(water.contains(x, y) ? change.inside : change.outside);
    return change;
}

} // namespace

TEST_F(RipplingWaterEndToEnd, TheWizardsWaterMovesInRunInsideItsRectangleOnly)
{
    const std::optional<QPoint> menu = editor->startOnTheFirstProject(true);
    ASSERT_TRUE(menu);
    const QString frames = editor->sampleFolder() + "/Frames/";
    x.click(editor->at(run_e2e::frames_window::EditSelectedFrameButton));
    ASSERT_TRUE(editor->dismissTip(WindowTimeoutMs)); // the frame editor's tip
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the frame editor"));
    const QPoint removeWater = editor->at(run_e2e::main_menu::RemoveWaterLink);

    // Without an effect REMOVE is greyed and asks nothing.
    EXPECT_FALSE(LinkLooksEnabled(x.screenshot(), removeWater))
        << run_e2e::SaveForDiagnosis(x.screenshot(), "water-remove-enabled").toStdString();
    x.click(removeWater);
    EXPECT_TRUE(run_e2e::ExpectNothingFor(x, "a greyed REMOVE asks", 1500,
                                          [&] { return !x.visibleWindows(ConfirmTitle).isEmpty(); }));

    x.click(editor->at(run_e2e::main_menu::RipplingWaterLink));
    QRect shown;
    std::optional<XWindow> window = wizard(rw::SelectionPicture, &shown);
    ASSERT_TRUE(window);
    run_e2e::SaveScreenshot(x.screenshot(), "water-step-1");
    QPoint picture = shown.topLeft();
    x.drag(picture + Water.topLeft(), picture + Water.bottomRight() + QPoint(1, 1));
    x.click(editor->at(rw::NextButton));

    // Step 2 shows the rectangle's part at the picture's place: the water painted across it.
    window = wizard(rw::PaintingPicture, &shown, window);
    ASSERT_TRUE(window);
    picture = shown.topLeft();
    for (int y = 10; y < Water.height(); y += 20)
        x.drag(picture + QPoint(5, y), picture + QPoint(Water.width() - 5, y));
    run_e2e::SaveScreenshot(x.screenshot(), "water-step-2");
    x.click(editor->at(rw::NextButton));

    // Step 3: waves of size 7, from the slider's handle at its first value.
    window = wizard(rw::PreviewPicture, &shown, window);
    ASSERT_TRUE(window);
    const std::optional<QRect> slider = editor->rectOf(rw::WavesSizeSlider);
    ASSERT_TRUE(slider);
    x.click(run_e2e::SliderHandleAt(*slider, rw::WavesSizeMinimum, rw::WavesSizeMaximum, rw::WavesSizeMinimum));
    for (int i = 0; i < 6; ++i)
        x.pressKey("Right");
    PictureOnceSteady(StepPanel(window->geometry, shown), "water-step-3");
    x.click(editor->at(rw::FinishButton));
    ASSERT_TRUE(x.waitForNoWindow(WizardTitle, WindowTimeoutMs))
        << run_e2e::SaveForDiagnosis(x.screenshot(), "water-wizard-open").toStdString();
    ASSERT_TRUE(QFile::exists(frames + "Courtyard.rwe"));
    ASSERT_TRUE(QFile::exists(frames + "Courtyard.rwm"));
    const scripting::RipplingWaterSettings settings = scripting::ReadRipplingWaterSettings(frames + "Courtyard.rwe");
    const QRect saved(settings.left, settings.top, settings.width, settings.height);
    EXPECT_EQ(saved, Water);
    EXPECT_EQ(settings.size, 7);

    // REMOVE is enabled now: it is blue, asks, and No keeps the effect.
    run_e2e::WaitUntil([&] { return LinkLooksEnabled(x.screenshot(), removeWater); },
                       run_e2e::EffectTimeoutMs);
    EXPECT_TRUE(LinkLooksEnabled(x.screenshot(), removeWater))
        << run_e2e::SaveForDiagnosis(x.screenshot(), "water-remove-disabled").toStdString();
    x.click(removeWater);
    const std::optional<XWindow> confirm = x.waitForWindow(ConfirmTitle, WindowTimeoutMs);
    ASSERT_TRUE(confirm) << run_e2e::SaveForDiagnosis(x.screenshot(), "water-no-confirm").toStdString();
    x.pressKey(*confirm, "Escape");
    ASSERT_TRUE(x.waitForNoWindow(ConfirmTitle, WindowTimeoutMs));
    EXPECT_TRUE(QFile::exists(frames + "Courtyard.rwe"));
    editor->stop();

    // The first frame is the start frame: `run` shows it with its water.
    run_e2e::RunningGame player(QStringLiteral(VH_RUN_PROGRAM), editor->sampleFolder(),
                                QString::fromLatin1(sample_game::GameTitle));
    ASSERT_TRUE(player.ok()) << player.error().toStdString();
    ASSERT_TRUE(player.start(x.display()));
    const QString started = run_e2e::PlayFromTheTitleScreen(x, player, 0, "RipplingWaterEndToEnd");
    ASSERT_TRUE(started.isEmpty()) << started.toStdString();
    const std::optional<XWindow> game = x.waitForWindow(run_e2e::GameWindowPattern(), run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(game);
    const QPoint scene = run_e2e::SceneOrigin(*game);

    // Screenshots 60 ms apart: the water moves (a pair may fall between two steps of the water)
    // and nothing outside its rectangle ever changes.
    bool moved = false;
    run_e2e::WaitUntil([&] {
        const auto [first, second] = run_e2e::ScreenshotsApart(x, 60);
        if (first.isNull() || second.isNull()) {
            ADD_FAILURE() << "no screenshot";
            return true;
        }
        const SceneChange change = Compare(first, second, scene, saved);
        EXPECT_EQ(change.outside, 0) << run_e2e::SaveForDiagnosis(first, "water-run-first").toStdString() << " "
                                     << run_e2e::SaveForDiagnosis(second, "water-run-second").toStdString();
        moved = change.inside > 0;
        if (moved) {
            run_e2e::SaveScreenshot(first, "water-run-first");
            run_e2e::SaveScreenshot(second, "water-run-second");
        }
        return moved || ::testing::Test::HasFailure();
    }, run_e2e::EffectTimeoutMs);
    EXPECT_TRUE(moved) << "the water did not move; "
                       << run_e2e::SaveForDiagnosis(x.screenshot(), "water-run-still").toStdString();
    player.killGroup();
}
