#include "platform/media/SoundFont.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace platform::media {

namespace {

void LogFluidSynth(int level, const char* message, void*)
{
    if (level <= FLUID_ERR)
        qWarning("FluidSynth: %s", message);
}

// 1. The making's turn. Never destroyed: the set-up thread may still load at the end.
std::mutex& Making()
{
    static std::mutex& making = *new std::mutex;
    return making;
}

// 2. Which of the fonts' instruments the players' channels hold, and how many hold each; the
// holder's calls. Never destroyed: players' threads may still let go at the program's end.
struct HeldInstruments {
    std::mutex mutex;
    std::map<fluid_preset_t*, int> holders;
    // Samples were read or given back since the memory was last returned.
    bool changed = false;
};

HeldInstruments& Instruments()
{
    static HeldInstruments& instruments = *new HeldInstruments;
    return instruments;
}

std::atomic<int> fontLoads{0};

// From this size on, the allocator maps a block apart (its default, which it then raises).
constexpr int LargeBlockBytes = 128 * 1024;

// For tests: run as a load of the font begins, one load at a time.
struct LoadHolding {
    std::mutex mutex;
    std::function<void()> hold;
};

LoadHolding& LoadHold()
{
    static LoadHolding& holding = *new LoadHolding;
    return holding;
}

// The font read ahead: asked on the window thread (Coming), read on the set-up thread (Reading,
// then Ready, or Over when it could not be), taken by the first MIDI player (Over).
struct ReadAhead {
    enum class Stage { None, Coming, Reading, Ready, Over };
    std::mutex mutex;
    std::condition_variable ended;
    Stage stage = Stage::None;
    // A player waits for it: a later one loads the font itself.
    bool claimed = false;
    // Reading, the set-up thread has its turn to load the font (no other load goes on).
    bool loading = false;
    QString font;
    Synthesizer made;
};

// Never destroyed: the set-up thread may still read the font at the program's end.
ReadAhead& Ahead()
{
    static ReadAhead& ahead = *new ReadAhead;
    return ahead;
}

void SetLogging(const FluidSynth& fluid)
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid.fluid_set_log_function(level, LogFluidSynth, nullptr);
}

fluid_settings_t* NewSettings(const FluidSynth& fluid)
{
    SetLogging(fluid);
    fluid_settings_t* settings = fluid.new_fluid_settings();
    if (!settings)
        return nullptr;
    fluid.fluid_settings_setnum(settings, "synth.sample-rate", SynthesizerSampleRate);
    fluid.fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid.fluid_settings_setint(settings, "synth.lock-memory", 0);
    return settings;
}

} // namespace

