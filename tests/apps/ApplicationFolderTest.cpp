// The application folder that the build lays out beside the editor holds what the editor's first
// use copies and what its windows open, in the formats the readers accept.
#include "storage/InterfaceTextsFile.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString AppFolder = QString(VH_BINARY_DIR) + "/apps/";

TEST(ApplicationFolder, HoldsTheSamplesTheRuntimeTheHelpAndTheSharedResources)
{
    EXPECT_TRUE(QFileInfo(AppFolder + "Projects/VarnholtKey/Config/General").isFile());
    const QFileInfo runtime(AppFolder + "Data/run");
    EXPECT_TRUE(runtime.isFile() && runtime.isExecutable());
    // The icon editor that the main menu's "Icon Editor..." starts, beside the editor.
    const QFileInfo iconEditor(AppFolder + "Icon Editor");
    EXPECT_TRUE(iconEditor.isFile() && iconEditor.isExecutable());
    EXPECT_TRUE(QFileInfo(AppFolder + "Help/index.htm").isFile());
    for (const char* folder : {"Schemes", "Presets", "Inventory", "SoftwareIcons", "Messages", "Icons", "Tutorial graphics"})
        EXPECT_FALSE(QDir(AppFolder + folder).isEmpty()) << folder;
    // Nothing of the repository's bookkeeping ships.
    EXPECT_FALSE(QFileInfo::exists(AppFolder + ".gitattributes"));
    EXPECT_FALSE(QFileInfo::exists(AppFolder + "Projects/.gitattributes"));
}

TEST(ApplicationFolder, TheShippedTextPresetReads)
{
    storage::InterfaceTextState texts;
    ASSERT_NO_THROW(storage::ReadTextPreset(storage::TextPresetPath(AppFolder + "Presets/", "English"), texts));
    EXPECT_EQ(texts.Texts[1], "Start New Game");
    EXPECT_EQ(texts.Texts[3], "Exit");
}

} // namespace
