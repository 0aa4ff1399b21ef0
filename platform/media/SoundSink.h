#pragma once
// Where the players' sound goes: the system's sound output (GStreamer's autoaudiosink, which takes
// the sound server where there is one, else the ALSA device), or, for tests, a pipeline of theirs.
#include <QByteArray>

typedef struct _GstElement GstElement;

namespace platform::media {

// Once GStreamer has started: leaves the sinks of the JACK and OpenAL libraries out of the system's
// choice of a sound sink (every player's, Qt Multimedia's too). The choice tries each sink in turn;
// where no JACK server runs, libjack deadlocks when two threads open a client at once (its JACK
// backend and JACK's own sink both do), and every player trying to start then waits for good.
void LeaveOutUnsafeSoundSinks();
// A new sink for a player's sound, floating; nullptr when none can be made.
GstElement* NewSoundSink();
// For tests: the sink as a GStreamer pipeline description of one bin (its sink pad the first
// element's), e.g. "audioconvert ! wavenc ! filesink location=..."; empty restores the system's.
void SetSoundSinkForTests(const QByteArray& description);

} // namespace platform::media
