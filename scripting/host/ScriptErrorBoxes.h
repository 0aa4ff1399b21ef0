#pragma once
// The script host's three error boxes (critical icon, OK and Cancel): an error while a script
// runs, an error while a script control is filled, and a control that can't be reset because a
// script still runs on it. A test run shows the author's wording; a game shows the project's
// interface texts 29 to 31 around the same message.
#include "platform/MessageBox.h"

#include <QString>

namespace scripting::host {

enum class ScriptErrorKind { Run, Fill, Busy };

platform::MessageRequest ScriptErrorBox(ScriptErrorKind kind, const QString& description, bool testRun);

// The box that refuses code calling the language's CreateObject.
platform::MessageRequest CreateObjectRefusedBox();

} // namespace scripting::host
