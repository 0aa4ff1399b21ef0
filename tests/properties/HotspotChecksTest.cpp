/*
 * Checks which hotspot values are refused, by which numbered row and on which dialog page. A table
 * of small changes is applied to values that pass, and CheckHotspotValues then looks for files in
 * a temporary project and asks its confirmClose callback before accepting a hotspot that quits.
 * Rows run in order and the first failure is reported, but corrections already made to the values
 * remain. The later tests cover those corrections, the close question and the search for a looping
 * video.
 */
#include "properties/HotspotChecks.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace properties;

namespace {

// One change to valid values and the result it must give. The setter is a plain function pointer,
// so the lambdas in the table cannot capture anything.
struct CheckCase {
    const char* name;
    void (*set)(HotspotDialogValues&);
    int row;   // 0: valid
    // The page that the failure belongs to, or -1 when the values are valid.
    int page;
};

// Values that pass every check (with the fixture's picture and video present).
HotspotDialogValues Valid()
{
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    // Both names match files that Project creates, so a case can switch the look to picture or
    // looping video without failing on the file.
    v.pictureFile = "door.bmp";
    v.loopingVideoFile = "fire.avi";
    return v;
}

// Several cases show when a rule applies. A missing picture matters only while the look uses it,
// but bars and quotes are refused even in unticked fields. Speed 0 fails while -50 passes. The
// action video a.avi is not in the project, yet cases using it can pass, so its existence is not
// checked.
const CheckCase Cases[] = {
    {"picture without file", [](HotspotDialogValues& v) { v.look = HotspotLook::Picture, v.pictureFile.clear(); }, 1, PageGeneral},
    {"picture gone", [](HotspotDialogValues& v) { v.look = HotspotLook::Picture, v.pictureFile = "gone.bmp"; }, 2, PageGeneral},
    {"stale picture while transparent", [](HotspotDialogValues& v) { v.pictureFile = "gone.bmp"; }, 0, -1},
    {"looping video gone", [](HotspotDialogValues& v) { v.look = HotspotLook::LoopingVideo, v.loopingVideoFile = "gone.avi"; }, 3, PageGeneral},
    {"looping video not chosen", [](HotspotDialogValues& v) { v.look = HotspotLook::LoopingVideo, v.loopingVideoFile.clear(); }, 9, PageGeneral},
    {"no destination", [](HotspotDialogValues& v) { v.goToFrame = true; }, 4, PageGeneral},
    {"empty message", [](HotspotDialogValues& v) { v.showMessage = true; }, 5, PageAction},
    {"no video", [](HotspotDialogValues& v) { v.playVideo = true; }, 6, PageAction},
    {"no item", [](HotspotDialogValues& v) { v.addItem = true; }, 7, PageItem},
    {"close and go", [](HotspotDialogValues& v) { v.quit = v.goToFrame = true, v.targetFrame = "Hall"; }, 8, PageAction},
    {"speed 0", [](HotspotDialogValues& v) { v.look = HotspotLook::LoopingVideo, v.loopingVideoSpeed = "0"; }, 10, PageGeneral},
    {"speed not a number", [](HotspotDialogValues& v) { v.look = HotspotLook::LoopingVideo, v.loopingVideoSpeed = "fast"; }, 10, PageGeneral},
    {"negative speed", [](HotspotDialogValues& v) { v.look = HotspotLook::LoopingVideo, v.loopingVideoSpeed = "-50"; }, 0, -1},
    {"negative loops", [](HotspotDialogValues& v) { v.look = HotspotLook::LoopingVideo, v.loopingVideoPlayCount = "-1"; }, 11, PageGeneral},
    {"transition duration 0", [](HotspotDialogValues& v) { v.transition = true, v.transitionName = "Slide Up", v.transitionDuration = "0"; }, 12, PageGeneral},
    {"fade 0 without sounds", [](HotspotDialogValues& v) { v.fadeDuration = "0"; }, 13, PageAudio},
    {"two MIDI files", [](HotspotDialogValues& v) {
         // The extension is compared without regard to case, so these two count as two MIDI files
         // and fail.
         v.sounds[1] = {HotspotSoundRow::FileEntry, "a.MID"};
         v.sounds[4] = {HotspotSoundRow::FileEntry, "b.mid"};
     }, 14, PageAudio},
    {"MIDI and midi", [](HotspotDialogValues& v) {
         // Only .mid counts for this rule; a .midi file beside it does not make a second one.
         v.sounds[1] = {HotspotSoundRow::FileEntry, "a.mid"};
         v.sounds[4] = {HotspotSoundRow::FileEntry, "b.midi"};
     }, 0, -1},
    {"no transition style", [](HotspotDialogValues& v) { v.goBack = v.transition = true; }, 15, PageGeneral},
    {"bar in ticked script", [](HotspotDialogValues& v) { v.runScript = true, v.script = "a | b"; }, 16, PageAdvanced},
    {"bar in unticked script", [](HotspotDialogValues& v) { v.script = "a | b"; }, 16, PageAdvanced},
    {"close refused", [](HotspotDialogValues& v) { v.quit = true; }, 18, PageAction},
    {"quote in ticked message", [](HotspotDialogValues& v) { v.showMessage = true, v.message = "say \"hi\""; }, 19, PageAction},
    {"quote in unticked message", [](HotspotDialogValues& v) { v.message = "say \"hi\""; }, 19, PageAction},
    {"quote in video field", [](HotspotDialogValues& v) {
         v.playVideo = true, v.videoFile = "a.avi", v.placement = VideoPlacement::AtCoordinates, v.videoRectangle[1] = "2\"";
     }, 20, PageAction},
    {"video left 700", [](HotspotDialogValues& v) {
         v.playVideo = true, v.videoFile = "a.avi", v.placement = VideoPlacement::AtCoordinates, v.videoRectangle[0] = "700";
     }, 21, PageAction},
    {"video left -640", [](HotspotDialogValues& v) {
         // The left edge may lie one full screen width outside, so -640 is the last value that
         // passes and -641 fails.
         v.playVideo = true, v.videoFile = "a.avi", v.placement = VideoPlacement::AtCoordinates, v.videoRectangle[0] = "-640";
     }, 0, -1},
    {"video left -641", [](HotspotDialogValues& v) {
         v.playVideo = true, v.videoFile = "a.avi", v.placement = VideoPlacement::AtCoordinates, v.videoRectangle[0] = "-641";
     }, 22, PageAction},
    {"stretched width 5", [](HotspotDialogValues& v) {
         v.playVideo = true, v.videoFile = "a.avi", v.placement = VideoPlacement::Stretched, v.videoRectangle[2] = "5";
     }, 23, PageAction},
    {"full screen ignores coordinates", [](HotspotDialogValues& v) {
         // The placement keeps its initial value, with which the coordinates are not checked at
         // all.
         v.playVideo = true, v.videoFile = "a.avi", v.videoRectangle[0] = "9999";
     }, 0, -1},
};

// A project folder with one picture and one looping video, plus the paths and callback that the
// checks receive.
struct Project {
    TempFolder folder;
    HotspotCheckEnvironment environment;
    Project()
    {
        folder.write("Areas/door.bmp", "x");
        folder.write("Frames/fire.avi", "x");
        // The folder name is appended directly, which needs path() to end in a separator.
        environment.areasPath = folder.path() + "Areas/";
        environment.framesPath = folder.path() + "Frames/";
        // Refuses closing by default. This gives row 18 in the table, and a test that wants to go
        // on replaces the callback.
        environment.confirmClose = [] { return false; };
    }
};

} // namespace

