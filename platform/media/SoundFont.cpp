#include "platform/media/SoundFont.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace platform::media {

namespace {

void LogFluidSynth(int level, const char* message, void*)
{
    if (level <= FLUID_ERR)
        qWarning("FluidSynth: %s", message);
}

// The making's turn: one synthesizer made at a time, so the font is loaded once (the first lock
// of the order in SoundFont.h). Never destroyed: the set-up thread may still load at the end.
std::mutex& Making()
{
    static std::mutex& making = *new std::mutex;
    return making;
}

std::atomic<int> fontLoads{0};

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

void Drop(Synthesizer& synthesizer)
{
    if (synthesizer.synth)
        DropSynthesizer(*synthesizer.fluid, synthesizer.synth);
    if (synthesizer.settings)
        synthesizer.fluid->delete_fluid_settings(synthesizer.settings);
    synthesizer = Synthesizer();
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

fluid_settings_t* NewSynthesizerSettings(const FluidSynth& fluid)
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid.fluid_set_log_function(level, LogFluidSynth, nullptr);
    fluid_settings_t* settings = fluid.new_fluid_settings();
    if (!settings)
        return nullptr;
    fluid.fluid_settings_setnum(settings, "synth.sample-rate", SynthesizerSampleRate);
    fluid.fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid.fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid.fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid.fluid_settings_setint(settings, "synth.dynamic-sample-loading", SoundFontSamplesOnDemand ? 1 : 0);
    fluid.fluid_settings_setint(settings, "synth.polyphony", SynthesizerStartingVoices);
    return settings;
}

std::unique_lock<std::mutex> LockSynthesizers()
{
    // Never destroyed: players' threads may still render at the program's end.
    static std::mutex& synthesizers = *new std::mutex;
    return std::unique_lock(synthesizers);
}

namespace {

// A font loaded, on a synthesizer of its own that keeps it for the program's life and plays
// nothing (its channels hold no preset, so it holds no samples).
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
fluid_sfont_t* FontLoaded(const FluidSynth& fluid, const QString& font)
{
    std::vector<LoadedFont>& fonts = LoadedFonts();
    for (const LoadedFont& loaded : fonts) {
        if (loaded.library == LibraryOf(fluid) && loaded.font == font)
            return loaded.sfont;
    }
    LoadedFont loaded{LibraryOf(fluid), font, NewSynthesizerSettings(fluid), nullptr, nullptr};
    if (!loaded.settings)
        return nullptr;
    // It never renders: one voice is all it needs of them.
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
    fonts.push_back(loaded);
    return loaded.sfont;
}

// Every channel without a preset: one takes a preset up (and its samples are read) when the
// channel is told one.
void UnsetPrograms(const FluidSynth& fluid, fluid_synth_t* synth)
{
    const int channels = fluid.fluid_synth_count_midi_channels(synth);
    for (int channel = 0; channel < channels; ++channel)
        fluid.fluid_synth_unset_program(synth, channel);
}

// Makes a synthesizer that plays the font once no other is being made; `began` is told when this
// one's turn has come.
fluid_synth_t* LoadInTurn(const FluidSynth& fluid, fluid_settings_t* settings, const QString& font,
                          CommandLedger* ledger, const std::function<void()>& began)
{
    if (!settings)
        return nullptr;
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
    fluid_sfont_t* sfont = FontLoaded(fluid, font);
    if (!sfont)
        return nullptr;
    fluid_synth_t* synth = fluid.new_fluid_synth(settings);
    if (!synth)
        return nullptr;
    // Its channels take up no preset as the font is added: the piano and the drum kit that every
    // channel starts with would be read for a file that may play neither.
    UnsetPrograms(fluid, synth);
    const auto synthesizers = LockSynthesizers();
    if (fluid.fluid_synth_add_sfont(synth, sfont) == FLUID_FAILED) {
        fluid.delete_fluid_synth(synth);
        return nullptr;
    }
    return synth;
}

} // namespace

fluid_synth_t* LoadSoundFont(const FluidSynth& fluid, fluid_settings_t* settings, const QString& font,
                             CommandLedger* ledger)
{
    return LoadInTurn(fluid, settings, font, ledger, {});
}

void DropSynthesizer(const FluidSynth& fluid, fluid_synth_t* synth)
{
    if (!synth)
        return;
    const auto synthesizers = LockSynthesizers();
    // The font goes back to its holder: a synthesizer deletes the fonts it still has.
    while (fluid_sfont_t* sfont = fluid.fluid_synth_get_sfont(synth, 0))
        fluid.fluid_synth_remove_sfont(synth, sfont);
    fluid.delete_fluid_synth(synth);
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
    Synthesizer made;
    made.fluid = LoadFluidSynth();
    const QString font = GeneralMidiSoundFont();
    if (made.fluid && !font.isEmpty()) {
        made.settings = NewSynthesizerSettings(*made.fluid);
        made.synth = LoadInTurn(*made.fluid, made.settings, font, nullptr, [&ahead] {
            {
                const std::lock_guard lock(ahead.mutex);
                ahead.loading = true;
            }
            ahead.ended.notify_all();
        });
        if (!made.synth)
            Drop(made);
    }
    {
        const std::lock_guard lock(ahead.mutex);
        ahead.font = font;
        ahead.made = made;
        ahead.loading = false;
        ahead.stage = made.synth ? ReadAhead::Stage::Ready : ReadAhead::Stage::Over;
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

bool SynthesizerReadAheadWaits()
{
    ReadAhead& ahead = Ahead();
    const std::lock_guard lock(ahead.mutex);
    return ahead.stage == ReadAhead::Stage::Ready;
}

void ForgetSoundFontReadAhead()
{
    ReadAhead& ahead = Ahead();
    const std::lock_guard lock(ahead.mutex);
    Drop(ahead.made);
    ahead.stage = ReadAhead::Stage::None;
    ahead.claimed = false;
    ahead.loading = false;
    ahead.font = QString();
}

} // namespace platform::media
