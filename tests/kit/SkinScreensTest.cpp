// The skin controls drawn as recorded: the skinned frame with its title, glyphs, white frame,
// status bar and row buttons, and the title bar alone.
#include "kit/VHSkinControl.h"
#include "kit/VHTitleBarControl.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include <QWidget>
#include <gtest/gtest.h>

using window_pictures::MatchesRecord;

TEST(SkinScreens, SkinControlAndTitleBarDrawAsRecorded)
{
    for (const bool resizable : {true, false}) {
        QWidget host;
        host.resize(420, 300);
        auto* skin = new kit::VHSkinControl(&host);
        auto* frame = new QWidget(skin);
        frame->setObjectName("WhiteFrame");
        skin->setTitle("Project Properties");
        skin->setResizable(resizable);
        skin->setButtons("OK,Cancel,Apply");
        skin->ResizeRedraw();
        EXPECT_TRUE(MatchesRecord(&host, resizable ? "VHSkinControl_resizable" : "VHSkinControl_fixed"));
    }
    QWidget host;
    host.resize(500, 120);
    auto* bar = new kit::VHTitleBarControl(&host);
    bar->setTitle("Main Menu");
    bar->ResizeRedraw();
    EXPECT_TRUE(MatchesRecord(&host, "VHTitleBarControl"));
    bar->setButtonMinimize(false);
    EXPECT_TRUE(MatchesRecord(&host, "VHTitleBarControl_noMinimize"));
}
