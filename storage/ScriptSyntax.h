#pragma once
// The script syntax check of the script editor and the game's debug commands.
#include "platform/MessageBox.h"

#include <QString>

namespace platform {
class ScriptControl;
}

namespace storage {

// Resets the control, then checks the text: wrapped into "Sub TestProcedure" ...
// "End Sub" unless wholeProcedures (a list of procedures, such as the project
// procedures). True when the engine accepts it. Otherwise adds the information box
// "Invalid Script" with the engine's error description to problems and returns false.
// Nothing of the text runs: the check compiles only, and the control is left reset.
bool TestScriptSyntax(const QString& text, platform::ScriptControl& control, bool wholeProcedures,
                      platform::MessageRequests& problems);

} // namespace storage
