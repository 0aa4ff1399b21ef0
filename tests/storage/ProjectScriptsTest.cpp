// Whether a project uses scripting: every place a game runs a script, and damaged files.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "storage/DialogueFile.h"
#include "storage/DialogueWizard.h"
#include "storage/FrameSettingsFile.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectScripts.h"
#include "storage/ProjectSettings.h"

#include <functional>
#include <gtest/gtest.h>

using namespace storage;

namespace {

// Builds an action with both halves set, the flag and the text, since a script counts only when
// its flag is on.
HotspotAction Scripted(const QString& script)
{
    HotspotAction action;
    action.RunScript = true;
    action.Script = script;
    return action;
}

} // namespace

// Each case starts from a project with one frame, Hall, adds a script in a single place, and asks
// whether the project uses scripting. Because nothing else in the project has a script, a yes can
// only come from that place.
TEST(ProjectScripts, EveryPlaceAGameRunsAScriptCounts)
{
    struct Case {
        const char* where;
        bool uses;
        std::function<void(ProjectFixture&)> write;
    };
    const Case cases[] = {
        {"nothing", false, [](ProjectFixture&) {}},
        {"blank procedures", false, [](ProjectFixture& p) { p.writeProcedures("\r\n  \r\n"); }},
        {"a hotspot whose script is off", false,
         [](ProjectFixture& p) {
             HotspotAction off = Scripted("x = 1");
             // The text stays in the action while the flag is off, which shows that leftover
             // script text alone does not count.
             off.RunScript = false;
             WriteFramePacks(p, "Hall", {{HotspotAppearance(), off, {}}});
         }},
        {"procedures", true, [](ProjectFixture& p) { p.writeProcedures("Sub A()\r\nEnd Sub"); }},
        {"the menu's script", true,
         [](ProjectFixture&) {
             // Set in the shared settings only, with nothing written to disk, so the check has to
             // read this one from memory.
             ProjectSettings().ExecuteScriptOnMenu = true;
             ProjectSettings().ScriptOnMenu = "x = 1";
         }},
        {"a frame's script", true,
         [](ProjectFixture&) {
             // Loads the settings file that WriteNewFrame has already made for Hall and changes
             // just the two script fields, leaving the others as they were.
             FrameSettings settings = LoadFrameSettingsFile(FrameSettingsPath("Hall"));
             settings.RunScript = true;
             settings.Script = "x = 1";
             SaveFrameSettingsFile(FrameSettingsPath("Hall"), settings);
         }},
        {"a hotspot's click", true,
         [](ProjectFixture& p) { WriteFramePacks(p, "Hall", {{HotspotAppearance(), Scripted("GoToFrame |Attic|, 0, 0"), {}}}); }},
        {"an item dropped on a hotspot", true,
         [](ProjectFixture& p) { WriteFramePacks(p, "Hall", {{HotspotAppearance(), std::nullopt, {{"Key", Scripted("x = 1")}}}}); }},
        {"a dialogue question", true,
         [](ProjectFixture&) {
             DialogueQuestion question;
             question.QuestionText = "Where is the vault?";
             // A question has no separate flag in this case: a filled script text is enough.
             question.ScriptAfterAnswer = "GoToFrame \"Vault\", 0, 0";
             question.Id = 1;
             WriteDialogueFile(DialogueFilePath("Hall"), {question});
         }},
        {"an item combination", true,
         [](ProjectFixture&) {
             ItemOnItem combination;
             combination.runScript = true;
             combination.script = "x = 1";
             WriteItemOnItem(ItemOnItemPath(ProjectPaths().AreasPath, "Key", "Lamp"), combination);
         }},
        {"damaged packs and dialogue", false,
         [](ProjectFixture& p) {
             // Unreadable packs, dialogues and item files count as having no script, and they must
             // not add a message either, as the check on problems after the call confirms.
             p.writeFile("FramesData/Hall.fm3", "\"unterminated");
             p.writeFile("FramesData/Hall.fm0", "Version 4.7.1\r\n");
             p.writeFile("FramesData/Hall.dlg", "garbage");
             p.writeFile("Areas/a_on_b.drg", "#TRUE#");
         }},
    };
    for (const Case& c : cases) {
        TempFolder parent;
        ProjectFixture project(parent.path());
        // Overwrites the shared settings with the fixture's own, so that the menu script set by
        // one case does not make a later case answer yes.
        ProjectSettings() = project.settings();
        project.makeCurrent();
        // Has to come before the case's own writer, since several writers change or replace files
        // of this frame.
        WriteNewFrame(project, "Hall", 0, "255");
        c.write(project);
        platform::MessageRequests problems;
        EXPECT_EQ(ProjectUsesScripting(problems), c.uses) << c.where;
        EXPECT_TRUE(problems.isEmpty()) << c.where;
        ResetProjectPaths();
    }
    ProjectSettings() = {};
}
