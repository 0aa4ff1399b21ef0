/*
 * Fallbacks for services a derived host leaves out: each ignores its arguments and ends in a
 * thrown VbError, never a return value.
 */
#include "vbscript/ScriptHost.h"

#include "vbscript/VbError.h"

namespace vb {

std::int32_t ScriptHost::msgBox(const MessageBoxCall&)
{
    throw VbError(70);
}

std::optional<std::u16string> ScriptHost::inputBox(const InputBoxCall&)
{
    // Returning std::nullopt instead would read as the user cancelling.
    throw VbError(70);
}

Value ScriptHost::createObject(const std::u16string&, const std::u16string&)
{
    throw VbError(CannotCreateObject);
}

Value ScriptHost::getObject(const std::u16string&, const std::u16string&)
{
    throw VbError(CannotCreateObject);
}

Value ScriptHost::loadPicture(const std::u16string&)
{
    throw VbError(481);
}

} // namespace vb
