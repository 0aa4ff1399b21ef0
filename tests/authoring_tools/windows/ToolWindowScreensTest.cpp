// The borderless tool windows of the authoring tools drawn as recorded: caption, close image,
// white frame, status bar and its links, at a fixed size with the tests' sample data.
#include "../ResourceProjectFixture.h"
#include "EditorWindowFixture.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "authoring_tools/windows/frmPluginProperties.h"
#include "authoring_tools/windows/frmVBScript.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "platform/MediaPlayer.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using window_pictures::MatchesRecord;

namespace {

class ToolWindowScreens : public EditorWindowTest {
protected:
    window_pictures::SteadyCursor cursor;
};

} // namespace

TEST_F(ToolWindowScreens, ScriptEditorVariablesAndPluginProperties)
{
    authoring_tools::frmVBScript script;
    script.SetType(1, nullptr, true, "Sub Greet()\n    MsgBox \"Hello\"\nEnd Sub", "", false, QString(), false);
    script.resize(620, 420);
    EXPECT_TRUE(MatchesRecord(&script, "frmVBScript"));

    project.writeVariables({"Score", "Lives"}, {"Player Name"});
    authoring_tools::frmVBScriptVariables variables;
    variables.resize(640, 440);
    EXPECT_TRUE(MatchesRecord(&variables, "frmVBScriptVariables"));

    authoring_tools::frmPluginProperties plugin;
    plugin.txtPluginFileName->setText("Fog");
    plugin.txtPluginName->setText("Fog machine");
    plugin.SetInternalName("plugin12345");
    plugin.resize(600, 460);
    EXPECT_TRUE(MatchesRecord(&plugin, "frmPluginProperties"));
}

TEST(ResourcePickerScreen, FileSelectDrawsAsRecorded)
{
    window_pictures::SteadyCursor cursor;
    authoring::frmFileSelect::SetMediaPlayerFactory([] { return std::make_unique<platform::RecordingMediaPlayer>(); });
    {
        ResourceProjectFixture project;
        project.project("Areas/bell.wav");
        project.project("Areas/Door.wav");
        authoring::frmFileSelect window;
        ASSERT_TRUE(window.PrepareDialog(5, "door.WAV"));
        window.resize(560, 420);
        EXPECT_TRUE(MatchesRecord(&window, "frmFileSelect"));
    }
    authoring::frmFileSelect::SetMediaPlayerFactory(nullptr);
}
