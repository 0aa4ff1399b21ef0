// A sound that the resource window brought into the project and the frame properties put on a
// channel is the file that the game plays when the frame opens: the name the dialog stores is
// found in the folder where the game looks for channel sounds.
#include "properties/FramePropertiesFile.h"

#include "../fixtures_support/ProjectFixture.h"
#include "../fixtures_support/TempFolder.h"
#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/ResourceFiles.h"
#include "platform/MediaPlayer.h"
#include "scripting/AudioFunctions.h"
#include "scripting/MediaPlayerBank.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class FrameSoundLookup : public ::testing::Test {
protected:
    void TearDown() override
    {
        scripting::ResetAudioModule();
        storage::ResetProjectPaths();
    }
    TempFolder temp;
};

} // namespace

TEST_F(FrameSoundLookup, ASoundImportedForAFrameChannelIsTheFileTheGamePlays)
{
    ProjectFixture project(temp.path(), QStringLiteral("Cellar"));
    project.makeCurrent();
    const QByteArray wav("RIFF\x24\0\0\0WAVEfmt ", 16);
    const QString source = temp.write(QStringLiteral("elsewhere/Drip Loop.WAV"), wav);
    platform::MessageRequests problems;
    const authoring::ImportResult imported =
        authoring::ImportIntoCategory(source, authoring::SoundsCategory, true, platform::AskWithBox(), problems);
    ASSERT_EQ(imported.outcome, authoring::ImportOutcome::Chosen);
    EXPECT_TRUE(problems.isEmpty());
    const QString name = imported.name;
    const QString stored = project.file(QStringLiteral("Areas/Drip Loop.WAV"));
    ASSERT_TRUE(QFileInfo(stored).isFile()) << "the sound is not where the resource window puts sounds";

    // Frame Properties > Audio: channel 1 plays the picked file in a loop.
    properties::FramePropertiesValues values =
        properties::DefaultFrameValues(640, 480, QStringLiteral("0.8"), QStringLiteral("2"));
    values.channels[0].play(name);
    values.channels[0].loop = true;
    values.channels[0].volume = 10;
    const QString fme = project.file(QStringLiteral("Frames/Cellar.fme"));
    properties::SaveFrameValues(fme, project.file(QStringLiteral("Frames/Cellar.chn")), values);

    // The frame opens in the game: its settings fill the channels, which load their players.
    const storage::FrameSettings settings = storage::LoadFrameSettingsFile(fme);
    scripting::ResetAudioModule();
    scripting::FillSoundChannelsFromFrame(settings.Channels, settings.FadeDuration);
    scripting::MediaPlayerBank bank([] { return std::make_unique<platform::RecordingMediaPlayer>(); });
    QList<platform::MessageRequest> warnings;
    scripting::SoundChannels sound(bank, [&warnings](const platform::MessageRequest& box) {
        warnings.append(box);
        return platform::AnswerOk;
    });
    sound.ApplySoundChannels();
    EXPECT_TRUE(warnings.isEmpty()) << "the stored name is found";

    const platform::MediaPlayer& player = bank.GetMediaPlayerControlRef(1);
    EXPECT_EQ(QFileInfo(player.FileName()).canonicalFilePath(), QFileInfo(stored).canonicalFilePath());
    EXPECT_EQ(player.PlayState(), platform::PlayStatePlaying);
    EXPECT_EQ(player.PlayCount(), 0); // endless
    EXPECT_EQ(player.Volume(), 0);    // volume 10 of 10
}
