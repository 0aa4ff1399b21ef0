#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/InitialFrameCheck.h"
#include "storage/windows/InitialFrameBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/VideoPlayback.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

class GameHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.makeCurrent();
        SetDefaultTexts(true);
    }
    void TearDown() override
    {
        ClearProjectSettings();
        ResetProjectPaths();
        ResetInterfaceTexts();
    }
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox skinned;
};

} // namespace

TEST_F(GameHelpersTest, InitialFrameMustBeChosenAndExist)
{
    project.writeFile("Frames/Entrance.fme", "");
    project.writeFile("Entrance.fme", "");
    struct Case {
        const char* frame;
        qint16 answer;
    };
    for (const Case& c : {Case{"Entrance", 0}, Case{"ENTRANCE", 0}, Case{"", 7}, Case{"Cellar", 7}, Case{"../Entrance", 7}}) {
        ProjectSettings().InitialFrame = c.frame;
        EXPECT_EQ(CheckInitialFrameChosen(), c.answer) << c.frame;
    }
    ASSERT_EQ(skinned.shown().size(), 3);
    const platform::SkinnedMessageRequest& box = skinned.shown()[0];
    EXPECT_EQ(box.title, "You must choose the initial frame.");
    EXPECT_EQ(box.text, "Before being able to proceed, you must choose the frame that you wish to appear when the "
                        "project starts.\\\\\\\\To do so, just click \"Project Properties...\" from the menu on the "
                        "left, and then change the \"Initial Frame\" setting.");
    EXPECT_EQ(box.buttons, QStringList{"Close"});
    EXPECT_EQ(box.icon, platform::SkinnedIcon::Information);
    EXPECT_EQ(box.placement, platform::SkinnedPlacement::BelowMainTitle);
    EXPECT_FALSE(box.neverDisplayAgainOption);
}

TEST_F(GameHelpersTest, VideoThatFailsToStartGivesTheGameErrorBox)
{
    platform::MessageRequests problems;
    ScriptedVideoPlayer good;
    StartVideo(good, problems);
    EXPECT_EQ(good.playCalls(), 1);
    EXPECT_TRUE(problems.isEmpty());

    ScriptedVideoPlayer bad("The file format is not supported.");
    StartVideo(bad, problems);
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(problems[0].text, InterfaceText(30) + " " + InterfaceText(31) +
                                    "\n\nUnable to play video file. The file format is not supported.");
}
