#pragma once
// The one home of the program-wide mouse pointer shown over every window (the busy pointer of a
// long task, a pointer the game puts in place). Nothing else sets or restores it.
#include <QCursor>

namespace platform {

// Shows a pointer over every window for the length of a scope; restore() ends it earlier. When
// the application has no pointer to show (no QGuiApplication) it does nothing.
class PointerOverride {
public:
    explicit PointerOverride(const QCursor& cursor = QCursor(Qt::BusyCursor));
    ~PointerOverride();
    PointerOverride(const PointerOverride&) = delete;
    PointerOverride& operator=(const PointerOverride&) = delete;

    void restore();

private:
    bool active_ = false;
};

// For a pointer that outlives a scope: puts one on top of the stack of shown pointers, replaces
// the top one, takes the top one away, or takes them all away; without a QGuiApplication, nothing.
void PushPointer(const QCursor& cursor);
void ReplacePointer(const QCursor& cursor);
void PopPointer();
void RemoveAllPointers();
// Whether a pointer is shown over every window.
bool PointerShown();

} // namespace platform
