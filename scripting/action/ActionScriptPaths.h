#pragma once
// File names that scripts hand to "Action" members and to the game's video player, kept inside
// the game's folder.
//
// A name without a folder part is a file of the project's External folder (or, for members that
// take names as given, of the game's folder); a name with a folder part is taken relative to the
// game's folder, backslashes read as separators. An absolute name is accepted only when it lies
// inside the game's folder (scripts build names from GetPath); a drive letter, a ':' or a ".."
// component anywhere is refused. Existing files and folders are found without regard to case.
// A name whose real path (through every linked file or folder on its way) leads outside the
// game's folder is refused as well.
#include "platform/MessageBox.h"

#include <QString>

#include <optional>

namespace scripting {

enum class BareNameFolder { External, Game };

// The full path, or nothing when the name is refused. An empty name gives nothing as well.
std::optional<QString> ResolveScriptFileName(const QString& name, BareNameFolder bareNameFolder);

// A media file that a script gives a player (the one-time video player's FileName), found as
// the game's own media files are (storage::ResolveMediaFilePath): a relative name lies in the
// game's folder, backslashes read as separators. A name that leads outside the game's folder
// gives an empty text, which plays nothing, and the missing-file warning in problems, as does a
// file that is not there (its candidate path is returned then). An empty name gives an empty text.
QString ResolveScriptMediaFile(const QString& name, platform::MessageRequests& problems);

// The description that refusal boxes show.
QString OutsideGameFolderDescription();

} // namespace scripting
