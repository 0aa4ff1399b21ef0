// The members of "Action" that steer the game's flow call the game at once, in the script's
// order, and answer from the game's state.
#include "ActionTestSupport.h"

TEST_F(ActionTest, FlowMembersCallTheirGameOperations)
{
    struct Case {
        const char* statement;
        const char* call;
    } cases[] = {
        {"Action.ResetRemovedHotspots", "ResetRemovedHotspots()"},
        {"Action.StopEverything", "StopGameAndShowMenus()"},
        {"Action.Message \"[HIDE]\"", "DisplayTextMessage([HIDE])"},
        {"Action.AllowControlsReferencesNextTime", "SetReferenceAllControlsMode(2)"},
        {"Action.DoNotAllowControlsReferencesNextTime", "SetReferenceAllControlsMode(1)"},
        {"Action.RefreshWindow", "RefreshWindow()"},
        {"Action.QuitDialogue", "HideDialoguePanel()"},
        {"Action.UpdateHotspotsState", "ShowOrNotShowAreas()"},
        {"Action.SimulateHotspotClick \"0\"", "SimulateHotspotClick(0)"},
        {"Action.SimulateHotspotClick 12", "SimulateHotspotClick(12)"},
        {"Action.ShowMenu", "ShowMenus()"},
        {"Action.HideMenu", "HideMenus()"},
    };
    for (const Case& c : cases) {
        link.calls.clear();
        ASSERT_EQ(run(c.statement), 0) << c.statement;
        EXPECT_EQ(link.calls, QStringList{c.call}) << c.statement;
    }
    // None of them touches a request.
    EXPECT_TRUE(action->sFrameToLoad.isEmpty());
    EXPECT_FALSE(action->bStopGame);

    // Once the game's link is gone, the members reach nothing.
    link.calls.clear();
    action->ResetLink();
    ASSERT_EQ(run("Action.Message \"late\"\r\nAction.ShowMenu"), 0);
    EXPECT_TRUE(link.calls.isEmpty());
}

TEST_F(ActionTest, ResetRemovedHotspotsLeavesTheSceneUntilUpdateHotspotsState)
{
    ASSERT_EQ(run("Action.ResetRemovedHotspots\r\nAction.Message \"between\"\r\nAction.UpdateHotspotsState"), 0);
    EXPECT_EQ(link.calls, (QStringList{"ResetRemovedHotspots()", "DisplayTextMessage(between)", "ShowOrNotShowAreas()"}));
}

TEST_F(ActionTest, InformationMembersAnswerFromTheGame)
{
    link.frameName = "Library";
    link.clickX = 320;
    link.clickY = 41;
    link.mergedHotspot = 9;
    link.mergedText = 4;
    action->iHotspotNumber = 6;
    EXPECT_EQ(text("GetCurrentFrameName()"), "Library");
    EXPECT_EQ(text("TypeName(GetClickPositionX()) & GetClickPositionX() & \",\" & GetClickPositionY()"), "Integer320,41");
    EXPECT_EQ(text("TypeName(GetMergedHotspotIndex()) & GetMergedHotspotIndex() & GetMergedTextIndex()"), "Integer94");
    EXPECT_EQ(text("TypeName(GetHotspotNumber()) & GetHotspotNumber()"), "Integer6");
}

TEST_F(ActionTest, AFailingGameOperationReachesTheScriptAsAnError)
{
    // These members have no failure box of their own: the operation reports its own failure,
    // and a failure it lets through stops the script.
    link.failing = QStringList{"HideMenus"};
    EXPECT_NE(run("Action.HideMenu\r\nAction.ShowMenu"), 0);
    EXPECT_EQ(link.calls, QStringList{"HideMenus()"});
}
