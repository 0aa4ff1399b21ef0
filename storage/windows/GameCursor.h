#pragma once
// The game's mouse pointer from the project's DefaultCursor setting.
class QWidget;

namespace storage {

// Gives the control the project's default pointer: the standard pointer when DefaultCursor is
// empty or "default" (any case), otherwise the cursor file of that name in the Icons folder
// (found through ResolveMediaFilePath). A missing or unreadable file, or a name that is not one
// plain file name, leaves the pointer as it was, silently.
void SetGameCursor(QWidget* control);

} // namespace storage
