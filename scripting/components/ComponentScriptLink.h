#pragma once
// What the run-time components ask of the script host to forward an event: the host clears the
// requests of "Action", runs a procedure of its component-event script control (ScriptControl2),
// and applies the requests afterwards. The script host implements it.
#include "vbscript/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace scripting {

class ComponentScriptLink {
public:
    virtual ~ComponentScriptLink() = default;
    // ResetModule of "Action".
    virtual void ResetActionRequests() = 0;
    // Runs the procedure of the component-event script control with the arguments. Throws a
    // std::exception (platform::ScriptControlError from the control) when it fails.
    virtual void RunComponentProcedure(const QString& procedure, std::vector<vb::Value> arguments) = 0;
    // Game.ExecuteConsequences: applies the requests left in "Action".
    virtual void ExecuteConsequences() = 0;
};

} // namespace scripting
