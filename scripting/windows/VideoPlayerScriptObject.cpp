#include "scripting/windows/VideoPlayerScriptObject.h"

#include "platform/EngineText.h"
#include "platform/MediaPlayer.h"
#include "platform/MessageBox.h"
#include "player/windows/Game.h"
#include "player/windows/GameServices.h"
#include "scripting/action/ActionScriptPaths.h"
#include "scripting/components/MediaPlayerMembers.h"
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
    AddMediaPlayerProperties(*object, video);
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
