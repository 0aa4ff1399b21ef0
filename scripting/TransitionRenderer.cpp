/*
 * Runs a transition as a blocking loop that measures the time, draws, advances the sound fades,
 * lets events run, checks the skip flag and waits for the next frame. Progress comes from the
 * clock and not from a step count, so slow drawing gives fewer steps rather than a longer
 * transition. A finished or skipped run goes on to the end step, while an exception in the loop
 * returns before it. The in-memory surface draws the same steps on pictures and records them.
 */
#include "scripting/TransitionRenderer.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "scripting/TransitionsModule.h"
#include "storage/GameErrorBox.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <exception>

namespace scripting {

namespace {

double NowSeconds()
{
    return platform::CurrentClock().milliseconds() / 1000.0;
}

struct Step {
    double elapsedRatio; // e / d, not clamped
    double progress;     // p, at most 1
    bool last;           // e exceeded d
};

// The duration must be above 0, which RenderTransition checks. For 0.5 seconds, 0.25 elapsed gives
// ratio and progress 0.5; 0.501 gives ratio 1.002, progress 1 and the last step. Elapsed time
// equal to the duration is not yet last.
Step Measure(double startTime, double duration)
{
    const double elapsed = NowSeconds() - startTime;
    if (elapsed <= duration)
        return {elapsed / duration, elapsed / duration, false};
    return {elapsed / duration, 1.0, true};
}

// Waits, without letting events run, for the next step: the display's next frame after now, or
// the first millisecond past the duration when that comes first (the clock counts whole
// milliseconds), so that the last step shows the end picture when the duration is over.
void WaitForNextStep(double startTime, double duration, double frameMilliseconds)
{
    const double elapsed = (NowSeconds() - startTime) * 1000;
    // With 20 ms frames and a duration of 500 ms, 30 ms elapsed leads to 40. At 490 the next frame
    // would be 500, which is not below the duration, so 501 is taken.
    const double nextFrame = (std::floor(elapsed / frameMilliseconds) + 1) * frameMilliseconds;
    const double pastEnd = std::floor(duration * 1000) + 1;
    const double next = nextFrame < duration * 1000 ? nextFrame : pastEnd;
    // Rounded up because the wait takes whole milliseconds; rounding down could wake before the
    // target.
    const double wait = std::ceil(next - elapsed);
    if (wait > 0)
        platform::Wait(qint64(wait), {}, false);
}

} // namespace

double DisplayFrameMilliseconds()
{
    constexpr double Fallback = 1000.0 / 60;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Fallback;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen ? screen->refreshRate() : 0;
    // A missing screen gives rate 0 and takes the fallback, as does a rate outside 1 to 1000, so
    // the result stays between 1 and 1000 ms.
    return rate >= 1 && rate <= 1000 ? 1000.0 / rate : Fallback;
}

void RenderTransition(double number, TransitionSurface& surface, double durationSeconds, const TransitionHooks& hooks)
{
    TransitionsModuleState& module = TransitionsModule();
    // Both flags are references, so a handler that sets the skip flag while events run is seen by
    // the loop at once.
    bool& skip = hooks.skipTransition ? *hooks.skipTransition : module.SkipTransition;
    bool& errorShown = hooks.transitionErrorShown ? *hooks.transitionErrorShown : module.TransitionErrorShown;
    const auto fade = [&](double progress) {
        if (hooks.fadeSoundChannels)
            hooks.fadeSoundChannels(progress);
    };
    const auto letEventsRun = [&] {
        if (hooks.letEventsRun)
            hooks.letEventsRun();
        else
            platform::LetEventsRun();
    };

    const double frameMilliseconds = hooks.frameMilliseconds > 0 ? hooks.frameMilliseconds : DisplayFrameMilliseconds();

    const bool whole = std::floor(number) == number;
    // A number such as 2.5 gives -1 and so only the end step. While the transition list is not
    // made, TransitionsCount is 0 and only number 0 passes.
    const int kind = whole && number >= 0 && number <= module.TransitionsCount ? int(number) : -1;
    const bool valid = kind >= 0 && (IsAlphablend(kind) || IsSlide(kind)) && durationSeconds > 0;

    try {
        if (valid) {
            module.RenderingTransition = true;
            // A skip request left from before must not end this transition.
            skip = false;
            if (IsAlphablend(kind)) {
                const double start = NowSeconds();
                for (;;) {
                    const Step step = Measure(start, durationSeconds);
                    surface.drawBlend(TransitionAlpha(step.progress));
                    fade(step.elapsedRatio);
                    letEventsRun();
                    // Checked after drawing, so even a skipped transition shows one step. The
                    // request is used up here, and the break still leads to the end step.
                    if (skip) {
                        module.RenderingTransition = false;
                        skip = false;
                        break;
                    }
                    if (step.last)
                        break;
                    WaitForNextStep(start, durationSeconds, frameMilliseconds);
                }
            } else {
                surface.prepareSlide(kind);
                letEventsRun();
                // The clock starts after the box is prepared and events have run, so that work
                // takes nothing from the slide's duration.
                const double start = NowSeconds();
                for (;;) {
                    const Step step = Measure(start, durationSeconds);
                    surface.placeMovingBox(kind, SlideBoxPosition(kind, surface.sceneSize(), step.progress));
                    letEventsRun();
                    fade(step.elapsedRatio);
                    if (skip) {
                        module.RenderingTransition = false;
                        skip = false;
                        break;
                    }
                    if (step.last)
                        break;
                    WaitForNextStep(start, durationSeconds, frameMilliseconds);
                }
            }
        }
    } catch (const std::exception& error) {
        if (!errorShown) {
            storage::ReportGameErrorBox(
                QStringLiteral(" Error rendering the full-screen alphablending transitions. This message will not "
                               "reappear until you restart the program. ")
                + platform::ErrorText(error));
        }
        errorShown = true;
        // The return passes by the reset below, so the flag is cleared here; the sound fades stay
        // where the last step left them.
        module.RenderingTransition = false;
        return;
    }

    // Finished, skipped and invalid transitions all arrive here. This is outside the try, so an
    // exception from the surface goes to the caller.
    surface.hideStartAndEnd();
    module.RenderingTransition = false;
    // A skip leaves the fades midway; progress 1 completes them.
    fade(1);
}

ImageTransitionSurface::ImageTransitionSurface(QImage start, QImage end)
    : start_(start.convertToFormat(QImage::Format_RGB32))
    , end_(end.convertToFormat(QImage::Format_RGB32))
    , scene_(start_)
{
}

void ImageTransitionSurface::drawBlend(int alpha)
{
    // Each step starts again from the start picture. Blending over the last result would add up:
    // two steps at half opacity would already show three quarters of the end picture.
    scene_ = start_;
    QPainter painter(&scene_);
    painter.setOpacity(alpha / 255.0);
    painter.drawImage(QPoint(0, 0), end_);
    ++steps_;
    alphas_ << alpha;
}

void ImageTransitionSurface::prepareSlide(int kind)
{
    moving_ = SlideMovingPicture(kind, start_, end_);
}

void ImageTransitionSurface::placeMovingBox(int, QPoint topLeft)
{
    // Nothing is cleared first: the box is twice the scene's size along its path and covers the
    // scene at each position from progress 0 to 1. prepareSlide() must have made moving_.
    QPainter painter(&scene_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(topLeft, moving_);
    ++steps_;
    positions_ << topLeft;
}

} // namespace scripting
