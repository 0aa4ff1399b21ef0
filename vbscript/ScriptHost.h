#pragma once
// What a script asks of its host: message and input boxes, objects by class name
// or file, and pictures. The engine's MsgBox, InputBox, CreateObject, GetObject and
// LoadPicture call the host set with Engine::setHost. Each method of this base class
// raises the error a script gets from a host that does not offer the service, so a
// host overrides only what it offers.
#include "vbscript/Value.h"

#include <optional>
#include <string>

namespace vb {

struct MessageBoxCall {
    std::u16string prompt;
    std::int32_t buttons = 0;        // vbOKOnly, vbYesNo, ... plus icon and default-button flags
    std::u16string title;            // empty: the host's own title
};

struct InputBoxCall {
    std::u16string prompt;
    std::u16string title;
    std::u16string defaultText;
    std::optional<std::int32_t> x;   // twips from the screen's left edge, when given
    std::optional<std::int32_t> y;
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The answer as vbOK ... vbNo. Default: 70 "Permission denied".
    virtual std::int32_t msgBox(const MessageBoxCall& call);
    // The text entered; no value when the user cancelled (InputBox then returns "").
    // Default: 70 "Permission denied".
    virtual std::optional<std::u16string> inputBox(const InputBoxCall& call);
    // An object for a class name ("Scripting.Dictionary"); serverName empty for this
    // computer. Default: 429 "ActiveX component can't create object".
    virtual Value createObject(const std::u16string& className, const std::u16string& serverName);
    // An object for a file and/or class name. Default: 429.
    virtual Value getObject(const std::u16string& path, const std::u16string& className);
    // A picture object for a file (an empty path gives an empty picture). Default: 481 "Invalid picture".
    virtual Value loadPicture(const std::u16string& path);
};

} // namespace vb
