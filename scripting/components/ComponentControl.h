#pragma once
// A run-time component's control as scripts reach it (Action.COMPONENT): the container-side
// members Name, Left, Top, Width, Height (twips), Visible, Move(left [, top [, width [, height]]])
// and Object (the inner component), and every other member passed on to the inner component.
// Once the component is removed every member raises 424 "Object required".
#include "scripting/components/RuntimeComponent.h"

#include <memory>

namespace scripting {

class ComponentView;

// Positions and sizes as scripts give and read them, in twips, for a window placed in pixels.
int TwipsValueToPixels(const vb::Value& twips);
vb::Value PixelsToTwipsValue(int pixels);

class ComponentControl : public vb::Object {
public:
    ComponentControl(QString name, std::shared_ptr<ComponentView> view, vb::Ref<RuntimeComponent> inner);

    std::u16string typeName() const override;
    vb::Value invoke(std::u16string_view name, vb::Invoke kind, std::vector<vb::Value>& args) override;
    bool hasMember(std::u16string_view name) const override;

    const QString& name() const { return name_; }
    RuntimeComponent* inner() const { return inner_.get(); }
    ComponentView* view() const { return view_.get(); }
    // The control was removed: the inner component hears no more events and scripts get 424.
    void Detach();
    bool attached() const { return attached_; }

private:
    QString name_;
    std::shared_ptr<ComponentView> view_;
    vb::Ref<RuntimeComponent> inner_;
    bool attached_ = true;
};

} // namespace scripting
