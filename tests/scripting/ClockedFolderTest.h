#pragma once
// A test with the fake clock, a recording message box and the project paths reset to a
// temporary project folder; each is put back when the test ends.
#include "GameBoxesShown.h"
#include "TempFolder.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "storage/ProjectPaths.h"

#include <gtest/gtest.h>

class ClockedFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        platform::SetMessageBoxService(&messages);
        storage::ProjectPaths() = {};
        storage::ProjectPaths().ProjectPath = folder.path();
    }
    void TearDown() override
    {
        platform::SetClock(nullptr);
        platform::SetMessageBoxService(nullptr);
        storage::ProjectPaths() = {};
    }

    TempFolder folder;
    platform::FakeClock clock;
    platform::RecordingMessageBox messages;
    // The game's error boxes handed over are shown as the game shows them.
    ScopedGameBoxesShown gameBoxes;
};
