/*
 * Chooses an error's words by its run-time type, trying one class after another and ending with
 * what().
 */
#include "vbscript/VbError.h"

#include "platform/Error.h"
#include "platform/ScriptControl.h"

namespace platform {

QString ErrorText(const std::exception& error)
{
    // Casting the pointer gives null on a mismatch, where casting the reference would throw
    // std::bad_cast.
    if (const auto* ours = dynamic_cast<const Error*>(&error))
        return ours->words();
    if (const auto* script = dynamic_cast<const ScriptControlError*>(&error))
        return script->error().description;
    if (const auto* script = dynamic_cast<const vb::VbError*>(&error)) {
        if (!script->description().empty())
            return QString::fromStdU16String(script->description());
        return QString::fromStdU16String(vb::StandardErrorText(script->number()));
    }
    return QString::fromUtf8(error.what());
}

} // namespace platform
