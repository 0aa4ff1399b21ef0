#pragma once
// The script object "Action" in a script control of the real engine, with a recording game link,
// recording timed events and components, a project folder and recorded message boxes.
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "GameBoxesShown.h"
#include "TempFolder.h"

#include "platform/MessageBox.h"
#include "platform/ScriptControl.h"
#include "platform/SettingsStore.h"
#include "scripting/action/ActionGameLink.h"
#include "scripting/action/VBScriptActionModule.h"
#include "storage/EngineStatus.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

// Records every game operation as "Name(arguments)" and answers from its fields. A name in
// `failing` makes that operation throw ActionGameError("broken").
class RecordingActionLink : public scripting::ActionGameLink {
public:
    // Plain queries such as CurrentFrameName() are not recorded, so a test that expects an empty
    // list still allows them.
    QStringList calls;
    // Names are compared exactly, case included, and without parentheses: "ShowMenus", not
    // "ShowMenus()".
    QStringList failing;
    QString frameName = QStringLiteral("Hall");
    int mergedHotspot = 1, mergedText = 1, clickX = 0, clickY = 0;
    QStringList inventory;   // item 1 first
    bool transitions = true, effects = true, frameTimer = true, openSucceeds = true;
    int desktopWidth = 1024, desktopHeight = 768;
    QString runFailure;
    // Keys must be stored in lower case: VariableReference() lowers the requested name but not the
    // keys, so an entry under "Score" is never found.
    std::map<QString, vb::Value> variables;   // by lower-case name
    vb::Value picture;                        // what LoadPicture answers for a file
    QList<platform::MessageRequest> warnings; // the missing-media warnings, in order

