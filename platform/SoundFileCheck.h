#pragma once
// What a sound file's own structure says before any player takes it. A MIDI file is read by our
// own reader (platform/MidiSequence.h) and played from the clean file it writes, so a MIDI file
// is refused only where that reader finds nothing to play: no header, a damaged header, a
// division of 0, no track, or a file larger than MidiFileLimitBytes. Every player and the
// resource window's preview ask here first. Other files pass.
#include <QString>

class QIODevice;

namespace platform {

// Whether the file at path starts as a standard MIDI file or a RIFF "RMID" file; reads only its
// first MidiStartBytes bytes. False when it cannot be opened.
bool IsMidiFile(const QString& path);

// Whether the file at path is by its first bytes a file of sound only (WAV, MP3, FLAC, AIFF, AU, or
// an Ogg file every stream of which is Vorbis, Opus or FLAC, by the first page of each stream): one
// given to a video player plays as a sound. False when it cannot be opened, and for an Ogg file
// whose head is cut or garbled. Reads from the device's start, a few kilobytes at most; the device
// is left anywhere.
bool IsSoundOnlyFile(QIODevice& file);
bool IsSoundOnlyFile(const QString& path);

// Why the file must not be played, in a sentence; empty when nothing is known against it (it
// is no MIDI file, or one with something to play). Reads from the device's start, at most
// MidiFileLimitBytes + 1 bytes; the device is left anywhere.
QString SoundFileDamage(QIODevice& file);
// The same for the file at path; empty when the file cannot be opened (a player then says so).
QString SoundFileDamage(const QString& path);

} // namespace platform
