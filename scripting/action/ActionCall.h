#pragma once
// One call of a member of the script object "Action": its arguments converted to the member's
// parameter types by the rules of a typed dispatch interface, and the services the member uses.
// Internal to scripting/action.
#include "scripting/action/VBScriptActionModule.h"

#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "platform/Error.h"

#include <QString>

namespace scripting {

class ActionCall {
public:
    ActionCall(VBScriptActionModule& module, ActionGameLink& link, const ActionMember& member,
               std::vector<vb::Value>& args);

    VBScriptActionModule& module;
    ActionGameLink& link;
    const ActionMember& member;

    QString text(std::size_t index) const;
    bool boolean(std::size_t index) const;
    std::int16_t integer(std::size_t index) const;
    double number(std::size_t index) const;
    // The value itself (behind a by-reference argument).
    const vb::Value& any(std::size_t index) const;
    // An object reference or Nothing; 13 "Type mismatch" for any other value.
    const vb::Value& object(std::size_t index) const;

    // The path at which the media file at path is opened (storage::ResolveMediaFilePath); its
    // missing-file warning is shown through the link first.
    QString mediaFile(const QString& path) const;

private:
    std::vector<vb::Value>& args_;
};

// Script values from and to Qt text (platform/EngineText.h).
using platform::StringOfValue;
using platform::TextValue;

// Hands the game error box to the game's box host (storage/GameErrorBox.h; none while the game is
// stopping) with the text that follows the
// introduction of the description: the failed step and, where the member says so, the description.
void ShowActionFailure(const QString& afterIntroduction);

} // namespace scripting