TEST(HotspotChecks, RowsFailInOrderOnTheirPages)
{
    Project project;
    for (const CheckCase& c : Cases) {
        // Built anew for each case, since the checks may correct the values they are given.
        HotspotDialogValues v = Valid();
        c.set(v);
        const HotspotCheckResult result = CheckHotspotValues(v, project.environment);
        EXPECT_EQ(result.row, c.row) << c.name;
        EXPECT_EQ(result.valid, c.row == 0) << c.name;
        EXPECT_EQ(result.page, c.page) << c.name;
        // A refusal normally carries a message or the noQuotes flag. Row 18 is left out because
        // there the user has just answered the close question.
        if (!result.valid && c.row != 18) {
            EXPECT_TRUE(result.noQuotes || !result.message.isEmpty()) << c.name;
        }
    }
}

TEST(HotspotChecks, SilentCorrectionsStayWhateverTheOutcome)
{
    Project project;
    HotspotDialogValues v = Valid();
    v.cursor.clear();
    // An unticked transition gets 1 in place of a duration that is not positive. When ticked, 0 is
    // refused at row 12 instead.
    v.transitionDuration = "-2";   // row 12, transition unticked
    v.runScript = true;            // row 17, empty script
    v.playVideo = true;
    v.videoFile = "a.avi";
    v.placement = VideoPlacement::AtCoordinates;
    // Too small a width at coordinates resets the size to the screen's 640 x 480. The same 5 fails
    // at row 23 for a stretched video.
    v.videoRectangle[2] = "5";     // row 24
    EXPECT_TRUE(CheckHotspotValues(v, project.environment).valid);
    EXPECT_EQ(v.cursor, "DEFAULT");
    EXPECT_EQ(v.transitionDuration, "1");
    EXPECT_FALSE(v.runScript);
    EXPECT_EQ(v.videoRectangle[2], "640");
    EXPECT_EQ(v.videoRectangle[3], "480");

    // A later failure keeps the corrections made before it.
    HotspotDialogValues w = Valid();
    w.transitionDuration = "0";
    // The fade duration is not corrected, so 0 fails at row 13, after row 12 has already changed
    // the transition duration.
    w.fadeDuration = "0";
    EXPECT_EQ(CheckHotspotValues(w, project.environment).row, 13);
    EXPECT_EQ(w.transitionDuration, "1");
}

TEST(HotspotChecks, CloseWarningGoesOnOnlyWithYes)
{
    Project project;
    int asked = 0;
    // Counts the questions and answers yes, as the counter is at least 1 after the increment.
    project.environment.confirmClose = [&asked] { return ++asked > 0; };
    HotspotDialogValues v = Valid();
    v.quit = true;
    EXPECT_TRUE(CheckHotspotValues(v, project.environment).valid);
    EXPECT_EQ(asked, 1);

    // Close and go fail at row 8, before the question.
    v.goToFrame = true;
    v.targetFrame = "Hall";
    EXPECT_EQ(CheckHotspotValues(v, project.environment).row, 8);
    // The count is still 1, so the user is not asked about closing when the values fail anyway.
    EXPECT_EQ(asked, 1);
}

TEST(HotspotChecks, EmptyLoopingVideoPassesTheSearchOnlyWhileFramesHoldsAFile)
{
    Project project;
    HotspotDialogValues v = Valid();
    v.look = HotspotLook::LoopingVideo;
    v.loopingVideoFile.clear();
    // An empty name passes the file search at row 3 because fire.avi is in the folder, and row 9
    // then reports that no video was chosen.
    EXPECT_EQ(CheckHotspotValues(v, project.environment).row, 9);
    // With the folder empty, the search finds nothing, and the same values already fail at row 3.
    QFile::remove(project.folder.file("Frames/fire.avi"));
    EXPECT_EQ(CheckHotspotValues(v, project.environment).row, 3);
}
