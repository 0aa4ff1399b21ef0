#include "player/windows/HotspotActions.h"

#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "platform/NameReportBatch.h"
#include "player/windows/Game.h"
#include "player/windows/GameInventory.h"
#include "player/windows/GameServices.h"
#include "player/HotspotActionRecord.h"
#include "storage/EngineStatus.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/MediaNames.h"
#include "storage/Pause.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/ScreenUnits.h"
#include "vbscript/VbNumbers.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>

namespace player {

namespace {

const QString LastVisitedFrame = QStringLiteral("last visited frame");

// Holds the inventory bar's slides until release() or the end of the scope.
class SlideHold {
public:
    SlideHold() { GameServices().inventory->HoldSlides(); }
    ~SlideHold() { release(); }
    SlideHold(const SlideHold&) = delete;
    SlideHold& operator=(const SlideHold&) = delete;
    void release()
    {
        if (held_) {
            held_ = false;
            GameServices().inventory->ReleaseSlides();
        }
    }

private:
    bool held_ = true;
};

bool Stopping()
{
    return storage::EngineStatus().GameStopping;
}

int MouseButtonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// A stored video position in pixels, rounded as the game rounds it and held to a sane range.
int VideoPixels(double value)
{
    if (!std::isfinite(value))
        return 0;
    return vb::RoundHalfEvenWithin(value, -32768, 32767);
}

// Sets, clears or inverts each named integer variable (an empty name is skipped).
void ChangeVariables(const QStringList& names, qint16 value)
{
    platform::MessageRequests problems;
    {
        platform::NameReportBatch unknownNames(problems);
        for (const QString& name : names) {
            if (!name.isEmpty())
                storage::ChangeVariableValue(name, value, false, problems);
        }
    }
    platform::ShowMessages(problems);
}

template <typename Control>
int IndexIn(const std::vector<Control*>& controls, const QObject* control)
{
    for (size_t i = 1; i < controls.size(); ++i) {
        if (controls[i] && controls[i] == control)
            return int(i);
    }
    return 0;
}

} // namespace

HotspotActions::HotspotActions(Game& game) : game_(game)
{
    qApp->installEventFilter(this);
    connect(&game_, &Game::resetting, this, &HotspotActions::ResetSimulatedClicks);
}

HotspotActions::~HotspotActions()
{
    qApp->removeEventFilter(this);
    ResetSimulatedClicks();
}

int HotspotActions::HotspotOfControl(const QObject* control) const
{
    if (!control || control == game_.Area.front())
        return 0;
    if (const int area = IndexIn(game_.Area, control))
        return area;
    if (const int box = IndexIn(game_.AniGifBox, control))
        return box;
    return IndexIn(game_.AniGif, control);
}

void HotspotActions::AreaClick(int AreaIndex, int Button)
{
    if (Stopping())
        return;
    if (!storage::ProjectSettings().DontSkipVideosOnClick)
        game_.StopMovie = true;
    GameModule().SkipTransition = true;
    MediaService& media = *GameServices().media;
    if (media.IsOneTimeVideoPlaying() || media.PlayingOneTimeVideo() || game_.InventoryMoving)
        return;
    game_.HandleShowHideMenus(Button);
    if (Button != 1)
        return;
    game_.HideMenus();
    GameServices().inventory->PickOrNotPickObject(AreaIndex);
    media.FadeSoundChannels(1);
    MakeActionAndConsequences(AreaIndex, 0, false);
}

void HotspotActions::MakeActionAndConsequences(int AreaIndex, int ObjectIndex, bool bDoNotQuitDialogue)
{
    const Result result = MakeAction(AreaIndex, ObjectIndex, bDoNotQuitDialogue);
    GameServices().media->StopOneTimeVideoPlayer();
    if (result == Quit)
        game_.StartUnloading();
}

void HotspotActions::ReportFailure(int AreaIndex, const QString& description) const
{
    storage::ShowGameErrorBox(QStringLiteral(" Unable to make the action associated with the hotspot #%1. ").arg(AreaIndex)
                                  + description,
                              true);
}

HotspotActions::Result HotspotActions::MakeAction(int AreaIndex, int ObjectIndex, bool bDoNotQuitDialogue)
{
    game_.StopMovie = true;
    GameModule().SkipTransition = true;
    storage::EngineStatus().GameStopping = false;

    const QString frame = storage::CurrentFrame().CurrentFrameName;
    HotspotActionRecord record;
    if (ObjectIndex != 0) {
        const QString item = GameServices().inventory->PickedObjectName(ObjectIndex);
        if (item.isEmpty())
            return Nothing;
        record = ReadItemDropRecord(frame, AreaIndex, item);
    } else {
        record = ReadClickRecord(frame, AreaIndex);
    }
    if (!record.found)
        return Nothing;
    const storage::HotspotAction& a = record.action;
    // A record damaged before its first group is complete does nothing but report it.
    if (a.groupsRead < 1) {
        ReportFailure(AreaIndex, record.error);
        return Nothing;
    }

    // Group A: the old single variable, hiding the hotspot or removing the dropped item, quitting.
    if (a.ChangeVariables != 0 && !a.OldVariable.isEmpty()) {
        if (a.OldVariableToZero)
            ChangeVariables({a.OldVariable}, 0);
        if (a.OldVariableToOne)
            ChangeVariables({a.OldVariable}, 1);
        if (a.RestartAnimation)
            ChangeVariables({a.OldVariable}, -1);
    }
    if (a.HideHotspot != 0) {
        if (ObjectIndex != 0)
            GameServices().inventory->RemovePickedObject(ObjectIndex);
        else
            game_.Disappear.Add(frame, qint16(AreaIndex));
    }
    if (a.QuitGame != 0)
        return Quit;

    // Group B: stopping sounds; group F: the variable lists.
    MediaService& media = *GameServices().media;
    if (a.groupsRead >= 2) {
        if (a.OldStopSound != 0)
            media.StopSoundChannelPlayer(6);
        if (a.StopAllSounds != 0)
            media.StopAnyWavOrMP3();
    }
    if (a.ChangeVariablesLists != 0) {
        ChangeVariables(a.VariablesToZero, 0);
        ChangeVariables(a.VariablesToOne, 1);
        ChangeVariables(a.VariablesToInvert, -1);
    }
    // Group K: the channel settings wait for the sound start below.
    if (a.groupsRead >= 11 && a.Channels.present)
        media.SetSoundChannelsFromAction(a.Channels, a.FadeDuration);
    if (!record.error.isEmpty()) {
        ReportFailure(AreaIndex, record.error);
        return Nothing;
    }
    if (Stopping())
        return Nothing;

    // The plugin commands and the hotspot's script; their requests are read from "Action" later.
    ScriptHostService& host = *GameServices().scriptHost;
    host.ResetActionRequests();
    QString pluginData = storage::DecodeQuotes(a.PluginData);
    pluginData.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    const QString plugin = host.GetPluginsVBScriptCode(pluginData, true);
    const QString script = a.RunScript ? storage::BarsToQuotes(a.Script) : QString();
    if (!plugin.isEmpty() || !script.isEmpty()) {
        host.SetActionHotspotNumber(AreaIndex);
        host.ExecuteVBScript(plugin + QStringLiteral("\r\n") + script, false);
        if (host.ActionRequests().bStopGame)
            return Quit;
    }

    // The bar that the pick-up pops up slides once the message below is on the screen: a slow
    // machine shows the item and its message together, and the message's time is not spent
    // behind the slide.
    SlideHold slideHold;
    if (a.AddItem)
        GameServices().inventory->AddPickedObject(a.ItemToAdd, false);
    if (Stopping())
        return Nothing;

    // Sounds and music that older records carry.
    if (!a.OldSoundFile.isEmpty() && a.OldPlaySound != 0) {
        if (a.OldStopSound != 0 || !media.IsSoundChannelPlaying(6))
            media.PlayOnSoundChannelPlayer(6, storage::ProjectPaths().AreasPath + a.OldSoundFile, a.OldSoundLoops, 7);
    }
    if (a.OldPlayMusic != 0) {
        media.StopSoundChannelPlayer(7);
        media.PlayOnSoundChannelPlayer(7, storage::ProjectPaths().FramesPath + a.OldMusicFile, false, 8);
    } else if (a.StopAllSounds == 0 && a.OldStopMusic != 0) {
        media.StopSoundChannelPlayer(7);
    }
    if (Stopping())
        return Nothing;
    if (a.StopAllSounds == 0 && ObjectIndex == 0) {
        try {
            VisitNumberedRecord(frame, storage::LegacySoundPack, AreaIndex,
                                [&media](platform::SequentialReader& reader) { media.PlaySoundChannels(reader); });
        } catch (const platform::FileError& error) {
            ReportFailure(AreaIndex, platform::ErrorText(error));
            return Nothing;
        }
    }

    // The channel settings start now, unless the frame that opens next takes them along.
    if (a.PlayVideo != 0 || !FrameChangeExpected(record))
        media.ApplySoundChannels(true);
    if (Stopping())
        return Nothing;
    if (a.PlayVideo != 0) {
        game_.HideMenus();
        if (a.VideoAtPosition)
            media.PlayMovieWithStop(a.VideoFile, false, VideoPixels(a.VideoLeft), VideoPixels(a.VideoTop), 0, 0);
        else if (a.VideoFullScreen)
            media.PlayMovieWithStop(a.VideoFile, false, 0, 0, 0, 0);
        else
            media.PlayMovieWithStop(a.VideoFile, true, VideoPixels(a.VideoLeft), VideoPixels(a.VideoTop),
                                    VideoPixels(a.VideoWidth), VideoPixels(a.VideoHeight));
    }

    game_.ShowOrNotShowAreas();
    if (Stopping())
        return Nothing;
    // A message in a box waits for the player, so the bar slides before it, as without a hold.
    if (a.ShowMessage != 0 && a.MessageInBar == 0)
        slideHold.release();
    if (a.ShowMessage != 0)
        game_.DisplayTextMessage(a.MessageText, a.MessageInBar != 0, false);
    slideHold.release();
    if (Stopping())
        return Nothing;

    if (a.PlayVideo != 0) {
        if (!storage::ProjectSettings().HideCursorDuringVideo)
            game_.SetScreenPointerArrow();
        media.WaitForOneTimeVideo();
        game_.HideMenus();
        game_.SetScreenPointerDefault();
        game_.StopMovie = false;
        if (FrameChangeExpected(record))
            media.FadeSoundChannels(1);
    }
    if (Stopping())
        return Nothing;

    const Result result = ChangeFrame(record, bDoNotQuitDialogue);
    if (result != FrameOpened) {
        host.StartTimedEvents();
        const ScriptRequests requests = host.ActionRequests();
        if (requests.bPopupLoadGame)
            GameServices().savedGames->ShowLoadGameWindow(false);
        else if (requests.bPopupSaveGame)
            GameServices().savedGames->ShowSaveGameWindow();
    }
    return result;
}

bool HotspotActions::FrameChangeExpected(const HotspotActionRecord& record) const
{
    const storage::HotspotAction& a = record.action;
    return !GameServices().scriptHost->ActionRequests().sFrameToLoad.isEmpty() || a.GoToFrame != 0
        || (a.GoBack != 0 && game_.FramesHistory.size() > 1);
}

HotspotActions::Result HotspotActions::ChangeFrame(const HotspotActionRecord& record, bool bDoNotQuitDialogue)
{
    const storage::HotspotAction& a = record.action;
    const ScriptRequests requests = GameServices().scriptHost->ActionRequests();
    QString frameToLoad = requests.sFrameToLoad;
    if (frameToLoad.toLower() == LastVisitedFrame) {
        if (game_.FramesHistory.size() < 2) {
            frameToLoad.clear();
        } else {
            game_.FramesHistory.removeLast();
            frameToLoad = game_.FramesHistory.last();
        }
    }
    const auto leaveDialogue = [bDoNotQuitDialogue] {
        if (!bDoNotQuitDialogue)
            GameServices().dialogue->HideDialoguePanel();
    };
    const auto openWithRecordTransition = [this, &a](const QString& target) {
        if (a.UseTransition == 1) {
            GameServices().effects->TransitionStep1(a.TransitionNumber);
            game_.OpenFrame(target, true, a.TransitionNumber, a.TransitionDuration / 1000);
        } else {
            game_.OpenFrame(target, false, 0, 0);
        }
    };
    if (!frameToLoad.isEmpty()) {
        leaveDialogue();
        if (requests.dTransitionDuration != 0) {
            GameServices().effects->TransitionStep1(requests.iTransitionNumber);
            game_.OpenFrame(frameToLoad, true, requests.iTransitionNumber, requests.dTransitionDuration);
        } else {
            game_.OpenFrame(frameToLoad, false, 0, 0);
        }
        return FrameOpened;
    }
    if (a.GoToFrame != 0) {
        leaveDialogue();
        openWithRecordTransition(a.TargetFrame);
        return FrameOpened;
    }
    if (a.GoBack != 0 && game_.FramesHistory.size() > 1) {
        leaveDialogue();
        game_.FramesHistory.removeLast();
        openWithRecordTransition(game_.FramesHistory.last());
        return FrameOpened;
    }
    return Nothing;
}

void HotspotActions::DropItemOnHotspot(int AreaIndex, int ObjectIndex, const QPoint& scenePosition)
{
    game_.SaveClickPos(storage::PixelsToTwips(scenePosition.x()), storage::PixelsToTwips(scenePosition.y()));
    MakeActionAndConsequences(AreaIndex, ObjectIndex, false);
}

void HotspotActions::SimulateHotspotClick(int hotspot)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(1);
    timer->setProperty("Tag", QString::number(hotspot));
    connect(timer, &QTimer::timeout, this, [this, timer] {
        const QPointer<HotspotActions> alive(this);
        bool number = false;
        const int n = timer->property("Tag").toString().toInt(&number);
        if (number && n != 0)
            AreaClick(n, 1);
        if (!alive)
            return;
        std::erase(simulatedClicks_, timer);
        timer->deleteLater();
    });
    simulatedClicks_.emplace_back(timer);
    timer->start();
}

