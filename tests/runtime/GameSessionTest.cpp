// The game session as the programs assemble it: every service of a new game window is the real
// one, a script reaches the game through them, and closing the session puts the null ones back.
#include "runtime/GameSession.h"

#include "GameTestFixture.h"

#include "storage/FrameSettingsFile.h"
#include "storage/ProjectVariables.h"

#include <QPointer>

namespace {

// Opens a window on the fixture's project and reads back what scripts leave in the variables.
class GameSessionTest : public GameTestBase {
protected:
    void TearDown() override
    {
        // Closed before the base tears down, since the member itself is destroyed only after that.
        session.Close();
        GameTestBase::TearDown();
    }
    // The order matters: the settings are on disk before the project is initialized, and the
    // window comes after both. Hall is the starting frame, so a later change of frame can be told
    // apart.
    player::Game& open()
    {
        project->writeGeneral();
        storage::ResetProjectPaths();
        EXPECT_TRUE(storage::InitializeProject(project->path()).ready());
        player::Game& window = session.NewGameWindow();
        window.ResetAll(false);
        window.OpenFrame("Hall");
        return window;
    }
    // Note holds text and is read from VariablesVariant, while the number in Door is read from
    // Variables.
    QString note() const
    {
        return storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value().toString();
    }

    runtime::GameSession session;
};

// Has no session of its own, because its test makes one for each program.
class GameSessionProgramTest : public GameTestBase {};

} // namespace

TEST_F(GameSessionTest, ScriptsReachTheGameThroughEveryInstalledService)
{
    open();
    player::GameServiceSet& services = player::GameServices();
    // A dynamic_cast that gives null shows that the installed service is not the null one; the
    // checks below do the same for the other services.
    EXPECT_EQ(dynamic_cast<player::NullScriptHost*>(services.scriptHost), nullptr);
    EXPECT_EQ(dynamic_cast<player::NullMedia*>(services.media), nullptr);
    EXPECT_EQ(dynamic_cast<player::NullEffects*>(services.effects), nullptr);
    EXPECT_EQ(dynamic_cast<player::NullInventory*>(services.inventory), nullptr);
    EXPECT_EQ(dynamic_cast<player::NullScene*>(services.scene), nullptr);
    EXPECT_EQ(dynamic_cast<player::NullDialogue*>(services.dialogue), nullptr);
    EXPECT_EQ(dynamic_cast<player::NullSavedGames*>(services.savedGames), nullptr);

    // Action's LoadControl reaches the script host's timers; the frame request opens the frame.
    EXPECT_FALSE(services.scriptHost->ExecuteVBScriptAndConsequences(
        "Note = CStr(Action.LoadControl(TimerObject(0))) & \" \" & TimerObject.Count\r\n"
        "Door = 1\r\nAction.GoToFrame \"Cellar\", 0, 0",
        true));
    // True is LoadControl's answer, and 2 is the timer count once that control is loaded.
    EXPECT_EQ(note(), "True 2");
    EXPECT_EQ(storage::ProjectVariables().Variables.Item(QStringLiteral("Door")).Value(), 1);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Cellar");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
}

// Covers both ways a window ends: replaced by the next one, or closed with its session.
TEST_F(GameSessionTest, ANewWindowReplacesTheSpentOneAndClosingRestoresTheNullServices)
{
    player::Game& first = open();
    // QPointer becomes null when its object is deleted, so the old window can be checked without
    // touching freed memory.
    QPointer<player::Game> spent(&first);
    player::Game& second = session.NewGameWindow();
    EXPECT_TRUE(spent.isNull());
    EXPECT_EQ(session.game(), &second);
    session.Close();
    EXPECT_EQ(session.game(), nullptr);
    // After closing, the script host slot holds the fixture's recorder again, while the scene slot
    // holds a null service.
    EXPECT_NE(dynamic_cast<RecordingGameServices*>(player::GameServices().scriptHost), nullptr);
    EXPECT_NE(dynamic_cast<player::NullScene*>(player::GameServices().scene), nullptr);
}

// `run` has no frame list to count and no file-selection text; the editor playing a package has
// both.
TEST_F(GameSessionProgramTest, ActionAnswersAsTheProgramThatPlays)
{
    project->writeGeneral();
    ASSERT_TRUE(storage::InitializeProject(project->path()).ready());
    // The expected text is the frame count, then the file-selection text in brackets; the same
    // project gives 0 to one program and 2 to the other.
    const struct {
        runtime::GameSession::Program program;
        const char* expected;
    } cases[] = {{runtime::GameSession::Program::Runtime, "0 []"},
                 {runtime::GameSession::Program::Editor, "2 [Click here to select a file...]"}};
    for (const auto& c : cases) {
        // A new session on each pass takes its answers from the program passed here.
        runtime::GameSession session(c.program);
        session.NewGameWindow().ResetAll(false);
        EXPECT_FALSE(player::GameServices().scriptHost->ExecuteVBScriptAndConsequences(
            "Note = Action.GetNumberOfFrames & \" [\" & Action.NO_FILE_SELECTED & \"]\"", true));
        EXPECT_EQ(storage::ProjectVariables().VariablesVariant.Item(QStringLiteral("Note")).Value().toString(),
                  c.expected);
        // Closed within the pass, so the next program's session does not start on top of this
        // one's services.
        session.Close();
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
}
