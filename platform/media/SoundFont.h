#pragma once
// The General MIDI sound font that MIDI files play with.
#include <QString>

namespace platform::media {

// Whether a synthesizer loads a preset's samples only when a channel first takes it, instead of
// the whole font as it starts.
inline constexpr bool SoundFontSamplesOnDemand = false;

// The installed General MIDI sound font: the system's default one, else FluidR3; empty when
// there is none.
QString GeneralMidiSoundFont();
// Why MIDI files do not play without one.
QString NoSoundFontError();

} // namespace platform::media
