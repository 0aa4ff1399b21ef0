// The script object "Action": its member table, the request fields and how scripts set them,
// and the argument rules every member follows.
#include "ActionTestSupport.h"

using scripting::VBScriptActionModule;

// The table is checked by position: the first seven entries must be fields, and entries 7, 9 and
// the last are pinned by name. Inserting or moving a member therefore fails here even when scripts
// that call members by name still work.
TEST_F(ActionTest, MemberTableHoldsTheSevenFieldsThenTheSeventySevenMethods)
{
    const auto& members = VBScriptActionModule::Members();
    ASSERT_EQ(members.size(), 84u);
    int fields = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].isField, i < 7) << i;
        fields += members[i].isField ? 1 : 0;
        EXPECT_TRUE(action->hasMember(members[i].name));
    }
    EXPECT_EQ(fields, 7);
    EXPECT_EQ(members[7].name, u"PopupSaveGame");
    EXPECT_EQ(members[9].name, u"GoToFrame");
    ASSERT_EQ(members[9].parameters.size(), 3u);
    EXPECT_EQ(members[9].parameters[0].name, u"sFrameName");
    EXPECT_EQ(members[9].parameters[1].name, u"dTransDuration");
    EXPECT_EQ(members[9].parameters[2].name, u"iTransNumber");
    EXPECT_EQ(members.back().name, u"SetTransitionDestination");
    EXPECT_EQ(members.back().parameters.at(0).name, u"picRef");
    EXPECT_FALSE(action->hasMember(u"NoSuchMember"));
    // An unknown member fails only when the statement runs, so run() hands back the engine's error
    // number.
    EXPECT_EQ(run("Action.NoSuchMember"), vb::ObjectDoesNotSupportMember);
}

TEST_F(ActionTest, ResetModuleClearsTheRequestsButKeepsTheHotspotNumber)
{
    // Each value set here differs from its reset value, so a field that ResetModule skips shows
    // up. The transition number goes back to 1, not to 0.
    action->sFrameToLoad = "Cellar";
    action->dTransitionDuration = 2.5;
    action->iTransitionNumber = 4;
    action->bStopGame = action->bPopupLoadGame = action->bPopupSaveGame = true;
    action->iHotspotNumber = 7;
    // run() resets the script control but not the action object, so what the test set in C++ is
    // still there when the script starts.
    ASSERT_EQ(run("Action.ResetModule"), 0);
    EXPECT_TRUE(action->sFrameToLoad.isEmpty());
    EXPECT_EQ(action->dTransitionDuration, 0);
    EXPECT_EQ(action->iTransitionNumber, 1);
    EXPECT_FALSE(action->bStopGame || action->bPopupLoadGame || action->bPopupSaveGame);
    EXPECT_EQ(action->iHotspotNumber, 7);
}

TEST_F(ActionTest, ScriptsReadAndAssignTheFieldsWithOrWithoutThePrefix)
{
    // Bare names such as sFrameToLoad work because the fixture adds the object with global
    // members. Assignment converts to the field's type: the string "2" becomes the number 2 and
    // the number 1 becomes True. The last script line stops the game only if the field and
    // GetHotspotNumber() both give 3.
    action->iHotspotNumber = 3;
    ASSERT_EQ(run("sFrameToLoad = \"Cellar\"\r\n"
                  "Action.iTransitionNumber = \"2\"\r\n"
                  "dTransitionDuration = 1.5\r\n"
                  "Action.bPopupSaveGame = 1\r\n"
                  "If Action.iHotspotNumber = 3 And GetHotspotNumber() = 3 Then bStopGame = True"),
              0);
    EXPECT_EQ(action->sFrameToLoad, "Cellar");
    EXPECT_EQ(action->iTransitionNumber, 2);
    EXPECT_EQ(action->dTransitionDuration, 1.5);
    EXPECT_TRUE(action->bPopupSaveGame);
    EXPECT_TRUE(action->bStopGame);
    // eval() answers a raised error as an Error value, so the type is checked apart from the text
    // to tell a failure from a wrong name.
    EXPECT_EQ(eval("TypeName(Action.iHotspotNumber) & TypeName(Action.bStopGame) & TypeName(dTransitionDuration)").type(),
              vb::Type::String);
    EXPECT_EQ(text("TypeName(Action.iHotspotNumber) & TypeName(Action.bStopGame) & TypeName(dTransitionDuration)"),
              "IntegerBooleanDouble");
    EXPECT_EQ(text("CStr(Action.bStopGame)"), "True");
}

TEST_F(ActionTest, AFieldRefusesAValueOfTheWrongTypeAndKeepsItsOwn)
{
    // The value 2 must survive two refused assignments. 40000 is above 32767, the top of
    // VBScript's 16-bit Integer, and "fast" is no number. Using Set on a text field reports an
    // unsupported member, not a type mismatch.
    action->iTransitionNumber = 2;
    struct Case {
        const char* statement;
        int error;
    } cases[] = {
        {"Action.iTransitionNumber = 40000", vb::Overflow},
        {"Action.iTransitionNumber = \"fast\"", vb::TypeMismatch},
        {"Action.bStopGame = \"perhaps\"", vb::TypeMismatch},
        {"Action.dTransitionDuration = Null", vb::InvalidUseOfNull},
        {"Set Action.sFrameToLoad = Nothing", vb::ObjectDoesNotSupportMember},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.statement), c.error) << c.statement;
    }
    EXPECT_EQ(action->iTransitionNumber, 2);
    EXPECT_FALSE(action->bStopGame);
    EXPECT_TRUE(action->sFrameToLoad.isEmpty());
}

