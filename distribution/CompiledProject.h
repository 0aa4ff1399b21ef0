#pragma once
// The state of a package that the editor plays, and its end: the unpacked folder is removed and
// the program ends when the game is over.
#include "platform/MessageBox.h"
#include "platform/StepJob.h"

#include <QString>
#include <functional>

namespace distribution {

struct CompiledProjectState {
    // The folder the package was unpacked into, with a trailing '/'; empty until one is chosen.
    QString ExtractedProjectPath;
};

CompiledProjectState& CompiledProject();
void ResetCompiledProject();

// How the program ends; by default the application's event loop is told to exit. Tests install
// their own (nullptr goes back to the default).
void SetProgramEnder(std::function<void()> ender);

// Called when the title screen of a played package unloads. Without an unpacked folder or outside
// package mode it shows "Error in EndCompiledProject: no extracted project path specified. ..."
// through `ask` (the window's box) and ends the program. Otherwise it hides the title screen, waits 5 seconds unless
// noWaitBeforeRemovingTemp is set (the title screen was up for 6 seconds), removes the unpacked
// folder under the hourglass pointer (shown through the pointer setter, when given) and ends the
// program. It returns only once the end has been requested.
void EndCompiledProject(const platform::AskQuestion& ask, bool noWaitBeforeRemovingTemp,
                        const std::function<void()>& hideTitleScreen = {}, const platform::JobPointerSetter& pointer = {});

} // namespace distribution
