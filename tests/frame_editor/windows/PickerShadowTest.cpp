// The destination-frame chooser over the full-screen backdrop: the shadow drawn under it while it
// is open goes when it closes, whether the Frames window was shown before or not.
#include "FramesWindowFixture.h"
#include "kit/UIBackgroundModule.h"

#include <QTest>
#include <QTimer>

using frame_editor::frmFrames;

namespace {

class PickerShadow : public FramesWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FramesWindowTest::SetUp();
        kit::ResetUIBackground();
        kit::EnableFullScreenMode();
    }
    void TearDown() override
    {
        window.reset();
        kit::ResetUIBackground();
        FramesWindowTest::TearDown();
    }
};

} // namespace

TEST_P(PickerShadow, NoShadowIsLeftWhereTheChooserWas)
{
    const bool framesShown = GetParam();
    makeFrames({"Hall", "Attic"});
    frmFrames& frames = open();
    if (!framesShown)
        kit::HideForm(&frames);
    kit::RenderShadows();
    const QRegion before = kit::Backdrop().BackPicture->drawn();
    const QPoint at(600, 400);
    QRegion during;
    // Once the chooser shows (the window manager lets events run before): its shadow, as its
    // activation draws it, then Esc.
    QTimer chooser;
    chooser.setInterval(10);
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        if (!frames.isVisible() || frames.windowModality() != Qt::ApplicationModal)
            return;
        chooser.stop();
        kit::RenderShadows();
        during = kit::Backdrop().BackPicture->drawn();
        QTest::keyClick(frames.LView, Qt::Key_Escape);
    });
    chooser.start();
    EXPECT_EQ(frames.OpenSelectFrame(at, "Hall"), "");
    ASSERT_TRUE(during.intersects(QRect(at, frames.size()).adjusted(0, 0, 40, 40))) << "no shadow under the chooser";
    EXPECT_EQ(kit::Backdrop().BackPicture->drawn(), before);
}

INSTANTIATE_TEST_SUITE_P(FramesWindow, PickerShadow, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Shown" : "Hidden"; });
