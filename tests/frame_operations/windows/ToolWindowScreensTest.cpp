// The frames operations window drawn as recorded in each of its modes, at a fixed size with the
// tests' sample frames.
#include "frame_operations/windows/frmFramesOperations.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "tests/frame_operations/OperationsFixture.h"

#include <gtest/gtest.h>

using frame_operations::frmFramesOperations;

class FramesOperationsScreens : public OperationsTest {};

TEST_F(FramesOperationsScreens, EachModeDrawsAsRecorded)
{
    window_pictures::SteadyCursor cursor;
    frames({"Attic", "Hall", "Tower"});
    const std::pair<void (frmFramesOperations::*)(), const char*> modes[] = {
        {&frmFramesOperations::SetFramesMode, "frmFramesOperations_frames"},
        {&frmFramesOperations::SetResumeMode, "frmFramesOperations_resume"},
        {&frmFramesOperations::SetMergeFramesMode, "frmFramesOperations_merge"},
    };
    for (const auto& [set, name] : modes) {
        frmFramesOperations dialog;
        (dialog.*set)();
        dialog.resize(720, 480);
        EXPECT_TRUE(window_pictures::MatchesRecord(&dialog, name));
    }
}
