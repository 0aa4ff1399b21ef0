#pragma once
// The waits of the end-to-end tests: each step waits until what it needs is true (a window, a
// still screen, a file, a pixel, a process end), with a deadline that only a real failure reaches
// on a machine busy with other work. A wait that runs out fails the test with what it waited for
// and for how long, and keeps the screen and the last screenshots in the test's own folder.
// These helpers are the only place where an end-to-end test pauses.
#include "PollUntil.h"
#include "XSession.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace run_e2e {

// Long enough for a loaded machine; reached only when the awaited thing never comes.
inline constexpr int EffectTimeoutMs = 60000;
// Two screenshots this far apart are at least a frame apart.
inline constexpr int FrameMs = 50;

// The folder that keeps the running test's screenshots (below the build folder, named after the
// test); made on first use.
QString TestScreensFolder();
// Clears the running test's folder, so that what it holds after a run is from that run.
void ClearTestScreens();
// Saves the screen now and the session's last screenshots into the test's folder, under name;
// the folder.
QString KeepScreens(const XSession& x, const QString& name);

// Polls done() every pollMs until it holds (a file written, a picture shown); false when it still
// does not after timeoutMs. The caller reports what failed.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = FrameMs)
{
    return fixtures::WaitUntil(done, timeoutMs, pollMs);
}
// Polls done() every pollMs until it holds. When it still does not after timeoutMs: a failure
// that says "waited N s for <what>" and where the screens were kept.
::testing::AssertionResult WaitFor(const XSession& x, const QString& what, const std::function<bool()>& done,
                                   int timeoutMs = EffectTimeoutMs, int pollMs = FrameMs);

// A window whose title matches the pattern (xdotool's syntax) shows and its pixels stopped
// changing: two equal screenshots a frame apart. *window gets it.
::testing::AssertionResult WaitForSteadyWindow(const XSession& x, const QString& titlePattern,
                                               XWindow* window = nullptr, int timeoutMs = EffectTimeoutMs);
// No visible window's title matches the pattern.
::testing::AssertionResult WaitForNoWindow(const XSession& x, const QString& titlePattern,
                                           int timeoutMs = EffectTimeoutMs);
// A window manager runs on the display (it announced itself on the root window).
::testing::AssertionResult WaitForWindowManager(const XSession& x, int timeoutMs = EffectTimeoutMs);
// The area of the screen (all of it when empty) stopped changing; *screen gets the last shot.
::testing::AssertionResult WaitForSteadyScreen(const XSession& x, const QString& what, const QRect& area = {},
                                               QImage* screen = nullptr, int timeoutMs = EffectTimeoutMs);
// The area differs from before, then stopped changing; *screen gets the last shot.
::testing::AssertionResult WaitForChangedScreen(const XSession& x, const QString& what, const QImage& before,
                                                const QRect& area = {}, QImage* screen = nullptr,
                                                int timeoutMs = EffectTimeoutMs);
// Takes the screen, runs action (a click, a key) and waits for the area to change and settle.
::testing::AssertionResult ActAndWaitForChange(const XSession& x, const QString& what,
                                               const std::function<void()>& action, const QRect& area = {},
                                               QImage* screen = nullptr, int timeoutMs = EffectTimeoutMs);
// The file exists, ready(its bytes) holds (by default: it is not empty) and it kept its size a
// frame apart (its writer is done).
::testing::AssertionResult WaitForFile(const XSession& x, const QString& path,
                                       const std::function<bool(const QByteArray&)>& ready = {},
                                       int timeoutMs = EffectTimeoutMs);
// The file is gone.
::testing::AssertionResult WaitForNoFile(const XSession& x, const QString& path, int timeoutMs = EffectTimeoutMs);
// The pixel at a point of the screen took the colour (within the tolerance per channel).
::testing::AssertionResult WaitForPixel(const XSession& x, QPoint at, const QColor& colour, int tolerance = 0,
                                        QImage* screen = nullptr, int timeoutMs = EffectTimeoutMs);
// The process ended.
::testing::AssertionResult WaitForProcessEnd(const XSession& x, QProcess& process, const QString& what,
                                             int timeoutMs = EffectTimeoutMs);
// Two screenshots gapMs apart (an animation's progress between them).
std::pair<QImage, QImage> ScreenshotsApart(const XSession& x, int gapMs = FrameMs);
// Short-lived evidence (a message that shows for a second): sampling starts before action runs
// and goes on screenshot after screenshot, while the action runs too, until shown(screenshot)
// holds; *caught gets the screenshot that showed it.
::testing::AssertionResult SampleUntilShown(const XSession& x, const QString& what,
                                            const std::function<void()>& action,
                                            const std::function<bool(const QImage&)>& shown, QImage* caught,
                                            int timeoutMs = EffectTimeoutMs);

// Watches for something that must not happen (a window that would open, a message that would
// show): happened() is polled every pollMs for durationMs. A failure says what happened and after
// how long, and keeps the screens. A watch on a busy machine can only miss a late effect, never
// fail for slowness: the tests keep these watches short and next to a check that does wait.
::testing::AssertionResult ExpectNothingFor(const XSession& x, const QString& what, int durationMs,
                                            const std::function<bool()>& happened, int pollMs = FrameMs);
// The same for something that would show briefly after an action: the screen is sampled from
// before the action, screenshot after screenshot, for durationMs; *last gets the last screenshot
// (the one that showed it, on a failure).
::testing::AssertionResult ExpectNothingShownFor(const XSession& x, const QString& what,
                                                 const std::function<void()>& action,
                                                 const std::function<bool(const QImage&)>& shown, int durationMs,
                                                 QImage* last = nullptr);

} // namespace run_e2e
