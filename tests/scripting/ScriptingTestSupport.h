#pragma once
// A project folder with media files and recording players, for the sound and effect tests.
#include "ClockedFolderTest.h"

#include "platform/MediaPlayer.h"
#include "scripting/MediaPlayerBank.h"
#include "storage/EngineStatus.h"

class ScriptingTest : public ClockedFolderTest {
protected:
    void SetUp() override
    {
        ClockedFolderTest::SetUp();
        storage::ProjectPaths().AreasPath = folder.mkdir("Areas");
        storage::ProjectPaths().FramesPath = folder.mkdir("Frames");
        storage::EngineStatus().GameStopping = false;
    }

    // The recording player of the bank's slot.
    platform::RecordingMediaPlayer& recorder(int i)
    {
        return static_cast<platform::RecordingMediaPlayer&>(bank.GetMediaPlayerControlRef(i));
    }
    QString area(const QString& name) { return folder.write("Areas/" + name, "RIFF"); }

    scripting::MediaPlayerBank bank{[] { return std::make_unique<platform::RecordingMediaPlayer>(); }};
};
