/*
 * Exposes a media player as script members and reports its state changes as events. Script
 * commands and a repeating timer both lead to CheckPlayState, which compares the player with
 * lastState_, so a change is raised once, by whichever notices it first.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "scripting/components/MediaPlayerComponent.h"

#include "platform/FileLookup.h"
#include "scripting/components/MediaPlayerMembers.h"
#include "scripting/host/HostObjectProperty.h"

#include <QTimer>

namespace scripting {
namespace {

using Args = std::vector<vb::Value>;

} // namespace

MediaPlayerComponent::MediaPlayerComponent(std::unique_ptr<platform::MediaPlayer> player, bool video)
    : RuntimeComponent(video ? u"NSPlay" : u"MediaPlayer")
    , player_(std::move(player))
    , video_(video)
    , stateWatch_(std::make_unique<QTimer>())
{
    // The members capture this raw pointer, so player_ must keep the same player for the
    // component's lifetime.
    platform::MediaPlayer* p = player_.get();
    // Checks the state straight after the command, so a change that is already visible raises its
    // event before the script goes on, not at the next tick.
    const auto method = [this](std::u16string_view name, auto act) {
        addMethod(name, [this, act](Args& args) {
            ExpectComponentArguments(args, 0);
            act();
            CheckPlayState();
            return vb::Value();
        });
    };

    host::Property(*this, u"FileName", [p] { return platform::TextValue(p->FileName()); }, [this, p](const vb::Value& v) {
        const QString name = platform::StringOfValue(v.deref());
        // An empty name goes through as it is, and so is never resolved into a path.
        p->setFileName(name.isEmpty() ? name : platform::ResolvePath(name));
        CheckPlayState();
    });
    AddMediaPlayerProperties(*this, [p]() -> platform::MediaPlayer& { return *p; });
    method(u"Play", [p] { p->Play(); });
    method(u"Pause", [p] { p->Pause(); });
    method(u"Stop", [p] { p->Stop(); });

    // Taken before the timer starts, so the player's initial state raises no event.
    lastState_ = p->PlayState();
    stateWatch_->setInterval(100);
    QObject::connect(stateWatch_.get(), &QTimer::timeout, [this] {
        // An event procedure may remove the component: it lives until the check is over.
        const vb::Ref<MediaPlayerComponent> keep(this);
        CheckPlayState();
    });
    stateWatch_->start();
}

MediaPlayerComponent::~MediaPlayerComponent()
{
    stateWatch_->stop();
    // The timer may outlive this object until the event loop deletes it, so the handler that uses
    // this must be cut off first.
    stateWatch_->disconnect();
    // The last reference may go inside the timer's own signal.
    stateWatch_.release()->deleteLater();
    player_->Stop();
}

void MediaPlayerComponent::setVideoOutput(QObject* output)
{
    if (video_)
        player_->setVideoOutput(output);
}

void MediaPlayerComponent::CheckPlayState()
{
    const int state = player_->PlayState();
    if (state == lastState_)
        return;
    const int old = lastState_;
    // Stored before the event is raised, because its procedure may call Play or Pause and come
    // back here. On a change from 0 to 2, a nested check that still finds 2 returns at once; with
    // the old value kept, it would raise the event again.
    lastState_ = state;
    RaiseEvent(QStringLiteral("PlayStateChange"),
               {{QStringLiteral("OldState"), vb::Value::lng(old)}, {QStringLiteral("NewState"), vb::Value::lng(state)}});
}

} // namespace scripting
