#include "platform/Pointer.h"

#include <QGuiApplication>

namespace platform {

PointerOverride::PointerOverride(const QCursor& cursor)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(cursor);
    active_ = true;
}

PointerOverride::~PointerOverride()
{
    restore();
}

void PointerOverride::restore()
{
    if (active_)
        QGuiApplication::restoreOverrideCursor();
    active_ = false;
}

void PushPointer(const QCursor& cursor)
{
    QGuiApplication::setOverrideCursor(cursor);
}

void ReplacePointer(const QCursor& cursor)
{
    QGuiApplication::changeOverrideCursor(cursor);
}

void PopPointer()
{
    QGuiApplication::restoreOverrideCursor();
}

void RemoveAllPointers()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool PointerShown()
{
    return QGuiApplication::overrideCursor() != nullptr;
}

} // namespace platform
