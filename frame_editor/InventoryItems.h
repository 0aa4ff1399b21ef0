#pragma once
// The files behind creating an inventory item: whether an item of a name exists, and placing the
// chosen picture in the Areas folder without disturbing the pictures other items already use.
#include <QString>

namespace frame_editor {

// True when "<name>.obj" exists in the Areas folder, the name compared without regard to case.
bool ItemFileExists(const QString& areasPath, const QString& itemName);

// Puts the picture at `source` into the Areas folder and answers the file name (no folder) that
// the item file should name. A file of the same content already there (in any letter case, the
// source itself included) is reused; otherwise the picture is copied under its own name, or,
// when a different picture holds that name, under the first free "<name>_2.<ext>",
// "<name>_3.<ext>", ... Characters the item file cannot hold (double quotes, characters outside
// its code page) become '_'. A failed copy is not reported: the name is answered all the same.
QString PlaceItemPicture(const QString& source, const QString& areasPath);

} // namespace frame_editor
