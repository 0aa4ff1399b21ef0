/*
 * Builds the script properties that player objects share from pairs of small read and write
 * functions. Two local helpers wrap each pair so that the player is fetched through the callback
 * at the moment of use, then hand it to Property. The entries below therefore state only the name,
 * the getter or setter and the conversion.
 */
#include "scripting/components/MediaPlayerMembers.h"

#include "scripting/host/HostObjectProperty.h"
#include "vbscript/Conversions.h"

namespace scripting {

using vb::Value;
using host::Property;

void AddMediaPlayerProperties(vb::HostObject& object, std::function<platform::MediaPlayer&()> player)
{
    using Player = platform::MediaPlayer;
    // The stored functions copy player, read and write because they run long after this call has
    // returned; object is used only while registering. Writers receive the dereferenced value, so
    // a ByRef variable works like a plain one.
    const auto property = [&object, player](std::u16string_view name, auto read, auto write) {
        Property(object, name, [player, read] { return read(player()); },
                 [player, write](const Value& v) { write(player(), v.deref()); });
    };
    // Registers a reader with no writer.
    const auto readOnly = [&object, player](std::u16string_view name, auto read) {
        Property(object, name, [player, read] { return read(player()); });
    };
    // The value is converted before the setter runs, so a failed conversion leaves the player as
    // it was. If the callback raises an error for a missing player, that happens before any
    // conversion.
    property(u"PlayCount", [](Player& p) { return Value::lng(p.PlayCount()); },
             [](Player& p, const Value& v) { p.setPlayCount(vb::ToLong(v)); });
    property(u"Volume", [](Player& p) { return Value::lng(p.Volume()); },
             [](Player& p, const Value& v) { p.setVolume(vb::ToLong(v)); });
    property(u"EnableContextMenu", [](Player& p) { return Value::boolean(p.EnableContextMenu()); },
             [](Player& p, const Value& v) { p.setEnableContextMenu(vb::ToBoolean(v)); });
    property(u"AutoStart", [](Player& p) { return Value::boolean(p.AutoStart()); },
             [](Player& p, const Value& v) { p.setAutoStart(vb::ToBoolean(v)); });
    property(u"AutoRewind", [](Player& p) { return Value::boolean(p.AutoRewind()); },
             [](Player& p, const Value& v) { p.setAutoRewind(vb::ToBoolean(v)); });
    property(u"ClickToPlay", [](Player& p) { return Value::boolean(p.ClickToPlay()); },
             [](Player& p, const Value& v) { p.setClickToPlay(vb::ToBoolean(v)); });
    // Position and rate travel as doubles to keep their fractions: 12.5 stays 12.5, where ToLong
    // would give a whole number.
    property(u"CurrentPosition", [](Player& p) { return Value::dbl(p.CurrentPosition()); },
             [](Player& p, const Value& v) { p.setCurrentPosition(vb::ToDouble(v)); });
    property(u"Rate", [](Player& p) { return Value::dbl(p.Rate()); },
             [](Player& p, const Value& v) { p.setRate(vb::ToDouble(v)); });
    readOnly(u"PlayState", [](Player& p) { return Value::lng(p.PlayState()); });
    // The size is optional, and an absent one is read as 0 by 0, so scripts get a number and no
    // error. A picture of 640 by 480 gives 640 here and 480 from the next property.
    readOnly(u"ImageSourceWidth", [](Player& p) { return Value::lng(p.ImageSourceSize().value_or(QSize(0, 0)).width()); });
    readOnly(u"ImageSourceHeight", [](Player& p) { return Value::lng(p.ImageSourceSize().value_or(QSize(0, 0)).height()); });
}

} // namespace scripting
