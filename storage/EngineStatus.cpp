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

bool IsRunningFromEditorStatus(const QString& editorStatus)
{
    return editorStatus.compare(u"RunningFromEditor", Qt::CaseInsensitive) == 0;
}

bool IsRunningFromEditor()
{
    return IsRunningFromEditorStatus(EngineStatus().EditorStatus);
}

void SetRunningFromEditor(bool running)
{
    EngineStatus().EditorStatus = running ? QStringLiteral("RunningFromEditor") : QString();
}

} // namespace storage
