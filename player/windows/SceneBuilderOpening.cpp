// Opening a frame step by step: the settings file read once with the header, the stop checks
// between the stages, the frame's script, the frame timer and its tick.
#include "player/windows/SceneBuilder.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "player/windows/Game.h"
#include "storage/EngineStatus.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/MediaNames.h"
#include "storage/SafeNames.h"

#include <QLabel>
#include <cmath>

namespace player {

namespace {

// The frame timer's interval is a 16-bit unsigned count of milliseconds.
constexpr double MaxTimerInterval = 65535;

bool Stopping()
{
    return storage::EngineStatus().GameStopping;
}

} // namespace

SceneBuilder::SceneBuilder()
    : previous_(GameServices().scene)
{
    GameServices().scene = this;
}

SceneBuilder::~SceneBuilder()
{
    if (timerConnection_)
        QObject::disconnect(timerConnection_);
    if (GameServices().scene == this)
        GameServices().scene = previous_;
}

void SceneBuilder::ReadFrameHeader(const QString& frame)
{
    storage::CurrentFrameState& current = storage::CurrentFrame();
    current.CurrentFrameName = frame;
    settingsFrame_ = frame;
    settingsError_.clear();
    settings_ = {};
    bool headerRead = true;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(storage::FrameSettingsPath(frame));
        try {
            storage::ReadFrameSettings(reader, settings_);
        } catch (const platform::FileError& error) {
            settingsError_ = error.message();
            // Items 1 to 3 are the header: it is whole when the failure came after them.
            headerRead = reader.itemsRead() > 3 || (reader.itemsRead() == 3 && reader.atEnd());
        }
    } catch (const platform::FileError& error) {
        settingsError_ = error.message();
        headerRead = false;
    }
    current.FrameStyle = settings_.FrameStyle;
    current.FrameBackground = settings_.FrameBackground;
    current.FrameTiled = settings_.FrameTiled;
    if (!headerRead) {
        storage::ShowGameErrorBox(QStringLiteral(" Unable to load the frame called '") + frame + QStringLiteral("'. ")
                                  + settingsError_);
        return;
    }
    platform::MessageRequests problems;
    current.FrameHotspotCount = storage::ReadHotspotsCount(frame, problems);
    platform::ShowMessages(problems);
}

void SceneBuilder::BuildFrame(Game& game, bool withTransition, int transitionNumber, double transitionDuration)
{
    // The frame timer's ticks come here from the first frame this builder opens in a window.
    if (timerGame_ != &game) {
        if (timerConnection_)
            QObject::disconnect(timerConnection_);
        timerGame_ = &game;
        timerConnection_ = QObject::connect(game.TimerFrame, &GameTimer::Timer, game.TimerFrame,
                                            [this, &game] { TimerFrame_Timer(game); });
    }
    transitionPending_ = withTransition;
    bool built = false;
    try {
        built = BuildSteps(game, withTransition, transitionNumber, transitionDuration);
    } catch (const std::exception& error) {
        if (!Stopping())
            ShowFrameLoadBox(frame_, platform::ErrorText(error));
    }
    if (built)
        return;
    // The opening stopped: what it started is stopped and the transition's cover goes (on a
    // quit nothing renders), so the window is left as the next reset or frame expects it.
    if (transitionPending_) {
        transitionPending_ = false;
        GameServices().effects->TransitionStep2(transitionNumber, transitionDuration);
    }
    if (Stopping()) {
        GameServices().media->StopOneTimeVideoPlayer();
        for (size_t i = 1; i < game.LoopingVideoContainer.size(); ++i)
            GameServices().media->StopLoopingVideo(int(i));
    }
}

bool SceneBuilder::BuildSteps(Game& game, bool withTransition, int transitionNumber, double transitionDuration)
{
    GameServices().effects->ClearTransitionDestination();
    DecideReferenceAllControlsMode();
    frame_ = storage::CurrentFrame().CurrentFrameName;
    MergedHotspotIndex = 1;
    MergedTextIndex = 1;
    hotspots_ = {};
    if (settingsFrame_ != frame_) // the header came from elsewhere: the settings are read here
        ReadFrameHeader(frame_);
    settingsFrame_.clear(); // the next opening reads the file again
    if (!settingsError_.isEmpty()) {
        ShowFrameLoadBox(frame_, settingsError_);
        return false;
    }
    TakeFrameSettings();

    GameServices().effects->StopRipplingWater();
    if (Stopping())
        return false;
    PlayVideoBeforeFrame(game, withTransition);
    if (Stopping())
        return false;
    StopAndPlayOldSounds();
    if (Stopping())
        return false;

    ResetFrameTexts(game);
    if (Stopping())
        return false;
    ResetFrameAreas(game);
    if (Stopping())
        return false;
    if (!PaintBackground(game) || Stopping())
        return false;
    LoadTexts(game);
    if (Stopping())
        return false;
    LoadAreas(game);
    if (Stopping())
        return false;
    if (!RunFrameScript(game) || Stopping())
        return false;
    ShowOrNotShowAreas(game);
    for (QLabel* item : game.PickedObject)
        if (item != game.PickedObject.front())
            item->raise();
    game.Inventory2->raise();
    game.Inventory1->raise();
    if (Stopping())
        return false;

    PlayOldChannelsAndMusic();
    if (Stopping())
        return false;
    if (!settings_.VideoFile.isEmpty() && VideoAfterFrame(withTransition)) {
        GameServices().media->StopOneTimeVideoPlayer();
        if (Stopping())
            return false;
    }
    const storage::CurrentFrameState& frame = storage::CurrentFrame();
    if (!game.mnuDisableEffects->isChecked() && frame.FrameStyle == 1 && !frame.FrameTiled)
        GameServices().effects->LoadWaveEffectIfAny(frame_);

    // With a transition the renderer drives the sound fades; without one the fade timer does.
    GameServices().media->ApplySoundChannels(!withTransition);
    if (withTransition) {
        transitionPending_ = false;
        GameServices().effects->TransitionStep2(transitionNumber, transitionDuration);
    }

    GameServices().dialogue->StartFrameDialogue();
    if (Stopping())
        return false;
    if (!settings_.VideoFile.isEmpty() && VideoAfterFrame(withTransition)) {
        PlayFrameVideo(game);
        if (Stopping())
            return false;
    }
    WaitForFrameVideo(game);
    StartLoopingVideos(game);
    if (Stopping())
        return false;
    if (!game.mnuDisableEffects->isChecked() && GameServices().effects->RipplingWaterActive())
        GameServices().effects->StartRipplingWater();
    if (Stopping())
        return false;
    ArmFrameTimer(game);
    GameServices().scriptHost->StartTimedEvents();
    return true;
}

