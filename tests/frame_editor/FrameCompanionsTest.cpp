// A frame's effect and dialogue companions, the orphan clean-up at opening, and following a
// hotspot's link, on test projects.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "frame_editor/FrameCompanions.h"
#include "frame_editor/FrameDocument.h"
#include "platform/MessageBox.h"
#include "storage/HotspotAction.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

// Gives each test a current project with an empty working folder. The companion functions are
// called with a frame name alone and find the project through that global state.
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

    // Declared first so that it outlives the project built in it.
    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

} // namespace

// Lake's two files differ in the case of their extensions. A search for the exact spelling would
// take both for orphans on a case-sensitive file system and delete a working effect.
TEST_F(FrameCompanions, OrphansGoAtOpeningAndPairsStayInAnyLetterCase)
{
    project->writeFile("Frames/Lake.RWE", "s").writeFile("Frames/Lake.rwm", "m");  // a pair
    project->writeFile("Frames/Pond.rwe", "s");                                      // lone settings
    project->writeFile("Frames/Mist.rwm", "m");                                      // lone mask
    project->writeFile("Frames/Hall.fme", "f");
    EXPECT_TRUE(HasRipplingWaterEffect("Lake"));
    // Settings without their mask don't count as an effect.
    EXPECT_FALSE(HasRipplingWaterEffect("Pond"));
    RemoveOrphanEffectFiles();
    EXPECT_TRUE(Exists("Frames/Lake.RWE"));
    EXPECT_TRUE(Exists("Frames/Lake.rwm"));
    EXPECT_FALSE(Exists("Frames/Pond.rwe"));
    EXPECT_FALSE(Exists("Frames/Mist.rwm"));
    // The clean-up may touch effect files only, not the frame's other files in the same folder.
    EXPECT_TRUE(Exists("Frames/Hall.fme"));
}

TEST_F(FrameCompanions, DeletingRemovesTheFilesAndAFileAlreadyGoneIsNoError)
{
    project->writeFile("Frames/Lake.rwe", "s").writeFile("Frames/Lake.rwm", "m");
    project->writeFile("FramesData/Lake.dlg", "d");
    DeleteRipplingWaterEffect("Lake");
    EXPECT_FALSE(Exists("Frames/Lake.rwe"));
    EXPECT_FALSE(Exists("Frames/Lake.rwm"));
    DeleteDialogue("Lake");
    EXPECT_FALSE(HasDialogue("Lake"));
    // The files went in the calls above, so this run finds nothing to delete and must still
    // succeed quietly.
    EXPECT_NO_THROW(DeleteRipplingWaterEffect("Lake"));
    EXPECT_NO_THROW(DeleteDialogue("Lake"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FrameCompanions, FollowingALinkChecksTheClickFileAndTheTarget)
{
    // Gives the links to "Kitchen" an existing target; "Cellar" is left without a frame.
    WriteNewFrame(*project, "Kitchen", 0, "0");
    storage::HotspotAction unticked = GoToAction("Kitchen");
    // The target name stays in the file, so this checks that the tick decides and not the name.
    unticked.GoToFrame = 0;
    storage::SaveHotspotActionFile(project->file("Temp/1b.dat"), unticked);
    storage::SaveHotspotActionFile(project->file("Temp/2b.dat"), GoToAction("Cellar"));
    storage::SaveHotspotActionFile(project->file("Temp/3b.dat"), GoToAction("Kitchen"));
    project->writeFile("Temp/4b.dat", "\"garbled");

    // The callbacks write their names here, which makes the order of the steps comparable as one
    // list.
    QStringList calls;
    bool followingDuringOpen = false;
    FollowLinkSteps steps;
    steps.enableMenuAndFramesWindow = [&](bool on) { calls << (on ? "enable" : "disable"); };
    steps.goBackToMenuScreen = [&] { calls << "menu"; };
    steps.openFrameInEditor = [&](const QString& frame) {
        // The flag can only be seen while a link is being followed, so it is read from inside the
        // callback.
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
    // Hotspot 9 has no click file and hotspot 4 has one that can't be parsed; they get different
    // texts under the same title.
    const Case refused[] = {
        {1, "No Link Found", "The selected hotspot is not linked to any frame."},
        {2, "Frame Not Found", "Frame Not Found: 'Cellar'.\n\nTo fix the broken link"},
        {9, "Error", "File Not Found: " + storage::ProjectPaths().ProjectTempPath + "9b.dat\n\nClick 'Refresh All'"},
        {4, "Error", "Error while trying to follow the link."},
    };
    const FrameDocument document(storage::ProjectPaths().ProjectTempPath, storage::CurrentFrame().CurrentFrameName);
    for (const Case& c : refused) {
        const std::optional<LinkNotice> notice = FollowHotspotLink(document, c.hotspot, steps);
        ASSERT_TRUE(notice.has_value()) << c.hotspot;
        EXPECT_EQ(notice->title, c.title);
        EXPECT_TRUE(notice->text.startsWith(c.textStart)) << notice->text.toStdString();
    }
    // Refusals come before the first step, so the windows are not disabled for a link that can't
    // be followed.
    EXPECT_TRUE(calls.isEmpty());

    // No notice means that the link was followed.
    EXPECT_FALSE(FollowHotspotLink(document, 3, steps).has_value());
    // The menu and frames window are disabled before the first pause and enabled again only after
    // the frame has opened, and the editor comes to the front last.
    EXPECT_EQ(calls, QStringList({"disable", "pause 0.3", "menu", "pause 0.3", "open Kitchen", "pause 0.3", "enable", "front"}));
    EXPECT_TRUE(followingDuringOpen);
    EXPECT_FALSE(FollowingHotspotLink());

    // A failure while opening still gives the windows back and clears the flag.
    calls.clear();
    // A plain standard exception, so the error handling must not depend on the platform's own
    // error types.
    steps.openFrameInEditor = [](const QString&) { throw std::runtime_error("broken pack"); };
    const std::optional<LinkNotice> failure = FollowHotspotLink(document, 3, steps);
    // After the failure the windows are enabled, but the editor is not brought to the front.
    EXPECT_EQ(calls.last(), "enable");
    EXPECT_FALSE(FollowingHotspotLink());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->text, "Error while trying to follow the link.");
    EXPECT_TRUE(messages.shown().isEmpty()); // the window shows the notice
}
