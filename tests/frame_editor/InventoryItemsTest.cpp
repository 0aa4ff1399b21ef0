#include "frame_editor/InventoryItems.h"

#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Other items may use a picture of the Areas folder: a different picture of the same name never
// replaces it, an identical one is reused.
TEST(InventoryItems, PicturesOfOtherItemsAreNeverOverwritten)
{
    TempFolder home;
    const QString areas = home.mkdir("Areas");
    home.write("Areas/Key.ico", "key picture");
    home.write("Areas/Key_2.ico", "older copy");
    home.write("Areas/Lamp.ico", "lamp picture");

    struct Case {
        const char* source;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"new/Key.ico", "another key", "Key_3.ico"},     // both names taken by other pictures
        {"same/KEY.ICO", "key picture", "Key.ico"},      // identical content, any letter case
        {"other/Lamp.ico", "lamp picture", "Lamp.ico"},
        {"new/Gem.cur", "gem", "Gem.cur"},               // a free name is kept
        {"quote/Big \"Gem\".ico", "big gem", "Big _Gem_.ico"},
    };
    for (const Case& c : cases) {
        const QString source = home.write(c.source, c.bytes);
        EXPECT_EQ(frame_editor::PlaceItemPicture(source, areas), c.expected) << c.source;
        EXPECT_EQ(home.read("Areas/" + c.expected), c.bytes) << c.source;
    }
    EXPECT_EQ(home.read("Areas/Key.ico"), "key picture");
    EXPECT_EQ(home.read("Areas/Key_2.ico"), "older copy");
    // The picture chosen from the Areas folder itself is its own copy.
    EXPECT_EQ(frame_editor::PlaceItemPicture(areas + "Key_2.ico", areas), "Key_2.ico");
    EXPECT_EQ(Files(areas), (QStringList{"Big _Gem_.ico", "Gem.cur", "Key.ico", "Key_2.ico", "Key_3.ico", "Lamp.ico"}));
}

TEST(InventoryItems, ItemFilesAreFoundInAnyLetterCase)
{
    TempFolder home;
    const QString areas = home.mkdir("Areas");
    home.write("Areas/Key.obj", "\"Key.ico\"\r\n");
    home.mkdir("Areas/Box.obj");
    EXPECT_TRUE(frame_editor::ItemFileExists(areas, "KEY"));
    EXPECT_FALSE(frame_editor::ItemFileExists(areas, "Box")) << "a folder is no item";
    EXPECT_FALSE(frame_editor::ItemFileExists(areas, "Lamp"));
    EXPECT_FALSE(frame_editor::ItemFileExists(areas, "../Areas/Key"));
}
