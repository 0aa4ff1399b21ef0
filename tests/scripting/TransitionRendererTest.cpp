/*
 * Checks frame transitions in two ways: as single composed frames at a given progress, and as
 * whole runs against an in-memory surface that records its steps. In a run the renderer calls back
 * through the hooks, which move the fake clock, may raise the skip flag and collect the progress
 * handed to the sound fades. The flags for skipping, for a running transition and for an error
 * already shown are global, so they are cleared before each fixture test. Rendering should end
 * with the fades told 1.0, even when nothing is drawn.
 */
#include "ScriptingTestSupport.h"

#include "scripting/TransitionRenderer.h"
#include "scripting/TransitionsModule.h"

using namespace scripting;

namespace {

const QColor StartColour(200, 0, 0);
const QColor EndColour(0, 0, 200);

QImage Picture(QColor colour, QSize size = QSize(40, 30))
{
    // Tests compare whole images, and QImage compares the format as well as the pixels, so both
    // pictures share one format.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Supplies hooks that need no window and no real time, so that a ten-second transition can be
// tested at once.
class TransitionRendererTest : public ScriptingTest {
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        InitTransitionsList();
        TransitionsModule().SkipTransition = false;
        TransitionsModule().TransitionErrorShown = false;
        TransitionsModule().RenderingTransition = false;
        // Slides do not sleep: every pass of window events moves the fake clock on by 20 ms.
        hooks.letEventsRun = [this] {
            clock.advance(20);
            // Counts down to a simulated click. Zero means no click, and the first test keeps the
            // counter from going below it.
            if (skipAfterEvents > 0 && --skipAfterEvents == 0)
                TransitionsModule().SkipTransition = true;
        };
        hooks.fadeSoundChannels = [this](double progress) { fades << progress; };
    }

    TransitionHooks hooks;
    QList<double> fades;
    int skipAfterEvents = 0;
};

} // namespace

TEST(TransitionNames, IndexesAndComboEntries)
{
    InitTransitionsList();
    EXPECT_EQ(GetTransitionIndex("sLiDe lEFT"), 2);
    // An empty or unknown name gives 0, the value for no transition.
    EXPECT_EQ(GetTransitionIndex(""), 0);
    EXPECT_EQ(GetTransitionIndex("Dissolve"), 0);
    EXPECT_EQ(TransitionsComboEntries(),
              QStringList({"Alphablending", "Slide Left", "Slide Right", "Slide Up", "Slide Down"}));
    EXPECT_EQ(TransitionAlpha(0), 0);
    // Half of 255 is 127.5 and comes out as 128.
    EXPECT_EQ(TransitionAlpha(0.5), 128);
    EXPECT_EQ(TransitionAlpha(1), 255);
}

