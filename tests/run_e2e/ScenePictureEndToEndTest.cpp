// The scene's own picture in `run` on a private X server: a frame script loads a picture into
// the scene ("BackgroundObject") as into a picture box, and a hotspot's script captures the scene
// as it is shown into that picture, so that what was captured stays after the control that
// showed it is gone.
#include "Controls.h"
#include "FrameFixtures.h"
#include "GameScreen.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "platform/IniFile.h"
#include "storage/StoredColour.h"

#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

using run_e2e::RunningGame;

constexpr int TimeoutMs = 30000;
const QColor FrameColour(40, 40, 90);
const QColor PictureColour(255, 128, 0);
const QColor BoxColour(0, 0, 255);
const QString Title = QStringLiteral("Gallery");

bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
}

// The frame's script ("|" stands for a double quote in the frame's file): the picture into the
// scene, and a blue picture box beside it.
const char* const FrameScript =
    "Action.LoadAPicture BackgroundObject, |Orange.bmp|\r\n"
    "Action.LoadControl PictureBoxObject(0)\r\n"
    "Set P = PictureBoxObject(1)\r\n"
    "P.Move 3000, 1500, 900, 600 : P.BackColor = RGB(0, 0, 255) : P.Visible = True\r\n";

// The hotspot's script: the scene as shown into the scene's picture, then the box unloaded.
const char* const CaptureScript =
    "Action.CaptureFrame BackgroundObject, False\r\n"
    "Action.UnloadControl PictureBoxObject(1)\r\n"
    "Action.WriteINI |Result.ini|, |R|, |Boxes|, PictureBoxObject.Count\r\n";

class ScenePictureEndToEnd : public run_e2e::XSessionTest {};

} // namespace

TEST_F(ScenePictureEndToEnd, AScriptLoadsThePicturesSceneAndCapturesIntoIt)
{
    ProjectFixture project(temp.path(), Title);
    WriteGameStartingOn(project, QStringLiteral("Hall"), Title);
    QImage orange(60, 40, QImage::Format_RGB32);
    orange.fill(PictureColour);
    ASSERT_TRUE(orange.save(project.file(QStringLiteral("Areas/Orange.bmp")), "BMP"));
    WriteScriptedFrame(project, QStringLiteral("Hall"), FrameColour, QString::fromLatin1(FrameScript),
                       QString::fromLatin1(CaptureScript));

    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project.path()), Title);
    ASSERT_TRUE(game.ok()) << game.error().toStdString();
    const QString listing = temp.filePath(QStringLiteral("widget-listing.txt"));
    qputenv("VH_WIDGET_LISTING", listing.toLocal8Bit());
    const auto noListing = qScopeGuard([] { qunsetenv("VH_WIDGET_LISTING"); });
    ASSERT_TRUE(game.start(x.display()));
    const std::optional<run_e2e::XWindow> window = x.waitForWindow(Title + QStringLiteral("$"), TimeoutMs);
    ASSERT_TRUE(window.has_value()) << "no game window: " << game.errorOutput().toStdString();
    const run_e2e::Controls controls(x, listing);
    const std::optional<QRect> scene = controls.rectOf(run_e2e::ControlNamed("", "PictureBox"), TimeoutMs);
    ASSERT_TRUE(scene.has_value());
    const QPoint origin = scene->topLeft();

    struct Probe {
        QPoint at;
        QColor colour;
        const char* what;
    };
    // The picture at the scene's top-left corner at its own size, the frame's colour around it,
    // the box where the script placed it (twips / 15 pixels into the scene).
    const Probe loaded[] = {{{5, 5}, PictureColour, "the picture's corner"},
                            {{55, 35}, PictureColour, "the picture's far corner"},
                            {{65, 20}, FrameColour, "the scene right of the picture"},
                            {{20, 45}, FrameColour, "the scene under the picture"},
                            {{220, 120}, BoxColour, "the picture box"}};
    auto waitFor = [&](const auto& probes, const char* name) {
        QImage screen;
        const bool shown = run_e2e::WaitUntil(
            [&] {
                screen = x.screenshot();
                return std::all_of(std::begin(probes), std::end(probes),
                                   [&](const Probe& probe) { return Near(screen.pixelColor(origin + probe.at), probe.colour); });
            },
            TimeoutMs);
        for (const Probe& probe : probes)
            EXPECT_TRUE(Near(screen.pixelColor(origin + probe.at), probe.colour))
                << name << ": " << probe.what << " shows " << run_e2e::ColourText(screen, origin + probe.at).toStdString();
        return shown ? QString() : run_e2e::SaveForDiagnosis(screen, QString::fromLatin1(name));
    };
    const QString loadedFailure = waitFor(loaded, "scene-picture-loaded");
    ASSERT_TRUE(loadedFailure.isEmpty()) << "screenshot " << loadedFailure.toStdString() << "\n"
                                         << game.errorOutput().toStdString();

    // The hotspot's script captures the scene into its picture and unloads the box: the box's
    // blue stays, now part of the scene's picture.
    const QString result = QDir(game.gameFolder()).filePath(QStringLiteral("External/Result.ini"));
    x.click(origin + QPoint(60, 175));
    ASSERT_TRUE(run_e2e::WaitUntil([&] { return !platform::ReadINIValue(result, "R", "Boxes").isEmpty(); }, TimeoutMs))
        << "no result from the hotspot's script: " << game.errorOutput().toStdString();
    EXPECT_EQ(platform::ReadINIValue(result, "R", "Boxes"), "1");
    const Probe captured[] = {{{5, 5}, PictureColour, "the picture's corner"},
                              {{65, 20}, FrameColour, "the scene right of the picture"},
                              {{220, 120}, BoxColour, "the captured box"}};
    const QString capturedFailure = waitFor(captured, "scene-picture-captured");
    EXPECT_TRUE(capturedFailure.isEmpty()) << "screenshot " << capturedFailure.toStdString() << "\n"
                                           << game.errorOutput().toStdString();
    game.killGroup();
}
