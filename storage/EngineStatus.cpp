/*
 * Holds the storage code's run flags in function-local statics, each built on first use, so a
 * caller running during another file's static initialisation still finds them ready.
 */
#include "storage/EngineStatus.h"

namespace storage {

namespace {

bool& RunningFromEditorFlag()
{
    static bool running = false;
    return running;
}

} // namespace

EngineStatusState& EngineStatus()
{
    static EngineStatusState state;
    return state;
}

void ResetEngineStatus()
{
    EngineStatus() = EngineStatusState();
    SetRunningFromEditor(false);
}

bool IsRunningFromEditor()
{
    return RunningFromEditorFlag();
}

void SetRunningFromEditor(bool running)
{
    RunningFromEditorFlag() = running;
}

} // namespace storage
