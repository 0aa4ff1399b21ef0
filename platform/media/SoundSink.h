#pragma once
// Where the players' sound goes: the system's sound output (GStreamer's autoaudiosink, which takes
// the sound server where there is one, else the ALSA device), or, for tests, a pipeline of theirs.
#include <QByteArray>

typedef struct _GstElement GstElement;

namespace platform::media {

// A new sink for a player's sound, floating; nullptr when none can be made.
GstElement* NewSoundSink();
// For tests: the sink as a GStreamer pipeline description of one bin (its sink pad the first
// element's), e.g. "audioconvert ! wavenc ! filesink location=..."; empty restores the system's.
void SetSoundSinkForTests(const QByteArray& description);

} // namespace platform::media
