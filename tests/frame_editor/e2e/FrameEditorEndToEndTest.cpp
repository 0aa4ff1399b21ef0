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
#include "XSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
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
constexpr int SceneTimeoutMs = 20000;
const QString ProjectName = QStringLiteral("Manor");

// Where the door goes, and where the text is put, in scene pixels. The door (200, 100, 60 x 80)
// is grasped at its centre; its new rectangle (80, 30, 60 x 80) touches no other hotspot.
constexpr QPoint DoorShift(-120, -70);
constexpr QPoint NewDoorSpot = game3::DoorSpot + DoorShift;
// Inside the door's old rectangle, outside its new one.
constexpr QPoint OldDoorSpot(250, 170);
constexpr QPoint TextCorner(30, 150);
const QColor TextColour(0, 128, 0); // the colour proposed when no font was chosen before
// The text window's OK link, from the window's right edge (on its status bar, 16 pixels up).
constexpr int TextOkFromRight = 125;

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

// Polls the screen until the area shows the expected pixels (within a tolerance per channel);
// the last screenshot either way.
bool WaitForPixels(const XSession& x, const QRect& area, const QImage& expected, int timeoutMs, QImage* screen)
{
    return run_e2e::WaitUntil(
        [&] {
            *screen = x.screenshot();
            return ChangedBox(screen->copy(area), expected, QRect(QPoint(0, 0), area.size())).isNull();
        },
        timeoutMs, 50);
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
    editor->showFramesAsDetails(*menu);
    // The game as written, for what a click on the door shows.
    RunningGame original(QStringLiteral(VH_RUN_PROGRAM), project, ProjectName);
    ASSERT_TRUE(original.ok()) << original.error().toStdString();
    const QMap<QString, QByteArray> loaded = ProjectFiles(project);
    ASSERT_TRUE(loaded.contains("FramesData/Hall.fm2")) << loaded.keys().join(", ").toStdString();

    // Cellar opened and left unchanged keeps its packs (and every other frame file) byte for byte.
    {
        const QRect cellar = OpenFrame(x, *editor, *menu, 1, game3::CellarColour);
        ASSERT_FALSE(cellar.isNull());
        ASSERT_TRUE(LeaveFrame(x, *editor, cellar, game3::CellarColour)) << Shot("frame-editor-cellar-stays");
        QThread::msleep(500);
        EXPECT_EQ(ProjectFiles(project), loaded);
    }

    // Hall: the red surface's corner is the frame's (0, 0) (no hotspot touches it).
    const QRect hall = OpenFrame(x, *editor, *menu, 2, game3::HallColour);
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
    QThread::msleep(500);
    screen = x.screenshot();
    run_e2e::SaveScreenshot(screen, "frame-editor-frmCoordinates");
    ASSERT_TRUE(editor->xdotool({"mouseup", "1"}));
    QThread::msleep(600);

    // The text: a right click on the empty surface, the text typed, OK, the font dialog's OK.
    const QPoint corner = origin + TextCorner;
    ASSERT_TRUE(editor->xdotool({"mousemove", QString::number(corner.x()), QString::number(corner.y()), "sleep", "0.2",
                                 "click", "3"}));
    const std::optional<XWindow> text = x.waitForWindow("^Add Text$", WindowTimeoutMs);
    ASSERT_TRUE(text.has_value()) << Shot("frame-editor-no-text-window");
    QThread::msleep(400);
    editor->type(*text, "Hello");
    QThread::msleep(300);
    screen = x.screenshot();
    run_e2e::SaveScreenshot(screen, "frame-editor-frmText");
    x.click(BoxButton(*text, TextOkFromRight));
    const std::optional<XWindow> font = x.waitForWindow("^Font$", WindowTimeoutMs);
    ASSERT_TRUE(font.has_value()) << Shot("frame-editor-no-font-dialog");
    QThread::msleep(400);
    run_e2e::SaveScreenshot(x.screenshot(), "frame-editor-font");
    x.pressKey(*font, "Return");
    ASSERT_TRUE(x.waitForNoWindow("^Font$", WindowTimeoutMs)) << Shot("frame-editor-font-stays");
    QThread::msleep(600);
    screen = x.screenshot();
    run_e2e::SaveScreenshot(screen, "frame-editor-edited");
    const QRect shownText = ColourBox(screen, QRect(corner, QSize(80, 30)), TextColour, 40);
    EXPECT_FALSE(shownText.isNull()) << run_e2e::SaveForDiagnosis(screen, "frame-editor-no-text").toStdString();

    ASSERT_TRUE(LeaveFrame(x, *editor, hall, game3::HallColour)) << Shot("frame-editor-hall-stays");
    QThread::msleep(500);
    const QMap<QString, QByteArray> left = ProjectFiles(project);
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
    x.click(scene.topLeft() + game3::DoorSpot);
    QRect message;
    QImage locked;
    {
        QElapsedTimer clock;
        clock.start();
        QImage previous;
        while (clock.elapsed() < SceneTimeoutMs) {
            QThread::msleep(200);
            const QImage now = x.screenshot();
            const QRect changed = ChangedBox(beforeClick, now, now.rect());
            if (!changed.isNull() && !previous.isNull() && ChangedBox(previous, now, now.rect()).isNull()) {
                message = changed;
                locked = now;
                break;
            }
            previous = now;
        }
    }
    ASSERT_FALSE(message.isNull()) << "no message after a click on the door; "
                                   << run_e2e::SaveForDiagnosis(x.screenshot(), "frame-editor-original-no-message").toStdString();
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
    QThread::msleep(500);
    screen = x.screenshot();
    run_e2e::SaveScreenshot(screen, "frame-editor-game");
    const QRect gameText = ColourBox(screen, QRect(scene.topLeft() + TextCorner - QPoint(10, 10), QSize(100, 50)),
                                     TextColour, 40);
    ASSERT_FALSE(gameText.isNull()) << run_e2e::SaveForDiagnosis(screen, "frame-editor-game-no-text").toStdString();
    // The glyphs start a few pixels inside the text's corner, as in the editor.
    EXPECT_EQ(gameText.topLeft() - scene.topLeft() - TextCorner, shownText.topLeft() - corner)
        << run_e2e::SaveForDiagnosis(screen, "frame-editor-game-text-place").toStdString();

    const QRect messageHere = messageInScene.translated(scene.topLeft());
    x.click(scene.topLeft() + OldDoorSpot);
    EXPECT_FALSE(WaitForPixels(x, messageHere, lockedPixels, 2000, &screen))
        << "the door still answers at its old place; "
        << run_e2e::SaveForDiagnosis(screen, "frame-editor-game-old-door").toStdString();
    x.click(scene.topLeft() + NewDoorSpot);
    EXPECT_TRUE(WaitForPixels(x, messageHere, lockedPixels, SceneTimeoutMs, &screen))
        << "no \"Locked\" at the door's new place; "
        << run_e2e::SaveForDiagnosis(screen, "frame-editor-game-new-door").toStdString();
    edited.killGroup();
}
