#pragma once
// Whether a project uses scripting anywhere the game runs a script: the project's procedures, its
// event scripts (on load, on every frame, on the menu), a frame's script, a hotspot's click or
// item-drop script, a dialogue question's three scripts, or an item combination's script. The
// package and web-export commands ask before going on with such a project. Files that cannot be
// read count as holding no script (the commands that read them report them), except the
// procedures, whose reading failure's box is added to problems.
#include "platform/MessageBox.h"

namespace storage {

bool ProjectUsesScripting(platform::MessageRequests& problems);

} // namespace storage