QString GeneralMidiSoundFont()
{
    const QStringList candidates{QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
                                 QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
                                 QStringLiteral("/usr/share/soundfonts/default.sf2"),
                                 QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2")};
    for (const QString& candidate : candidates) {
        const QFileInfo font(candidate);
        if (font.isFile() && font.isReadable())
            return font.canonicalFilePath();
    }
    return QString();
}

QString NoSoundFontError()
{
    return QStringLiteral("MIDI files do not play: no General MIDI sound font is installed "
                          "(the package fluid-soundfont-gm installs one).");
}

std::unique_lock<std::mutex> LockVoices()
{
    // 3. Never destroyed: players' threads may still render at the program's end.
    static std::mutex& voices = *new std::mutex;
    return std::unique_lock(voices);
}

namespace {

// A font loaded, on a synthesizer of its own that keeps it for the program's life and plays
// nothing: its samples are read for the instruments the players hold (pinned on it), and only
// then, since its channels hold no preset.
struct LoadedFont {
    // The library's, told apart by a function of it (a library loaded again gives the same).
    void* library = nullptr;
    QString font;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* holder = nullptr;
    fluid_sfont_t* sfont = nullptr;
};

// The fonts loaded, only ever read or added to while Making() is held. Never destroyed.
std::vector<LoadedFont>& LoadedFonts()
{
    static std::vector<LoadedFont>& fonts = *new std::vector<LoadedFont>;
    return fonts;
}

void* LibraryOf(const FluidSynth& fluid)
{
    return reinterpret_cast<void*>(fluid.new_fluid_synth);
}

// The font loaded, loading it now if no synthesizer has it; nullptr when it does not load. With
// Making() held.
const LoadedFont* FontLoaded(const FluidSynth& fluid, const QString& font)
{
    std::vector<LoadedFont>& fonts = LoadedFonts();
    for (const LoadedFont& loaded : fonts) {
        if (loaded.library == LibraryOf(fluid) && loaded.font == font)
            return &loaded;
    }
    LoadedFont loaded{LibraryOf(fluid), font, NewSettings(fluid), nullptr, nullptr};
    if (!loaded.settings)
        return nullptr;
    // Its presets' samples are read when they are pinned, not as the font loads. It never renders:
    // one voice is all it needs.
    fluid.fluid_settings_setint(loaded.settings, "synth.dynamic-sample-loading", 1);
    fluid.fluid_settings_setint(loaded.settings, "synth.polyphony", 1);
    loaded.holder = fluid.new_fluid_synth(loaded.settings);
    const int id = loaded.holder ? fluid.fluid_synth_sfload(loaded.holder, QFile::encodeName(font).constData(), 0)
                                 : FLUID_FAILED;
    if (id != FLUID_FAILED)
        loaded.sfont = fluid.fluid_synth_get_sfont_by_id(loaded.holder, id);
    if (!loaded.sfont) {
        if (loaded.holder)
            fluid.delete_fluid_synth(loaded.holder);
        fluid.delete_fluid_settings(loaded.settings);
        return nullptr;
    }
    // Its channels hold no preset, so no sample is read for them.
    const int channels = fluid.fluid_synth_count_midi_channels(loaded.holder);
    for (int channel = 0; channel < channels; ++channel)
        fluid.fluid_synth_unset_program(loaded.holder, channel);
    fonts.push_back(loaded);
    // What parsing the font's headers used for a while goes back to the system.
    malloc_trim(0);
    return &fonts.back();
}

// Makes a synthesizer that plays the font once no other is being made; `began` is told when this
// one's turn has come.
std::optional<Synthesizer> MakeInTurn(const FluidSynth& fluid, const QString& font, CommandLedger* ledger,
                                      const std::function<void()>& began)
{
    // The wait for another's making is no work of the system's: the player's own deadline runs.
    const std::lock_guard turn(Making());
    if (began)
        began();
    if (ledger)
        ledger->systemWork(true);
    const auto worked = qScopeGuard([ledger] {
        if (ledger)
            ledger->systemWork(false);
    });
    std::function<void()> hold;
    {
        const std::lock_guard holding(LoadHold().mutex);
        hold = LoadHold().hold;
    }
    if (hold)
        hold();
    fontLoads.fetch_add(1);
    // Large blocks (an instrument's samples, a synthesizer's queue) are mapped apart, and so given
    // back to the system whole as they are freed: the allocator would otherwise raise the size from
    // which it maps blocks to the largest one freed, and keep the next ones in its heaps.
    static const bool mappedApart = mallopt(M_MMAP_THRESHOLD, LargeBlockBytes) == 1;
    Q_UNUSED(mappedApart);
    const LoadedFont* loaded = FontLoaded(fluid, font);
    if (!loaded)
        return std::nullopt;
    Synthesizer made{&fluid, NewSettings(fluid), nullptr, loaded->sfont, loaded->holder};
    if (!made.settings)
        return std::nullopt;
    // Made with every voice it may sound (SynthesizerVoices), and no font of its own.
    fluid.fluid_settings_setint(made.settings, "synth.polyphony", SynthesizerVoices);
    fluid.fluid_settings_setint(made.settings, "synth.dynamic-sample-loading", 0);
    made.synth = fluid.new_fluid_synth(made.settings);
    if (!made.synth) {
        fluid.delete_fluid_settings(made.settings);
        return std::nullopt;
    }
    return made;
}

} // namespace

std::optional<Synthesizer> MakeSynthesizer(const FluidSynth& fluid, const QString& font, CommandLedger* ledger)
{
    return MakeInTurn(fluid, font, ledger, {});
}

void DropSynthesizer(Synthesizer& synthesizer)
{
    if (synthesizer.synth) {
        // Its voices are counted off their samples as it goes.
        const auto voices = LockVoices();
        synthesizer.fluid->delete_fluid_synth(synthesizer.synth);
    }
    if (synthesizer.settings)
        synthesizer.fluid->delete_fluid_settings(synthesizer.settings);
    synthesizer = Synthesizer();
}

bool HoldInstrument(const Synthesizer& synthesizer, fluid_preset_t* instrument)
{
    const FluidSynth& fluid = *synthesizer.fluid;
    HeldInstruments& instruments = Instruments();
    const std::lock_guard lock(instruments.mutex);
    int& holders = instruments.holders[instrument];
    if (holders == 0
        && fluid.fluid_synth_pin_preset(synthesizer.holder, fluid.fluid_sfont_get_id(synthesizer.font),
                                        fluid.fluid_preset_get_banknum(instrument), fluid.fluid_preset_get_num(instrument))
               != FLUID_OK) {
        instruments.holders.erase(instrument);
        return false;
    }
    instruments.changed = instruments.changed || holders == 0;
    ++holders;
    return true;
}

void LetGoOfInstrument(const Synthesizer& synthesizer, fluid_preset_t* instrument)
{
    const FluidSynth& fluid = *synthesizer.fluid;
    HeldInstruments& instruments = Instruments();
    const std::lock_guard lock(instruments.mutex);
    const auto held = instruments.holders.find(instrument);
    if (held == instruments.holders.end() || --held->second > 0)
        return;
    instruments.holders.erase(held);
    fluid.fluid_synth_unpin_preset(synthesizer.holder, fluid.fluid_sfont_get_id(synthesizer.font),
                                   fluid.fluid_preset_get_banknum(instrument), fluid.fluid_preset_get_num(instrument));
    instruments.changed = true;
}

void ReturnFreedSampleMemory()
{
    HeldInstruments& instruments = Instruments();
    {
        const std::lock_guard lock(instruments.mutex);
        if (!instruments.changed)
            return;
        instruments.changed = false;
    }
    // The samples given back, and what reading them used for a while, stay in the allocator's heaps
    // (blocks below the size it maps apart): their pages go back to the system. The allocator's
    // locks are held meanwhile, so this is for a player that has stopped, never while one plays.
    malloc_trim(0);
}

bool AskSoundFontReadAhead()
{
    ReadAhead& ahead = Ahead();
    const std::lock_guard lock(ahead.mutex);
    // Once taken, it is read again for a later game (from FluidSynth's cache while it plays on).
    if (ahead.stage != ReadAhead::Stage::None && ahead.stage != ReadAhead::Stage::Over)
        return false;
    ahead.stage = ReadAhead::Stage::Coming;
    ahead.claimed = false;
    return true;
}

void ReadSoundFontAhead()
{
    ReadAhead& ahead = Ahead();
    {
        const std::lock_guard lock(ahead.mutex);
        if (ahead.stage != ReadAhead::Stage::Coming)
            return;
        ahead.stage = ReadAhead::Stage::Reading;
    }
    // Without FluidSynth or a font, the player finds the same and says so.
    std::optional<Synthesizer> made;
    const FluidSynth* fluid = LoadFluidSynth();
    const QString font = GeneralMidiSoundFont();
    if (fluid && !font.isEmpty()) {
        made = MakeInTurn(*fluid, font, nullptr, [&ahead] {
            {
                const std::lock_guard lock(ahead.mutex);
                ahead.loading = true;
            }
            ahead.ended.notify_all();
        });
    }
    {
        const std::lock_guard lock(ahead.mutex);
        ahead.font = font;
        ahead.made = made.value_or(Synthesizer());
        ahead.loading = false;
        ahead.stage = made ? ReadAhead::Stage::Ready : ReadAhead::Stage::Over;
    }
    ahead.ended.notify_all();
}

bool SoundFontReadAheadComing()
{
    ReadAhead& ahead = Ahead();
    const std::lock_guard lock(ahead.mutex);
    return ahead.stage == ReadAhead::Stage::Coming;
}

std::optional<Synthesizer> TakeSynthesizerReadAhead(const FluidSynth& fluid, const QString& font, CommandLedger& ledger)
{
    ReadAhead& ahead = Ahead();
    std::unique_lock lock(ahead.mutex);
    const auto underWay = [&ahead] {
        return ahead.stage == ReadAhead::Stage::Coming || ahead.stage == ReadAhead::Stage::Reading;
    };
    // The set-up's work and the font's loading are the system's; a wait while the read-ahead waits
    // behind another player's load runs the deadline, as that player's own wait would.
    const auto behind = [&ahead] { return ahead.stage == ReadAhead::Stage::Reading && !ahead.loading; };
    if (underWay() && !ahead.claimed) {
        ahead.claimed = true;
        while (underWay() && !ProgramEnding()) {
            if (behind()) {
                ahead.ended.wait_for(lock, std::chrono::milliseconds(50));
                continue;
            }
            WaitAsSystemWork(ledger, lock, ahead.ended, [&] { return underWay() && !behind(); });
            // Past the system's limit (or at the program's end) it waits no longer.
            if (underWay() && !behind())
                break;
        }
    }
    if (ahead.stage != ReadAhead::Stage::Ready || ahead.font != font || ahead.made.fluid != &fluid)
        return std::nullopt;
    const Synthesizer taken = ahead.made;
    ahead.made = Synthesizer();
    ahead.stage = ReadAhead::Stage::Over;
    return taken;
}

void SetSoundFontLoadHold(std::function<void()> hold)
{
    const std::lock_guard lock(LoadHold().mutex);
    LoadHold().hold = std::move(hold);
}

int SoundFontLoads()
{
    return fontLoads.load();
}

int InstrumentsHeld()
{
    HeldInstruments& instruments = Instruments();
    const std::lock_guard lock(instruments.mutex);
    return int(instruments.holders.size());
}

bool SynthesizerReadAheadWaits()
{
    ReadAhead& ahead = Ahead();
    const std::lock_guard lock(ahead.mutex);
    return ahead.stage == ReadAhead::Stage::Ready;
}

void ForgetSoundFontReadAhead()
{
    ReadAhead& ahead = Ahead();
    Synthesizer waiting;
    {
        const std::lock_guard lock(ahead.mutex);
        waiting = ahead.made;
        ahead.made = Synthesizer();
        ahead.stage = ReadAhead::Stage::None;
        ahead.claimed = false;
        ahead.loading = false;
        ahead.font = QString();
    }
    DropSynthesizer(waiting);
}

} // namespace platform::media