    // The call is recorded before the failure check, so a failing operation still appears in
    // `calls`. The name is the part before the first parenthesis: "ShowMenus()" is looked up as
    // "ShowMenus".
    void note(const QString& call)
    {
        calls.append(call);
        const QString name = call.left(call.indexOf(u'('));
        if (failing.contains(name))
            throw scripting::ActionGameError(QStringLiteral("broken"));
    }
    // Public and static because RecordingComponents writes its flags with it too.
    static QString flag(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

    QString CurrentFrameName() const override { return frameName; }
    int MergedHotspotIndex() const override { return mergedHotspot; }
    int MergedTextIndex() const override { return mergedText; }
    int ClickPositionX() const override { return clickX; }
    int ClickPositionY() const override { return clickY; }
    void SetReferenceAllControlsMode(int mode) override { note(QStringLiteral("SetReferenceAllControlsMode(%1)").arg(mode)); }
    void StopGameAndShowMenus() override { note(QStringLiteral("StopGameAndShowMenus()")); }
    void ResetRemovedHotspots() override { note(QStringLiteral("ResetRemovedHotspots()")); }
    void ShowOrNotShowAreas() override { note(QStringLiteral("ShowOrNotShowAreas()")); }
    void RefreshWindow() override { note(QStringLiteral("RefreshWindow()")); }
    void DisplayTextMessage(const QString& text) override { note(QStringLiteral("DisplayTextMessage(%1)").arg(text)); }
    void HideDialoguePanel() override { note(QStringLiteral("HideDialoguePanel()")); }
    void ShowMenus() override { note(QStringLiteral("ShowMenus()")); }
    void HideMenus() override { note(QStringLiteral("HideMenus()")); }
    void SimulateHotspotClick(int hotspot) override { note(QStringLiteral("SimulateHotspotClick(%1)").arg(hotspot)); }
    void SetTransitionDestination(const vb::Value& box) override
    {
        // Only the difference between Nothing and everything else is recorded, so a test cannot
        // tell from this entry which object was passed.
        note(QStringLiteral("SetTransitionDestination(%1)").arg(box.isNothing() ? "Nothing" : "object"));
    }
    void AddPickedObject(const QString& name, bool doNotPopup) override
    {
        // Both values go into one arg() call, which fills the markers in a single pass; a name
        // that itself contains "%2" stays as it is.
        note(QStringLiteral("AddPickedObject(%1,%2)").arg(name, flag(doNotPopup)));
        inventory.append(name);
    }
    int ObjectsCount() const override { return static_cast<int>(inventory.size()); }
    // Items count from 1 and the list from 0. An item outside the list, such as 0, gives an empty
    // name because value() falls back to a default.
    QString PickedObjectName(int item) const override { return inventory.value(item - 1); }
    void RemovePickedObject(int item) override
    {
        note(QStringLiteral("RemovePickedObject(%1)").arg(item));
        // Unlike the name lookup, removeAt() needs an existing entry, so the item must lie between
        // 1 and ObjectsCount().
        inventory.removeAt(item - 1);
    }
    void HideInventoryButton() override { note(QStringLiteral("HideInventoryButton()")); }
    void ShowInventoryButton() override { note(QStringLiteral("ShowInventoryButton()")); }
    bool TransitionsEnabled() const override { return transitions; }
    bool EffectsEnabled() const override { return effects; }
    // The switch flips only after note() returns, so an operation listed in `failing` leaves the
    // setting as it was.
    void EnableOrDisableTransitions() override { note(QStringLiteral("EnableOrDisableTransitions()")); transitions = !transitions; }
    void EnableOrDisableEffects() override { note(QStringLiteral("EnableOrDisableEffects()")); effects = !effects; }
    void ApplyProjectResolution(int resolution) override { note(QStringLiteral("ApplyProjectResolution(%1)").arg(resolution)); }
    void SetResolutionOnLoadGame(int resolution) override { note(QStringLiteral("SetResolutionOnLoadGame(%1)").arg(resolution)); }
    int DesktopWidth() const override { return desktopWidth; }
    int DesktopHeight() const override { return desktopHeight; }
    void ApplyDefaultCursor(const QString& fileName) override { note(QStringLiteral("ApplyDefaultCursor(%1)").arg(fileName)); }
    vb::Value VariableReference(const QString& name) override
    {
        // An unknown variable is answered with Nothing, not with an error.
        const auto found = variables.find(name.toLower());
        return found == variables.end() ? vb::Value::nothing() : found->second;
    }
    // Kept apart from `calls`, and without note(), so `failing` has no effect on it.
    void ShowMissingMediaWarning(const platform::MessageRequest& box) override { warnings.append(box); }
    vb::Value LoadPicture(const QString& path) override
    {
        note(QStringLiteral("LoadPicture(%1)").arg(path));
        // An empty path gives a new EmptyPicture object on each call; other paths give the shared
        // `picture`, which the test has to set beforehand.
        return path.isEmpty() ? vb::Value::object(new vb::HostObject(u"EmptyPicture")) : picture;
    }
    void AssignPicture(const vb::Value& control, const vb::Value& picture) override
    {
        // Nothing is recorded here: the picture is really assigned to the control's Picture
        // property, as a Set statement would do, and the test looks for it there. The control must
        // hold an object, since the pointer is used without a check.
        std::vector<vb::Value> args{picture};
        control.asObject()->invoke(u"Picture", vb::Invoke::Set, args);
    }
    void SavePicture(const vb::Value&, const QString& path) override { note(QStringLiteral("SavePicture(%1)").arg(path)); }
    void CaptureFrame(const vb::Value&, bool withoutScreenCapture) override
    {
        note(QStringLiteral("CaptureFrame(%1)").arg(flag(withoutScreenCapture)));
    }
    bool LoadControl(const vb::Value&) override { note(QStringLiteral("LoadControl()")); return true; }
    bool UnloadControl(const vb::Value&) override { note(QStringLiteral("UnloadControl()")); return true; }
    // Opening can fail in two ways: `openSucceeds` set to false makes it answer false, while an
    // entry in `failing` makes it throw. The flag is shared with OpenLocalFile().
    bool OpenAddress(const QString& address) override { note(QStringLiteral("OpenAddress(%1)").arg(address)); return openSucceeds; }
    bool OpenLocalFile(const QString& path) override { note(QStringLiteral("OpenLocalFile(%1)").arg(path)); return openSucceeds; }
    bool FrameTimerEnabled() const override { return frameTimer; }
    void SetFrameTimerEnabled(bool enabled) override
    {
        // Set before note(), so the timer state has changed even when the operation is made to
        // throw.
        frameTimer = enabled;
        note(QStringLiteral("SetFrameTimerEnabled(%1)").arg(flag(enabled)));
    }
    void SetGameWindowEnabled(bool enabled) override { note(QStringLiteral("SetGameWindowEnabled(%1)").arg(flag(enabled))); }
    void DoComponentsEvents() override { note(QStringLiteral("DoComponentsEvents()")); }
    QString RunAndWait(const QString& program) override
    {
        note(QStringLiteral("RunAndWait(%1)").arg(program));
        // Returned after the call is recorded; the text is empty unless the test sets one.
        return runFailure;
    }
};

// Timed events kept as the script host keeps them: records 0..n, element 0 the template.
class RecordingTimedEvents : public scripting::ActionTimedEvents {
public:
    struct Record {
        bool loaded = false, active = false, repeatForever = false;
        int interval = 0;
        QString code;
    };
    std::vector<Record> records;

