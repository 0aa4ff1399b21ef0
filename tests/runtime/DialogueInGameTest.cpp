// A frame's dialogue in a game window with every real service: a chosen question runs its scripts
// through the script host, whose requests open frames, and clicks the hotspots it names through
// the hotspot actions.
#include "runtime/GameSession.h"

#include "GameTestFixture.h"
#include "ThreeFrameGame.h"

#include "player/windows/DialoguePanel.h"
#include "storage/DialogueFile.h"
#include "storage/DialogueWizard.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectVariables.h"

#include <QLabel>
#include <QTest>

namespace {

namespace game3 = three_frame_game;

// Each test writes Hall's dialogue first, then opens Hall in a real session and clicks the
// dialogue's labels as a player would.
class DialogueInGameTest : public GameTestBase {
protected:
    void SetUp() override
    {
        GameTestBase::SetUp();
        game3::Write(*project);
    }
    void TearDown() override
    {
        // The session is a member and would outlive the base's tear-down, so it is closed here
        // first.
        session.Close();
        GameTestBase::TearDown();
    }
    // Call it before startInHall, so that the questions are on disk when the frame opens.
    void writeHallDialogue(const QList<storage::DialogueQuestion>& questions)
    {
        QDir().mkpath(project->file("FramesData"));
        storage::WriteDialogueFile(project->file("FramesData/Hall.dlg"), questions);
    }
    // Returns the panel that the session installed as the dialogue service. The checks are EXPECTs
    // because gtest's ASSERTs need a function that returns void.
    player::DialoguePanel& startInHall()
    {
        project->writeGeneral();
        storage::ResetProjectPaths();
        EXPECT_TRUE(storage::InitializeProject(project->path()).ready());
        player::Game& window = session.NewGameWindow();
        window.ResetAll(false);
        window.show();
        window.OpenFrame("Hall");
        auto* panel = dynamic_cast<player::DialoguePanel*>(player::GameServices().dialogue);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // The label is an index into lblDialogue, where the first question is at 1. Several rounds of
    // events let work that a handler posts run as well, before the test looks at the outcome.
    void choose(player::DialoguePanel& panel, int label)
    {
        ASSERT_LT(size_t(label), panel.lblDialogue().size());
        QTest::mouseClick(panel.lblDialogue()[size_t(label)], Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The fields not set here keep their defaults; a test adds the scripts, hotspots or hidden
    // questions it is about.
    static storage::DialogueQuestion Question(qint16 id, const QString& text)
    {
        storage::DialogueQuestion q;
        q.Id = id;
        q.QuestionText = text;
        q.VisibleAtStart = true;
        return q;
    }

    runtime::GameSession session;
};

} // namespace

// The hotspot shows only while DoorOpen is 1, so reaching Attic proves that ScriptBefore ran
// before the simulated click.
TEST_F(DialogueInGameTest, AQuestionsScriptsAndHotspotsDriveTheGame)
{
    storage::DialogueQuestion open = Question(1, "Open the stairs");
    open.ScriptBefore = "DoorOpen = 1";
    open.SimulatedHotspots[3] = 3; // the stairs, shown while DoorOpen is 1: they open Attic
    open.ExitDialogue = true;
    writeHallDialogue({open, Question(2, "Nothing")});

    player::DialoguePanel& panel = startInHall();
    ASSERT_TRUE(storage::Dialogue().DialogueRunning);
    // Two questions make three labels, with the questions from index 1 on.
    ASSERT_EQ(panel.lblDialogue().size(), 3u);
    EXPECT_EQ(panel.lblDialogue()[1]->text(), "Open the stairs");

    choose(panel, 1);
    EXPECT_EQ(storage::GetVariableValue("DoorOpen"), 1);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Attic");
    EXPECT_FALSE(storage::Dialogue().DialogueRunning);
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
}

// Here the frame changes through a script's request and not through a hotspot. The question also
// hides itself, so the request has to work alongside that change to the list.
TEST_F(DialogueInGameTest, AScriptsFrameRequestAfterTheAnswerOpensTheFrame)
{
    storage::DialogueQuestion ask = Question(1, "Where is the cellar?");
    ask.ScriptAfterAnswer = "Action.GoToFrame \"Cellar\", 0, 0";
    ask.QuestionsToHide = {1};
    writeHallDialogue({ask, Question(2, "Goodbye")});

    player::DialoguePanel& panel = startInHall();
    choose(panel, 1);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Cellar");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().last().text.toStdString();
}
