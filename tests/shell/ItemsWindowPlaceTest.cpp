// Where the items window stands beside the main menu and the frame editor.
#include "shell/ItemsWindowPlace.h"

#include <gtest/gtest.h>

using shell::PlaceItemsWindow;

TEST(ItemsWindowPlace, StandsBesideTheMenuOrBesideTheFrameEditorOrMakesTheEditorMove)
{
    const QRect menu(0, 0, 220, 560);
    const QSize items(170, 540);
    struct Case {
        const char* what;
        QRect editor;
        QRect screen;
        QPoint itemsAt;
        QRect editorAfter;
    };
    const Case cases[] = {
        {"no frame editor", QRect(), QRect(0, 0, 1024, 768), QPoint(220, 0), QRect()},
        {"an editor far to the right", QRect(400, 0, 600, 500), QRect(0, 0, 1024, 768), QPoint(220, 0),
         QRect(400, 0, 600, 500)},
        {"room after the editor", QRect(240, 0, 640, 500), QRect(0, 0, 1280, 1024), QPoint(880, 0),
         QRect(240, 0, 640, 500)},
        {"no room: the editor moves and narrows", QRect(240, 0, 640, 500), QRect(0, 0, 1024, 768), QPoint(220, 0),
         QRect(410, 0, 614, 500)},
        {"a small screen: the editor narrows to its edge", QRect(240, 0, 400, 500), QRect(0, 0, 800, 600), QPoint(220, 0),
         QRect(410, 0, 390, 500)},
    };
    for (const Case& c : cases) {
        const shell::ItemsWindowPlacement place = PlaceItemsWindow(menu, items, c.editor, c.screen);
        EXPECT_EQ(place.items, c.itemsAt) << c.what;
        EXPECT_EQ(place.frameEditor, c.editorAfter) << c.what;
        if (!c.editor.isEmpty())
            EXPECT_FALSE(QRect(place.items, items).intersects(place.frameEditor)) << c.what;
    }
}
