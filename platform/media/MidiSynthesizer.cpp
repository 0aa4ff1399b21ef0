#include "platform/media/MidiSynthesizer.h"

#include "platform/media/PlayerWatch.h"

#include <algorithm>

namespace platform::media {

namespace {

constexpr int DrumChannel = 9;

// GS's "mode set" to GS, which a new synthesizer's bank selection is (without its 0xF0 and 0xF7).
constexpr char GsReset[] = {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41};

// The synthesizer whose call FluidSynth is in on this thread: FluidSynth calls our font and presets
// back only within a call on the synthesizer they belong to.
thread_local MidiSynthesizer* calling = nullptr;

class Calling {
public:
    explicit Calling(MidiSynthesizer* synthesizer) : before_(calling) { calling = synthesizer; }
    ~Calling() { calling = before_; }
    Calling(const Calling&) = delete;
    Calling& operator=(const Calling&) = delete;

private:
    MidiSynthesizer* before_;
};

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
    std::optional<Synthesizer> made = TakeSynthesizerReadAhead(*fluid, font, ledger);
    if (!made)
        made = MakeSynthesizer(*fluid, font, &ledger);
    if (!made) {
        *error = QStringLiteral("The sound font \"%1\" could not be loaded, so MIDI files do not play.").arg(font);
        return nullptr;
    }
    std::unique_ptr<MidiSynthesizer> synthesizer(new MidiSynthesizer(*made));
    if (!synthesizer->own_) {
        *error = QStringLiteral("The MIDI player cannot be made.");
        return nullptr;
    }
    return synthesizer;
}

MidiSynthesizer::MidiSynthesizer(const Synthesizer& made) : fluid_(*made.fluid), made_(made)
{
    own_ = fluid_.new_fluid_sfont(
        &MidiSynthesizer::fontName, &MidiSynthesizer::presetOf, [](fluid_sfont_t*) {},
        [](fluid_sfont_t*) -> fluid_preset_t* { return nullptr; }, &MidiSynthesizer::dropFont);
    if (!own_)
        return;
    const Calling call(this);
    const auto voices = LockVoices();
    if (fluid_.fluid_synth_add_sfont(made_.synth, own_) == FLUID_FAILED) {
        fluid_.delete_fluid_sfont(own_);
        own_ = nullptr;
        return;
    }
    // Adding the font set every channel's preset: they take up none until a file tells them one.
    for (int channel = 0; channel < MidiChannels; ++channel)
        fluid_.fluid_synth_unset_program(made_.synth, channel);
}

MidiSynthesizer::~MidiSynthesizer()
{
    const Calling call(this);
    if (own_) {
        const auto voices = LockVoices();
        fluid_.fluid_synth_remove_sfont(made_.synth, own_);
    }
    // The font and its holder stay for the program's life.
    const Synthesizer font = made_;
    DropSynthesizer(made_);
    for (const auto& [key, preset] : presets_) {
        delete static_cast<Standing*>(fluid_.fluid_preset_get_data(preset));
        fluid_.delete_fluid_preset(preset);
    }
    if (own_)
        fluid_.delete_fluid_sfont(own_);
    // Its voices have gone with it: what it held is let go of.
    for (fluid_preset_t* instrument : held_) {
        if (instrument)
            LetGoOfInstrument(font, instrument);
    }
    for (const Lingering& each : lingering_)
        LetGoOfInstrument(font, each.instrument);
    ReturnFreedSampleMemory();
}

int MidiSynthesizer::play(const MidiEvent& event)
{
    const Calling call(this);
    fluid_synth_t* synth = made_.synth;
    if (event.status == 0xF0) {
        const std::optional<BankStyle> style = StyleOfReset(event.systemExclusive);
        {
            const auto voices = LockVoices();
            fluid_.fluid_synth_sysex(synth, event.systemExclusive.data(), int(event.systemExclusive.size()), nullptr,
                                     nullptr, nullptr, 0);
        }
        if (style)
            style_ = *style;
        // A reset or a channel made a drum channel changes the channels' presets.
        changed_.fill(true);
        return 0;
    }
    const int type = event.status & 0xF0;
    const int channel = event.status & 0x0F;
    const int first = event.data[0];
    const int second = event.data[1];
    if (type == 0x90 && second > 0) {
        if (changed_[size_t(channel)])
            takeUpInstruments();
        const auto voices = LockVoices();
        const int before = fluid_.fluid_synth_get_active_voice_count(synth);
        fluid_.fluid_synth_noteon(synth, channel, first, second);
        return std::max(fluid_.fluid_synth_get_active_voice_count(synth) - before, 0);
    }
    const auto voices = LockVoices();
    switch (type) {
    case 0x80:
    case 0x90:
        fluid_.fluid_synth_noteoff(synth, channel, first);
        break;
    case 0xA0:
        fluid_.fluid_synth_key_pressure(synth, channel, first, second);
        break;
    case 0xB0:
        fluid_.fluid_synth_cc(synth, channel, first, second);
        break;
    case 0xC0:
        fluid_.fluid_synth_program_change(synth, channel, first);
        changed_[size_t(channel)] = true;
        break;
    case 0xD0:
        fluid_.fluid_synth_channel_pressure(synth, channel, first);
        break;
    case 0xE0:
        fluid_.fluid_synth_pitch_bend(synth, channel, first | second << 7);
        break;
    default:
        break;
    }
    return 0;
}

std::optional<MidiSynthesizer::BankStyle> MidiSynthesizer::StyleOfReset(QByteArrayView message)
{
    const auto is = [&message](std::initializer_list<int> bytes, std::initializer_list<int> any = {}) {
        if (message.size() < qsizetype(bytes.size()))
            return false;
        int at = 0;
        for (const int byte : bytes) {
            if (std::find(any.begin(), any.end(), at) == any.end() && quint8(message[at]) != byte)
                return false;
            ++at;
        }
        return true;
    };
    // GM and GM2 system on; GS mode set (to GS, or to GM); XG system on and reset to factory. The
    // device number (the second byte) may be any.
    if (is({0x7E, 0, 0x09, 0x01}, {1}) || is({0x7E, 0, 0x09, 0x03}, {1}))
        return BankStyle::Gm;
    if (is({0x41, 0, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00}, {1}))
        return BankStyle::Gs;
    if (is({0x41, 0, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x7F}, {1}))
        return BankStyle::Gm;
    if (is({0x43, 0, 0x4C, 0x00, 0x00, 0x7E, 0x00}, {1}) || is({0x43, 0, 0x4C, 0x00, 0x00, 0x7F, 0x00}, {1}))
        return BankStyle::Xg;
    return std::nullopt;
}

bool MidiSynthesizer::IsReset(QByteArrayView message)
{
    return StyleOfReset(message).has_value();
}

bool MidiSynthesizer::keepsBankSelection(QByteArrayView reset) const
{
    return StyleOfReset(reset) == style_;
}

void MidiSynthesizer::selectBanksAsNew()
{
    play(MidiEvent{0, 0xF0, {0, 0}, QByteArrayView(GsReset, sizeof GsReset)});
}

void MidiSynthesizer::resetChannels(const MidiSequence* sequence)
{
    const Calling call(this);
    fluid_synth_t* synth = made_.synth;
    {
        const auto voices = LockVoices();
        for (int channel = 0; channel < MidiChannels; ++channel) {
            // A controller is set only where it differs: each setting reaches every voice the
            // channel sounds.
            const auto cc = [&](int controller, int value) {
                int now = -1;
                if (fluid_.fluid_synth_get_cc(synth, channel, controller, &now) != FLUID_OK || now != value)
                    fluid_.fluid_synth_cc(synth, channel, controller, value);
            };
            fluid_.fluid_synth_set_channel_type(synth, channel, channel == DrumChannel ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
            fluid_.fluid_synth_deactivate_tuning(synth, channel, 0);
            // Every controller but the volume, pan, balance, bank, effects and sound controllers: the
            // pitch wheel, pressure, modulation, expression, the pedals, the parameter numbers.
            fluid_.fluid_synth_cc(synth, channel, 121, 0);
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
            fluid_.fluid_synth_pitch_wheel_sens(synth, channel, 2);
            const MidiChannelStart start = sequence ? sequence->channelStarts()[size_t(channel)] : MidiChannelStart();
            cc(0, start.bankMsb);
            cc(32, start.bankLsb);
            if (start.sounds)
                fluid_.fluid_synth_program_change(synth, channel, start.program);
            else
                fluid_.fluid_synth_unset_program(synth, channel);
            // The bank the file starts with is bank 0.
            cc(0, 0);
            cc(32, 0);
        }
    }
    changed_.fill(true);
    takeUpInstruments();
}

void MidiSynthesizer::releaseNotes()
{
    const Calling call(this);
    const auto voices = LockVoices();
    fluid_.fluid_synth_all_notes_off(made_.synth, -1);
}

void MidiSynthesizer::silence()
{
    const Calling call(this);
    const auto voices = LockVoices();
    fluid_.fluid_synth_all_sounds_off(made_.synth, -1);
}

int MidiSynthesizer::activeVoices() const
{
    const Calling call(const_cast<MidiSynthesizer*>(this));
    const auto voices = LockVoices();
    return fluid_.fluid_synth_get_active_voice_count(made_.synth);
}

void MidiSynthesizer::letGoOfInstruments()
{
    const Calling call(this);
    {
        const auto voices = LockVoices();
        for (int channel = 0; channel < MidiChannels; ++channel)
            fluid_.fluid_synth_unset_program(made_.synth, channel);
    }
    changed_.fill(true);
    letGoOfRungOutInstruments();
    ReturnFreedSampleMemory();
}

void MidiSynthesizer::letGoOfRungOutInstruments()
{
    const Calling call(this);
    if (std::find(changed_.begin(), changed_.end(), true) != changed_.end())
        takeUpInstruments();
    if (lingering_.empty())
        return;
    std::vector<std::pair<int, unsigned int>> playing;
    {
        const auto voices = LockVoices();
        std::vector<fluid_voice_t*> list(size_t(SynthesizerVoices) + 1, nullptr);
        fluid_.fluid_synth_get_voicelist(made_.synth, list.data(), int(list.size()), -1);
        for (fluid_voice_t* voice : list) {
            if (!voice)
                break;
            playing.emplace_back(fluid_.fluid_voice_get_channel(voice), fluid_.fluid_voice_get_id(voice));
        }
    }
    std::vector<fluid_preset_t*> rungOut;
    const auto rang = std::remove_if(lingering_.begin(), lingering_.end(), [&](const Lingering& each) {
        const bool rings = std::any_of(playing.cbegin(), playing.cend(), [&each](const auto& voice) {
            return voice.first == each.channel
                   && std::find(each.voices.cbegin(), each.voices.cend(), voice.second) != each.voices.cend();
        });
        if (!rings)
            rungOut.push_back(each.instrument);
        return !rings;
    });
    lingering_.erase(rang, lingering_.end());
    for (fluid_preset_t* instrument : rungOut)
        LetGoOfInstrument(made_, instrument);
}

void MidiSynthesizer::takeUpInstruments()
{
    const Calling call(this);
    std::vector<fluid_preset_t*> letGo;
    for (int channel = 0; channel < MidiChannels; ++channel) {
        if (!changed_[size_t(channel)])
            continue;
        changed_[size_t(channel)] = false;
        fluid_preset_t* now = nullptr;
        {
            const auto voices = LockVoices();
            if (fluid_preset_t* ours = fluid_.fluid_synth_get_channel_preset(made_.synth, channel))
                now = static_cast<Standing*>(fluid_.fluid_preset_get_data(ours))->instrument;
        }
        fluid_preset_t*& held = held_[size_t(channel)];
        if (now == held)
            continue;
        // Read now, before its first note; one whose samples cannot be read plays nothing.
        if (now && !HoldInstrument(made_, now))
            now = nullptr;
        if (held) {
            std::vector<unsigned int> ringing;
            {
                const auto voices = LockVoices();
                ringing = voicesOn(channel);
            }
            if (ringing.empty())
                letGo.push_back(held);
            else
                lingering_.push_back({held, channel, std::move(ringing)});
        }
        held = now;
    }
    for (fluid_preset_t* instrument : letGo)
        LetGoOfInstrument(made_, instrument);
}

std::vector<unsigned int> MidiSynthesizer::voicesOn(int channel) const
{
    std::vector<fluid_voice_t*> list(size_t(SynthesizerVoices) + 1, nullptr);
    fluid_.fluid_synth_get_voicelist(made_.synth, list.data(), int(list.size()), -1);
    std::vector<unsigned int> on;
    for (fluid_voice_t* voice : list) {
        if (!voice)
            break;
        if (fluid_.fluid_voice_get_channel(voice) == channel)
            on.push_back(fluid_.fluid_voice_get_id(voice));
    }
    return on;
}

void MidiSynthesizer::render(float* frames, int count)
{
    const Calling call(this);
    fluid_.fluid_synth_write_float(made_.synth, count, frames, 0, 2, frames, 1, 2);
}

// The preset of ours for the font's instrument at that bank and program, made the first time it is
// asked for; none where the font has no such instrument. Asked by FluidSynth as a channel's
// program changes, with the voices' lock held.
fluid_preset_t* MidiSynthesizer::presetOf(fluid_sfont_t* font, int bank, int program)
{
    MidiSynthesizer* owner = calling;
    if (!owner || owner->own_ != font)
        return nullptr;
    const FluidSynth& fluid = owner->fluid_;
    fluid_preset_t*& ours = owner->presets_[{bank, program}];
    if (ours)
        return ours;
    fluid_preset_t* instrument = fluid.fluid_sfont_get_preset(owner->made_.font, bank, program);
    if (!instrument) {
        owner->presets_.erase({bank, program});
        return nullptr;
    }
    ours = fluid.new_fluid_preset(font, &MidiSynthesizer::presetName, &MidiSynthesizer::presetBank,
                                  &MidiSynthesizer::presetNumber, &MidiSynthesizer::noteOn, &MidiSynthesizer::dropPreset);
    if (!ours) {
        owner->presets_.erase({bank, program});
        return nullptr;
    }
    fluid.fluid_preset_set_data(ours, new Standing{owner, instrument});
    return ours;
}

const char* MidiSynthesizer::fontName(fluid_sfont_t*)
{
    return "General MIDI";
}

// FluidSynth never deletes our font: it is taken out of the synthesizer before that goes.
int MidiSynthesizer::dropFont(fluid_sfont_t*)
{
    return 0;
}

const char* MidiSynthesizer::presetName(fluid_preset_t* preset)
{
    const Standing* standing = StandingOf(preset);
    return standing ? standing->owner->fluid_.fluid_preset_get_name(standing->instrument) : nullptr;
}

int MidiSynthesizer::presetBank(fluid_preset_t* preset)
{
    const Standing* standing = StandingOf(preset);
    return standing ? standing->owner->fluid_.fluid_preset_get_banknum(standing->instrument) : -1;
}

int MidiSynthesizer::presetNumber(fluid_preset_t* preset)
{
    const Standing* standing = StandingOf(preset);
    return standing ? standing->owner->fluid_.fluid_preset_get_num(standing->instrument) : -1;
}

// A note on a channel of ours: the font's instrument starts its voices, once the channel holds it
// (its samples read). Each note's voices have a number of their own, which tells the voices a
// channel started before it let an instrument go.
int MidiSynthesizer::noteOn(fluid_preset_t* preset, fluid_synth_t* synth, int channel, int key, int velocity)
{
    const Standing* standing = StandingOf(preset);
    if (!standing)
        return FLUID_FAILED;
    MidiSynthesizer& owner = *standing->owner;
    if (channel < 0 || channel >= MidiChannels || owner.held_[size_t(channel)] != standing->instrument)
        return FLUID_FAILED;
    if (++owner.voiceGroup_ == 0)
        ++owner.voiceGroup_;
    return owner.fluid_.fluid_synth_start(synth, owner.voiceGroup_, standing->instrument, 0, channel, key, velocity);
}

// FluidSynth never deletes our presets: the synthesizer deletes them after its font.
void MidiSynthesizer::dropPreset(fluid_preset_t*) {}

const MidiSynthesizer::Standing* MidiSynthesizer::StandingOf(fluid_preset_t* preset)
{
    return calling ? static_cast<const Standing*>(calling->fluid_.fluid_preset_get_data(preset)) : nullptr;
}

} // namespace platform::media
