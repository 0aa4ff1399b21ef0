#include "shell/ItemsWindowPlace.h"

#include <algorithm>

namespace shell {

namespace {
// The frame editor's distance from the window on its left, as it stands beside the main menu.
constexpr int EditorGap = 20;
} // namespace

ItemsWindowPlacement PlaceItemsWindow(const QRect& menu, QSize items, const QRect& frameEditor, const QRect& screen)
{
    const QRect beside(QPoint(menu.right() + 1, menu.top()), items);
    if (frameEditor.isEmpty() || !beside.intersects(frameEditor))
        return {beside.topLeft(), frameEditor};
    const QRect afterEditor(QPoint(frameEditor.right() + 1, menu.top()), items);
    if (screen.contains(afterEditor))
        return {afterEditor.topLeft(), frameEditor};
    QRect moved = frameEditor;
    moved.moveLeft(beside.right() + 1 + EditorGap);
    if (screen.isValid() && moved.right() > screen.right())
        moved.setRight(std::max(screen.right(), moved.left()));
    return {beside.topLeft(), moved};
}

} // namespace shell
