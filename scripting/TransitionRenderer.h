#pragma once
// The transition renderer: animates from the start picture to the end picture over a duration,
// by elapsed time on the program clock, advancing the sound fades on every step. Steps follow the
// display's frames (one picture a refresh of the screen), and the last step comes at the end of
// the duration: the first moment the clock reads past it. It draws on a TransitionSurface: the
// game's transition boxes, or pictures in memory (ImageTransitionSurface).
#include <QImage>
#include <QPoint>
#include <QSize>
#include <functional>

namespace scripting {

class TransitionSurface {
public:
    virtual ~TransitionSurface() = default;
    // The scene's size (the destination box's size).
    virtual QSize sceneSize() const = 0;
    // An alphablend step: the destination shows the start picture with the end picture blended
    // over it at alpha 0 to 255, and is repainted.
    virtual void drawBlend(int alpha) = 0;
    // Before a slide: the moving box receives the other picture in its second half.
    virtual void prepareSlide(int kind) = 0;
    // A slide step: the moving box stands at topLeft, relative to the scene.
    virtual void placeMovingBox(int kind, QPoint topLeft) = 0;
    // The end step: the start and end boxes are hidden.
    virtual void hideStartAndEnd() = 0;
};

struct TransitionHooks {
    // Advances the pending sound fades (progress, not clamped); none when empty.
    std::function<void(double)> fadeSoundChannels;
    // Lets window events run; platform::LetEventsRun when empty.
    std::function<void()> letEventsRun;
    // The skip and error-shown flags; those of TransitionsModule() when null.
    bool* skipTransition = nullptr;
    bool* transitionErrorShown = nullptr;
    // Milliseconds between two pictures of the display; the primary screen's refresh when 0.
    double frameMilliseconds = 0;
};

// Milliseconds between two pictures of the primary screen; 60 a second without one.
double DisplayFrameMilliseconds();

// Renders transition number (a whole number 0 to 5; anything else, or a duration of 0 or less,
// goes straight to the end step). A failure of the surface (an exception) ends the rendering and
// is reported once per game in the game's error box, handed to the game's box host
// (storage/GameErrorBox.h); the end step is then not run.
void RenderTransition(double number, TransitionSurface& surface, double durationSeconds,
                      const TransitionHooks& hooks = {});

// The start and end pictures in memory; scene() is what the scene shows after each step.
class ImageTransitionSurface : public TransitionSurface {
public:
    ImageTransitionSurface(QImage start, QImage end);

    QSize sceneSize() const override { return start_.size(); }
    void drawBlend(int alpha) override;
    void prepareSlide(int kind) override;
    void placeMovingBox(int kind, QPoint topLeft) override;
    void hideStartAndEnd() override { boxesHidden_ = true; }

    const QImage& scene() const { return scene_; }
    bool boxesHidden() const { return boxesHidden_; }
    int steps() const { return steps_; }
    // The alpha or box position of each step, in order.
    const QList<int>& alphas() const { return alphas_; }
    const QList<QPoint>& positions() const { return positions_; }

private:
    QImage start_;
    QImage end_;
    QImage scene_;
    QImage moving_;
    bool boxesHidden_ = false;
    int steps_ = 0;
    QList<int> alphas_;
    QList<QPoint> positions_;
};

} // namespace scripting