void SceneBuilder::DecideReferenceAllControlsMode()
{
    GameModuleState& module = GameModule();
    if (module.ReferenceAllControlsMode != 0)
        return;
    QStringList names;
    for (const auto& variable : storage::ProjectVariables().Variables)
        names << variable->Name().toLower();
    for (const auto& variable : storage::ProjectVariables().VariablesVariant)
        names << variable->Name().toLower();
    module.ReferenceAllControlsMode = names.contains(QStringLiteral("reference_all_controls")) ? 2 : 1;
    if (names.contains(QStringLiteral("disable_script_timeout")))
        GameServices().scriptHost->SetScriptTimeout(-1);
}

bool SceneBuilder::RunFrameScript(Game& game)
{
    ScriptHostService& host = *GameServices().scriptHost;
    host.ResetActionRequests();
    const storage::ProjectSettingsState& project = storage::ProjectSettings();
    const QString onFrame = project.ExecuteScriptOnFrame ? project.ScriptOnFrame : QString();
    const QString before = host.PluginsOnFrameCode(false);
    const QString after = host.PluginsOnFrameCode(true);
    const QString script = settings_.RunScript ? storage::BarsToQuotes(settings_.Script) : QString();
    if (onFrame.isEmpty() && before.isEmpty() && after.isEmpty() && settings_.PluginData.isEmpty() && script.isEmpty())
        return true;
    QString pluginData = storage::DecodeQuotes(settings_.PluginData);
    pluginData.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString calls = host.GetPluginsVBScriptCode(pluginData, false);
    // The project's on-frame code, the plugins' code before, the plugin calls, the frame script
    // and the plugins' code after, each followed by a line break but the last.
    const QString lineBreak = QStringLiteral("\r\n");
    const QString code = onFrame + lineBreak + before + lineBreak + calls + lineBreak + script + lineBreak + after;
    // The code runs once the frame has appeared: a game window that the first frame's opening came
    // before is shown now, and the window is painted, so that a box the code shows stands over the
    // frame.
    if (!game.isVisible())
        game.show();
    game.repaint();
    host.ExecuteVBScript(code, true);
    // Of the script's requests only a stop is acted on here; it ends the opening.
    if (host.ActionRequests().bStopGame) {
        game.StartUnloading();
        return false;
    }
    return true;
}

void SceneBuilder::ArmFrameTimer(Game& game)
{
    if (!settings_.TimerEnabled)
        return;
    TimerFrameTag = settings_.TimerDestination;
    game.TimerFrame->setEnabled(true);
    const double milliseconds = std::round(settings_.TimerDelaySeconds() * 1000);
    if (!(milliseconds >= 0 && milliseconds <= MaxTimerInterval)) {
        storage::ShowGameErrorBox(QStringLiteral(" Unable to load timer duration."));
        return;
    }
    game.TimerFrame->setInterval(int(milliseconds));
}

void SceneBuilder::TimerFrame_Timer(Game& game)
{
    try {
        if (game.InventoryMoving) {
            game.TimerFrame->setInterval(1000);
            return;
        }
        if (Stopping()) {
            game.TimerFrame->setEnabled(false);
            return;
        }
        GameServices().media->FadeSoundChannels(1);
        const QString destination = TimerFrameTag.toLower();
        if (destination.isEmpty())
            return;
        if (destination == QStringLiteral("[quit]")) {
            game.StartUnloading();
            return;
        }
        QString frame = TimerFrameTag;
        if (destination == QStringLiteral("[last visited frame]")) {
            if (game.FramesHistory.size() < 2)
                return;
            game.FramesHistory.removeLast();
            frame = game.FramesHistory.last();
        }
        if (!FrameTimerTransition) {
            game.OpenFrame(frame, false, 0, 0);
            return;
        }
        // The opening may replace these: keep what this tick uses.
        const int number = FrameTimerTransitionNumber;
        const double seconds = FrameTimerTransitionDuration / 1000;
        GameServices().effects->TransitionStep1(number);
        game.OpenFrame(frame, true, number, seconds);
    } catch (const std::exception&) {
        // A failing tick is passed over; the timer ticks again.
    }
}

} // namespace player
