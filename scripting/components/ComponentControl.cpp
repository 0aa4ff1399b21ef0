/*
 * Joins a component and its view into one script object. A call is refused once the control is
 * detached; otherwise the case-folded name picks the path: the container names are answered here
 * from the view, and other names go with their arguments to the inner component. Positions and
 * sizes are read from the view into a local rectangle, changed there and written back in one call,
 * with twips on the script side and pixels on the view's.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "scripting/components/ComponentControl.h"

#include "scripting/components/ComponentSite.h"
#include "storage/ScreenUnits.h"

#include <cmath>

namespace scripting {
namespace {

// The list is in lower case and compared exactly, so callers fold the name first; an unfolded
// "Left" would miss and end up at the inner component.
bool IsExtenderMember(const std::u16string& member)
{
    for (const char16_t* name : {u"name", u"left", u"top", u"width", u"height", u"visible", u"move", u"object"}) {
        if (member == name)
            return true;
    }
    return false;
}

} // namespace

int TwipsValueToPixels(const vb::Value& twips)
{
    return storage::TwipsToPixels(vb::ToDouble(twips.deref()));
}

vb::Value PixelsToTwipsValue(int pixels)
{
    return vb::Value::lng(storage::PixelsToTwips(pixels));
}

ComponentControl::ComponentControl(QString name, std::shared_ptr<ComponentView> view, vb::Ref<RuntimeComponent> inner)
    : name_(std::move(name)), view_(std::move(view)), inner_(std::move(inner))
{
}

std::u16string ComponentControl::typeName() const
{
    return inner_ ? inner_->typeName() : u"Object";
}

void ComponentControl::Detach()
{
    // Cleared before the inner component is touched, so a script call that arrives during the
    // clean-up already gets 424. The references themselves stay, and inner() and view() go on
    // answering.
    attached_ = false;
    if (inner_) {
        inner_->setEventSink({});
        inner_->setVideoOutput(nullptr);
    }
}

bool ComponentControl::hasMember(std::u16string_view name) const
{
    // Does not look at attached_: "Left" still counts as a member after Detach, although invoke
    // then raises 424.
    return IsExtenderMember(vb::FoldCase(name)) || (inner_ && inner_->hasMember(name));
}

vb::Value ComponentControl::invoke(std::u16string_view name, vb::Invoke kind, std::vector<vb::Value>& args)
{
    if (!attached_ || !inner_ || !view_)
        throw vb::VbError(vb::ObjectRequired);
    const std::u16string member = vb::FoldCase(name);
    if (!IsExtenderMember(member))
        return inner_->invoke(name, kind, args);

    const bool assigning = kind == vb::Invoke::Let;
    // Starts from the current geometry, so whatever a call does not mention keeps its value.
    // moveLeft and moveTop shift the rectangle without resizing it, while setWidth and setHeight
    // leave the top left corner in place.
    QRect place = view_->geometry();
    // Name, Object and Move match no branch here, so assigning to them raises an error and does
    // not fall through to the inner component.
    if (assigning) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const vb::Value& value = args[0].deref();
        if (member == u"left")
            place.moveLeft(TwipsValueToPixels(value));
        else if (member == u"top")
            place.moveTop(TwipsValueToPixels(value));
        else if (member == u"width")
            place.setWidth(std::max(0, TwipsValueToPixels(value)));
        else if (member == u"height")
            place.setHeight(std::max(0, TwipsValueToPixels(value)));
        else if (member == u"visible") {
            view_->setVisible(vb::ToBoolean(value));
            // Leaves early because the rectangle is unchanged and needs no writing back.
            return {};
        } else
            throw vb::VbError(vb::ObjectDoesNotSupportMember);
        view_->setGeometry(place);
        return {};
    }
    if (kind == vb::Invoke::Set)
        throw vb::VbError(vb::ObjectDoesNotSupportMember);
    if (member == u"move") {
        // One to four arguments: Move with two shifts the corner and keeps the size. No arguments
        // and too many raise different errors.
        if (args.empty() || args.size() > 4)
            throw vb::VbError(args.empty() ? vb::ArgumentNotOptional : vb::WrongNumberOfArguments);
        place.moveLeft(TwipsValueToPixels(args[0]));
        if (args.size() > 1)
            place.moveTop(TwipsValueToPixels(args[1]));
        // A negative size is held at 0: a value that converts to -5 pixels gives width 0.
        if (args.size() > 2)
            place.setWidth(std::max(0, TwipsValueToPixels(args[2])));
        if (args.size() > 3)
            place.setHeight(std::max(0, TwipsValueToPixels(args[3])));
        view_->setGeometry(place);
        return {};
    }
    if (!args.empty())
        throw vb::VbError(vb::WrongNumberOfArguments);
    if (member == u"name")
        return platform::TextValue(name_);
    if (member == u"left")
        return PixelsToTwipsValue(place.left());
    if (member == u"top")
        return PixelsToTwipsValue(place.top());
    if (member == u"width")
        return PixelsToTwipsValue(place.width());
    if (member == u"height")
        return PixelsToTwipsValue(place.height());
    if (member == u"visible")
        return vb::Value::boolean(view_->isVisible());
    // Reached by elimination, so a name added to IsExtenderMember without a branch above would
    // return the inner component.
    return vb::Value::object(inner_.get());   // "object"
}

} // namespace scripting
