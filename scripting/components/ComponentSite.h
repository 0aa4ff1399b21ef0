#pragma once
// Where run-time components live: the scene of the game window, which holds one control per
// component under the component's lower-case name. The window's site puts widgets into the scene;
// DetachedComponentSite keeps the controls without a window (tests, the sanitizer build).
#include <QMap>
#include <QRect>
#include <QString>
#include <memory>

namespace scripting {

class RuntimeComponent;

// The container side of one component's control: its place in the scene in pixels and whether
// it shows. A view whose control is gone keeps answering with its last values and ignores changes.
class ComponentView {
public:
    virtual ~ComponentView() = default;
    virtual QRect geometry() const = 0;
    virtual void setGeometry(const QRect& pixels) = 0;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

class ComponentSite {
public:
    virtual ~ComponentSite() = default;
    // Adds a control named `name` for the component to the scene. Throws std::exception when a
    // control of that name exists (names compare without regard to case).
    virtual std::shared_ptr<ComponentView> AddControl(const QString& name, RuntimeComponent& component) = 0;
    // Removes the control of that name; throws std::exception when there is none.
    virtual void RemoveControl(const QString& name) = 0;
};

// Controls without a window: each a remembered rectangle and visibility.
class DetachedComponentSite : public ComponentSite {
public:
    std::shared_ptr<ComponentView> AddControl(const QString& name, RuntimeComponent& component) override;
    void RemoveControl(const QString& name) override;
    bool HasControl(const QString& name) const { return controls_.contains(name.toLower()); }
    int ControlCount() const { return int(controls_.size()); }

private:
    QMap<QString, std::shared_ptr<ComponentView>> controls_;
};

} // namespace scripting
