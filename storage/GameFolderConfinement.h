#pragma once
// Game data read by a name that a game file holds (frames, pictures, sounds, videos, cursors)
// stays inside the game's folder: a name that leads outside it, by "..\" or through a link,
// counts as a missing file. The editor keeps its writes, renames and deletions inside the project
// folder the same way: a project whose subfolder is a link leading elsewhere is not opened, and
// the helpers that change files refuse a name inside the project whose folder leads outside.
#include <QString>

namespace storage {

// True when path, resolved through every link on its way, lies inside ProjectPath.
bool IsInsideGameFolder(const QString& path);

// The name of the first of the project's own subfolders (Temp, Frames, FramesData, Thumbnails,
// Icons, Areas, Config, ...) that exists and whose real path is not inside the project folder's
// real path (a link leading outside, or a link leading nowhere); empty when there is none.
QString SubfolderLeadingOutside(const QString& projectPath);

// True when path is spelled inside the open project's folder, but the folder that holds it leads
// outside that folder through a link. The entry itself is not followed (replacing, renaming or
// removing a link touches only the link), except a folder named with its trailing '/', whose
// files are meant. False when no project is open or path is spelled elsewhere.
bool LeadsOutsideProject(const QString& path);

} // namespace storage
