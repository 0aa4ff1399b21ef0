/*
 * Plays the sample game through its X windows and judges progress by pixels alone. Windows are
 * found by title, SceneOrigin turns a window into the scene's corner, and probe and step
 * coordinates are added to that corner. WaitForScene takes screenshots until the expected frame
 * shows, and PlayFromTheTitleScreen alternates it with PerformStep. Failures come back as text
 * that names a saved screenshot where one was taken.
 */
#include "GameScreen.h"

#include "Waits.h"

#include "RunningGame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>

namespace run_e2e {

QString TitleScreenPattern()
{
    return u'^' + QString::fromLatin1(sample_game::GameTitle) + u'$';
}

// The leading space is all that tells this title from the title screen's; with both patterns
// anchored, neither matches the other's window.
QString GameWindowPattern()
{
    return QStringLiteral("^ ") + QString::fromLatin1(sample_game::GameTitle) + u'$';
}

// The scene is centred across the window and sits at its bottom, so any extra height lies above
// it. With a 600 by 400 scene, a 640 by 430 window at (10, 10) would give (30, 40).
QPoint SceneOrigin(const XWindow& gameWindow)
{
    const QRect& g = gameWindow.geometry;
    return g.topLeft() + QPoint((g.width() - sample_game::SceneWidth) / 2, g.height() - sample_game::SceneHeight);
}

bool ColourMatches(const QImage& screen, QPoint at, const sample_game::ProbeColour& colour)
{
    // A point off the screen, or a null screenshot, counts as a mismatch, so a waiting caller
    // simply tries again.
    if (!screen.valid(at))
        return false;
    const QRgb pixel = screen.pixel(at);
    return std::abs(qRed(pixel) - colour.red) <= sample_game::ProbeTolerance &&
           std::abs(qGreen(pixel) - colour.green) <= sample_game::ProbeTolerance &&
           std::abs(qBlue(pixel) - colour.blue) <= sample_game::ProbeTolerance;
}

// The first matching probe wins, so the table's order decides when several match. No match gives
// an empty string.
QString FrameShown(const QImage& screen, QPoint sceneOrigin)
{
    for (const sample_game::FrameProbe& probe : sample_game::FrameProbes)
        if (ColourMatches(screen, sceneOrigin + QPoint(probe.x, probe.y), probe.colour))
            return QString::fromLatin1(probe.frame);
    return {};
}

QString ColourText(const QImage& screen, QPoint at)
{
    if (!screen.valid(at))
        return QStringLiteral("(outside the screen)");
    const QRgb pixel = screen.pixel(at);
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// afterStep is the index of the step just performed, -1 before the first. On a timeout *screen
// still holds the last screenshot, ready for diagnosis.
bool WaitForScene(const XSession& x, QPoint sceneOrigin, const QString& frame, int afterStep, int timeoutMs,
                  QImage* screen)
{
    return WaitUntil(
        [&] {
            *screen = x.screenshot();
            bool shown = FrameShown(*screen, sceneOrigin) == frame;
            // Checks belonging to other steps are skipped; those of this step must hold in the
            // same screenshot as the frame's probe.
            for (const sample_game::PixelCheck& check : sample_game::PixelChecks)
                if (check.afterStep == afterStep)
                    shown = shown && ColourMatches(*screen, sceneOrigin + QPoint(check.x, check.y), check.colour);
            return shown;
        },
        timeoutMs);
}

void PerformStep(const XSession& x, QPoint sceneOrigin, const sample_game::WalkthroughStep& step)
{
    if (step.kind == sample_game::StepKind::DragItem)
        x.drag(sceneOrigin + QPoint(step.x, step.y), sceneOrigin + QPoint(step.toX, step.toY));
    else
        x.click(sceneOrigin + QPoint(step.x, step.y));
}

void SaveScreenshot(const QImage& screen, const QString& name)
{
    // Without VH_SCREENSHOT_DIR nothing is saved.
    const QString folder = qEnvironmentVariable("VH_SCREENSHOT_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        screen.save(QDir(folder).filePath(name + ".png"));
}

QString SaveForDiagnosis(const QImage& screen, const QString& name)
{
    const QString folder = TestScreensFolder();
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    if (screen.isNull() || !screen.save(path))
        return QStringLiteral("(no screenshot)");
    return path;
}

void PressStart(const XSession& x, const XWindow& titleScreen)
{
    x.click(titleScreen.geometry.topLeft() + QPoint(sample_game::TitleStart.x, sample_game::TitleStart.y));
}

// game may be null; it only supplies error output for the failure text.
std::optional<XWindow> StartFromTheTitleScreen(const XSession& x, RunningGame* game, QString* failure)
{
    // The title screen takes the click once it stands still.
    XWindow title;
    if (!WaitForSteadyWindow(x, TitleScreenPattern(), &title)) {
        *failure = QStringLiteral("no title screen: ") + (game ? game->errorOutput() : QString());
        return std::nullopt;
    }
    PressStart(x, title);
    auto window = x.waitForWindow(GameWindowPattern(), EffectTimeoutMs);
    if (!window)
        *failure = QStringLiteral("no game window after Start: ") + (game ? game->errorOutput() : QString());
    return window;
}

QString PlayFromTheTitleScreen(const XSession& x, RunningGame& game, int steps, const QString& diagnosisName)
{
    QString failure;
    const auto window = StartFromTheTitleScreen(x, &game, &failure);
    if (!window)
        return failure;
    const QPoint origin = SceneOrigin(*window);
    QImage screen;
    // Waiting for the first frame keeps step 0 from clicking before the scene is drawn.
    if (!WaitForScene(x, origin, QString::fromLatin1(sample_game::TitleStart.frameAfter), -1, EffectTimeoutMs, &screen))
        return QStringLiteral("first frame not shown; screenshot ") + SaveForDiagnosis(screen, diagnosisName + QStringLiteral(".first"));
    // steps must not exceed the length of Walkthrough. The index i also selects the pixel checks,
    // so step 2 is followed by the checks whose afterStep is 2.
    for (int i = 0; i < steps; ++i) {
        const sample_game::WalkthroughStep& step = sample_game::Walkthrough[i];
        PerformStep(x, origin, step);
        if (!WaitForScene(x, origin, QString::fromLatin1(step.frameAfter), i, EffectTimeoutMs, &screen))
            return QStringLiteral("frame after step %1 not shown; screenshot ").arg(i)
                + SaveForDiagnosis(screen, diagnosisName + QStringLiteral(".step%1").arg(i));
    }
    return QString();
}

} // namespace run_e2e
