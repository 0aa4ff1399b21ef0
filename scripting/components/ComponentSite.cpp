/*
 * Stands in for a scene by keeping a rectangle and a visibility flag per control, in a map keyed
 * by lower-case name. The map and the caller of AddControl share each view, so removing a control
 * does not destroy a view still held elsewhere.
 */
#include "scripting/components/ComponentSite.h"

#include <stdexcept>

namespace scripting {
namespace {

class DetachedView : public ComponentView {
public:
    QRect geometry() const override { return geometry_; }
    void setGeometry(const QRect& pixels) override { geometry_ = pixels; }
    bool isVisible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }

private:
    QRect geometry_{0, 0, 32, 32};
    bool visible_ = false;   // a control added at run time starts hidden
};

} // namespace

std::shared_ptr<ComponentView> DetachedComponentSite::AddControl(const QString& name, RuntimeComponent&)
{
    // "Panel" and "PANEL" share the key "panel", so the second one throws before the map is
    // changed.
    const QString key = name.toLower();
    if (controls_.contains(key))
        throw std::runtime_error("A control named \"" + name.toStdString() + "\" already exists.");
    auto view = std::make_shared<DetachedView>();
    controls_.insert(key, view);
    return view;
}

void DetachedComponentSite::RemoveControl(const QString& name)
{
    // The count of removed entries doubles as the existence check; removing the same name twice
    // throws the second time.
    if (controls_.remove(name.toLower()) == 0)
        throw std::runtime_error("There is no control named \"" + name.toStdString() + "\".");
}

} // namespace scripting
