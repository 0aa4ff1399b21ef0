/*
 * Drives Qt's stack of override cursors, whose top entry is shown over every window.
 * PointerOverride pushes one entry and takes one off at restore() or destruction, while the free
 * functions work on the same stack directly. Taking off removes whatever is on top, so nested
 * overrides must end in reverse order.
 */
#include "platform/Pointer.h"

#include <QGuiApplication>

namespace platform {
namespace {

// A program without a window system (a command-line tool, a test) has no pointer to show.
bool HasPointer()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

PointerOverride::PointerOverride(const QCursor& cursor)
{
    if (!HasPointer())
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
    // The flag makes a second restore(), or the destructor after one, pop nothing.
    if (active_)
        QGuiApplication::restoreOverrideCursor();
    active_ = false;
}

void PushPointer(const QCursor& cursor)
{
    if (!HasPointer())
        return;
    QGuiApplication::setOverrideCursor(cursor);
}

void ReplacePointer(const QCursor& cursor)
{
    if (!HasPointer())
        return;
    QGuiApplication::changeOverrideCursor(cursor);
}

void PopPointer()
{
    if (!HasPointer())
        return;
    QGuiApplication::restoreOverrideCursor();
}

void RemoveAllPointers()
{
    if (!HasPointer())
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool PointerShown()
{
    return HasPointer() && QGuiApplication::overrideCursor() != nullptr;
}

} // namespace platform