TEST_F(ActionTest, GoToFrameSetsTheFrameItsTransitionAndClearsTheHotspotNumber)
{
    // The script itself raises error 1000 if the number is not 0 yet, so run() returning 0 proves
    // that GoToFrame clears it at once, not after the script has ended.
    action->iHotspotNumber = 5;
    ASSERT_EQ(run("Action.GoToFrame \"Garden\", 1.5, 3\r\n"
                  "If GetHotspotNumber() <> 0 Then Err.Raise 1000"),
              0);
    EXPECT_EQ(action->sFrameToLoad, "Garden");
    EXPECT_EQ(action->dTransitionDuration, 1.5);
    EXPECT_EQ(action->iTransitionNumber, 3);
    EXPECT_EQ(action->iHotspotNumber, 0);

    // A later request wins; duration 0 means no transition, whatever the number.
    ASSERT_EQ(run("GoToFrame \"A\", 0, 1\r\nsFrameToLoad = \"B\""), 0);
    // Assigning the field replaces only the frame; the duration of 0 from the GoToFrame before it
    // stays.
    EXPECT_EQ(action->sFrameToLoad, "B");
    EXPECT_EQ(action->dTransitionDuration, 0);
}

TEST_F(ActionTest, PopupRequestsAndQuitSetTheirFlags)
{
    action->ResetModule();
    ASSERT_EQ(run("Action.PopupLoadGame\r\nPopupSaveGame"), 0);
    EXPECT_TRUE(action->bPopupLoadGame);
    EXPECT_TRUE(action->bPopupSaveGame);
    EXPECT_FALSE(action->bStopGame);
    // Quit is called inside an expression here: it gives Empty as its result and still sets the
    // stop flag.
    EXPECT_TRUE(eval("IsEmpty(Action.Quit())").asBoolean());
    EXPECT_TRUE(action->bStopGame);
    // These members only leave requests in the flags; no recorded game operation is called while
    // the script runs.
    EXPECT_TRUE(link.calls.isEmpty());
}

// The rules of a typed dispatch interface, the same for every member.
TEST_F(ActionTest, ArgumentsFollowTheRulesOfTheParameterTypes)
{
    // The rows cover too few and too many arguments, a skipped one, and values that cannot become
    // the parameter's type. 32768 is one above the Integer range and -40000 is below its lower
    // end, -32768. The last two rows assign to a method and pass an argument to a field.
    struct Case {
        const char* statement;
        int error;
    } cases[] = {
        {"Action.GoToFrame \"A\", 1", vb::WrongNumberOfArguments},
        {"Action.GoToFrame \"A\", 1, 1, 1", vb::WrongNumberOfArguments},
        {"Action.PopupSaveGame 1", vb::WrongNumberOfArguments},
        {"Action.GoToFrame \"A\", , 1", vb::ArgumentNotOptional},
        {"Action.GoToFrame \"A\", \"slow\", 1", vb::TypeMismatch},
        {"Action.GoToFrame \"A\", 1, 32768", vb::Overflow},
        {"Action.GoToFrame Null, 1, 1", vb::InvalidUseOfNull},
        {"Action.GoToFrame Array(1), 1, 1", vb::TypeMismatch},
        {"Action.RemoveItem \"Key\", \"often\"", vb::TypeMismatch},
        {"Action.SimulateHotspotClick -40000", vb::Overflow},
        {"Action.SetTransitionDestination 5", vb::TypeMismatch},
        {"Action.CaptureFrame \"picture\", True", vb::TypeMismatch},
        {"Action.GoToFrame = 1", vb::ObjectDoesNotSupportMember},
        {"x = Action.sFrameToLoad(1)", vb::WrongNumberOfArguments},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.statement), c.error) << c.statement;
    }
    // A failed call changed nothing.
    EXPECT_TRUE(action->sFrameToLoad.isEmpty());
    // Several rows name members that would act on the game, such as SimulateHotspotClick, so an
    // empty list shows that arguments are checked before the member does its work.
    EXPECT_TRUE(link.calls.isEmpty());

    // Values convert as the parameter types read them; variables pass by reference unharmed.
    ASSERT_EQ(run("Dim d, n : d = \"2,5\" : n = 2.5\r\n"
                  "Action.GoToFrame 12, \"1.5\", n\r\n"
                  "If n <> 2.5 Then Err.Raise 1000"),
              0);
    // The number 12 arrives as text and the text "1.5" as a number. The script's n still holds 2.5
    // afterwards, although the member received 2.
    EXPECT_EQ(action->sFrameToLoad, "12");
    EXPECT_EQ(action->dTransitionDuration, 1.5);
    EXPECT_EQ(action->iTransitionNumber, 2);   // 2.5 rounds to the even neighbour
    // Nothing counts as an object reference and gets through, whereas the plain number 5 in the
    // table above is refused.
    ASSERT_EQ(run("Action.SetTransitionDestination Nothing"), 0);
    EXPECT_EQ(link.calls, QStringList{"SetTransitionDestination(Nothing)"});
}

TEST_F(ActionTest, AMemberCalledWithParenthesesOrCallGivesItsResult)
{
    // The name is read with the prefix and parentheses, then bare without either. Both forms must
    // reach the method and give its result.
    link.frameName = "Cellar";
    EXPECT_EQ(text("Action.GetCurrentFrameName()"), "Cellar");
    EXPECT_EQ(text("GetCurrentFrameName"), "Cellar");
    ASSERT_EQ(run("Call Action.Message(\"Hello\")\r\nMessage \"Again\""), 0);
    EXPECT_EQ(link.calls, (QStringList{"DisplayTextMessage(Hello)", "DisplayTextMessage(Again)"}));
}
