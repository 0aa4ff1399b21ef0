/*
 * Answers the script language's dialog and object-creation calls by passing them to the program's
 * own services, converting between UTF-16 strings and QString on the way. The two service pointers
 * may be null, in which case the language's base implementation takes the call.
 */
#include "vbscript/VbError.h"

#include "scripting/host/ScriptDialogsHost.h"

#include "platform/MessageBox.h"
#include "scripting/host/ScriptHostLinks.h"
#include "storage/ProjectProcedures.h"

namespace scripting::host {

// The buttons number packs two choices: the low three bits pick the button set and the bits of
// 0x70 the icon. For 36, 36 & 7 is 4 (Yes and No) and 36 & 0x70 is 32 (question). Unlisted values
// fall back to OK alone or no icon, and other bits are not read.
std::int32_t ScriptDialogsHost::msgBox(const vb::MessageBoxCall& call)
{
    platform::MessageRequest box;
    box.title = QString::fromStdU16String(call.title);
    box.text = QString::fromStdU16String(call.prompt);
    switch (call.buttons & 7) {
    case 1: box.buttons = platform::MessageButtons::OkCancel; break;
    case 2: box.buttons = platform::MessageButtons::AbortRetryIgnore; break;
    case 3: box.buttons = platform::MessageButtons::YesNoCancel; break;
    case 4: box.buttons = platform::MessageButtons::YesNo; break;
    case 5: box.buttons = platform::MessageButtons::RetryCancel; break;
    default: box.buttons = platform::MessageButtons::Ok; break;
    }
    switch (call.buttons & 0x70) {
    case 16: box.icon = platform::MessageIcon::Critical; break;
    case 32: box.icon = platform::MessageIcon::Question; break;
    case 48: box.icon = platform::MessageIcon::Warning; break;
    case 64: box.icon = platform::MessageIcon::Information; break;
    default: box.icon = platform::MessageIcon::None; break;
    }
    return platform::Messages().show(box);
}

std::optional<std::u16string> ScriptDialogsHost::inputBox(const vb::InputBoxCall& call)
{
    if (!inputBox_)
        return vb::ScriptHost::inputBox(call);
    const std::optional<QString> answer = inputBox_->InputBox(
        QString::fromStdU16String(call.prompt), QString::fromStdU16String(call.title),
        QString::fromStdU16String(call.defaultText));
    // No answer stays distinct from an empty one: nullopt is passed on as such, while empty text
    // returns as a string.
    if (!answer)
        return std::nullopt;
    return answer->toStdU16String();
}

vb::Value ScriptDialogsHost::createObject(const std::u16string& className, const std::u16string& serverName)
{
    // Tested at each call and before the server name is looked at, so a refusal is always error
    // 70.
    if (!storage::IsCreateObjectAllowed())
        throw vb::VbError(70, u"Permission denied: 'CreateObject' is not allowed in this game");
    if (!serverName.empty() || !components_)
        return vb::ScriptHost::createObject(className, serverName);
    return components_->CreateObject(QString::fromStdU16String(className));
}

} // namespace scripting::host
