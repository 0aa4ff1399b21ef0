// The folder-copy window of the start-up stands below the first-use progress window, so neither
// covers the other's text; without that window it keeps its own place.
#include "imaging/StatusDisplay.h"
#include "kit/frmStatusDisplay.h"
#include "shell/windows/FirstUseCopyWindow.h"

#include <QProgressDialog>
#include <gtest/gtest.h>

namespace {

TEST(FirstUseCopyWindow, StandsBelowTheFirstUseProgressWindow)
{
    kit::StatusDisplayWindow status;
    imaging::SetStatusDisplay(&status);
    status.ShowWindow("Copying sample projects and resources, please wait...", "Preparing for first use...", 0, 11, 0);
    ASSERT_NE(status.window(), nullptr);

    shell::FirstUseCopyWindow copy;
    copy.begin(40);
    ASSERT_NE(copy.dialog(), nullptr);
    const QRect above = status.window()->frameGeometry();
    const QRect below = copy.dialog()->frameGeometry();
    EXPECT_FALSE(above.intersects(below));
    EXPECT_GT(below.top(), above.bottom());
    EXPECT_LE(qAbs(below.center().x() - above.center().x()), 1);
    copy.end();

    status.HideWindow();
    imaging::SetStatusDisplay(nullptr);
}

} // namespace
