#pragma once
// The inner object of a run-time component: the members that scripts call on it and the events
// it raises. The game window keeps a holder for each component that listens to its events and
// forwards them to script procedures.
#include "vbscript/Object.h"

#include "platform/EngineText.h"

#include <QString>
#include <functional>
#include <vector>

class QObject;

namespace scripting {

// One parameter of an event as the event procedure sees it: its name and value.
struct ComponentEventParameter {
    QString name;
    vb::Value value;
};

class RuntimeComponent : public vb::HostObject {
public:
    using EventSink = std::function<void(const QString& eventName,
                                         const std::vector<ComponentEventParameter>& parameters)>;
    // What the scene shows for the component: a plain control or a video picture.
    enum class ViewKind { Plain, Video };

    explicit RuntimeComponent(std::u16string typeName) : vb::HostObject(std::move(typeName)) {}

    // Who hears the events; an empty sink drops them.
    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    virtual ViewKind viewKind() const { return ViewKind::Plain; }
    // Where a video component draws its pictures (the scene's video widget); nullptr for none.
    virtual void setVideoOutput(QObject*) {}

protected:
    void RaiseEvent(const QString& name, std::vector<ComponentEventParameter> parameters = {});

private:
    EventSink sink_;
};

// Helpers for members of host objects: an argument read through a ByRef reference, and the
// argument-count check that raises "Wrong number of arguments".
const vb::Value& ComponentArgument(const std::vector<vb::Value>& args, std::size_t index);
void ExpectComponentArguments(const std::vector<vb::Value>& args, std::size_t count);

} // namespace scripting
