#pragma once
// The Frames window's rules without widgets: the keys of its folder nodes and frame rows, the
// folder and view style it opens with, the picker's place, and its files (saved measures,
// thumbnails).
#include "storage/ProjectSection.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace frame_editor {

// The fixed nodes of the folder tree: all the project's frames, and the default folder.
inline const QString RootFolderKey = QStringLiteral("rootnode");
inline const QString DefaultFolderKey = QStringLiteral("default");
// The key of a user folder's node ("key_" and the name in lower case).
QString FolderNodeKey(const QString& folder);
// The key of a frame's row, made from its name in lower case.
QString FrameRowKey(const QString& frame);
// The fixed nodes can be neither removed nor renamed.
bool IsFixedFolderKey(const QString& key);
// The keys of the rows of the frames listed, in order: a later frame whose key is taken gets none
// (empty).
QStringList FrameRowKeys(const QStringList& frames);

// The folder that the stored "SelectedFolder" names, given the keys of the user folders the tree
// holds: all frames when it is empty or names no folder of the tree, the default folder (in any
// letter case), else the folder's name in lower case.
QString ChooseSelectedFolder(const QString& stored, const QStringList& userFolderKeys);

// The view style the saved flags choose (0 Thumbnails .. 4 Details): the first of the four views
// that is set, else Thumbnails.
int SavedViewStyle(const storage::FramesViewSettings& views);

// A measure of the window that the settings store keeps in twips ("frmFrames.Width", ...): the
// number when it is one above 0, else nothing.
std::optional<int> SavedFramesWindowTwips(const QString& key);

// Where the destination picker stands: at topLeft, as wide as the window and 120 pixels less high
// (at least one), moved inside the screen's area when one is given.
QRect PickerPlace(QPoint topLeft, QSize windowSize, std::optional<QRect> screenArea);

// Deletes every picture (".bmp" in any letter case) of the thumbnails folder through the storage
// file helpers (which leave hidden files alone). A file that cannot be deleted stays.
void DeleteThumbnailFiles(const QString& folder);

} // namespace frame_editor
