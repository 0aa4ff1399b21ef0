// A frame's effect and dialogue companions, the orphan clean-up at opening, and following a
// hotspot's link, on test projects.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/FrameCompanions.h"
#include "platform/MessageBox.h"
#include "storage/HotspotAction.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

class FrameCompanions : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        QDir().mkpath(project->file("Temp"));
    }
    bool Exists(const QString& relative) const { return QFile::exists(project->file(relative)); }

    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

} // namespace

TEST_F(FrameCompanions, OrphansGoAtOpeningAndPairsStayInAnyLetterCase)
{
    project->writeFile("Frames/Lake.RWE", "s").writeFile("Frames/Lake.rwm", "m");  // a pair
    project->writeFile("Frames/Pond.rwe", "s");                                      // lone settings
    project->writeFile("Frames/Mist.rwm", "m");                                      // lone mask
    project->writeFile("Frames/Hall.fme", "f");
    EXPECT_TRUE(HasRipplingWaterEffect("Lake"));
    EXPECT_FALSE(HasRipplingWaterEffect("Pond"));
    RemoveOrphanEffectFiles();
    EXPECT_TRUE(Exists("Frames/Lake.RWE"));
    EXPECT_TRUE(Exists("Frames/Lake.rwm"));
    EXPECT_FALSE(Exists("Frames/Pond.rwe"));
    EXPECT_FALSE(Exists("Frames/Mist.rwm"));
    EXPECT_TRUE(Exists("Frames/Hall.fme"));
}

TEST_F(FrameCompanions, RemovalAsksAndActsOnlyOnYes)
{
    project->writeFile("Frames/Lake.rwe", "s").writeFile("Frames/Lake.rwm", "m");
    project->writeFile("FramesData/Lake.dlg", "d");

    messages.queueAnswer(platform::AnswerNo);
    RemoveRipplingWaterEffect("Lake");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Confirm?");
    EXPECT_EQ(messages.shown()[0].text, "Do you really want to remove the Rippling Water Effect from the frame named \"Lake\"?");
    EXPECT_TRUE(HasRipplingWaterEffect("Lake"));

    messages.queueAnswer(platform::AnswerYes);
    RemoveRipplingWaterEffect("Lake");
    EXPECT_FALSE(Exists("Frames/Lake.rwe"));
    EXPECT_FALSE(Exists("Frames/Lake.rwm"));

    messages.clear();
    messages.queueAnswer(platform::AnswerNo);
    RemoveDialogue("Lake");
    EXPECT_EQ(messages.shown()[0].text, "Do you really want to remove the dialogue from the frame named \"Lake\"?");
    EXPECT_TRUE(HasDialogue("Lake"));
    messages.queueAnswer(platform::AnswerYes);
    RemoveDialogue("Lake");
    EXPECT_FALSE(HasDialogue("Lake"));
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(FrameCompanions, FollowingALinkChecksTheClickFileAndTheTarget)
{
    WriteNewFrame(*project, "Kitchen", 0, "0");
    storage::HotspotAction unticked = GoToAction("Kitchen");
    unticked.GoToFrame = 0;
    storage::SaveHotspotActionFile(project->file("Temp/1b.dat"), unticked);
    storage::SaveHotspotActionFile(project->file("Temp/2b.dat"), GoToAction("Cellar"));
    storage::SaveHotspotActionFile(project->file("Temp/3b.dat"), GoToAction("Kitchen"));
    project->writeFile("Temp/4b.dat", "\"garbled");

    QStringList calls;
    bool followingDuringOpen = false;
    FollowLinkSteps steps;
    steps.enableMenuAndFramesWindow = [&](bool on) { calls << (on ? "enable" : "disable"); };
    steps.goBackToMenuScreen = [&] { calls << "menu"; };
    steps.openFrameInEditor = [&](const QString& frame) {
        followingDuringOpen = FollowingHotspotLink();
        calls << "open " + frame;
    };
    steps.bringEditorToFront = [&] { calls << "front"; };
    steps.pause = [&](double seconds) { calls << QString("pause %1").arg(seconds); };

    struct Case {
        int hotspot;
        QString title;
        QString textStart;
    };
    const Case refused[] = {
        {1, "No Link Found", "The selected hotspot is not linked to any frame."},
        {2, "Frame Not Found", "Frame Not Found: 'Cellar'.\n\nTo fix the broken link"},
        {9, "Error", "File Not Found: " + storage::ProjectPaths().ProjectTempPath + "9b.dat\n\nClick 'Refresh All'"},
        {4, "Error", "Error while trying to follow the link."},
    };
    for (const Case& c : refused) {
        messages.clear();
        FollowHotspotLink(c.hotspot, steps);
        ASSERT_EQ(messages.shown().size(), 1) << c.hotspot;
        EXPECT_EQ(messages.shown()[0].title, c.title);
        EXPECT_TRUE(messages.shown()[0].text.startsWith(c.textStart)) << messages.shown()[0].text.toStdString();
    }
    EXPECT_TRUE(calls.isEmpty());

    messages.clear();
    FollowHotspotLink(3, steps);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(calls, QStringList({"disable", "pause 0.3", "menu", "pause 0.3", "open Kitchen", "pause 0.3", "enable", "front"}));
    EXPECT_TRUE(followingDuringOpen);
    EXPECT_FALSE(FollowingHotspotLink());

    // A failure while opening still gives the windows back and clears the flag.
    calls.clear();
    steps.openFrameInEditor = [](const QString&) { throw std::runtime_error("broken pack"); };
    FollowHotspotLink(3, steps);
    EXPECT_EQ(calls.last(), "enable");
    EXPECT_FALSE(FollowingHotspotLink());
    EXPECT_EQ(messages.shown().last().text, "Error while trying to follow the link.");
}
