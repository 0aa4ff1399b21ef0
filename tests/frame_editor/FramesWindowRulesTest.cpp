/*
 * Covers the rules behind the frames window that need no window: keys for rows and folders, the
 * choice of folder and view from stored settings, the reading of saved sizes, the picker's place
 * and the deletion of thumbnails. Most are checked as plain functions on values. The saved sizes
 * go through a settings store and the thumbnails through real files, both in a temporary folder.
 */
#include "TempFolder.h"
#include "frame_editor/FramesWindowRules.h"
#include "platform/SettingsStore.h"
#include "storage/FrameFolders.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace frame_editor;

TEST(FramesWindowRulesTest, RowsOfFramesWhoseKeysClashKeepOnlyTheFirstKey)
{
    EXPECT_EQ(FolderNodeKey("Upstairs"), "key_upstairs");
    EXPECT_TRUE(IsFixedFolderKey(RootFolderKey));
    EXPECT_TRUE(IsFixedFolderKey(DefaultFolderKey));
    // A user's folder named "default" gets a prefixed key, so it is not mistaken for the fixed
    // default folder.
    EXPECT_FALSE(IsFixedFolderKey(FolderNodeKey("default")));
    // Keys ignore letter case, so HALL and hall clash with Hall. They get an empty key but keep
    // their place, so that keys[i] still belongs to frame i.
    const QStringList keys = FrameRowKeys({"Hall", "Yard", "HALL", "hall"});
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[0], FrameRowKey("Hall"));
    EXPECT_EQ(keys[0], FrameRowKey("hALL"));
    EXPECT_EQ(keys[1], FrameRowKey("Yard"));
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_TRUE(keys[2].isEmpty());
    EXPECT_TRUE(keys[3].isEmpty());
    EXPECT_TRUE(FrameRowKeys({}).isEmpty());
}

TEST(FramesWindowRulesTest, TheStoredFolderIsChosenOnlyWhenTheTreeHoldsIt)
{
    // The stored value is a folder name, matched through its key in any letter case. "key_cellar"
    // is itself a key; prefixed once more it matches nothing, so the choice falls back to all
    // frames.
    const QStringList tree{DefaultFolderKey, FolderNodeKey("upstairs"), FolderNodeKey("cellar")};
    const struct {
        const char* stored;
        QString chosen;
    } cases[] = {
        {"", storage::AllFramesFolderName()},
        {"default folder", storage::DefaultFolderName()},
        {"Upstairs", "upstairs"},
        {"Attic", storage::AllFramesFolderName()},
        {"key_cellar", storage::AllFramesFolderName()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseSelectedFolder(c.stored, tree), c.chosen) << c.stored;
    EXPECT_EQ(ChooseSelectedFolder("Upstairs", {}), storage::AllFramesFolderName());
}

TEST(FramesWindowRulesTest, TheFirstSavedViewWinsAndNoneMeansThumbnails)
{
    storage::FramesViewSettings views;
    EXPECT_EQ(SavedViewStyle(views), 0);
    views.thumbnails = true;
    EXPECT_EQ(SavedViewStyle(views), 0);
    // The style is the index plus one, so view[3] gives 4, and it outranks the thumbnails flag.
    // Once view[1] is set too, the lower index wins and gives 2.
    views.view[3] = true;
    EXPECT_EQ(SavedViewStyle(views), 4);
    views.view[1] = true;
    EXPECT_EQ(SavedViewStyle(views), 2);
}

TEST(FramesWindowRulesTest, SavedMeasuresAreWholePositiveTwips)
{
    TempFolder temp;
    // SavedFramesWindowTwips takes only a key, so the default root is the way to point it at this
    // test's store. It is shared state and is reset at the end.
    platform::SettingsStore::SetDefaultRootFolder(temp.file("settings"));
    platform::SettingsStore store;
    EXPECT_FALSE(SavedFramesWindowTwips("frmFrames.Width"));
    const struct {
        const char* stored;
        std::optional<int> read;
    } cases[] = {{"9000", 9000}, {"0", std::nullopt}, {"-15", std::nullopt}, {"wide", std::nullopt},
                 {"12.5", std::nullopt}, {"99999999999", std::nullopt}};
    // Each save replaces the one before. "12.5" is refused instead of rounded, and "99999999999"
    // does not fit an int.
    for (const auto& c : cases) {
        store.SaveSetting("Settings", "A", "frmFrames.Width", c.stored);
        EXPECT_EQ(SavedFramesWindowTwips("frmFrames.Width"), c.read) << c.stored;
    }
    platform::SettingsStore::SetDefaultRootFolder(QString());
}

TEST(FramesWindowRulesTest, ThePickerStandsAtTheButtonInsideTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    // The picker is 120 lower than the size asked for: 500 gives 380, and 100 is raised to 1
    // instead of going negative.
    EXPECT_EQ(PickerPlace(QPoint(100, 50), QSize(600, 500), screen), QRect(100, 50, 600, 380));
    // The picker is moved back by its reduced height: left 1024 - 600 = 424, top 768 - 380 = 388.
    // With no screen known it is not moved, but still cut.
    EXPECT_EQ(PickerPlace(QPoint(900, 700), QSize(600, 500), screen), QRect(424, 388, 600, 380));
    EXPECT_EQ(PickerPlace(QPoint(-50, -20), QSize(600, 100), screen), QRect(0, 0, 600, 1));
    EXPECT_EQ(PickerPlace(QPoint(900, 700), QSize(600, 500), std::nullopt), QRect(900, 700, 600, 380));
    // A picker larger than the screen keeps its top left corner on it.
    EXPECT_EQ(PickerPlace(QPoint(10, 10), QSize(2000, 1000), screen).topLeft(), QPoint(0, 0));
}

TEST(FramesWindowRulesTest, RecreatingThumbnailsDeletesEveryPictureAndNothingElse)
{
    TempFolder temp;
    const QString folder = temp.mkdir("Thumbnails");
    for (const char* name : {"Hall.bmp", "Yard.BMP", ".hidden.bmp", "notes.txt", "Hall.bmp.old"})
        temp.write(QString("Thumbnails/") + name, "x");
    // A folder whose name ends in .bmp matches the pattern but must stay.
    temp.mkdir("Thumbnails/sub.bmp");
    DeleteThumbnailFiles(folder);
    for (const char* gone : {"Hall.bmp", "Yard.BMP"})
        EXPECT_FALSE(QFileInfo::exists(temp.file(QString("Thumbnails/") + gone))) << gone;
    // Hidden files are never the program's own pictures; the file helpers leave them alone.
    for (const char* kept : {"notes.txt", "Hall.bmp.old", "sub.bmp", ".hidden.bmp"})
        EXPECT_TRUE(QFileInfo::exists(temp.file(QString("Thumbnails/") + kept))) << kept;
    DeleteThumbnailFiles(temp.file("missing")); // a missing folder has nothing to delete
}
