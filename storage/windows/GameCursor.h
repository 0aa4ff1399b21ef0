#pragma once
// The game's mouse pointer from the project's DefaultCursor setting, and pointers from cursor files.
#include <QCursor>
#include <optional>

class QByteArray;
class QString;
class QWidget;

namespace storage {

// The pointer that a cursor file's bytes hold: a Windows cursor with its hot spot, or any other
// picture with its top-left corner as the hot spot. Nothing when the bytes hold no picture; error
// (when given) then says why.
std::optional<QCursor> CursorFromBytes(const QByteArray& bytes, QString* error = nullptr);

// Gives the control the project's default pointer: the standard pointer when DefaultCursor is
// empty or "default" (any case), otherwise the cursor file of that name in the Icons folder
// (found through ResolveMediaFileAndWarn, which shows the missing-file warning). A missing or
// unreadable file, or a name that is not one plain file name, leaves the pointer as it was.
void SetGameCursor(QWidget* control);

} // namespace storage
