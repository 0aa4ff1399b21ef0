// The frame editor in the real editor on a private X server with a temporary home: the three-frame
// game is loaded through the Load Project dialog; Cellar is opened from the Frames window and left
// unchanged, then Hall is opened, its door hotspot dragged to a new place, a text added with a
// right click, the text window and the font dialog, and the frame left with Backspace. `run`,
// copied into the project, then says "Locked" for a click at the door's new place (and not at its
// old one) and shows the text where it was put.
#include "EditorSession.h"
#include "FrameEditorScreen.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "ThreeFrameGame.h"
#include "Waits.h"
#include "XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using run_e2e::EditorSession;
using run_e2e::FolderDigests;
using run_e2e::RunningGame;
using run_e2e::XSession;
using run_e2e::XWindow;
namespace game3 = three_frame_game;
using frame_editor_e2e::ColourBox;
using frame_editor_e2e::LeaveFrame;
using frame_editor_e2e::Near;
using frame_editor_e2e::OpenFrame;
using frame_editor_e2e::ProjectFiles;

constexpr int WindowTimeoutMs = EditorSession::WindowTimeoutMs;
constexpr int SceneTimeoutMs = run_e2e::EffectTimeoutMs;
const QString ProjectName = QStringLiteral("Manor");

// Where the door goes, and where the text is put, in scene pixels. The door (200, 100, 60 x 80)
// is grasped at its centre; its new rectangle (80, 30, 60 x 80) touches no other hotspot.
constexpr QPoint DoorShift(-120, -70);
constexpr QPoint NewDoorSpot = game3::DoorSpot + DoorShift;
// Inside the door's old rectangle, outside its new one.
constexpr QPoint OldDoorSpot(250, 170);
constexpr QPoint TextCorner(30, 150);
const QColor TextColour(0, 128, 0); // the colour proposed when no font was chosen before

