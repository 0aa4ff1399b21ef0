#pragma once
// The script object "Action": the game's script API. Every script control gets one instance
// under the name "Action" with its members global (ScriptControl::AddObject(u"Action", module,
// true)). Its seven public request fields carry what a script asks of the game window (a frame
// to open and its transition, stop the game, the load or save dialog); the caller resets them
// with ResetModule before each run and reads them after it. Its 77 methods act on the game at
// once through an ActionGameLink, or answer from the project's settings and files.
//
// The object is reference counted by the script engine: the game holds it with
// vb::Ref<VBScriptActionModule>; the link and the services must outlive every script run.
//
// Arguments follow the rules of a typed dispatch interface: too few or too many give 450
// "Wrong number of arguments or invalid property assignment", an omitted argument 449 "Argument
// not optional", a value that does not convert to the parameter's type 13 "Type mismatch" (6
// "Overflow" for an Integer out of range), a non-object for an object parameter 13.
#include "vbscript/Object.h"
#include "vbscript/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace scripting {

class ActionGameLink;
class ActionTimedEvents;
class ActionComponents;

// The kinds of a member's parameters.
enum class ActionParameterType { Text, Boolean, Integer, Double, Any, Object };

struct ActionParameter {
    std::u16string name;
    ActionParameterType type;
};

// One member of the object as the member table lists it.
struct ActionMember {
    std::u16string name;
    std::vector<ActionParameter> parameters;
    bool isField = false;   // a request field (read and assigned as a property)
};

class VBScriptActionModule final : public vb::Object {
public:
    // Which program runs the engine: a few members answer differently in `run`.
    enum class Program { Editor, Runtime };

    explicit VBScriptActionModule(ActionGameLink& link, Program program = Program::Runtime);
    ~VBScriptActionModule() override;

    // Services filled later by the script host and the component registry; nullptr (the
    // default) makes the members that need them fail to the script with 445 "Object doesn't
    // support this action" (timed events: their failure box).
    void SetTimedEvents(ActionTimedEvents* timedEvents) { timedEvents_ = timedEvents; }
    void SetComponents(ActionComponents* components) { components_ = components; }
    void SetLink(ActionGameLink& link) { link_ = &link; }
    // Back to a link that does nothing (before the game link goes away).
    void ResetLink();
    Program program() const { return program_; }
    ActionGameLink& link() const { return *link_; }
    ActionTimedEvents* timedEvents() const { return timedEvents_; }
    ActionComponents* components() const { return components_; }

    // The search that DDir continues when called with an empty path.
    struct DirectorySearch {
        QStringList matches;
        qsizetype next = -1;   // -1: no search made yet
    };
    DirectorySearch& directorySearch() { return directorySearch_; }

    // The request fields, as scripts see them.
    QString sFrameToLoad;              // empty: none; "last visited frame" (any case): go back
    std::int16_t iHotspotNumber = 0;   // the hotspot whose action runs the script; 0 after GoToFrame
    std::int16_t iTransitionNumber = 0;// 0 none, 1 "Alphablending", 2 to 5 the slides
    bool bStopGame = false;
    bool bPopupLoadGame = false;
    bool bPopupSaveGame = false;
    double dTransitionDuration = 0;    // seconds; 0 opens the frame without a transition

    // Clears the requests: no frame, duration 0, transition 1, no stop, no dialog.
    // iHotspotNumber stays.
    void ResetModule();

    // The 7 fields and the 77 methods, in the order of the class's operations.
    static const std::vector<ActionMember>& Members();

    // vb::Object
    std::u16string typeName() const override { return u"VBScriptActionModule"; }
    vb::Value invoke(std::u16string_view name, vb::Invoke kind, std::vector<vb::Value>& args) override;
    bool hasMember(std::u16string_view name) const override;

private:
    ActionGameLink* link_;
    ActionTimedEvents* timedEvents_ = nullptr;
    ActionComponents* components_ = nullptr;
    Program program_;
    DirectorySearch directorySearch_;
};

} // namespace scripting
