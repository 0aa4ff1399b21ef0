// The web export's closing box ("Success") as the author sees it: its title, its text telling how
// to preview the pages, and its two buttons fit the skinned box.
#include "../../kit/BoxFit.h"
#include "../WebGame.h"

#include "platform/SkinnedMessageBox.h"
#include "publishing/windows/ExportBoxes.h"
#include "storage/ProjectPaths.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ExportSuccessBox, ShowsItsTextsUnclipped)
{
    QTemporaryDir projectFolder;
    QTemporaryDir outputFolder;
    ASSERT_TRUE(projectFolder.isValid() && outputFolder.isValid());
    ProjectFixture project(projectFolder.path(), "Web");
    web_game::Write(project);
    storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
    platform::ScopedRecordingSkinnedMessageBox boxes;
    boxes.queueAnswer("continue anyway");
    boxes.queueAnswer("continue");
    boxes.queueAnswer("close");
    ASSERT_TRUE(publishing::CompileHTMLWithBoxes(outputFolder.path(), false));
    storage::ApplicationPaths().AppPath.clear();
    storage::ResetProjectPaths();
    ASSERT_FALSE(boxes.shown().isEmpty());
    const platform::SkinnedMessageRequest& success = boxes.shown().last();
    EXPECT_EQ(success.icon, platform::SkinnedIcon::Success);
    EXPECT_TRUE(success.text.contains("local web server")) << qPrintable(success.text);
    EXPECT_EQ(kit_test::SkinnedBoxProblems(success, "web-export-success").join('\n').toStdString(), "");
}
