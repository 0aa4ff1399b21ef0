#pragma once
// A MIDI player's synthesizer: FluidSynth's synthesizer with its settings, owned here and let go
// together, playing the events of a file as the player hands them over.
//
// It plays the program's one loaded sound font (SoundFont.h) through presets of its own, one for
// each of the font's instruments its channels take up: a channel that takes up an instrument holds
// it on the font (its samples are read then, without the voices' lock: only this player waits),
// and lets go of it once no voice the channel started with it rings any more. What FluidSynth
// counts on the font's samples as voices start and end is counted holding LockVoices(); rendering
// touches no count and takes no lock.
#include "platform/MidiSequence.h"
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/SoundFont.h"

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace platform::media {

class CommandLedger;

class MidiSynthesizer {
public:
    // A synthesizer for a player (the one the set-up thread read ahead, else a new one), or nullptr
    // with the reason in `error`.
    static std::unique_ptr<MidiSynthesizer> make(CommandLedger& ledger, QString* error);
    ~MidiSynthesizer();
    MidiSynthesizer(const MidiSynthesizer&) = delete;
    MidiSynthesizer& operator=(const MidiSynthesizer&) = delete;

    // Plays an event of a file now; how many voices it started. A note on a channel whose
    // instrument's samples are not read yet has them read first.
    int play(const MidiEvent& event);
    // Whether a system-exclusive message resets the synthesizer (GM, GM2, GS or XG system on),
    // and whether playing it would leave the bank selection as it is.
    static bool IsReset(QByteArrayView message);
    bool keepsBankSelection(QByteArrayView reset) const;
    // Whether the bank selection is the one a new synthesizer has (GS).
    bool selectsBanksAsNew() const { return style_ == BankStyle::Gs; }
    // Puts the bank selection back to a new synthesizer's (a GS reset, which silences the voices).
    void selectBanksAsNew();

    // Puts every channel back to what a file starts from, as a newly made synthesizer has it, with
    // controller messages: the voices still ringing take the new values and ring on. The controllers
    // (the General MIDI defaults), the pitch-wheel range, the channel's kind (drums on channel 10
    // only) and its tuning (none: equal temperament) are put back; a channel takes up the instrument
    // its first note plays in the sequence at once, its samples read, and one the sequence plays no
    // note on takes up none.
    void resetChannels(const MidiSequence* sequence);
    // Releases the notes sounding (they ring out), or silences every voice at once.
    void releaseNotes();
    void silence();
    int activeVoices() const;
    // Every channel lets go of its instrument (after silence: the samples are given back).
    void letGoOfInstruments();
    // Lets go of the instruments no channel holds any more whose voices have all ended; whether
    // some are still held for voices that ring.
    void letGoOfRungOutInstruments();
    bool lingers() const { return !lingering_.empty(); }

    // Renders frames of interleaved stereo, taking no lock.
    void render(float* frames, int count);

private:
    explicit MidiSynthesizer(const Synthesizer& made);

    enum class BankStyle { Gs, Gm, Xg };
    static std::optional<BankStyle> StyleOfReset(QByteArrayView message);

    // An instrument a channel let go of while its voices rang: held until none of them rings.
    struct Lingering {
        fluid_preset_t* instrument = nullptr;
        int channel = 0;
        std::vector<unsigned int> voices;
    };

    // The preset of ours for an instrument of the font (made the first time), and what it stands for.
    struct Standing {
        MidiSynthesizer* owner = nullptr;
        fluid_preset_t* instrument = nullptr;
    };
    static fluid_preset_t* presetOf(fluid_sfont_t* font, int bank, int program);
    static const char* fontName(fluid_sfont_t* font);
    static int dropFont(fluid_sfont_t* font);
    static const char* presetName(fluid_preset_t* preset);
    static int presetBank(fluid_preset_t* preset);
    static int presetNumber(fluid_preset_t* preset);
    static int noteOn(fluid_preset_t* preset, fluid_synth_t* synth, int channel, int key, int velocity);
    static void dropPreset(fluid_preset_t* preset);
    static const Standing* StandingOf(fluid_preset_t* preset);

    // The channels whose instrument may have changed hold what they play now: the samples of a new
    // one are read, an old one is let go of once its voices have ended. Without the voices' lock.
    void takeUpInstruments();
    // The voices playing on a channel now. With the voices' lock.
    std::vector<unsigned int> voicesOn(int channel) const;

    const FluidSynth& fluid_;
    Synthesizer made_;
    // Our font, which the synthesizer's channels take their presets from, and its presets by bank
    // and program.
    fluid_sfont_t* own_ = nullptr;
    std::map<std::pair<int, int>, fluid_preset_t*> presets_;
    // The instrument each channel holds, and whether it may have changed since.
    std::array<fluid_preset_t*, MidiChannels> held_{};
    std::array<bool, MidiChannels> changed_{};
    std::vector<Lingering> lingering_;
    // The voices of each note are told apart by a number of their own.
    unsigned int voiceGroup_ = 0;
    BankStyle style_ = BankStyle::Gs;
};

} // namespace platform::media
