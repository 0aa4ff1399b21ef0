#pragma once
// What the frame-editor end-to-end tests share: finding a frame's surface on the screen by its
// colour, opening a frame from the Frames window's list and leaving it, and the project's files
// for byte-for-byte comparisons. Every wait waits for an effect (Waits.h).
#include "EditorEndToEndTest.h"
#include "EditorSession.h"
#include "Waits.h"
#include "ProjectFixture.h"
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QRect>
#include <cstdlib>
#include <optional>

namespace frame_editor_e2e {

// The Frames window's rectangle on the screen, as the editor reports it.
inline QRect FramesWindow(const run_e2e::EditorSession& editor)
{
    return editor.windowRect(run_e2e::frames_window::Window);
}
// Where the editor's windows lie, right of the main menu.
inline constexpr QRect WorkArea(270, 0, run_e2e::XSession::ScreenWidth - 270, run_e2e::XSession::ScreenHeight);

inline bool Near(QRgb pixel, const QColor& colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
        && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The bounding box of the pixels of a colour (within a tolerance per channel) in an area.
inline QRect ColourBox(const QImage& screen, const QRect& area, const QColor& colour, int tolerance = 0)
{
    QRect box;
    const QRect within = area.intersected(screen.rect());
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (Near(screen.pixel(x, y), colour, tolerance))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The project's files with their digests, but for the working folders, Config (which the editor
// rewrites whenever it loads a project) and Thumbnails (made on display, deleted when a frame may
// have changed).
inline QMap<QString, QByteArray> ProjectFiles(const QString& project)
{
    QMap<QString, QByteArray> files = run_e2e::FolderDigests(project);
    for (auto it = files.begin(); it != files.end();) {
        if (it.key().startsWith(QLatin1String("Temp")) || it.key().startsWith(QLatin1String("Config/"))
            || it.key().startsWith(QLatin1String("Thumbnails/")))
            it = files.erase(it);
        else
            ++it;
    }
    return files;
}

// Where the picture shows on the screen within the area (every pixel within the tolerance per
// channel): its top-left corner, or nothing.
inline std::optional<QPoint> FindPicture(const QImage& screen, const QRect& area, const QImage& picture,
                                         int tolerance = 2)
{
    const QRect within = area.intersected(screen.rect());
    for (int top = within.top(); top + picture.height() - 1 <= within.bottom(); ++top)
        for (int left = within.left(); left + picture.width() - 1 <= within.right(); ++left) {
            bool same = true;
            for (int y = 0; same && y < picture.height(); ++y)
                for (int x = 0; same && x < picture.width(); ++x)
                    same = Near(screen.pixel(left + x, top + y), QColor::fromRgb(picture.pixel(x, y)), tolerance);
            if (same)
                return QPoint(left, top);
        }
    return std::nullopt;
}

// Answers the tip that may open with the Frame Editor panel; true when one was answered.
inline bool AnswerTip(const run_e2e::XSession& x)
{
    const std::optional<run_e2e::XWindow> tip = x.waitForWindow("^Tips$", 0);
    if (!tip)
        return false;
    x.pressKey(*tip, "Escape");
    x.waitForNoWindow("^Tips$", run_e2e::EditorSession::WindowTimeoutMs);
    return true;
}

// Selects the frame at a place of the Frames window (a row of its list, a card) and opens it with
// Return. The frame editor lies inside the editor's backdrop: it is found by the frame's colour.
// The surface's rectangle of that colour (at least minWidth wide), or an empty one (with a failure
// recorded). The place may show the selection already: the window is left to settle after the
// click (Return comes after the click in the program's queue either way).
inline QRect OpenFrameAt(const run_e2e::XSession& x, const run_e2e::EditorSession& editor, QPoint place,
                         const QColor& colour, int minWidth = 250)
{
    x.click(place);
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the Frames window after a click"));
    editor.xdotool({"key", "Return"});
    QRect surface;
    const bool shown = run_e2e::WaitFor(
        x, QStringLiteral("the frame editor's surface in %1").arg(colour.name()),
        [&] {
            if (AnswerTip(x))
                return false;
            surface = ColourBox(x.screenshot(), WorkArea, colour, 2);
            return surface.width() >= minWidth;
        },
        run_e2e::EffectTimeoutMs, 100);
    EXPECT_TRUE(shown) << "the frame did not open; " << run_e2e::KeepScreens(x, "frame-not-opened").toStdString();
    // A tip may open with the panel: the editor settles first.
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the opened frame"));
    if (AnswerTip(x)) {
        EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the opened frame, its tip answered"));
    }
    return shown ? surface : QRect();
}

// Opens the frame of the row of the Frames window's list, as OpenFrameAt.
inline QRect OpenFrame(const run_e2e::XSession& x, const run_e2e::EditorSession& editor, int row,
                       const QColor& colour, int minWidth = 250)
{
    return OpenFrameAt(x, editor, editor.at(run_e2e::frames_window::ListRow(row)), colour, minWidth);
}

// Leaves the frame with Backspace, pressed after a click on the editor's strip above the
// surface; false when the surface of that colour stays.
inline bool LeaveFrame(const run_e2e::XSession& x, const run_e2e::EditorSession& editor, const QRect& surface,
                       const QColor& colour)
{
    x.click(surface.topLeft() + QPoint(60, -10));
    // The strip takes no visible change: the editor has handled the click once it is still.
    EXPECT_TRUE(run_e2e::WaitForSteadyScreen(x, "the frame editor after a click on its strip"));
    editor.xdotool({"key", "BackSpace"});
    const bool left = run_e2e::WaitFor(
        x, QStringLiteral("the surface in %1 to go").arg(colour.name()),
        [&] { return ColourBox(x.screenshot(), surface, colour, 2).width() < 100; }, run_e2e::EffectTimeoutMs, 100);
    // What the frame editor writes when it closes is on disk once the editor is still.
    return left && run_e2e::WaitForSteadyScreen(x, "the editor after leaving the frame");
}

// The editor's end-to-end fixture, by the name these tests know it.
using EditorEndToEndTest = run_e2e::EditorEndToEndTest;

} // namespace frame_editor_e2e
