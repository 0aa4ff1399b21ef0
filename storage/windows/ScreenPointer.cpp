/*
 * Turns the one pointer setting into platform calls: Default removes all pointers, Hourglass shows
 * the wait cursor, and any other value the busy cursor.
 */
#include "storage/windows/ScreenPointer.h"

#include "platform/Pointer.h"

namespace storage {

void SetScreenMousePointer(ScreenPointer pointer)
{
    if (pointer == ScreenPointer::Default) {
        platform::RemoveAllPointers();
        return;
    }
    const QCursor cursor(pointer == ScreenPointer::Hourglass ? Qt::WaitCursor : Qt::BusyCursor);
    if (platform::PointerShown())
        platform::ReplacePointer(cursor);
    else
        platform::PushPointer(cursor);
}

} // namespace storage
