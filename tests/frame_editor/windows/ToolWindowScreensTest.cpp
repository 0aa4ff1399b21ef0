// The frame editor's borderless windows drawn as recorded: the editor, the text dialog, the frame
// browser and the Frames window, at a fixed size with the tests' sample frames.
#include "FrameEditorFixture.h"
#include "FramesWindowFixture.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmBrowser.h"
#include "frame_editor/windows/frmText.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "shell/MainMenuState.h"
#include "storage/ProjectSettings.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include <QDir>
#include <gtest/gtest.h>

using window_pictures::MatchesRecord;

TEST_F(FrameEditorTest, EditorTextDialogAndBrowserDrawAsRecorded)
{
    // Lives to the end of the test, so it covers every picture compared below, not just the first.
    window_pictures::SteadyCursor cursor;
    colourFrame("Hall", {{HotspotRect(400, 400, 60, 40), {}, {}}});
    frame_editor::OpenFrameInEditor("Hall");
    EXPECT_TRUE(MatchesRecord(&window(), "frmMain"));

    frame_editor::frmText add(0, QString());
    EXPECT_TRUE(MatchesRecord(&add, "frmText_add"));
    frame_editor::frmText edit(1, "One\ntwo");
    EXPECT_TRUE(MatchesRecord(&edit, "frmText_edit"));

    QDir().mkpath(project->file("Thumbnails"));
    // The colour is raised by 60 before each use, so the three frames get the stored numbers 100,
    // 160 and 220. Changing the start or the step changes the recorded picture.
    int colour = 40;
    for (const char* name : {"Attic", "Bath", "Cellar"})
        WriteNewFrame(*project, name, 0, QString::number(colour += 60));
    // The thumbnails are made before the browser exists, so their files are already in the folder
    // when RefreshAll runs.
    frame_editor::RefreshThumbnails();
    frame_editor::frmBrowser browser;
    // The record is compared at this size, so a new size needs a new record.
    browser.resize(520, 380);
    browser.RefreshAll();
    EXPECT_TRUE(MatchesRecord(&browser, "frmBrowser"));
}

TEST_F(FramesWindowTest, FramesWindowDrawsAsRecorded)
{
    window_pictures::SteadyCursor cursor;
    makeFrames({"Attic", "Hall", "Tower"});
    frame_editor::frmFrames& frames = open();
    // Sized after open() and before the comparison, because the record holds for 560 x 420 only.
    frames.resize(560, 420);
    EXPECT_TRUE(MatchesRecord(&frames, "frmFrames"));
}
