#pragma once
// A script host over a recording game: the game's side of a run (objects, requests, dialogs) is
// written into a log, and "Action" is a small object with the request fields and the members
// that set them.
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "ClockedFolderTest.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "scripting/host/GameScriptHost.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <gtest/gtest.h>
#include <functional>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace hosttest {

using scripting::host::ActionRequests;
using scripting::host::GameScriptObject;

inline QString Text(const vb::Value& value)
{
    return QString::fromStdU16String(vb::ToText(value));
}

// "Action" with its request fields and the members that set them; Say(x) writes to the log.
class StandInAction : public scripting::host::ScriptActionLink {
public:
    explicit StandInAction(QStringList& log)
    {
        object_ = new vb::HostObject(u"VBScriptActionModule");
        // The methods added below are stored in this same object, so they capture the plain
        // pointer; a counted reference held there would keep the object alive for ever.
        auto* o = object_.get();
        o->addValue(u"sFrameToLoad", vb::Value::string(u""));
        o->addValue(u"iHotspotNumber", vb::Value::integer(0));
        o->addValue(u"iTransitionNumber", vb::Value::integer(1));
        o->addValue(u"dTransitionDuration", vb::Value::dbl(0));
        o->addValue(u"bStopGame", vb::Value::boolean(false));
        o->addValue(u"bPopupLoadGame", vb::Value::boolean(false));
        o->addValue(u"bPopupSaveGame", vb::Value::boolean(false));
        auto set = [o](std::u16string_view name, vb::Value value) {
            std::vector<vb::Value> args{std::move(value)};
            o->invoke(name, vb::Invoke::Let, args);
        };
        // The script passes frame, duration, transition number, while OpenFrame takes the number
        // before the duration. Nothing opens here: the call only fills the request fields. A call
        // with fewer than three arguments makes args.at throw.
        o->addMethod(u"GoToFrame", [set](std::vector<vb::Value>& args) {
            set(u"sFrameToLoad", vb::Value::string(vb::ToText(args.at(0))));
            set(u"dTransitionDuration", vb::Value::dbl(vb::ToDouble(args.at(1))));
            set(u"iTransitionNumber", vb::Value::integer(vb::ToInteger(args.at(2))));
            set(u"iHotspotNumber", vb::Value::integer(0));
            return vb::Value();
        });
        o->addMethod(u"PopupLoadGame", [set](std::vector<vb::Value>&) { set(u"bPopupLoadGame", vb::Value::boolean(true)); return vb::Value(); });
        o->addMethod(u"PopupSaveGame", [set](std::vector<vb::Value>&) { set(u"bPopupSaveGame", vb::Value::boolean(true)); return vb::Value(); });
        o->addMethod(u"Quit", [set](std::vector<vb::Value>&) { set(u"bStopGame", vb::Value::boolean(true)); return vb::Value(); });
        // The list is captured by reference, so it has to outlive this object.
        o->addMethod(u"Say", [&log](std::vector<vb::Value>& args) {
            log.append(QStringLiteral("say ") + Text(args.at(0)));
            return vb::Value();
        });
    }
    vb::Object* ScriptObject() override { return object_.get(); }
    ActionRequests Requests() const override
    {
        // Scripts can write to these fields directly, so each one is converted again to the type
        // that the request record needs.
        ActionRequests r;
        r.sFrameToLoad = Text(object_->value(u"sFrameToLoad"));
        r.iHotspotNumber = vb::ToInteger(object_->value(u"iHotspotNumber"));
        r.iTransitionNumber = vb::ToInteger(object_->value(u"iTransitionNumber"));
        r.dTransitionDuration = vb::ToDouble(object_->value(u"dTransitionDuration"));
        r.bStopGame = vb::ToBoolean(object_->value(u"bStopGame"));
        r.bPopupLoadGame = vb::ToBoolean(object_->value(u"bPopupLoadGame"));
        r.bPopupSaveGame = vb::ToBoolean(object_->value(u"bPopupSaveGame"));
        return r;
    }
    // Puts back the constructor's starting values, including transition number 1 rather than 0.
    // The hotspot number is not touched here; GoToFrame and SetHotspotNumber change it.
    void ResetModule() override
    {
        SetFrameToLoad(QString());
        let(u"iTransitionNumber", vb::Value::integer(1));
        let(u"dTransitionDuration", vb::Value::dbl(0));
        for (auto name : {u"bStopGame", u"bPopupLoadGame", u"bPopupSaveGame"})
            let(name, vb::Value::boolean(false));
    }
    void SetFrameToLoad(const QString& frame) override { let(u"sFrameToLoad", vb::Value::string(frame.toStdU16String())); }
    void SetHotspotNumber(qint16 number) override { let(u"iHotspotNumber", vb::Value::integer(number)); }

private:
    void let(std::u16string_view name, vb::Value value)
    {
        std::vector<vb::Value> args{std::move(value)};
        object_->invoke(name, vb::Invoke::Let, args);
    }
    vb::Ref<vb::HostObject> object_;
};