// The bounding box of the pixels that differ between two screens within an area.
QRect ChangedBox(const QImage& a, const QImage& b, const QRect& area)
{
    QRect box;
    const QRect within = area.intersected(a.rect()).intersected(b.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (!Near(a.pixel(x, y), QColor::fromRgb(b.pixel(x, y)), 8))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

using FrameEditorEndToEnd = frame_editor_e2e::EditorEndToEndTest;

// A started game's scene: the red rectangle of Hall on the screen.
QRect WaitForHall(const XSession& x, QImage* screen)
{
    QRect hall;
    const bool shown = run_e2e::WaitUntil(
        [&] {
            *screen = x.screenshot();
            hall = ColourBox(*screen, screen->rect(), game3::HallColour);
            return hall.width() >= 300 && hall.height() >= 150;
        },
        SceneTimeoutMs);
    return shown ? QRect(hall.topLeft(), QSize(320, 200)) : QRect();
}

} // namespace

TEST_F(FrameEditorEndToEnd, MovedDoorAndNewTextPlayInTheGame)
{
    QString project;
    const std::optional<QPoint> menu = StartOnProject(
        ProjectName, [](ProjectFixture& fixture) {
            game3::Write(fixture);
            fixture.sign();
        },
        &project);
    ASSERT_TRUE(menu.has_value());
    editor->showFramesAsDetails();
    // The game as written, for what a click on the door shows.
    RunningGame original(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    ASSERT_TRUE(original.ok()) << original.error().toStdString();
    const QMap<QString, QByteArray> loaded = ProjectFiles(project);
    ASSERT_TRUE(loaded.contains("FramesData/Hall.fm2")) << loaded.keys().join(", ").toStdString();

    // Cellar opened and left unchanged keeps its packs (and every other frame file) byte for byte.
    {
        const QRect cellar = OpenFrame(x, *editor, 1, game3::CellarColour);
        ASSERT_FALSE(cellar.isNull());
        ASSERT_TRUE(LeaveFrame(x, *editor, cellar, game3::CellarColour)) << Shot("frame-editor-cellar-stays");
        EXPECT_EQ(ProjectFiles(project), loaded);
    }

    // Hall: the red surface's corner is the frame's (0, 0) (no hotspot touches it).
    const QRect hall = OpenFrame(x, *editor, 2, game3::HallColour);
    ASSERT_FALSE(hall.isNull());
    QImage screen = x.screenshot();
    run_e2e::SaveScreenshot(screen, "frame-editor-frmMain");
    const QPoint origin = hall.topLeft();

    // The door dragged: pressed, moved (the coordinates window shows the place), released.
    const QPoint from = origin + game3::DoorSpot;
    const QPoint to = origin + NewDoorSpot;
    ASSERT_TRUE(editor->xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.2",
                                 "mousedown", "1"}));
    for (int i = 1; i <= 8; ++i) {
        const QPoint step = from + (to - from) * i / 8;
        editor->xdotool({"mousemove", QString::number(step.x()), QString::number(step.y()), "sleep", "0.05"});
    }
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the coordinates window during the drag", {}, &screen));
    run_e2e::SaveScreenshot(screen, "frame-editor-frmCoordinates");
    ASSERT_TRUE(editor->xdotool({"mouseup", "1"}));
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the door dropped"));

    // The text: a right click on the empty surface, the text typed, OK, the font dialog's OK.
    const QPoint corner = origin + TextCorner;
    ASSERT_TRUE(editor->xdotool({"mousemove", QString::number(corner.x()), QString::number(corner.y()), "sleep", "0.2",
                                 "click", "3"}));
    XWindow text;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Add Text$", &text));
    ASSERT_TRUE(run_e2e::ActAndWaitForChange(
        x, "the text typed into the text window", [&] { editor->type(text, "Hello"); }, text.geometry, &screen));
    run_e2e::SaveScreenshot(screen, "frame-editor-frmText");
    x.click(editor->at(run_e2e::text_window::OkLink));
    XWindow font;
    ASSERT_TRUE(run_e2e::WaitForSteadyWindow(x, "^Font$", &font));
    run_e2e::SaveScreenshot(x.screenshot(), "frame-editor-font");
    x.pressKey(font, "Return");
    ASSERT_TRUE(run_e2e::WaitForNoWindow(x, "^Font$"));
    QRect shownText;
    run_e2e::WaitFor(x, "the text on the surface", [&] {
        screen = x.screenshot();
        shownText = ColourBox(screen, QRect(corner, QSize(80, 30)), TextColour, 40);
        return !shownText.isNull();
    });
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the surface with its text", {}, &screen));
    shownText = ColourBox(screen, QRect(corner, QSize(80, 30)), TextColour, 40);
    run_e2e::SaveScreenshot(screen, "frame-editor-edited");
    EXPECT_FALSE(shownText.isNull()) << run_e2e::SaveForDiagnosis(screen, "frame-editor-no-text").toStdString();

    ASSERT_TRUE(LeaveFrame(x, *editor, hall, game3::HallColour)) << Shot("frame-editor-hall-stays");
    // The packs are written when the frame is left: the files, once Hall's changed and they stay.
    QMap<QString, QByteArray> left;
    QMap<QString, QByteArray> previous;
    run_e2e::WaitFor(x, "Hall's packs rewritten", [&] {
        left = ProjectFiles(project);
        const bool done = left == previous && left.value("FramesData/Hall.fm2") != loaded.value("FramesData/Hall.fm2");
        previous = left;
        return done;
    });
    EXPECT_NE(left.value("FramesData/Hall.fm2"), loaded.value("FramesData/Hall.fm2")) << "the door's move was packed";
    for (const QString& frame : {QStringLiteral("Cellar"), QStringLiteral("Attic")}) {
        for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
            if (it.key().contains("/" + frame + ".")) {
                EXPECT_EQ(left.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
    }
    editor->stop();

    // The original game: what a click on the door shows, and where.
    ASSERT_TRUE(StartGame(original, ProjectName));
    QRect scene = WaitForHall(x, &screen);
    ASSERT_FALSE(scene.isNull()) << run_e2e::SaveForDiagnosis(screen, "frame-editor-original-no-hall").toStdString();
    const QImage beforeClick = screen;
    EXPECT_TRUE(ColourBox(beforeClick, QRect(scene.topLeft() + TextCorner, QSize(80, 30)), game3::HallColour, 0).size()
                == QSize(80, 30));
    // The message shows for about a second: the screen is watched from before the click until it
    // shows, whole (the same in two screenshots a frame apart).
    QRect message;
    QImage locked;
    {
        QImage previous;
        QElapsedTimer previousAt;
        ASSERT_TRUE(run_e2e::SampleUntilShown(
            x, "a message after a click on the door", [&] { x.click(scene.topLeft() + game3::DoorSpot); },
            [&](const QImage& now) {
                const QRect changed = ChangedBox(beforeClick, now, now.rect());
                if (changed.isNull()) {
                    previous = QImage();
                    return false;
                }
                if (!previous.isNull() && previousAt.elapsed() >= run_e2e::FrameMs
                    && ChangedBox(previous, now, now.rect()).isNull()) {
                    message = changed;
                    locked = now;
                    return true;
                }
                if (previous.isNull() || !ChangedBox(previous, now, now.rect()).isNull()) {
                    previous = now;
                    previousAt.start();
                }
                return false;
            },
            &screen, SceneTimeoutMs));
    }
    run_e2e::SaveScreenshot(locked, "frame-editor-original-locked");
    const QRect messageInScene = message.translated(-scene.topLeft());
    const QImage lockedPixels = locked.copy(message);
    original.killGroup();
    ASSERT_TRUE(x.waitForNoWindow("^" + ProjectName + "$", WindowTimeoutMs));

    // The edited game: the text where it was put, nothing at the door's old place, "Locked" at its
    // new one.
    RunningGame edited(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    ASSERT_TRUE(StartGame(edited, ProjectName));
    scene = WaitForHall(x, &screen);
    ASSERT_FALSE(scene.isNull()) << run_e2e::SaveForDiagnosis(screen, "frame-editor-edited-no-hall").toStdString();
    const QRect textArea(scene.topLeft() + TextCorner - QPoint(10, 10), QSize(100, 50));
    run_e2e::WaitFor(x, "the text in the game", [&] {
        screen = x.screenshot();
        return !ColourBox(screen, textArea, TextColour, 40).isNull();
    });
    ASSERT_TRUE(run_e2e::WaitForSteadyScreen(x, "the game's scene with the text", scene, &screen));
    run_e2e::SaveScreenshot(screen, "frame-editor-game");
    const QRect gameText = ColourBox(screen, textArea, TextColour, 40);
    ASSERT_FALSE(gameText.isNull()) << run_e2e::SaveForDiagnosis(screen, "frame-editor-game-no-text").toStdString();
    // The glyphs start a few pixels inside the text's corner, as in the editor.
    EXPECT_EQ(gameText.topLeft() - scene.topLeft() - TextCorner, shownText.topLeft() - corner)
        << run_e2e::SaveForDiagnosis(screen, "frame-editor-game-text-place").toStdString();

    const QRect messageHere = messageInScene.translated(scene.topLeft());
    x.click(scene.topLeft() + OldDoorSpot);
    EXPECT_TRUE(run_e2e::ExpectNothingFor(x, "the door still answers at its old place", 2000, [&] {
        screen = x.screenshot();
        return ChangedBox(screen.copy(messageHere), lockedPixels, QRect(QPoint(0, 0), messageHere.size())).isNull();
    }));
    EXPECT_TRUE(run_e2e::SampleUntilShown(
        x, "\"Locked\" after a click at the door's new place", [&] { x.click(scene.topLeft() + NewDoorSpot); },
        [&](const QImage& now) {
            return ChangedBox(now.copy(messageHere), lockedPixels, QRect(QPoint(0, 0), messageHere.size())).isNull();
        },
        &screen, SceneTimeoutMs));
    edited.killGroup();
}