int HotspotActions::pendingSimulatedClicks() const
{
    int pending = 0;
    for (const QPointer<QTimer>& timer : simulatedClicks_)
        pending += timer ? 1 : 0;
    return pending;
}

void HotspotActions::ResetSimulatedClicks()
{
    // A reset may come from inside a simulated click, while its own timer is still signalling.
    for (const QPointer<QTimer>& timer : simulatedClicks_) {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    simulatedClicks_.clear();
}

bool HotspotActions::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || game_.isUnloaded())
        return QObject::eventFilter(watched, event);
    const int hotspot = HotspotOfControl(watched);
    if (hotspot == 0)
        return QObject::eventFilter(watched, event);
    // The second press of a double click is no mouse-down of its own: the hotspot ignores it.
    if (type == QEvent::MouseButtonDblClick)
        return true;
    auto* control = static_cast<QWidget*>(watched);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int button = MouseButtonNumber(mouse->button());
    if (button == 0)
        return true;
    const QPoint scenePosition = control->mapTo(game_.PictureBox, mouse->position().toPoint());
    game_.SaveClickPos(storage::PixelsToTwips(scenePosition.x()), storage::PixelsToTwips(scenePosition.y()));
    const bool picture = IndexIn(game_.Area, control) != 0;
    // The click runs once the press has been delivered: the action may tear down the control that
    // was pressed.
    QMetaObject::invokeMethod(
        this,
        [this, hotspot, button, picture] {
            // The waits inside a click let events run; these actions may be gone after them.
            const QPointer<HotspotActions> alive(this);
            AreaClick(hotspot, button);
            if (!alive || !picture || game_.isUnloaded())
                return;
            storage::PauseSeconds(0.1);
            if (alive && !game_.isUnloaded())
                game_.SetScreenPointerDefault();
        },
        Qt::QueuedConnection);
    return true;
}

HotspotActionsInstall::~HotspotActionsInstall()
{
    if (dialogue)
        dialogue->setHotspotActions(nullptr);
    if (inventory)
        inventory->setHotspotActions(nullptr);
}

std::unique_ptr<HotspotActionsInstall> InstallHotspotActions(Game& game, DialoguePanel* dialogue, GameInventory* inventory)
{
    auto install = std::make_unique<HotspotActionsInstall>();
    install->actions = std::make_unique<HotspotActions>(game);
    install->dialogue = dialogue;
    install->inventory = inventory;
    if (dialogue)
        dialogue->setHotspotActions(install->actions.get());
    if (inventory)
        inventory->setHotspotActions(install->actions.get());
    return install;
}

} // namespace player
