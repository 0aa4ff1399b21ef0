#pragma once
// A project folder with media files and recording players, for the sound and effect tests.
#include "TempFolder.h"

#include "platform/Clock.h"
#include "platform/MediaPlayer.h"
#include "platform/MessageBox.h"
#include "scripting/MediaPlayerBank.h"
#include "storage/EngineStatus.h"
#include "storage/ProjectPaths.h"

#include <gtest/gtest.h>

class ScriptingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        platform::SetMessageBoxService(&messages);
        storage::ProjectPaths() = {};
        storage::ProjectPaths().ProjectPath = folder.path();
        storage::ProjectPaths().AreasPath = folder.mkdir("Areas");
        storage::ProjectPaths().FramesPath = folder.mkdir("Frames");
        storage::EngineStatus().GameStopping = false;
    }
    void TearDown() override
    {
        platform::SetClock(nullptr);
        platform::SetMessageBoxService(nullptr);
        storage::ProjectPaths() = {};
    }

    // The recording player of the bank's slot.
    platform::RecordingMediaPlayer& recorder(int i)
    {
        return static_cast<platform::RecordingMediaPlayer&>(bank.GetMediaPlayerControlRef(i));
    }
    QString area(const QString& name) { return folder.write("Areas/" + name, "RIFF"); }

    TempFolder folder;
    platform::FakeClock clock;
    platform::RecordingMessageBox messages;
    scripting::MediaPlayerBank bank{[] { return std::make_unique<platform::RecordingMediaPlayer>(); }};
};
