// Inventory items whose icons are a WMF and an EMF (the Inkscape fixtures): picked up, each icon
// shows the drawing in the bar, checked by pixel.
#include "InventoryTestFixture.h"
#include "MetafileFixtures.h"

#include <QFile>
#include <QImage>
#include <QLabel>

namespace {

namespace fixtures = metafile_fixtures;

class MetafileItemsTest : public InventoryTestBase {};

TEST_F(MetafileItemsTest, WmfAndEmfIconsShowTheirDrawing)
{
    const struct {
        const char* item;
        const char* icon;
    } items[] = {{"Plan", "scene.wmf"}, {"Map", "scene.emf"}};
    for (const auto& item : items) {
        ASSERT_TRUE(fixtures::CopyTo(QLatin1String(item.icon), project->file("Areas/" + QLatin1String(item.icon))));
        QFile file(project->file("Areas/" + QLatin1String(item.item) + ".obj"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"" + QByteArray(item.icon) + "\"\r\n");
    }
    player::GameInventory& inventory = start();
    for (const auto& item : items)
        inventory.AddPickedObject(QLatin1String(item.item), false);
    ASSERT_EQ(game->ObjectsCount, 2);
    EXPECT_TRUE(boxes.shown().isEmpty());
    for (int n = 1; n <= 2; ++n) {
        // The 320 x 240 drawing scaled into 32 x 32, keeping its shape: 32 x 24.
        const QImage icon = game->PickedObject[size_t(n)]->pixmap().toImage();
        ASSERT_EQ(icon.width(), 32) << items[n - 1].icon;
        for (const auto& probe : fixtures::BroadProbes) {
            const QPoint at = probe.at / 10;
            EXPECT_TRUE(fixtures::Near(icon.pixelColor(at), probe.colour, 40))
                << items[n - 1].icon << ": " << probe.what << " shows " << icon.pixelColor(at).name().toStdString();
        }
    }
}

} // namespace