// A project variable as scripts see it: Name, and Value as the default member.
inline vb::Ref<vb::Object> MakeVariable(const QString& name, vb::Value value)
{
    auto* variable = new vb::HostObject(u"ClassVariable");
    variable->addValue(u"Name", vb::Value::string(name.toStdU16String()));
    variable->addValue(u"Value", std::move(value));
    variable->setDefaultMember(u"Value");
    return vb::Ref<vb::Object>(variable);
}

// The game window's side, recorded.
class RecordingHostGame : public scripting::host::HostGame {
public:
    explicit RecordingHostGame(QStringList& log) : log_(log) {}

    // Read from the global status on each call, so a test that sets GameStopping itself has the
    // same effect as StopGameAndShowMenus.
    bool GameStopping() const override { return storage::EngineStatus().GameStopping; }
    bool RunningFromEditor() const override { return storage::IsRunningFromEditor(); }
    void SaveClickPos(int x, int y) override { log_.append(QStringLiteral("click %1,%2").arg(x).arg(y)); }
    QString ProjectProceduresCode() const override { return procedures; }
    void LoadProjectProcedures() override { log_.append(QStringLiteral("load procedures")); }
    int ReferenceAllControlsMode() const override { return referenceMode; }
    QList<GameScriptObject> VariableObjects() override { return variables; }
    QList<GameScriptObject> GameObjects() override { return objects; }
    GameScriptObject SoftwareObjects() override { return software; }
    void ShowOrNotShowAreas() override { log_.append(QStringLiteral("areas")); }
    void StartUnloading() override { log_.append(QStringLiteral("unload")); }
    QStringList& FramesHistory() override { return history; }
    void TransitionStep1(int n) override { log_.append(QStringLiteral("step1 %1").arg(n)); }
    void OpenFrame(const QString& frame, bool withTransition, int n, double duration) override
    {
        // The flag is written as a number: a frame "Hall" without transition, with number 0 and
        // duration 0, gives "open Hall 0 0 0".
        log_.append(QStringLiteral("open %1 %2 %3 %4").arg(frame).arg(withTransition).arg(n).arg(duration));
        // Called while the host is still inside OpenFrame, so a test can do here what a frame
        // change does to the host's own state, such as removing the timed events.
        if (onOpenFrame)
            onOpenFrame();
    }
    void ShowLoadGameWindow(bool abort) override { log_.append(QStringLiteral("load dialog %1").arg(abort)); }
    void ShowSaveGameWindow() override { log_.append(QStringLiteral("save dialog")); }
    void StopGameAndShowMenus() override
    {
        storage::EngineStatus().GameStopping = true;
        log_.append(QStringLiteral("stop game"));
    }
    void SetInterceptChecks(bool checked) override { log_.append(QStringLiteral("intercept checks %1").arg(checked)); }

    QString procedures;
    int referenceMode = 1;
    QList<GameScriptObject> variables;
    QList<GameScriptObject> objects;
    GameScriptObject software;
    QStringList history;
    // Empty unless a test sets it, hence the check in OpenFrame.
    std::function<void()> onOpenFrame;

private:
    QStringList& log_;
};

class ScriptHostTest : public ClockedFolderTest {
protected:
    // The script controls are initialized last, when the config path, status, editor flag and
    // settings already have this test's values.
    void SetUp() override
    {
        ClockedFolderTest::SetUp();
        storage::ProjectPaths().ConfigPath = folder.mkdir("Config");
        storage::EngineStatus() = {};
        storage::SetRunningFromEditor(false); // a test before may have left a test run on
        storage::ProjectSettings() = {};
        host.InitializeScriptControls();
    }
    void TearDown() override
    {
        ClockedFolderTest::TearDown();
        storage::EngineStatus() = {};
        storage::SetRunningFromEditor(false);
        storage::ProjectSettings() = {};
    }

    // The value goes into the file as raw text under the folder that ConfigPath names, so a test
    // can also write something that is not a number.
    void allowCreateObject(const QByteArray& value)
    {
        folder.write("Config/More", "[General]\r\nAllowCreateObject=" + value + "\r\n");
    }
    // The texts of the boxes shown so far.
    QStringList boxTitles() const
    {
        // Collects titles only, in the order of messages.shown(); tests that check the message
        // itself read its text field there.
        QStringList titles;
        for (const platform::MessageRequest& box : messages.shown())
            titles << box.title;
        return titles;
    }

    // The declaration order matters: action and game keep references to log, and host is built
    // from game and action. Members are destroyed in reverse, so the host goes first and the list
    // last.
    QStringList log;
    StandInAction action{log};
    RecordingHostGame game{log};
    scripting::host::GameScriptHost host{game, action};
};

} // namespace hosttest
