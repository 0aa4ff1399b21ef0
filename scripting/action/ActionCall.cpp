/*
 * Checks the arguments of one script call when the call object is built, and converts each of them
 * only when a member asks for it by index. A failing conversion therefore surfaces inside the
 * member, not before it starts. The argument vector is held by reference and must outlive the call
 * object.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "scripting/action/ActionCall.h"
#include "scripting/action/ActionGameLink.h"
#include "storage/GameErrorBox.h"
#include "storage/MediaNames.h"

namespace scripting {
namespace {

// The value the engine passes for an omitted argument (DISP_E_PARAMNOTFOUND).
constexpr std::int32_t kOmittedArgument = static_cast<std::int32_t>(0x80020004u);

} // namespace

ActionCall::ActionCall(VBScriptActionModule& module, ActionGameLink& link, const ActionMember& member,
                       std::vector<vb::Value>& args)
    : module(module), link(link), member(member), args_(args)
{
    if (args.size() != member.parameters.size())
        throw vb::VbError(vb::WrongNumberOfArguments);
    for (const vb::Value& arg : args) {
        // An omitted argument still fills its slot, as an Error value with the omitted code. The
        // reference is followed first, so the code is also found behind a by-reference argument;
        // Error values with other codes pass.
        const vb::Value& value = arg.deref();
        if (value.type() == vb::Type::Error && value.asLong() == kOmittedArgument)
            throw vb::VbError(vb::ArgumentNotOptional);
    }
}

QString ActionCall::text(std::size_t index) const
{
    return StringOfValue(args_.at(index).deref());
}

bool ActionCall::boolean(std::size_t index) const
{
    return vb::ToBoolean(args_.at(index).deref());
}

std::int16_t ActionCall::integer(std::size_t index) const
{
    return vb::ToInteger(args_.at(index).deref());
}

double ActionCall::number(std::size_t index) const
{
    return vb::ToDouble(args_.at(index).deref());
}

const vb::Value& ActionCall::any(std::size_t index) const
{
    return args_.at(index).deref();
}

const vb::Value& ActionCall::object(std::size_t index) const
{
    const vb::Value& value = args_.at(index).deref();
    if (!value.isObject())
        throw vb::VbError(vb::TypeMismatch);
    return value;
}

QString ActionCall::mediaFile(const QString& path) const
{
    platform::MessageRequests warnings;
    const QString found = storage::ResolveMediaFilePath(path, warnings);
    for (const platform::MessageRequest& box : warnings)
        link.ShowMissingMediaWarning(box);
    // Callers test for themselves whether this path is a file, because a warning does not stop the
    // lookup from returning one.
    return found;
}

void ShowActionFailure(const QString& afterIntroduction)
{
    storage::ReportGameErrorBox(afterIntroduction, true);
}

} // namespace scripting
