#pragma once
// Game data read by a name that a game file holds (frames, pictures, sounds, videos, cursors)
// stays inside the game's folder: a name that leads outside it, by "..\" or through a link,
// counts as a missing file.
#include <QString>

namespace storage {

// True when path, resolved through every link on its way, lies inside ProjectPath.
bool IsInsideGameFolder(const QString& path);

} // namespace storage
