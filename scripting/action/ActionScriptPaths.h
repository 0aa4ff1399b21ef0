#pragma once
// File names that scripts hand to "Action" members, kept inside the game's folder.
//
// A name without a folder part is a file of the project's External folder (or, for members that
// take names as given, of the game's folder); a name with a folder part is taken relative to the
// game's folder, backslashes read as separators. An absolute name is accepted only when it lies
// inside the game's folder (scripts build names from GetPath); a drive letter, a ':' or a ".."
// component anywhere is refused. Existing files and folders are found without regard to case.
// A name whose real path (through every linked file or folder on its way) leads outside the
// game's folder is refused as well.
#include <QString>

#include <optional>

namespace scripting {

enum class BareNameFolder { External, Game };

// The full path, or nothing when the name is refused. An empty name gives nothing as well.
std::optional<QString> ResolveScriptFileName(const QString& name, BareNameFolder bareNameFolder);

// The description that refusal boxes show.
QString OutsideGameFolderDescription();

} // namespace scripting
