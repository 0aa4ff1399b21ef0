#include "platform/media/MidiSynthesizer.h"

#include "platform/media/MidiPassClock.h"
#include "platform/media/SoundFont.h"

#include <algorithm>

namespace platform::media {

namespace {

// A note may take this many voices (a preset of layered, stereo samples): a synthesizer whose
// voices in use come this near to all it has gets more before the note sounds.
constexpr int VoicesANoteMayTake = 16;
constexpr int VoicesAdded = 64;
// How many voices may start within one step. What a voice's start asks of the synthesizer's mixer
// (some fifty entries) waits in a queue made for the voices the synthesizer starts with, until the
// step renders; entries past its end are lost, and with them the voice's sound. The notes of a
// chord past this wait for the next step, in their order, with every event after them.
constexpr int VoiceStartsAStep = 48;

} // namespace

std::unique_ptr<MidiSynthesizer> MidiSynthesizer::make(CommandLedger& ledger, QString* error)
{
    const FluidSynth* fluid = LoadFluidSynth();
    if (!fluid) {
        *error = FluidSynthError();
        return nullptr;
    }
    const QString font = GeneralMidiSoundFont();
    if (font.isEmpty()) {
        *error = NoSoundFontError();
        return nullptr;
    }
    if (const std::optional<Synthesizer> ahead = TakeSynthesizerReadAhead(*fluid, font, ledger))
        return std::unique_ptr<MidiSynthesizer>(new MidiSynthesizer(*fluid, ahead->settings, ahead->synth));
    fluid_settings_t* settings = NewSynthesizerSettings(*fluid);
    fluid_synth_t* synth = LoadSoundFont(*fluid, settings, font, &ledger);
    if (!synth) {
        if (settings)
            fluid->delete_fluid_settings(settings);
        *error = QStringLiteral("The sound font \"%1\" could not be loaded, so MIDI files do not play.").arg(font);
        return nullptr;
    }
    return std::unique_ptr<MidiSynthesizer>(new MidiSynthesizer(*fluid, settings, synth));
}

MidiSynthesizer::MidiSynthesizer(const FluidSynth& fluid, fluid_settings_t* settings, fluid_synth_t* synth)
    : fluid_(fluid), settings_(settings), synth_(synth), voices_(SynthesizerStartingVoices)
{
}

MidiSynthesizer::~MidiSynthesizer()
{
    {
        const auto synthesizers = LockSynthesizers();
        dropFile();
        if (rebuilt_)
            fluid_.delete_fluid_midi_event(rebuilt_);
    }
    DropSynthesizer(fluid_, synth_);
    fluid_.delete_fluid_settings(settings_);
}

bool MidiSynthesizer::renew(CommandLedger& ledger)
{
    {
        const auto synthesizers = LockSynthesizers();
        dropFile();
    }
    fluid_synth_t* fresh = LoadSoundFont(fluid_, settings_, GeneralMidiSoundFont(), &ledger);
    if (!fresh)
        return false;
    DropSynthesizer(fluid_, synth_);
    synth_ = fresh;
    voices_ = SynthesizerStartingVoices;
    return true;
}

bool MidiSynthesizer::startFile(const MidiSequence& sequence, double tempo)
{
    dropFile();
    player_ = fluid_.new_fluid_player(synth_);
    if (!player_ || fluid_.fluid_player_set_playback_callback(player_, &MidiSynthesizer::playEvent, this) != FLUID_OK
        || fluid_.fluid_player_add_mem(player_, sequence.file().constData(), size_t(sequence.file().size())) != FLUID_OK) {
        dropFile();
        return false;
    }
    tempo_ = tempo;
    fluid_.fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, tempo_);
    return true;
}

bool MidiSynthesizer::seek(int tick)
{
    return player_ && fluid_.fluid_player_seek(player_, tick) == FLUID_OK;
}

void MidiSynthesizer::play()
{
    if (player_)
        fluid_.fluid_player_play(player_);
}

void MidiSynthesizer::dropFile()
{
    waiting_.clear();
    if (player_) {
        fluid_.fluid_player_stop(player_);
        fluid_.delete_fluid_player(player_);
        player_ = nullptr;
    }
}

qint64 MidiSynthesizer::currentTick() const
{
    return player_ ? fluid_.fluid_player_get_current_tick(player_) : 0;
}

void MidiSynthesizer::setTempo(double tempo)
{
    if (!player_ || tempo == tempo_)
        return;
    tempo_ = tempo;
    fluid_.fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, tempo_);
}

