#pragma once
// The inventory's item files in the Areas folder: "<item>.obj" names the item's icon, and
// "<A>_on_<B>.drg" says what dropping item A on item B does. Item names come from project files
// and scripts, so a name that is not one plain file name is never turned into a path.
#include <QString>
#include <optional>

namespace storage {

// The icon file name (in the Areas folder) that the item file names. Throws platform::FileError
// naming the file when the name is not a plain name, the file is missing or it holds no text.
QString ReadItemIconName(const QString& areasPath, const QString& itemName);
// Writes the item file (replacing an earlier one of the name in any letter case) with its one
// item, the icon file name. Through a temporary file; throws platform::FileError naming the file
// when the item or icon name is not a plain file name, when the icon name could not be read back
// (a double quote, a character the file's code page lacks) or when the file cannot be written.
void SaveItemInformation(const QString& areasPath, const QString& itemName, const QString& iconName);

struct ItemOnItem {
    bool removeFirst = false;
    bool removeSecond = false;
    bool addItem = false;
    QString itemToAdd;
    // Read only when the file goes on after its fourth item.
    bool runScript = false;
    QString script; // double quotes restored
};

// The path of the file for dropping first on second; empty when either name is not plain.
QString ItemOnItemPath(const QString& areasPath, const QString& first, const QString& second);

// The combination of first dropped on second; nothing when no such file exists. Throws
// platform::FileError naming the file when it is damaged.
std::optional<ItemOnItem> ReadItemOnItem(const QString& areasPath, const QString& first, const QString& second);
// The same for a file given by its path (an event opened from the list of combinations, whose
// name cannot be split back into its items when one holds "_on_").
ItemOnItem ReadItemOnItemFile(const QString& path);
// Writes the nine items: the three flags as 0/1, the item to add, #FALSE#, 0, "", the script flag
// and the script with its double quotes stored as '|'. Through a temporary file; throws
// platform::FileError.
void WriteItemOnItem(const QString& path, const ItemOnItem& event);

} // namespace storage
