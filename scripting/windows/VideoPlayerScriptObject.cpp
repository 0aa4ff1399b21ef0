#include "scripting/windows/VideoPlayerScriptObject.h"

#include "platform/EngineText.h"
#include "platform/MediaPlayer.h"
#include "platform/MessageBox.h"
#include "player/windows/Game.h"
#include "player/windows/GameServices.h"
#include "scripting/action/ActionScriptPaths.h"
#include "scripting/host/HostObjectProperty.h"
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include <QPointer>
#include <QWidget>

namespace scripting {

using vb::Value;
using Args = std::vector<Value>;
using host::Property;

vb::Object* VideoPlayerScriptObject(player::Game& game)
{
    auto* object = new vb::HostObject(u"MediaPlayer");
    QPointer<QWidget> container(game.fmeVideoContainer);
    // Looked up at every use: the game's media may be replaced while a script keeps the object.
    auto video = []() -> platform::MediaPlayer& {
        platform::MediaPlayer* player = player::GameServices().media->OneTimeVideoPlayer();
        if (!player)
            throw vb::VbError(vb::ObjectRequired);
        return *player;
    };
    Property(*object, u"FileName", [video] { return platform::TextValue(video().FileName()); },
             [video](const Value& v) {
                 platform::MessageRequests warnings;
                 const QString path = ResolveScriptMediaFile(platform::TextOfValue(v), warnings);
                 platform::ShowMessages(warnings);
                 video().setFileName(path);
             });
    Property(*object, u"AutoStart", [video] { return Value::boolean(video().AutoStart()); },
             [video](const Value& v) { video().setAutoStart(vb::ToBoolean(v)); });
    Property(*object, u"AutoRewind", [video] { return Value::boolean(video().AutoRewind()); },
             [video](const Value& v) { video().setAutoRewind(vb::ToBoolean(v)); });
    Property(*object, u"ClickToPlay", [video] { return Value::boolean(video().ClickToPlay()); },
             [video](const Value& v) { video().setClickToPlay(vb::ToBoolean(v)); });
    Property(*object, u"CurrentPosition", [video] { return Value::dbl(video().CurrentPosition()); },
             [video](const Value& v) { video().setCurrentPosition(vb::ToDouble(v)); });
    // 0 while the player does not know the picture's size (no video, or not loaded yet).
    Property(*object, u"ImageSourceWidth", [video] {
        return Value::lng(video().ImageSourceSize().value_or(QSize(0, 0)).width());
    });
    Property(*object, u"ImageSourceHeight", [video] {
        return Value::lng(video().ImageSourceSize().value_or(QSize(0, 0)).height());
    });
    Property(*object, u"PlayState", [video] { return Value::lng(video().PlayState()); });
    Property(*object, u"Visible", [container] { return Value::boolean(container && !container->isHidden()); },
             [container](const Value& v) {
                 if (container)
                     container->setVisible(vb::ToBoolean(v));
             });
    object->addMethod(u"Play", [video](Args&) {
        video().Play();
        return Value();
    });
    object->addMethod(u"Pause", [video](Args&) {
        video().Pause();
        return Value();
    });
    object->addMethod(u"Stop", [video](Args&) {
        video().Stop();
        return Value();
    });
    return object;
}

} // namespace scripting
