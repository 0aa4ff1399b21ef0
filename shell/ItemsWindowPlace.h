#pragma once
// Where the items window stands while the main menu's "Manage Items" panel is open. It goes at the
// main menu's right edge, top-aligned, unless it would cover the frame editor window, whose
// hotspots the author drags the items onto: then it stands at the frame editor's right edge when
// the screen has room there, and otherwise the frame editor makes room, moving right of the items
// window and narrowing to the screen (its surface scrolls). Rectangles are outer frames in screen
// pixels.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace shell {

struct ItemsWindowPlacement {
    QPoint items;       // the items window's top-left corner
    QRect frameEditor;  // the frame editor's frame, as given when it need not move
};

// `frameEditor` is empty when no frame editor window is shown.
ItemsWindowPlacement PlaceItemsWindow(const QRect& menu, QSize items, const QRect& frameEditor, const QRect& screen);

} // namespace shell
