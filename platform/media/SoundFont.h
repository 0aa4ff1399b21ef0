#pragma once
// The General MIDI sound font that MIDI files play with, and the synthesizers that play it.
//
// The font is loaded once in the program (its headers, 12 MB of them, parsed; a preset's samples are
// read as a channel takes it up) and every synthesizer plays with that one copy. Loading it is the
// long part of a first MIDI file: a program that will play MIDI files (a game that holds some) has
// it loaded ahead on the media set-up thread (MediaSetUp.h), with a synthesizer that goes to the
// first MIDI player that asks, which waits for it while it is being made.
//
// The font's presets and samples count the channels and voices that use them, and FluidSynth
// guards those counts for one synthesizer only: every call on a synthesizer that plays the font,
// and on its MIDI file players, rendering included, is made holding LockSynthesizers().
//
// The font's state (the fonts loaded, the read-ahead, the test's hold) is SoundFont.cpp's alone,
// each part under a std::mutex of its own. The locks are taken in this order, never against it:
//   1. the making's turn: one synthesizer made at a time, so that the font is loaded once;
//   2. LockSynthesizers(): calls on the synthesizers, never held across a GStreamer call;
//   then, alone or last, the read-ahead's state and the test's hold, which are held only to read
//   or change them (a player waits for the read-ahead on a condition of its lock, holding none).
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/PlayerWatch.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace platform::media {

// The rate of the samples a synthesizer renders.
inline constexpr int SynthesizerSampleRate = 44100;
// Whether the font's preset samples are read only when a channel takes the preset up, and let go
// when none holds it any more, instead of the whole font as it loads: a MIDI file then costs its
// instruments, not the font's 140 MB.
inline constexpr bool SoundFontSamplesOnDemand = true;

// The voices a synthesizer starts with, and the most it may have: each costs about 8 KB, and most
// files sound few notes at once. A MIDI player gives its synthesizer more as its notes come near
// to using them all.
inline constexpr int SynthesizerStartingVoices = 64;
inline constexpr int SynthesizerMostVoices = 256;

// The installed General MIDI sound font: the system's default one, else FluidR3; empty when
// there is none.
QString GeneralMidiSoundFont();
// Why MIDI files do not play without one.
QString NoSoundFontError();

// New settings, as every MIDI player's synthesizer has them.
fluid_settings_t* NewSynthesizerSettings(const FluidSynth& fluid);
// Held for every call on a synthesizer that plays the font and on its players. Never held while
// a synthesizer is being made (LoadSoundFont, TakeSynthesizerReadAhead) or dropped.
[[nodiscard]] std::unique_lock<std::mutex> LockSynthesizers();

// A new synthesizer of those settings that plays the font (loaded now when no synthesizer has it
// yet), its channels taking up no preset until they are told one; nullptr when the font does not
// load. One synthesizer is made at a time, so that the font is loaded once. For a player (its ledger
// given), the making is the system's work, but the wait for another's counts against its deadline:
// a load that hangs holds one player, not every one behind it.
fluid_synth_t* LoadSoundFont(const FluidSynth& fluid, fluid_settings_t* settings, const QString& font,
                             CommandLedger* ledger);
// Lets go of a synthesizer LoadSoundFont made (the font stays for the others); nothing for nullptr.
void DropSynthesizer(const FluidSynth& fluid, fluid_synth_t* synth);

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

// For tests: how many synthesizers have been made to play the sound font in this program; whether a
// synthesizer read ahead waits for its player; the read-ahead forgotten (a synthesizer waiting is
// dropped), so that it may be asked again.
int SoundFontLoads();
bool SynthesizerReadAheadWaits();
void ForgetSoundFontReadAhead();
// For tests: run as the making of each synthesizer begins, while no other is made (a making that
// takes as long as the test holds it); nothing when empty.
void SetSoundFontLoadHold(std::function<void()> hold);

} // namespace platform::media
