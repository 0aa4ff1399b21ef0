#pragma once
// What the resource window lists for a category: one entry per file with its columns, key and
// image key, the folder size, and the rule by which a click on a column header sorts the list.

#include "platform/MessageBox.h"

#include <QList>
#include <QString>

namespace authoring {

struct ResourceEntry {
    QString name;     // the file name as stored on disk
    QString folder;   // the folder it lies in, ending in '/'
    QString sizeText; // "13KB", "1.95MB"
    QString type;     // the last three letters in lower case
    qint64 sizeKB = 0;
    QString paddedKB; // sizeKB with leading zeros to the listing's longest value
    QString key;      // empty when an earlier entry of the listing has the same key
    QString imageKey; // the type, or the full path for icons, cursors and files of the icon folders
    QString fullPath() const { return folder + name; }
};

// The files of a category in listing order: its folders in order, each folder's matching files
// (hidden ones left out) in name order; "*.*" takes every file, with or without a dot. On a handheld project the icons and cursors without a PNG
// companion are left out of category 3. A folder that cannot be read adds "Error displaying files
// list." to `problems` and the listing goes on with the next folder.
QList<ResourceEntry> ListCategoryFiles(int category, platform::MessageRequests& problems);

// The megabytes of the listed files: (whole hundreds of KB + 1) / 10, at least 0.1.
double GetFolderSize(const QList<ResourceEntry>& entries);
// "Folder size (uncompressed): 2.4MB".
QString FolderSizeText(double megabytes);

// The list's columns: name, "Size", "File Type", "Location", hidden "File Size KB".
inline constexpr int NameColumn = 0;
inline constexpr int SizeColumn = 1;
inline constexpr int PaddedSizeColumn = 4;

struct SortState {
    int column = NameColumn;
    bool descending = false;
    friend bool operator==(const SortState&, const SortState&) = default;
};
// The sort after a click on a column header: the sorted column again toggles the order ("Size"
// counts as the hidden kilobyte column it sorts by); "Size" sorts largest first; any other column
// sorts ascending.
SortState NextSort(SortState current, int clickedColumn);

} // namespace authoring
