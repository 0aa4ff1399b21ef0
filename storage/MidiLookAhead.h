#pragma once
// Whether a game plays MIDI files, learnt beside its start: the sound font that MIDI files play
// with takes half a second and more to read, which the first MIDI file would otherwise wait for.
// A game that holds MIDI files has the media library read it ahead (platform::PrepareMidi); a
// game without reads none.
#include <QString>

#include <atomic>

namespace storage {

// Whether a frame's or a hotspot's sound names a MIDI file (".mid", ".midi", ".rmi", any case):
// the sound channels of the frames' settings and of the click and item-drop records, and their
// older sound and music items (storage/ProjectFrames.h reads them). Reads only the folders given
// (the Frames and FramesData folders), so it may run on any thread; gives up (false) once cancelled
// is set.
bool GameHoldsMidiFiles(const QString& framesFolder, const QString& framesDataFolder,
                        const std::atomic<bool>& cancelled);

// On the window thread, as a game starts: looks whether it holds MIDI files on a thread of its own,
// and when it does, the media library reads ahead on the window thread. A look still going on from
// an earlier start is given up first; one still going on at the program's end is given up then.
void LookForMidiFilesAhead(const QString& framesFolder, const QString& framesDataFolder);
// For tests: whether the last look has given its answer (on the window thread).
bool MidiLookAheadAnswered();

} // namespace storage
