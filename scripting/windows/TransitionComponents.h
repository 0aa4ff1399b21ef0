#pragma once
// What the transition steps need of the run-time components that scripts and plugins add to the
// game window: pausing and resuming them, and their controls with the two transition options.
// The components' subsystem installs its own; until then there are none.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace scripting {

struct TransitionComponent {
    QPointer<QWidget> control;
    bool appearDuringTransitions = false;
    bool disappearBeforeAlphablending = false;
};

class TransitionComponents {
public:
    virtual ~TransitionComponents() = default;
    virtual void PauseComponents() = 0;
    virtual void ResumeComponents() = 0;
    // The rows of the components list, in order.
    virtual QList<TransitionComponent> ComponentsList() = 0;
};

class NoTransitionComponents : public TransitionComponents {
public:
    void PauseComponents() override {}
    void ResumeComponents() override {}
    QList<TransitionComponent> ComponentsList() override { return {}; }
};

} // namespace scripting
