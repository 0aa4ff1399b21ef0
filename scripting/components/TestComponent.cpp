/*
 * Registers the test component's members as callbacks that work on its own pause state and
 * counters. Scripts reach them by name, and RuntimeComponents calls the pause and resume methods
 * the same way.
 */
#include "vbscript/VbError.h"

#include "scripting/components/TestComponent.h"

namespace scripting {

TestComponent::TestComponent() : RuntimeComponent(u"TestComponent")
{
    addValue(u"Caption", vb::Value::string(u""));
    addMethod(u"FireEvent", [this](std::vector<vb::Value>& args) {
        if (args.empty())
            throw vb::VbError(vb::ArgumentNotOptional);
        // The first argument is the event name, so values start at index 1, which also numbers
        // them: FireEvent "Click", 5, "x" gives Param1 = 5 and Param2 = "x".
        std::vector<ComponentEventParameter> parameters;
        for (std::size_t i = 1; i < args.size(); ++i)
            parameters.push_back({QStringLiteral("Param%1").arg(i), ComponentArgument(args, i)});
        RaiseEvent(platform::StringOfValue(args[0]), std::move(parameters));
        return vb::Value();
    });
    addMethod(u"PauseComponent", [this](std::vector<vb::Value>& args) {
        ExpectComponentArguments(args, 0);
        // The state is a flag, not a depth: after two pauses, one resume clears it, with the
        // counters at 2 and 1.
        paused_ = true;
        ++pauseCount_;
        return vb::Value();
    });
    addMethod(u"ResumeComponent", [this](std::vector<vb::Value>& args) {
        ExpectComponentArguments(args, 0);
        paused_ = false;
        ++resumeCount_;
        return vb::Value();
    });
    addMethod(u"Paused", [this](std::vector<vb::Value>& args) {
        ExpectComponentArguments(args, 0);
        return vb::Value::boolean(paused_);
    });
    addMethod(u"PauseCount", [this](std::vector<vb::Value>& args) {
        ExpectComponentArguments(args, 0);
        return vb::Value::lng(pauseCount_);
    });
    addMethod(u"ResumeCount", [this](std::vector<vb::Value>& args) {
        ExpectComponentArguments(args, 0);
        return vb::Value::lng(resumeCount_);
    });
}

} // namespace scripting