void MidiSynthesizer::resetChannels(const MidiSequence* sequence)
{
    const int channels = fluid_.fluid_synth_count_midi_channels(synth_);
    // Every controller but the volume, pan, balance, bank, effects and sound controllers: the
    // pitch wheel, pressure, modulation, expression, the pedals, the parameter numbers.
    for (int channel = 0; channel < channels; ++channel)
        fluid_.fluid_synth_cc(synth_, channel, 121, 0);
    for (int channel = 0; channel < channels; ++channel) {
        const auto cc = [&](int controller, int value) { fluid_.fluid_synth_cc(synth_, channel, controller, value); };
        cc(7, 100); // volume
        cc(39, 0);
        cc(10, 64); // pan
        cc(42, 0);
        cc(8, 64); // balance
        cc(40, 0);
        for (int sound = 70; sound <= 79; ++sound)
            cc(sound, 64);
        for (int effect = 91; effect <= 95; ++effect)
            cc(effect, 0);
        fluid_.fluid_synth_pitch_wheel_sens(synth_, channel, 2);
        const MidiChannelStart start = sequence && channel < MidiChannels ? sequence->channelStarts()[size_t(channel)]
                                                                           : MidiChannelStart();
        cc(0, start.bankMsb);
        cc(32, start.bankLsb);
        if (start.sounds)
            fluid_.fluid_synth_program_change(synth_, channel, start.program);
        else
            fluid_.fluid_synth_unset_program(synth_, channel);
        // The bank the file starts with is bank 0.
        cc(0, 0);
        cc(32, 0);
    }
}

void MidiSynthesizer::releaseNotes()
{
    waiting_.clear();
    fluid_.fluid_synth_all_notes_off(synth_, -1);
}

void MidiSynthesizer::silence()
{
    waiting_.clear();
    fluid_.fluid_synth_all_sounds_off(synth_, -1);
}

int MidiSynthesizer::activeVoices() const
{
    return fluid_.fluid_synth_get_active_voice_count(synth_);
}

void MidiSynthesizer::renderStep(float* frames)
{
    startedThisStep_ = 0;
    if (player_)
        playWaiting(true);
    fluid_.fluid_synth_write_float(synth_, MidiPassClock::StepFrames, frames, 0, 2, frames, 1, 2);
}

// Each event the file player plays, as it renders. A note that would start more voices in this
// step than may start in one waits for the next, and so does every event after it; a system event
// (which cannot be kept) has the events waiting played first.
int MidiSynthesizer::playEvent(void* data, fluid_midi_event_t* event)
{
    auto* synthesizer = static_cast<MidiSynthesizer*>(data);
    const FluidSynth& fluid = synthesizer->fluid_;
    const int type = fluid.fluid_midi_event_get_type(event);
    if (type < 0x80 || type >= 0xF0) {
        synthesizer->playWaiting(false);
        return fluid.fluid_synth_handle_midi_event(synthesizer->synth_, event);
    }
    const WaitingEvent taken{type, fluid.fluid_midi_event_get_channel(event), fluid.fluid_midi_event_get_key(event),
                             fluid.fluid_midi_event_get_value(event)};
    if (!synthesizer->waiting_.empty() || !synthesizer->mayStartNow(taken)) {
        synthesizer->waiting_.push_back(taken);
        return FLUID_OK;
    }
    return synthesizer->play(taken, event);
}

bool MidiSynthesizer::isNoteOn(const WaitingEvent& event)
{
    return event.type == 0x90 && event.second > 0;
}

bool MidiSynthesizer::mayStartNow(const WaitingEvent& event) const
{
    return !isNoteOn(event) || startedThisStep_ + VoicesANoteMayTake <= VoiceStartsAStep;
}

// Plays an event now (the player's own, else rebuilt from what was kept), counting the voices a
// note starts.
int MidiSynthesizer::play(const WaitingEvent& taken, fluid_midi_event_t* event)
{
    if (!event) {
        if (!rebuilt_ && !(rebuilt_ = fluid_.new_fluid_midi_event()))
            return FLUID_FAILED;
        event = rebuilt_;
        fluid_.fluid_midi_event_set_type(event, taken.type);
        fluid_.fluid_midi_event_set_channel(event, taken.channel);
        if (taken.type == 0xE0) {
            fluid_.fluid_midi_event_set_pitch(event, taken.first);
        } else {
            fluid_.fluid_midi_event_set_key(event, taken.first);
            fluid_.fluid_midi_event_set_value(event, taken.second);
        }
    }
    if (!isNoteOn(taken))
        return fluid_.fluid_synth_handle_midi_event(synth_, event);
    makeRoomForANote();
    const int before = fluid_.fluid_synth_get_active_voice_count(synth_);
    const int result = fluid_.fluid_synth_handle_midi_event(synth_, event);
    startedThisStep_ += std::max(fluid_.fluid_synth_get_active_voice_count(synth_) - before, 0);
    return result;
}

// Plays the events waiting, in their order: as many as may start in this step, or all.
void MidiSynthesizer::playWaiting(bool asMayStart)
{
    std::size_t played = 0;
    for (; played < waiting_.size(); ++played) {
        if (asMayStart && !mayStartNow(waiting_[played]))
            break;
        play(waiting_[played], nullptr);
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(played));
}

void MidiSynthesizer::makeRoomForANote()
{
    if (voices_ >= SynthesizerMostVoices || fluid_.fluid_synth_get_active_voice_count(synth_) + VoicesANoteMayTake <= voices_)
        return;
    const int more = std::min(voices_ + VoicesAdded, SynthesizerMostVoices);
    if (fluid_.fluid_synth_set_polyphony(synth_, more) == FLUID_OK)
        voices_ = more;
}

} // namespace platform::media
