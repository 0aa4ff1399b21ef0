#pragma once
// A MIDI player's synthesizer: FluidSynth's synthesizer that plays the program's one loaded sound
// font (SoundFont.h), with its settings and the FluidSynth file player that plays a MIDI file on
// it, all owned here and let go together. It plays the file's events as it renders, and a note that
// would start more voices in one step than the synthesizer's queue can carry waits for the next.
//
// Every call made here but the making and the dropping is made holding LockSynthesizers(), which
// the caller takes (SoundFont.h).
#include "platform/MidiSequence.h"
#include "platform/media/FluidSynthLibrary.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::media {

class CommandLedger;

class MidiSynthesizer {
public:
    // A synthesizer for a player (the one the set-up thread read ahead, else a new one), or
    // nullptr with the reason in `error`. Made without the synthesizers' lock held.
    static std::unique_ptr<MidiSynthesizer> make(CommandLedger& ledger, QString* error);
    // Let go without the synthesizers' lock held.
    ~MidiSynthesizer();
    MidiSynthesizer(const MidiSynthesizer&) = delete;
    MidiSynthesizer& operator=(const MidiSynthesizer&) = delete;

    // A synthesizer made afresh in place of this one, which a file overran: no reset clears what it
    // leaves (the next file's player would never end). False, keeping this one, when none is made.
    // Without the synthesizers' lock held.
    bool renew(CommandLedger& ledger);

    // The sequence's file given to a new file player at the start, at that tempo; false when no
    // player can be made.
    bool startFile(const MidiSequence& sequence, double tempo);
    bool hasFile() const { return player_ != nullptr; }
    // Moves the file player to that tick (playing, it plays on from there); false when it refuses.
    bool seek(int tick);
    void play();
    void dropFile();
    // The tick the file player tells: as of the step before, rounded down.
    qint64 currentTick() const;
    // Sets the file player's tempo when it differs from the one it has (setting it restarts the
    // player's clock from its last whole tick, so a change of gain must not).
    void setTempo(double tempo);

    // Puts every channel back to what a file starts from, the General MIDI defaults a new
    // synthesizer has, as controller and program messages would: the voices still ringing take
    // the new values and ring on. A channel takes up the instrument its first note plays in the
    // sequence at once, and one the sequence plays no note on takes up none.
    void resetChannels(const MidiSequence* sequence);
    // Releases the notes sounding (they ring out), or silences every voice at once; the events
    // waiting are dropped either way.
    void releaseNotes();
    void silence();
    int activeVoices() const;

    // Plays the events waiting that may start now, then renders one step of StepFrames frames,
    // interleaved stereo.
    void renderStep(float* frames);

private:
    MidiSynthesizer(const FluidSynth& fluid, fluid_settings_t* settings, fluid_synth_t* synth);

    // A channel event of the file kept for a later step: its type, channel and two values.
    struct WaitingEvent {
        int type = 0;
        int channel = 0;
        int first = 0;
        int second = 0;
    };
    static int playEvent(void* data, fluid_midi_event_t* event);
    static bool isNoteOn(const WaitingEvent& event);
    bool mayStartNow(const WaitingEvent& event) const;
    int play(const WaitingEvent& taken, fluid_midi_event_t* event);
    void playWaiting(bool asMayStart);
    void makeRoomForANote();

    const FluidSynth& fluid_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    // The voices the synthesizer has, and how many started in the step rendering.
    int voices_ = 0;
    int startedThisStep_ = 0;
    // The player's events waiting for a step in which their voices may start, and the event they
    // are played again through.
    std::vector<WaitingEvent> waiting_;
    fluid_midi_event_t* rebuilt_ = nullptr;
    // The tempo the player was last given.
    double tempo_ = 1;
};

} // namespace platform::media
