// The media module: the media library (sounds through GStreamer, videos through Qt Multimedia,
// MIDI files through FluidSynth), loaded on first use by the editor
// (platform::UseMediaModule) and by `run`, which carries it (platform::UseMediaModuleImage).
#include "platform/media/SystemMediaLibrary.h"

extern "C" Q_DECL_EXPORT platform::MediaLibrary* VarnholtMediaLibrary()
{
    return &platform::SystemMediaLibrary();
}
