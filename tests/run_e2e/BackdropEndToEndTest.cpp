// The full-screen backdrop on a real X server, bare and under a window manager (openbox): the
// listed window lies inside the backdrop with its shadow, a modal box stays above the backdrop,
// a drag on the title bar moves the window and its shadow, hiding and showing work, and quitting
// the mode gives the window back to the desktop at its place.
#include "GameScreen.h"
#include "XSession.h"
#include "XSessionTest.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using run_e2e::XSession;
using run_e2e::XWindow;

using run_e2e::SaveScreenshot;

class BackdropEndToEnd : public run_e2e::XSessionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && QStandardPaths::findExecutable("openbox").isEmpty())
            GTEST_SKIP() << "needs openbox";
        XSessionTest::SetUp();
        if (!Ready())
            return;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", x.display());
        environment.insert("HOME", temp.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", temp.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        if (GetParam()) {
            windowManager.setProcessEnvironment(environment);
            windowManager.start("openbox", {});
            ASSERT_TRUE(windowManager.waitForStarted(30000));
            ASSERT_TRUE(run_e2e::WaitForWindowManager(x));
        }
        demo.setProcessEnvironment(environment);
        demo.start(VH_BACKDROP_DEMO, {});
        ASSERT_TRUE(demo.waitForStarted(30000));
    }

    void TearDown() override
    {
        XSessionTest::TearDown();
        for (QProcess* process : {&demo, &windowManager})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    // Waits until the pixel's grey level satisfies the test; false when it never does.
    bool waitForPixel(QPoint at, const std::function<bool(int)>& test, int timeoutMs = run_e2e::EffectTimeoutMs)
    {
        return run_e2e::WaitUntil(
            [&] {
                const QImage shot = x.screenshot();
                return !shot.isNull() && test(qGray(shot.pixel(at)));
            },
            timeoutMs);
    }

    // Darker than the backdrop at the same height (its picture changes only from top to bottom).
    bool shadowAt(QPoint at)
    {
        return run_e2e::WaitUntil(
            [&] {
                const QImage shot = x.screenshot();
                return !shot.isNull() && qGray(shot.pixel(at)) + 4 < qGray(shot.pixel(QPoint(1010, at.y())));
            },
            run_e2e::EffectTimeoutMs);
    }

    QString Suffix() const { return GetParam() ? "-openbox" : "-bare"; }

    QProcess windowManager;
    QProcess demo;
};

TEST_P(BackdropEndToEnd, WindowsLiveInsideTheBackdropAndComeBackOut)
{
    const std::optional<XWindow> backdrop = x.waitForWindow("^Varnholt$", run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(backdrop.has_value()) << demo.readAllStandardError().toStdString();
    // The menu (200, 150, 400 x 260) inside the backdrop: its light title bar and its shadow.
    EXPECT_TRUE(waitForPixel(QPoint(300, 152), [](int grey) { return grey > 200; }));
    EXPECT_TRUE(shadowAt(QPoint(605, 415)));
    SaveScreenshot(x.screenshot(), "backdrop-shadows" + Suffix());

    // A modal box above the backdrop, closed with Escape.
    x.pressKey(*backdrop, "m");
    const std::optional<XWindow> box = x.waitForWindow("^Information$", run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(box.has_value()) << "no box";
    const QPoint middle = box->geometry.center();
    EXPECT_TRUE(waitForPixel(middle + QPoint(60, 0), [](int grey) { return grey > 240; })) << "the box is covered";
    SaveScreenshot(x.screenshot(), "backdrop-modal" + Suffix());
    x.pressKey(*box, "Escape");
    EXPECT_TRUE(x.waitForNoWindow("^Information$", run_e2e::EffectTimeoutMs));

    // A drag on the title bar moves the window and its shadow.
    x.drag(QPoint(300, 160), QPoint(360, 200));
    EXPECT_TRUE(waitForPixel(QPoint(360, 192), [](int grey) { return grey > 200; })) << "the window did not move";
    EXPECT_TRUE(shadowAt(QPoint(665, 455)));
    SaveScreenshot(x.screenshot(), "backdrop-dragged" + Suffix());

    // Hidden, then shown again.
    x.pressKey(*backdrop, "h");
    EXPECT_TRUE(waitForPixel(QPoint(360, 192), [](int grey) { return grey < 150; })) << "still shown";
    x.pressKey(*backdrop, "s");
    EXPECT_TRUE(waitForPixel(QPoint(360, 192), [](int grey) { return grey > 200; })) << "not shown again";

    // Given back: a window of its own at the same place, the backdrop gone.
    x.pressKey(*backdrop, "q");
    const std::optional<XWindow> menu = x.waitForWindow("^Main Menu$", run_e2e::EffectTimeoutMs);
    ASSERT_TRUE(menu.has_value()) << "the menu was not given back";
    EXPECT_TRUE(x.waitForNoWindow("^Varnholt$", run_e2e::EffectTimeoutMs));
    EXPECT_NEAR(menu->geometry.x(), 260, 12);
    EXPECT_NEAR(menu->geometry.y(), 190, 40);
    SaveScreenshot(x.screenshot(), "backdrop-givenback" + Suffix());
    x.pressKey(*menu, "x");
    EXPECT_TRUE(demo.waitForFinished(run_e2e::EffectTimeoutMs));
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, BackdropEndToEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Openbox" : "BareXvfb"; });

} // namespace
