#pragma once
// What game scripts get from the language's MsgBox, InputBox and CreateObject: the program's
// message box, the input box service, and components that the program offers. CreateObject
// creates only when the project allows it ("AllowCreateObject" is exactly "1" in Config/More);
// otherwise, and for any other computer's server, the call fails with an error. So a call that
// reaches CreateObject through Execute, Eval or a string fails when the script runs.
//
#include "vbscript/ScriptHost.h"

namespace scripting::host {

class InputBoxService;
class ScriptComponents;

class ScriptDialogsHost : public vb::ScriptHost {
public:
    void SetInputBox(InputBoxService* inputBox) { inputBox_ = inputBox; }
    void SetComponents(ScriptComponents* components) { components_ = components; }

    std::int32_t msgBox(const vb::MessageBoxCall& call) override;
    std::optional<std::u16string> inputBox(const vb::InputBoxCall& call) override;
    vb::Value createObject(const std::u16string& className, const std::u16string& serverName) override;

private:
    InputBoxService* inputBox_ = nullptr;
    ScriptComponents* components_ = nullptr;
};

} // namespace scripting::host
