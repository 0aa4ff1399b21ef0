#pragma once
// Checks on names read from project files before they become part of a path or a settings key:
// a stored name must name one entry inside the folder it is looked up in, never a path that
// leaves it.
#include <QString>

namespace storage {

// True for a non-empty name of one path component: no '/' or '\', no ':' (a drive), no NUL or
// other control character, and not "." or "..".
bool IsPlainName(const QString& name);

// folder + name resolved without regard to case when name IsPlainName; an empty text otherwise.
QString PathOfPlainName(const QString& folder, const QString& name);

} // namespace storage
