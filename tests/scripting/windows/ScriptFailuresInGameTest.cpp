// Click scripts that fail in ways that once ended the program (For Each over a number, a For step
// that raises an error, a default property that returns its own object, releasing deeply nested
// arrays), run by the real script host over a game window: each shows the script error box or
// finishes, and the game plays on.
#include "scripting/windows/GameWindowScriptHost.h"

#include "FrameFixtures.h"
#include "GameTestFixture.h"

#include "player/windows/HotspotActions.h"
#include "storage/ProjectVariables.h"

namespace {

struct FailingClick {
    const char* name;
    const char* script;          // double quotes stored as "|"
    const char* boxText;         // the error's text in the box, or null when the script finishes
    int door;                    // Door afterwards
};

const FailingClick kClicks[] = {
    {"For Each over a number", "For Each x In 5\r\nDoor = Door + 1\r\nNext", "Object not a collection", 0},
    {"For Each over a number, resumed", "On Error Resume Next\r\nFor Each x In 5\r\nDoor = Door + 1\r\nNext\r\nDoor = Door + Err.Number",
     nullptr, 452},
    {"For with a failing step", "For i = 1 To 3 Step 1 / 0\r\nDoor = Door + 1\r\nNext", "Division by zero", 0},
    {"For with a failing step, resumed",
     "On Error Resume Next\r\nFor i = 1 To 3 Step 1 / 0\r\nDoor = Door + 1\r\nNext\r\nDoor = Door + Err.Number", nullptr, 12},
    // Click scripts run inside a procedure: the class comes through ExecuteGlobal.
    {"default property returning itself",
     "ExecuteGlobal |Class SelfValue| & vbCrLf & |Public Default Property Get V| & vbCrLf & |Set V = Me| & vbCrLf & "
     "|End Property| & vbCrLf & |End Class|\r\nSet o = New SelfValue\r\nDoor = o + 1",
     "Out of stack space", 0},
    {"default property returning itself, resumed",
     "On Error Resume Next\r\nExecuteGlobal |Class SelfValue| & vbCrLf & |Public Default Property Get V| & vbCrLf & "
     "|Set V = Me| & vbCrLf & |End Property| & vbCrLf & |End Class|\r\nSet o = New SelfValue\r\nDoor = o + 1\r\nDoor = Err.Number",
     nullptr, 28},
    {"nested arrays released",
     "a = Array(0)\r\nFor i = 1 To 300000\r\na = Array(a)\r\nNext\r\na = Empty\r\nDoor = 7", nullptr, 7},
};

class ScriptFailuresInGameTest : public GameTestBase {};

TEST_F(ScriptFailuresInGameTest, AFailingClickScriptShowsTheErrorBoxAndTheGamePlaysOn)
{
    QList<FixtureHotspot> hotspots;
    for (const FailingClick& click : kClicks) {
        storage::HotspotAction action;
        action.RunScript = true;
        action.Script = QString::fromUtf8(click.script);
        hotspots.append({HotspotRect(0, 0, 10, 10), action, {}});
    }
    storage::HotspotAction last;
    last.RunScript = true;
    last.Script = QStringLiteral("Lamp = 5");
    hotspots.append({HotspotRect(20, 0, 10, 10), last, {}});
    WriteFramePacks(*project, "Hall", hotspots);
    startGame();
    scripting::GameWindowScriptHost host(*game);
    player::HotspotActions actions(*game);
    game->StartNewGame();

    int index = 0;
    for (const FailingClick& click : kClicks) {
        SCOPED_TRACE(click.name);
        ++index;
        boxes.clear();
        platform::MessageRequests problems;
        storage::ChangeVariableValue(QStringLiteral("Door"), 0, true, problems);
        ASSERT_TRUE(problems.isEmpty());
        actions.MakeActionAndConsequences(index, 0, false);
        if (click.boxText) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_TRUE(boxes.shown().first().text.contains(QString::fromUtf8(click.boxText))) << boxes.shown().first().text.toStdString();
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
        EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Door")), click.door);
        EXPECT_FALSE(storage::EngineStatus().GameStopping);
    }
    // The game goes on: the next click's script runs as usual.
    boxes.clear();
    actions.MakeActionAndConsequences(index + 1, 0, false);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(storage::GetVariableValue(QStringLiteral("Lamp")), 5);
}

} // namespace
