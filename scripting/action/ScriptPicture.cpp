/*
 * Wraps a QImage in a script object with three read-only properties, and gets the image back out
 * of such an object. MakeScriptPicture creates the object, invoke answers the script's reads, and
 * ScriptPictureImage recognises the private class by its dynamic type, so no other object passes
 * for a picture.
 */
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "scripting/action/ScriptPicture.h"

#include <cmath>

namespace scripting {
namespace {

class PictureObject final : public vb::Object {
public:
    explicit PictureObject(QImage image) : image_(std::move(image)) {}

    std::u16string typeName() const override { return u"Picture"; }

    bool hasMember(std::u16string_view name) const override
    {
        const std::u16string folded = vb::FoldCase(name);
        return folded == u"width" || folded == u"height" || folded == u"type";
    }

    vb::Value invoke(std::u16string_view name, vb::Invoke kind, std::vector<vb::Value>& args) override
    {
        // An unknown name and an assignment to a known one give the same error.
        if (!hasMember(name) || kind == vb::Invoke::Let || kind == vb::Invoke::Set)
            throw vb::VbError(vb::ObjectDoesNotSupportMember);
        if (!args.empty())
            throw vb::VbError(vb::WrongNumberOfArguments);
        const std::u16string folded = vb::FoldCase(name);
        if (folded == u"type")
            return vb::Value::integer(image_.isNull() ? 0 : 1);
        const int pixels = folded == u"width" ? image_.width() : image_.height();
        // One inch is 2540 units, so 96 pixels give 2540 and 640 pixels give 16933 after rounding.
        return vb::Value::lng(static_cast<std::int32_t>(std::lround(pixels * 2540.0 / 96.0)));
    }

    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace

vb::Value MakeScriptPicture(const QImage& image)
{
    return vb::Value::object(new PictureObject(image));
}

std::optional<QImage> ScriptPictureImage(const vb::Value& value)
{
    // The value may be a reference to a script variable, so the type tests need what it refers to.
    const vb::Value& held = value.deref();
    if (!held.isObject() || held.isNothing())
        return std::nullopt;
    if (const auto* picture = dynamic_cast<const PictureObject*>(held.asObject()))
        return picture->image();
    return std::nullopt;
}

} // namespace scripting
