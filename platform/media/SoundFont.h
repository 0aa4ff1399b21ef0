#pragma once
// The General MIDI sound font that MIDI files play with, and the synthesizers that load it.
//
// Loading the font is the long part of a first MIDI file (its samples are read, for half a second
// and more). A program that will play MIDI files (a game that holds some) has it read ahead on the
// media set-up thread (MediaSetUp.h): the synthesizer made there goes to the first MIDI player that
// asks, which waits for it while it is being made. Every other synthesizer loads the font itself,
// finding its samples in FluidSynth's cache while another synthesizer holds them.
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/PlayerWatch.h"

#include <QString>

#include <functional>
#include <optional>

namespace platform::media {

// The rate of the samples a synthesizer renders.
inline constexpr int SynthesizerSampleRate = 44100;
// Whether a synthesizer loads a preset's samples only when a channel first takes it, instead of
// the whole font as it starts: a MIDI file then costs its instruments, not the font's 140 MB.
// FluidSynth's sample cache still holds each sample loaded once for all synthesizers.
inline constexpr bool SoundFontSamplesOnDemand = true;

// The installed General MIDI sound font: the system's default one, else FluidR3; empty when
// there is none.
QString GeneralMidiSoundFont();
// Why MIDI files do not play without one.
QString NoSoundFontError();

// New settings, as every MIDI player's synthesizer has them.
fluid_settings_t* NewSynthesizerSettings(const FluidSynth& fluid);
// A synthesizer of those settings with the font loaded; nullptr when it does not load. One
// synthesizer loads the font at a time: those that start together would each read a copy of its
// samples, where the next finds the first one's in FluidSynth's cache. For a player (its ledger
// given), the load is the system's work, but the wait for another's load counts against its
// deadline: a load that hangs holds one player, not every one behind it.
fluid_synth_t* LoadSoundFont(const FluidSynth& fluid, fluid_settings_t* settings, const QString& font,
                             CommandLedger* ledger);

// A synthesizer with its own settings, the font loaded, of that FluidSynth.
struct Synthesizer {
    const FluidSynth* fluid = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

// On the window thread, as a program is found to play MIDI files: whether the font is to be read
// ahead now (false while a read-ahead is under way or waits for its player). From then on the
// first MIDI player waits for it.
bool AskSoundFontReadAhead();
// On the set-up thread: reads the font ahead, when that was asked and not yet done.
void ReadSoundFontAhead();
// Whether a read-ahead was asked that has not been done.
bool SoundFontReadAheadComing();
// On a MIDI player's thread: the synthesizer read ahead with that font, for the first player that
// asks, which waits (as the system's work) while it is being made; nothing when none was asked,
// another player took it, or it could not be made (FluidSynth not loaded, say). While the
// read-ahead waits its turn behind another player's load, the wait counts against the deadline.
std::optional<Synthesizer> TakeSynthesizerReadAhead(const FluidSynth& fluid, const QString& font, CommandLedger& ledger);

// For tests: how many times a synthesizer has loaded the sound font in this program; whether a
// synthesizer read ahead waits for its player; the read-ahead forgotten (a synthesizer waiting is
// dropped), so that it may be asked again.
int SoundFontLoads();
bool SynthesizerReadAheadWaits();
void ForgetSoundFontReadAhead();
// For tests: run as each load of the font begins, while no other load goes on (a load that takes
// as long as the test holds it); nothing when empty.
void SetSoundFontLoadHold(std::function<void()> hold);

} // namespace platform::media
