#pragma once
// The box of a name that renaming a resource file refuses (authoring_tools/ResourceFiles.h).
#include <QString>

namespace authoring {

// True when `newName` cannot replace `oldName` in `folder`, after showing why (an unchanged name
// is refused without a box).
bool RefuseResourceName(const QString& folder, const QString& oldName, const QString& newName);

} // namespace authoring
