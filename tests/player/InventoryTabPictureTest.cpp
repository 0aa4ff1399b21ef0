#include "player/InventoryTabPicture.h"

#include <gtest/gtest.h>

// The tab is found on any scene: over black its light rim and arrow show, over white its dark body
// and outline, and over a grey between them both kinds.
TEST(InventoryTabPicture, StandsOutOnBlackWhiteAndGreyScenes)
{
    const QImage tab = player::BuiltInInventoryTabPicture();
    ASSERT_EQ(tab.size(), QSize(player::InventoryTabWidth, player::InventoryTabHeight));
    for (const QColor scene : {QColor(0, 0, 0), QColor(255, 255, 255), QColor(128, 128, 128)}) {
        SCOPED_TRACE(scene.name().toStdString());
        int differing = 0;
        for (int y = 0; y < tab.height(); ++y)
            for (int x = 0; x < tab.width(); ++x) {
                const QColor pixel = tab.pixelColor(x, y);
                const int difference = std::abs(pixel.red() - scene.red()) + std::abs(pixel.green() - scene.green())
                                       + std::abs(pixel.blue() - scene.blue());
                differing += difference >= 3 * 96 ? 1 : 0;
            }
        EXPECT_GE(differing, tab.width() * tab.height() / 8);
    }
}