    // With only the template present the highest number is 0, so the first event a script adds
    // gets number 1.
    RecordingTimedEvents() : records(1) { records[0].loaded = true; }

    int HighestTimedEventNumber() const override { return static_cast<int>(records.size()) - 1; }
    void LoadTimedEvent(int number) override
    {
        // The size is one more than the number because element 0 is the template: loading number 1
        // makes two records. Only the last one is marked as loaded.
        records.resize(static_cast<std::size_t>(number) + 1);
        records.back().loaded = true;
    }
    // at() throws for a number without a record, so setting an event that was never loaded fails
    // the test instead of writing outside the list.
    void SetTimedEventInterval(int number, int milliseconds) override { records.at(number).interval = milliseconds; }
    void SetTimedEventRecord(int number, const QString& code, bool active, bool repeatForever) override
    {
        records.at(number).code = code;
        records.at(number).active = active;
        records.at(number).repeatForever = repeatForever;
    }
    // Clears only the active flag; the code and interval stay readable for the test.
    void DeactivateTimedEvent(int number) override { records.at(number).active = false; }
};

class RecordingComponents : public scripting::ActionComponents {
public:
    QStringList calls;
    // Adding a component appends its name in lower case, but removing one only records the call. A
    // test that needs the name gone has to take it out itself.
    QStringList names;           // the components list's first column
    // Independent of `names`: adding a component neither needs nor changes an entry here.
    QStringList offered;         // programmatic identifiers the program offers

