// The requests a script leaves in "Action", applied in their order after it returns.
#include "ScriptHostTestSupport.h"

using namespace hosttest;

TEST_F(ScriptHostTest, RequestsAreAppliedInTheirOrder)
{
    struct Case {
        const char* code;
        QStringList history;
        QStringList applied;
    };
    const Case cases[] = {
        {"PopupLoadGame : PopupSaveGame", {}, {"areas", "load dialog 0"}},
        {"PopupSaveGame", {}, {"areas", "save dialog"}},
        {"GoToFrame \"Hall\", 0, 3", {}, {"areas", "open Hall 0 0 0"}},
        {"GoToFrame \"Hall\", 1.5, 3", {}, {"areas", "step1 3", "open Hall 1 3 1.5"}},
        {"GoToFrame \"A\", 0, 1 : sFrameToLoad = \"B\"", {}, {"areas", "open B 0 0 0"}},
        {"GoToFrame \"Hall\", 0, 0 : PopupLoadGame", {}, {"areas", "open Hall 0 0 0"}},
        {"Quit : GoToFrame \"Hall\", 0, 0 : PopupLoadGame", {}, {"areas", "unload"}},
        {"GoToFrame \"Last Visited Frame\", 1, 1", {"Start"}, {"areas"}},
        {"sFrameToLoad = \"LAST VISITED FRAME\"", {"A", "B", "C"}, {"areas", "open B 0 0 0"}},
    };
    // Opening a frame clears the requests before the new frame's scripts run.
    game.onOpenFrame = [this] { action.ResetModule(); };
    for (const Case& c : cases) {
        log.clear();
        game.history = c.history;
        EXPECT_FALSE(host.ExecuteVBScriptAndConsequences(QString::fromUtf8(c.code), false)) << c.code;
        EXPECT_EQ(log, c.applied) << c.code;
    }
    // Going back removes the current frame; with one visited frame the list stays.
    EXPECT_EQ(game.history, (QStringList{"A", "B"}));
    game.history = {"Start"};
    host.ExecuteVBScriptAndConsequences(QStringLiteral("sFrameToLoad = \"last visited frame\""), false);
    EXPECT_EQ(game.history, QStringList{"Start"});
}

TEST_F(ScriptHostTest, NoFrameRestartsTheTimedEventsAndAnOpenedFrameBringsItsOwnDialogRequests)
{
    scripting::host::TimedEvents& events = host.timedEvents();
    events.LoadTimedEvent(1);
    events.SetTimedEventInterval(1, 1000);
    events.SetTimedEventRecord(1, QStringLiteral("Say \"tick\""), true, false);
    EXPECT_FALSE(events.Timer(1).Enabled());
    host.ExecuteVBScriptAndConsequences(QStringLiteral("x = 1"), false);
    EXPECT_TRUE(events.Timer(1).Enabled());

    // Opening a frame clears the requests before the frame's scripts run; this one asks for the
    // save dialog, which is what is shown.
    game.onOpenFrame = [this] {
        action.ResetModule();
        host.ExecuteVBScript(QStringLiteral("PopupSaveGame"), true);
    };
    log.clear();
    host.ExecuteVBScriptAndConsequences(QStringLiteral("GoToFrame \"Hall\", 0, 0 : PopupLoadGame"), false);
    EXPECT_EQ(log, (QStringList{"areas", "open Hall 0 0 0", "click 0,0", "save dialog"}));
}

TEST_F(ScriptHostTest, StartUpCodeRunsPluginCodeAndTheStartUpScriptWithoutApplyingRequests)
{
    class Plugins : public scripting::host::PluginScriptsSource {
    public:
        QList<scripting::host::PluginScripts> EnabledPluginScripts() const override
        {
            return {{QStringLiteral("Say \"plugin 1\""), QString(), false}, {QString(), QString(), false},
                    {QStringLiteral("Say \"plugin 3\""), QString(), false}};
        }
    } plugins;
    storage::ProjectSettings().ScriptOnLoad = QStringLiteral("Say \"start\" : GoToFrame \"Hall\", 0, 0");
    storage::ProjectSettings().ExecuteScriptOnLoad = false;
    host.ExecuteOnLoadVBScript();
    EXPECT_TRUE(log.isEmpty());   // nothing to run: the start-up script is switched off
    host.SetPlugins(&plugins);
    storage::ProjectSettings().ExecuteScriptOnLoad = true;
    host.ExecuteOnLoadVBScript();
    EXPECT_EQ(log, (QStringList{"click 0,0", "say plugin 1", "say plugin 3", "say start"}));
    EXPECT_EQ(action.Requests().sFrameToLoad, QStringLiteral("Hall"));   // left for no one to apply
    action.SetFrameToLoad(QStringLiteral("Hall"));
    host.SetPlugins(nullptr);
    storage::ProjectSettings().ExecuteScriptOnLoad = false;
    host.ExecuteOnLoadVBScript();
    EXPECT_TRUE(action.Requests().sFrameToLoad.isEmpty());   // cleared even when nothing runs
}
