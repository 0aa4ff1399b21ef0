#include "platform/media/SoundFont.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <mutex>

namespace platform::media {

namespace {

void LogFluidSynth(int level, const char* message, void*)
{
    if (level <= FLUID_ERR)
        qWarning("FluidSynth: %s", message);
}

// One load of the font at a time. Never destroyed: the set-up thread may still load at the end.
QMutex& Loading()
{
    static QMutex& loading = *new QMutex;
    return loading;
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
        synthesizer.fluid->delete_fluid_synth(synthesizer.synth);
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
    return settings;
}

namespace {

// Loads the font on a new synthesizer once no other load goes on; `began` is told when this one's
// turn has come.
fluid_synth_t* LoadInTurn(const FluidSynth& fluid, fluid_settings_t* settings, const QString& font,
                          CommandLedger* ledger, const std::function<void()>& began)
{
    if (!settings)
        return nullptr;
    // The wait for another's load is no work of the system's: the player's own deadline runs.
    const QMutexLocker lock(&Loading());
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
    fluid_synth_t* synth = fluid.new_fluid_synth(settings);
    if (synth && fluid.fluid_synth_sfload(synth, QFile::encodeName(font).constData(), 1) == FLUID_FAILED) {
        fluid.delete_fluid_synth(synth);
        synth = nullptr;
    }
    return synth;
}

} // namespace

fluid_synth_t* LoadSoundFont(const FluidSynth& fluid, fluid_settings_t* settings, const QString& font,
                             CommandLedger* ledger)
{
    return LoadInTurn(fluid, settings, font, ledger, {});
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
