#include "authoring_tools/windows/ResourceNameBox.h"

#include "authoring_tools/ResourceFiles.h"
#include "platform/MessageBox.h"

namespace authoring {

bool RefuseResourceName(const QString& folder, const QString& oldName, const QString& newName)
{
    const ResourceNameProblem problem = CheckResourceName(folder, oldName, newName);
    if (problem == ResourceNameProblem::None)
        return false;
    if (problem != ResourceNameProblem::Unchanged)
        platform::Messages().show(ResourceNameProblemBox(problem, oldName));
    return true;
}

} // namespace authoring
