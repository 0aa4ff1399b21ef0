#include "storage/MidiLookAhead.h"

#include "platform/MediaEngine.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/ProjectFrames.h"

#include <QCoreApplication>

#include <thread>

namespace storage {

namespace {

bool NamesMidiFile(const QString& name)
{
    for (const char* extension : {".mid", ".midi", ".rmi"}) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool ChannelsNameMidiFile(const SoundChannelBlock& channels)
{
    for (const SoundChannelRecord& record : channels.records) {
        if (NamesMidiFile(record.file))
            return true;
    }
    return false;
}

// Touched on the window thread, but for the flag that gives a look up.
struct Look {
    std::thread thread;
    std::atomic<bool> cancelled{false};
    // The looks started, and whether the last one has answered.
    int started = 0;
    bool answered = true;
    bool watchingTheEnd = false;
};

// Never destroyed: a look is given up and joined before the application object goes.
Look& State()
{
    static Look& look = *new Look;
    return look;
}

// On the window thread: the look under way is given up and waited for (it stops at the next file).
void GiveUpLook()
{
    Look& look = State();
    look.cancelled.store(true);
    if (look.thread.joinable())
        look.thread.join();
    look.cancelled.store(false);
}

} // namespace

bool GameHoldsMidiFiles(const QString& framesFolder, const QString& framesDataFolder,
                        const std::atomic<bool>& cancelled)
{
    const FrameRecordQuestion namesMidiFile{
        [](const FrameSettings& settings) {
            return ChannelsNameMidiFile(settings.Channels) || NamesMidiFile(settings.OldSoundFile)
                   || NamesMidiFile(settings.OldMusicFile);
        },
        [](const HotspotAction& action) {
            return ChannelsNameMidiFile(action.Channels) || NamesMidiFile(action.OldSoundFile)
                   || NamesMidiFile(action.OldMusicFile);
        }};
    return AnyFrameRecordAnswersYes(framesFolder, framesDataFolder, namesMidiFile, &cancelled);
}

void LookForMidiFilesAhead(const QString& framesFolder, const QString& framesDataFolder)
{
    Look& look = State();
    GiveUpLook();
    if (!look.watchingTheEnd) {
        look.watchingTheEnd = true;
        qAddPostRoutine(GiveUpLook);
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    const int number = ++look.started;
    look.answered = false;
    look.thread = std::thread([application, framesFolder, framesDataFolder, number] {
        const bool holds = GameHoldsMidiFiles(framesFolder, framesDataFolder, State().cancelled);
        if (State().cancelled.load())
            return;
        // The application is there: it waits for this thread before it goes.
        QMetaObject::invokeMethod(
            application,
            [holds, number] {
                Look& look = State();
                if (number != look.started)
                    return; // a later start looks again
                look.answered = true;
                if (holds)
                    platform::PrepareMidi();
            },
            Qt::QueuedConnection);
    });
}

bool MidiLookAheadAnswered()
{
    return State().answered;
}

} // namespace storage