// Each slide at its start, middle and end: which picture stands where in the scene.
TEST(TransitionFrames, SlidesAndBlendShowTheRightPicturesAtStartMiddleAndEnd)
{
    const QImage start = Picture(StartColour);
    const QImage end = Picture(EndColour);
    struct Case {
        int kind;
        QPoint endSideAtMiddle;   // a point that shows the end picture halfway
        QPoint startSideAtMiddle; // a point that still shows the start picture
    };
    // The pictures are 40 x 30, so halfway the seam lies at x = 20 or y = 15, and the points stand
    // well to either side of it.
    const Case cases[] = {{TransitionSlideLeft, {5, 15}, {35, 15}},
                          {TransitionSlideRight, {35, 15}, {5, 15}},
                          {TransitionSlideUp, {20, 5}, {20, 25}},
                          {TransitionSlideDown, {20, 25}, {20, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ComposeTransitionFrame(c.kind, start, end, 0), start);
        EXPECT_EQ(ComposeTransitionFrame(c.kind, start, end, 1), end);
        const QImage middle = ComposeTransitionFrame(c.kind, start, end, 0.5);
        EXPECT_EQ(middle.pixelColor(c.endSideAtMiddle), EndColour);
        EXPECT_EQ(middle.pixelColor(c.startSideAtMiddle), StartColour);
    }
    // A kind of none is composed just like the blend. Halfway, red falls from 200 to 100 and blue
    // rises to 100, with a tolerance of 2 for rounding to whole alpha steps.
    for (int kind : {TransitionNone, TransitionAlphablend}) {
        EXPECT_EQ(ComposeTransitionFrame(kind, start, end, 0), start);
        EXPECT_EQ(ComposeTransitionFrame(kind, start, end, 1), end);
        const QColor middle = ComposeTransitionFrame(kind, start, end, 0.5).pixelColor(10, 10);
        EXPECT_NEAR(middle.red(), 100, 2);
        EXPECT_NEAR(middle.blue(), 100, 2);
    }
}

TEST_F(TransitionRendererTest, AlphablendRunsByElapsedTimeAndEndsOnTheEndPicture)
{
    ImageTransitionSurface surface(Picture(StartColour), Picture(EndColour));
    TransitionsModule().SkipTransition = true; // a click before the rendering does not skip it
    RenderTransition(1, surface, 0.1, hooks);
    // Each step takes 30 ms of the fake clock (events and the 10 ms sleep).
    EXPECT_EQ(surface.alphas().first(), 0);
    EXPECT_EQ(surface.alphas().last(), 255);
    // At 30 ms a step, three steps cover 90 ms and a fourth is needed to pass the 100 ms duration.
    EXPECT_GE(surface.steps(), 4);
    EXPECT_EQ(surface.scene(), Picture(EndColour));
    EXPECT_TRUE(surface.boxesHidden());
    EXPECT_FALSE(TransitionsModule().RenderingTransition);
    EXPECT_EQ(fades.last(), 1.0);
    EXPECT_GT(fades[fades.size() - 2], 1.0); // the last step passes e / d unclamped
}

TEST_F(TransitionRendererTest, SlidesMoveTheBoxAndASkipEndsAfterTheCurrentStep)
{
    ImageTransitionSurface surface(Picture(StartColour), Picture(EndColour));
    RenderTransition(3, surface, 1.0, hooks);
    EXPECT_EQ(surface.positions().first(), QPoint(0, 0));
    // The box ends one picture width, 40 pixels, to the left of where it began.
    EXPECT_EQ(surface.positions().last(), QPoint(-40, 0));
    EXPECT_EQ(surface.scene(), Picture(EndColour));

    ImageTransitionSurface skipped(Picture(StartColour), Picture(EndColour));
    // The skip is raised in the fourth pass of events. At 20 ms a pass the ten seconds would take
    // about 500 passes, so three steps show that the skip ended the run.
    skipAfterEvents = 4;
    fades.clear();
    RenderTransition(4, skipped, 10.0, hooks);
    EXPECT_EQ(skipped.steps(), 3);
    // The flag is cleared at the end, so one click does not skip the next transition too.
    EXPECT_FALSE(TransitionsModule().SkipTransition);
    EXPECT_TRUE(skipped.boxesHidden());
    EXPECT_EQ(fades.last(), 1.0);
}

TEST_F(TransitionRendererTest, InvalidNumbersOrDurationsDrawNothingAndCompleteTheFades)
{
    // The list has five transitions, so 6 is past its end; -1 and 2.5 are no valid number either.
    // The last two pairs have valid numbers but no positive duration.
    for (auto [number, duration] : {std::pair{6.0, 1.0}, {-1.0, 1.0}, {2.5, 1.0}, {1.0, 0.0}, {2.0, -3.0}}) {
        ImageTransitionSurface surface(Picture(StartColour), Picture(EndColour));
        fades.clear();
        RenderTransition(number, surface, duration, hooks);
        EXPECT_EQ(surface.steps(), 0);
        EXPECT_TRUE(surface.boxesHidden());
        // The single 1.0 lets pending sound fades finish although no step was drawn.
        EXPECT_EQ(fades, QList<double>({1.0}));
    }
}

TEST_F(TransitionRendererTest, AFailureIsReportedOnceAndSkipsTheEndStep)
{
    class Failing : public ImageTransitionSurface {
    public:
        using ImageTransitionSurface::ImageTransitionSurface;
        // Throws at the first blend, inside the rendering loop, to show how the renderer cleans
        // up.
        void drawBlend(int) override { throw std::runtime_error("blend unavailable"); }
    };
    for (int round = 0; round < 2; ++round) {
        Failing surface(Picture(StartColour), Picture(EndColour));
        RenderTransition(1, surface, 1.0, hooks);
        // The end step that hides the boxes is skipped, but the running flag must still be
        // cleared, or it would stay set after the failure.
        EXPECT_FALSE(surface.boxesHidden());
        EXPECT_FALSE(TransitionsModule().RenderingTransition);
    }
    // Two failures give one message, because the first sets TransitionErrorShown and the second
    // finds it set.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains("Error rendering the full-screen alphablending transitions."));
    EXPECT_TRUE(messages.shown()[0].text.contains("blend unavailable"));
    EXPECT_TRUE(TransitionsModule().TransitionErrorShown);
}
