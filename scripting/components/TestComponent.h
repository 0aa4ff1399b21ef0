#pragma once
// The program's small test component ("Varnholt.TestComponent"): a caption, a way for scripts
// to make it raise any event, and the optional pause and resume methods that the transition
// steps call. It lets authors and tests try components and their event procedures.
//
// Members: Caption (text, read and write); FireEvent(name, values...) raises the event `name`
// with the values as parameters "Param1", "Param2", ...; PauseComponent and ResumeComponent;
// Paused (read only); PauseCount and ResumeCount (how often each was called).
#include "scripting/components/RuntimeComponent.h"

namespace scripting {

class TestComponent : public RuntimeComponent {
public:
    static constexpr char ProgId[] = "Varnholt.TestComponent";
    // The component file that plugins ship for it; registering that file answers True.
    static constexpr char FileName[] = "VarnholtTest.ocx";

    TestComponent();

    bool paused() const { return paused_; }
    // Raises an event from C++ (the scene's control does so for clicks).
    void Fire(const QString& eventName, std::vector<ComponentEventParameter> parameters = {})
    {
        RaiseEvent(eventName, std::move(parameters));
    }

private:
    bool paused_ = false;
    int pauseCount_ = 0;
    int resumeCount_ = 0;
};

} // namespace scripting
