#include "storage/EngineStatus.h"

namespace storage {

EngineStatusState& EngineStatus()
{
    static EngineStatusState state;
    return state;
}

void ResetEngineStatus()
{
    EngineStatus() = EngineStatusState();
}

bool IsRunningFromEditor()
{
    return EngineStatus().EditorStatus.compare(u"RunningFromEditor", Qt::CaseInsensitive) == 0;
}

} // namespace storage