    void AddAdditionalComponent(const QString& progId, const QString& name, bool appear, bool disappear) override
    {
        calls.append(QStringLiteral("Add(%1,%2,%3,%4)").arg(progId, name, RecordingActionLink::flag(appear),
                                                          RecordingActionLink::flag(disappear)));
        names.append(name.toLower());
    }
    void RemoveAdditionalComponent(const QString& name) override { calls.append(QStringLiteral("Remove(%1)").arg(name)); }
    vb::Value GetComponentRef(const QString& name) override
    {
        calls.append(QStringLiteral("Get(%1)").arg(name));
        // Answers for whatever name is asked, even one never added, with a new object each time.
        // The Name value repeats the spelling of the request, so a script can show which component
        // it got.
        auto* component = new vb::HostObject(u"Component");
        component->addValue(u"Name", vb::Value::string(name.toStdU16String()));
        return vb::Value::object(component);
    }
    QStringList ComponentNames() const override { return names; }
    bool DoesProgIDExist(const QString& progId) const override { return offered.contains(progId, Qt::CaseInsensitive); }
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageBoxService(&messages);
        platform::SettingsStore::SetDefaultRootFolder(settings.path());
        storage::ResetEngineStatus();
        storage::ResetInterfaceTexts();
        // Clears the whole structure first, so that paths not set below are empty instead of left
        // over from an earlier test.
        storage::ProjectPaths() = {};
        storage::ProjectPaths().ProjectPath = game.path();
        storage::ProjectPaths().RootPath = game.path();
        storage::ProjectPaths().ExternalPath = game.mkdir("External");
        storage::ProjectPaths().ConfigPath = game.mkdir("Config");
        storage::ProjectPaths().AreasPath = game.mkdir("Areas");
        storage::ProjectPaths().FramesPath = game.mkdir("Frames");
        storage::ProjectPaths().FramesDataPath = game.mkdir("FramesData");
        storage::ProjectPaths().IconsPath = game.mkdir("Icons");
        storage::ProjectSettings().ProjectName = QStringLiteral("Testgame");
        // Comes last, so the object is built when paths, settings and message boxes are in place.
        // A test for another program calls useProgram() again.
        useProgram(scripting::VBScriptActionModule::Program::Runtime);
    }
    void TearDown() override
    {
        // The service and the settings folder belong to this fixture, so the shared pointers must
        // let go of them before its members are destroyed.
        platform::SetMessageBoxService(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
        storage::ProjectPaths() = {};
        storage::ResetEngineStatus();
    }

    void useProgram(scripting::VBScriptActionModule::Program program)
    {
        // The new object starts with fresh fields but shares the same recorders. Scripts see it
        // from the next run() or eval() on, when prepare() adds it to the control.
        action = vb::Ref<scripting::VBScriptActionModule>(new scripting::VBScriptActionModule(link, program));
        action->SetTimedEvents(&timedEvents);
        action->SetComponents(&components);
    }

    // Runs the statements as a hotspot script does: the object global under the name "Action".
    // The error number the run raised, 0 when none.
    int run(const QString& statements)
    {
        // The statements become the body of one procedure, so variables they declare are local to
        // it. prepare() stands outside the try block: an exception it throws reaches the test and
        // is not turned into a number.
        prepare(QStringLiteral("Sub Procedure_that_is_going_to_be_executed\r\n") + statements
                + QStringLiteral("\r\nEnd Sub\r\n"));
        try {
            control.Run(QStringLiteral("Procedure_that_is_going_to_be_executed"));
        } catch (const platform::ScriptControlError& error) {
            return error.error().number;
        }
        return 0;
    }

    // The value of an expression, or the error number as an Error value when it raised one.
    vb::Value eval(const QString& expression)
    {
        // A VBScript function returns what is assigned to its own name, so the text must be a
        // single expression that fits after "Probe = ".
        prepare(QStringLiteral("Function Probe\r\nProbe = ") + expression + QStringLiteral("\r\nEnd Function\r\n"));
        try {
            return control.Run(QStringLiteral("Probe"));
        } catch (const platform::ScriptControlError& error) {
            // Keeps a raised error apart from an ordinary number: its value has the Error type,
            // which a test can check with type().
            return vb::Value::error(error.error().number);
        }
    }
    QString text(const QString& expression) { return QString::fromStdU16String(vb::ToText(eval(expression))); }

    // The texts of the boxes shown so far.
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest& request : messages.shown())
            texts.append(request.text);
        return texts;
    }

    TempFolder game;
    TempFolder settings;
    platform::RecordingMessageBox messages;
    // The game's error boxes that "Action" hands over are shown as the game shows them.
    ScopedGameBoxesShown gameBoxes;
    RecordingActionLink link;
    RecordingTimedEvents timedEvents;
    RecordingComponents components;
    // Declared after the recorders it is connected to and before the control that refers to it.
    // Members are destroyed in reverse order, so the control goes first, then this reference, then
    // the recorders.
    vb::Ref<scripting::VBScriptActionModule> action;
    // More script objects, added after "Action" without global members.
    std::vector<std::pair<QString, vb::Value>> objects;
    platform::ScriptControl control;

private:
    void prepare(const QString& code)
    {
        // The language is chosen once for each fixture; later runs only reset the control.
        if (control.Language().isEmpty())
            control.SetLanguage(QStringLiteral("VBScript"));
        // Drops the code and objects of the run before, which is why "Action" and the extra
        // objects are added again each time, ahead of the code that uses them.
        control.Reset();
        control.AddObject(QStringLiteral("Action"), action.get(), true);
        for (const auto& [name, object] : objects)
            control.AddObject(name, object.asObject(), false);
        control.AddCode(code);
    }
};
