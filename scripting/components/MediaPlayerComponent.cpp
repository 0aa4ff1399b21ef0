#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "scripting/components/MediaPlayerComponent.h"

#include "platform/FileLookup.h"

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
    platform::MediaPlayer* p = player_.get();
    const auto property = [this](std::u16string_view name, auto read, auto write) {
        addMethod(name, [read](Args& args) {
            ExpectComponentArguments(args, 0);
            return read();
        });
        addSetter(name, [write](Args& args, const vb::Value& value) {
            ExpectComponentArguments(args, 0);
            write(value.deref());
        });
    };
    const auto readOnly = [this](std::u16string_view name, auto read) {
        addMethod(name, [read](Args& args) {
            ExpectComponentArguments(args, 0);
            return read();
        });
    };
    const auto method = [this](std::u16string_view name, auto act) {
        addMethod(name, [this, act](Args& args) {
            ExpectComponentArguments(args, 0);
            act();
            CheckPlayState();
            return vb::Value();
        });
    };

    property(u"FileName", [p] { return platform::TextValue(p->FileName()); }, [this, p](const vb::Value& v) {
        const QString name = platform::StringOfValue(v);
        p->setFileName(name.isEmpty() ? name : platform::ResolvePath(name));
        CheckPlayState();
    });
    property(u"PlayCount", [p] { return vb::Value::lng(p->PlayCount()); },
             [p](const vb::Value& v) { p->setPlayCount(vb::ToLong(v)); });
    property(u"Volume", [p] { return vb::Value::lng(p->Volume()); },
             [p](const vb::Value& v) { p->setVolume(vb::ToLong(v)); });
    property(u"EnableContextMenu", [p] { return vb::Value::boolean(p->EnableContextMenu()); },
             [p](const vb::Value& v) { p->setEnableContextMenu(vb::ToBoolean(v)); });
    property(u"AutoStart", [p] { return vb::Value::boolean(p->AutoStart()); },
             [p](const vb::Value& v) { p->setAutoStart(vb::ToBoolean(v)); });
    property(u"AutoRewind", [p] { return vb::Value::boolean(p->AutoRewind()); },
             [p](const vb::Value& v) { p->setAutoRewind(vb::ToBoolean(v)); });
    property(u"ClickToPlay", [p] { return vb::Value::boolean(p->ClickToPlay()); },
             [p](const vb::Value& v) { p->setClickToPlay(vb::ToBoolean(v)); });
    property(u"CurrentPosition", [p] { return vb::Value::dbl(p->CurrentPosition()); },
             [p](const vb::Value& v) { p->setCurrentPosition(vb::ToDouble(v)); });
    property(u"Rate", [p] { return vb::Value::dbl(p->Rate()); },
             [p](const vb::Value& v) { p->setRate(vb::ToDouble(v)); });
    readOnly(u"PlayState", [p] { return vb::Value::lng(p->PlayState()); });
    readOnly(u"ImageSourceWidth", [p] { return vb::Value::lng(p->ImageSourceSize() ? p->ImageSourceSize()->width() : 0); });
    readOnly(u"ImageSourceHeight", [p] { return vb::Value::lng(p->ImageSourceSize() ? p->ImageSourceSize()->height() : 0); });
    method(u"Play", [p] { p->Play(); });
    method(u"Pause", [p] { p->Pause(); });
    method(u"Stop", [p] { p->Stop(); });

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
    lastState_ = state;
    RaiseEvent(QStringLiteral("PlayStateChange"),
               {{QStringLiteral("OldState"), vb::Value::lng(old)}, {QStringLiteral("NewState"), vb::Value::lng(state)}});
}

} // namespace scripting
