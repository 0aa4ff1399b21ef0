#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "scripting/windows/ActionGameWindow.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "player/windows/Game.h"
#include "player/windows/GameServices.h"
#include "player/windows/SceneBuilder.h"
#include "player/windows/ScriptControls.h"
#include "scripting/action/ScriptPicture.h"
#include "scripting/host/VariableScriptObjects.h"
#include "scripting/windows/ScriptHostGameObjects.h"
#include "scripting/windows/GameTransitions.h"
#include "storage/DisplayModes.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameInitialisation.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/GameCursor.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QUrl>

namespace scripting {
namespace {

constexpr int kPathFileAccessError = 75;
constexpr int kPollMilliseconds = 100;

const player::SceneBuilder* Scene()
{
    return dynamic_cast<const player::SceneBuilder*>(player::GameServices().scene);
}

} // namespace

ActionGameWindow::ActionGameWindow(player::Game& game, ActionGameHooks hooks) : game_(game), hooks_(std::move(hooks))
{
    // The script host's variable objects and control objects, unless the caller lends others.
    if (!hooks_.variableReference)
        hooks_.variableReference = host::VariableObjectByName;
    if (!hooks_.widgetOf)
        hooks_.widgetOf = ScriptHostGameObjects::WidgetOf;
}

QString ActionGameWindow::CurrentFrameName() const
{
    return storage::CurrentFrame().CurrentFrameName;
}

int ActionGameWindow::MergedHotspotIndex() const
{
    const player::SceneBuilder* scene = Scene();
    return scene ? scene->MergedHotspotIndex : 1;
}

int ActionGameWindow::MergedTextIndex() const
{
    const player::SceneBuilder* scene = Scene();
    return scene ? scene->MergedTextIndex : 1;
}

int ActionGameWindow::ClickPositionX() const
{
    return player::GameModule().ClickPosX;
}

int ActionGameWindow::ClickPositionY() const
{
    return player::GameModule().ClickPosY;
}

void ActionGameWindow::SetReferenceAllControlsMode(int mode)
{
    player::GameModule().ReferenceAllControlsMode = mode;
}

void ActionGameWindow::StopGameAndShowMenus()
{
    storage::StopGameAndShowMenus();
}

void ActionGameWindow::ResetRemovedHotspots()
{
    for (int element = game_.Disappear.Count(); element >= 1; --element)
        game_.Disappear.Remove(element);
}

void ActionGameWindow::ShowOrNotShowAreas()
{
    game_.ShowOrNotShowAreas();
}

void ActionGameWindow::RefreshWindow()
{
    game_.repaint();
}

void ActionGameWindow::DisplayTextMessage(const QString& text)
{
    game_.DisplayTextMessage(text, true, false);
}

void ActionGameWindow::HideDialoguePanel()
{
    player::GameServices().dialogue->HideDialoguePanel();
}

void ActionGameWindow::ShowMenus()
{
    game_.ShowMenus(false);
}

void ActionGameWindow::HideMenus()
{
    game_.HideMenus();
}

void ActionGameWindow::SimulateHotspotClick(int hotspot)
{
    if (hooks_.simulateHotspotClick)
        hooks_.simulateHotspotClick(hotspot);
}

void ActionGameWindow::SetTransitionDestination(const vb::Value& pictureBox)
{
    if (!hooks_.transitions)
        return;
    const vb::Value& box = pictureBox.deref();
    QWidget* widget = nullptr;
    if (!box.isNothing() && hooks_.widgetOf)
        widget = hooks_.widgetOf(box);
    hooks_.transitions->TransitionDestination = widget;
}

void ActionGameWindow::AddPickedObject(const QString& itemName, bool doNotPopup)
{
    player::GameServices().inventory->AddPickedObject(itemName, doNotPopup);
}

int ActionGameWindow::ObjectsCount() const
{
    return game_.ObjectsCount;
}

QString ActionGameWindow::PickedObjectName(int item) const
{
    return player::GameServices().inventory->PickedObjectName(item);
}

void ActionGameWindow::RemovePickedObject(int item)
{
    player::GameServices().inventory->RemovePickedObject(item);
}

void ActionGameWindow::HideInventoryButton()
{
    game_.Inventory1->move(game_.Inventory1->x(), -game_.Inventory1->height());
    game_.Inventory2->hide();
}

void ActionGameWindow::ShowInventoryButton()
{
    game_.Inventory2->show();
}

bool ActionGameWindow::TransitionsEnabled() const
{
    return !game_.mnuDisableTransitions->isChecked();
}

bool ActionGameWindow::EffectsEnabled() const
{
    return !game_.mnuDisableEffects->isChecked();
}

void ActionGameWindow::EnableOrDisableTransitions()
{
    game_.EnableOrDisableTransitions();
}

void ActionGameWindow::EnableOrDisableEffects()
{
    game_.EnableOrDisableEffects();
}

void ActionGameWindow::ApplyProjectResolution(int resolution)
{
    storage::ApplyProjectResolution(resolution);
}

void ActionGameWindow::SetResolutionOnLoadGame(int resolution)
{
    player::GameModule().ResolutionOnLoadGame = resolution;
}

int ActionGameWindow::DesktopWidth() const
{
    return static_cast<int>(storage::GetDesktopWidth());
}

int ActionGameWindow::DesktopHeight() const
{
    return static_cast<int>(storage::GetDesktopHeight());
}

void ActionGameWindow::ApplyDefaultCursor(const QString&)
{
    // The project setting already names the new pointer; the scene and every control take it.
    game_.ResetDefaultPointer();
    for (std::size_t i = 1; i < game_.Area.size(); ++i)
        storage::SetGameCursor(game_.Area[i]);
    for (std::size_t i = 1; i < game_.AniGifBox.size(); ++i)
        storage::SetGameCursor(game_.AniGifBox[i]);
}

vb::Value ActionGameWindow::VariableReference(const QString& name)
{
    return hooks_.variableReference ? hooks_.variableReference(name) : vb::Value::nothing();
}

void ActionGameWindow::ShowMissingMediaWarning(const platform::MessageRequest& box)
{
    platform::ShowMessages({box});
}

vb::Value ActionGameWindow::LoadPicture(const QString& path)
{
    if (path.isEmpty())
        return MakeScriptPicture(QImage());
    // The game's one picture reader: by content, WMF and EMF drawn.
    QString reason;
    const QImage image = storage::LoadPictureByContent(path, reason);
    if (image.isNull())
        throw ActionGameError(QStringLiteral("Invalid picture (%1)").arg(reason));
    return MakeScriptPicture(image);
}

void ActionGameWindow::AssignPicture(const vb::Value& control, const vb::Value& picture)
{
    const vb::Value& target = control.deref();
    if (!target.isObject() || target.isNothing())
        throw vb::VbError(vb::ObjectVariableNotSet);
    // A label of the window shows the picture itself; other objects take it as their Picture.
    if (QLabel* label = hooks_.widgetOf ? qobject_cast<QLabel*>(hooks_.widgetOf(target)) : nullptr) {
        const std::optional<QImage> image = ScriptPictureImage(picture);
        if (!image)
            throw vb::VbError(vb::TypeMismatch);
        if (image->isNull())
            label->clear();
        else
            label->setPixmap(QPixmap::fromImage(*image));
        return;
    }
    std::vector<vb::Value> args{picture};
    target.asObject()->invoke(u"Picture", vb::Invoke::Set, args);
}

void ActionGameWindow::SavePicture(const vb::Value& picture, const QString& path)
{
    std::optional<QImage> image = ScriptPictureImage(picture);
    const vb::Value& held = picture.deref();
    if (!image && held.isObject() && !held.isNothing() && held.asObject()->hasMember(u"Picture")) {
        std::vector<vb::Value> none;
        image = ScriptPictureImage(held.asObject()->invoke(u"Picture", vb::Invoke::Get, none));
    }
    if (!image && hooks_.widgetOf && held.isObject() && !held.isNothing()) {
        if (QWidget* widget = hooks_.widgetOf(held))
            image = widget->grab().toImage();
    }
    if (!image || image->isNull())
        throw vb::VbError(vb::TypeMismatch);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image->save(&buffer, "BMP"))
        throw vb::VbError(kPathFileAccessError);
    try {
        platform::WriteFileAtomically(path, bytes);
    } catch (const platform::FileError&) {
        throw vb::VbError(kPathFileAccessError);
    }
}

