#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "scripting/components/RuntimeComponent.h"

namespace scripting {

void RuntimeComponent::RaiseEvent(const QString& name, std::vector<ComponentEventParameter> parameters)
{
    // The sink may be replaced while the event runs (the component removed by its own event).
    const EventSink sink = sink_;
    if (sink)
        sink(name, parameters);
}

const vb::Value& ComponentArgument(const std::vector<vb::Value>& args, std::size_t index)
{
    return args.at(index).deref();
}

void ExpectComponentArguments(const std::vector<vb::Value>& args, std::size_t count)
{
    if (args.size() != count)
        throw vb::VbError(vb::WrongNumberOfArguments);
}

} // namespace scripting
