#pragma once
// The sixteen resource categories of the resource window: a caption, a folder and a file filter
// each. 0 to 9 are the open project's files, 10 to 15 the editor's shared resources; 0 and 10 are
// the two roots that list several folders at once.

#include "platform/MessageBox.h"

#include <QList>
#include <QString>

namespace authoring {

inline constexpr int ResourceCategoryCount = 16;
inline constexpr int ProjectRootCategory = 0;
inline constexpr int SharedRootCategory = 10;
inline constexpr int IconsCategory = 3;
inline constexpr int VideosCategory = 4;
inline constexpr int SoundsCategory = 5;
inline constexpr int RipplingWaterCategory = 6;

// "description|pattern;pattern;..." of categories 0 and 10.
extern const QString AllSupportedFilter;

// The caption, or an empty text outside 0 to 15.
QString CategoryCaption(int category);
// The key of the category's node in the window's tree: "rootnode" and "sharedrootnode" for the
// roots, the caption for the others; empty outside 0 to 15.
QString CategoryNodeKey(int category);
// The category's folder from the project and application paths (ending in '/'); empty for the
// roots and outside 0 to 15.
QString CategoryFolder(int category);
// The filter "description|patterns"; empty outside 0 to 15.
QString CategoryFilter(int category);
// The pattern list after the filter's last bar.
QString CategoryPatterns(int category);

// The category whose caption equals the text without regard to case; 0 when none does.
qint16 GetCategoryNumber(const QString& caption);

struct ListedFolder {
    QString folder;   // ends in '/'
    QString patterns; // "*.jpg;*.bmp"
};
// The folders a category lists, in listing order, each with its patterns.
QList<ListedFolder> CategoryListingFolders(int category);

// True when the file name ends in one of the patterns' extensions (a "*.*" pattern takes every
// name), without regard to case. "song.midi" suits "*.midi", "a.gf" suits nothing.
bool NameFitsPatterns(const QString& fileName, const QString& patterns);

// Whether a file may go into a category: the roots and the "*.*" categories take every file.
// Otherwise a refusal adds the "Invalid File Type" box to `problems` and answers false.
bool IsExtensionValid(const QString& fileName, int category, platform::MessageRequests& problems);
// The same test against the all-supported patterns ("Invalid File Extension").
bool IsExtensionSupported(const QString& fileName, platform::MessageRequests& problems);

// The view-style keys a picker of that category reads and writes ("IconSelect_View" for icons,
// "FileSelect_View" for the rest); empty for the manager (0) and the shared root (10).
QString ViewKeyPrefix(int category);
// The four view entries ("Large Icons", "Small Icons", "List", "Details") a picker of that
// category starts with, read from the editor settings; a key counts as checked when it reads
// "true" in any case, and a missing key takes its default.
QList<bool> ReadViewStyle(int category);
// Writes the four entries under the category's keys; nothing for the manager. Errors of the
// settings store are ignored: a view style is not worth a box.
void SaveViewStyle(int category, const QList<bool>& checked);

} // namespace authoring
