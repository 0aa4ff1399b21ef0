#include "storage/windows/ScreenPointer.h"

#include <QApplication>

namespace storage {

void SetScreenMousePointer(ScreenPointer pointer)
{
    if (pointer == ScreenPointer::Default) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor(pointer == ScreenPointer::Hourglass ? Qt::WaitCursor : Qt::BusyCursor);
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(cursor);
    else
        QApplication::setOverrideCursor(cursor);
}

} // namespace storage