void ActionGameWindow::CaptureFrame(const vb::Value& pictureBox, bool withoutScreenCapture)
{
    if (!hooks_.transitions)
        return;
    const QImage image = withoutScreenCapture ? hooks_.transitions->CaptureCurrentFrame()
                                              : hooks_.transitions->CaptureActualFrame();
    // A picture box that a script loaded keeps the capture as its picture, with its drawing
    // cleared and pixel units, as the capture draws into it.
    const vb::Value& target = pictureBox.deref();
    QWidget* widget = hooks_.widgetOf && target.isObject() && !target.isNothing() ? hooks_.widgetOf(target) : nullptr;
    if (auto* box = dynamic_cast<player::ScriptPictureBox*>(widget)) {
        box->Cls();
        box->scaleMode = 3;
        box->autoRedraw = true;
        box->setPicture(image);
        return;
    }
    AssignPicture(pictureBox, MakeScriptPicture(image));
}

bool ActionGameWindow::LoadControl(const vb::Value& control)
{
    return hooks_.loadControl && hooks_.loadControl(control, true);
}

bool ActionGameWindow::UnloadControl(const vb::Value& control)
{
    return hooks_.loadControl && hooks_.loadControl(control, false);
}

bool ActionGameWindow::OpenAddress(const QString& address)
{
    // "www.example.org" opens as a web address, as the system's open action takes it.
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool ActionGameWindow::OpenLocalFile(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool ActionGameWindow::FrameTimerEnabled() const
{
    return game_.TimerFrame->Enabled();
}

void ActionGameWindow::SetFrameTimerEnabled(bool enabled)
{
    game_.TimerFrame->setEnabled(enabled);
}

void ActionGameWindow::SetGameWindowEnabled(bool enabled)
{
    game_.setEnabled(enabled);
}

void ActionGameWindow::DoComponentsEvents()
{
    // The player's clicks do not get through while the components work.
    game_.setEnabled(false);
    platform::LetEventsRun();
    platform::Wait(5, {}, false);
    game_.setEnabled(true);
}

QString ActionGameWindow::RunAndWait(const QString& programPath)
{
    // The program file itself, with no arguments and no shell between.
    QProcess process;
    process.setProgram(programPath);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return QFileInfo(programPath).isFile() ? process.errorString() : QStringLiteral("File not found");
    const platform::StopCondition ended = [&process] { return process.state() == QProcess::NotRunning; };
    while (!ended()) {
        platform::Wait(kPollMilliseconds, ended, true);
        process.waitForFinished(0);
    }
    return {};
}

} // namespace scripting
