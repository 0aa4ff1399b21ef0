#pragma once
// What a sound file's own structure says before any player takes it. A media pipeline can stay
// stuck for good in a damaged file (a parser that never ends a track), so every player and the
// resource window's preview refuse a file that claims a structure and breaks it.
//
// Checked: a standard MIDI file (at the file's start, or as the "data" chunk of a RIFF "RMID"
// file): its header chunk holds at least format, track count and division, the division is not 0,
// every chunk up to the last track the header counts lies within the file (or the "data" chunk),
// and the file holds as many track chunks ("MTrk") as the header claims. Bytes after the last
// track are not looked at. Other files pass.
#include <QString>

class QIODevice;

namespace platform {

// Why the file must not be played, in a sentence; empty when nothing is known against it (it
// is no MIDI file, or a sound one). Reads from the device's start; the device is left anywhere.
QString SoundFileDamage(QIODevice& file);
// The same for the file at path; empty when the file cannot be opened (a player then says so).
QString SoundFileDamage(const QString& path);

} // namespace platform
