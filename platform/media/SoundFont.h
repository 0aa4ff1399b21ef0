#pragma once
// The General MIDI sound font that MIDI files play with, and the synthesizers that play it.
//
// The font is loaded once in the program (its headers, 12 MB of them, parsed), on a holder
// synthesizer of its own that keeps it for the program's life and plays nothing. A player's
// synthesizer never holds the font itself: it plays the font's instruments (presets) through
// presets of its own (MidiSynthesizer.h), so that FluidSynth's counts of the channels that hold an
// instrument and of the voices that play a sample are touched only as this file says. An
// instrument's samples are read when the first player takes it up (HoldInstrument), on the holder,
// and given back when the last has let it go (LetGoOfInstrument): a MIDI file costs its
// instruments, not the font's 140 MB. Loading the font is the long part of a first MIDI file: a
// program that will play MIDI files has it loaded ahead on the media set-up thread (MediaSetUp.h),
// with a synthesizer that goes to the first MIDI player that asks, which waits for it while it is
// being made.
//
// The locks, each a std::mutex of this file's, are taken in this order and never against it:
//   1. the making's turn: one synthesizer made at a time, so that the font is loaded once;
//   2. the instruments': which instruments the players hold, and every call on the holder (taking
//      an instrument up reads its samples from disk; only players taking one up wait for it);
//   3. LockVoices(): every call on a player's synthesizer but rendering; a voice's start and end
//      count it on its samples, which FluidSynth guards for one synthesizer only. Held for FluidSynth
//      calls only: never across a GStreamer call or a read of samples, never while waiting for 1 or 2.
//   and alone, the read-ahead's state and the test's hold, held only to read or change them (a
//   player waits for the read-ahead on a condition of its lock, holding no other).
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/PlayerWatch.h"

#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace platform::media {

// The rate of the samples a synthesizer renders.
inline constexpr int SynthesizerSampleRate = 44100;
// The voices a player's synthesizer has: FluidSynth sizes the queue of what a voice's start asks of
// its mixer, and the ring of the voices that have ended, by them as it makes the synthesizer (and
// never again), so a synthesizer is made with all it may sound: past them a new note takes the voice
// of an older one, and no voice or event is lost. Each costs about 10 KB with its share of those:
// 112 of them (chords of 56 notes of two voices) keep seven MIDI files within twice the memory of
// seven sound files with room to spare, where 128 came within 1% of it and 256 went 8% past it.
inline constexpr int SynthesizerVoices = 112;

// The installed General MIDI sound font: the system's default one, else FluidR3; empty when
// there is none.
QString GeneralMidiSoundFont();
// Why MIDI files do not play without one.
QString NoSoundFontError();

// Held for every call on a player's synthesizer but the rendering (fluid_synth_write_float), which
// touches no count: the voices that ended are counted off by the next call.
[[nodiscard]] std::unique_lock<std::mutex> LockVoices();

// A player's synthesizer, its own settings, and the font it plays with the holder that keeps
// it, of that FluidSynth. Its channels hold no preset; it holds no font.
struct Synthesizer {
    const FluidSynth* fluid = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_sfont_t* font = nullptr;
    fluid_synth_t* holder = nullptr;
};

// A new synthesizer for a player (the font loaded now when no synthesizer has it yet); nothing when
// the font does not load. One synthesizer is made at a time, so that the font is loaded once. For a
// player (its ledger given), the making is the system's work, but the wait for another's counts
// against its deadline: a load that hangs holds one player, not every one behind it.
std::optional<Synthesizer> MakeSynthesizer(const FluidSynth& fluid, const QString& font, CommandLedger* ledger);
// Lets go of a synthesizer made so (its voices counted off first); nothing for none.
void DropSynthesizer(Synthesizer& synthesizer);

// The font's instrument held for a player's channel: its samples are read now when no channel of
// any player holds it (the instruments' lock is held meanwhile, never the voices'). False when it
// cannot be read.
bool HoldInstrument(const Synthesizer& synthesizer, fluid_preset_t* instrument);
// Lets go of an instrument held: once no channel holds it, its samples are given back.
void LetGoOfInstrument(const Synthesizer& synthesizer, fluid_preset_t* instrument);
// Gives the memory freed as samples were read or given back to the system (the allocator keeps
// freed blocks for later use): as a player lets go of its instruments once it has stopped.
void ReturnFreedSampleMemory();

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

// For tests: how many synthesizers have been made to play the sound font in this program; how many
// of the font's instruments the players hold now; whether a synthesizer read ahead waits for its
// player; the read-ahead forgotten (a synthesizer waiting is dropped), so that it may be asked again.
int SoundFontLoads();
int InstrumentsHeld();
bool SynthesizerReadAheadWaits();
void ForgetSoundFontReadAhead();
// For tests: run as the making of each synthesizer begins, while no other is made (a making that
// takes as long as the test holds it); nothing when empty.
void SetSoundFontLoadHold(std::function<void()> hold);

} // namespace platform::media
