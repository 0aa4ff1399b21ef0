#include "vbscript/ErrObject.h"

#include "vbscript/Builtins.h"
#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"

namespace vb {

ErrObject::ErrObject(Engine& engine)
    : engine_(engine.link())
{
}

bool ErrObject::hasMember(std::u16string_view name) const
{
    const std::u16string folded = FoldCase(name);
    return folded == u"number" || folded == u"description" || folded == u"source" || folded == u"raise"
        || folded == u"clear" || folded == u"helpfile" || folded == u"helpcontext";
}

Value ErrObject::invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    Engine* engine = *engine_;
    if (!engine)
        throw VbError(ObjectDoesNotSupportMember);
    ErrorState& state = engine->errorState();
    const std::u16string member = name.empty() ? u"number" : FoldCase(name);
    const bool assigning = kind == Invoke::Let;
    if (kind == Invoke::Set)
        throw VbError(ObjectDoesNotSupportMember);
    auto argument = [&](std::size_t i) -> const Value* {
        return i < args.size() && !IsMissing(args[i]) ? &args[i] : nullptr;
    };
    if (member == u"number") {
        if (assigning) {
            state.number = ToLong(args.back());
            if (state.description.empty())
                state.description = StandardErrorText(state.number);
            return {};
        }
        return Value::lng(state.number);
    }
    if (member == u"description") {
        if (assigning) {
            state.description = ToString(args.back());
            return {};
        }
        return Value::string(state.description);
    }
    if (member == u"source") {
        if (assigning) {
            state.source = ToString(args.back());
            return {};
        }
        return Value::string(state.source);
    }
    if (member == u"helpfile") {
        if (assigning) {
            state.helpFile = ToString(args.back());
            return {};
        }
        return Value::string(state.helpFile);
    }
    if (member == u"helpcontext") {
        if (assigning) {
            state.helpContext = ToLong(args.back());
            return {};
        }
        return Value::lng(state.helpContext);
    }
    if (member == u"clear" && !assigning) {
        state.clear();
        return {};
    }
    if (member == u"raise" && !assigning) {
        const Value* number = argument(0);
        if (!number)
            throw VbError(ArgumentNotOptional);
        const std::int32_t code = ToLong(*number);
        if (code == 0)
            throw VbError(InvalidProcedureCall);
        // What Raise leaves out comes from what Err holds and was not cleared.
        const Value* description = argument(2);
        VbError error(code, description ? ToString(*description)
                            : state.number == code && !state.description.empty() ? state.description
                                                                                 : StandardErrorText(code));
        const Value* source = argument(1);
        error.setSource(source ? ToString(*source)
                        : !state.source.empty() ? state.source : std::u16string(u"Microsoft VBScript runtime error"));
        const Value* helpFile = argument(3);
        const Value* helpContext = argument(4);
        error.setHelp(helpFile ? ToString(*helpFile) : state.helpFile, helpContext ? ToLong(*helpContext) : state.helpContext);
        throw error;
    }
    throw VbError(ObjectDoesNotSupportMember);
}

} // namespace vb
