#pragma once
// The item-combination editor's rules, apart from its window: the inventory items its pickers
// list, the checks of OK and the event file it writes.
#include "storage/InventoryFiles.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace frame_operations {

// The names of the Areas folder's "*.obj" files without their extension, in listing order.
QStringList InventoryItems(const QString& areasPath);

struct ItemOnItemForm {
    bool pickersShown = true; // a new event; an edited one keeps its two items
    QString first;
    QString second;
    storage::ItemOnItem event;
};

// A refusal of OK: the words of its information box, the box's title (empty: the program's own)
// and the tab to select (0 or 1).
struct ItemOnItemRefusal {
    QString text;
    QString title;
    int tab = 0;
};
// The checks of OK in order: the first refusal, or none. A ticked script box with an empty script
// is unticked.
std::optional<ItemOnItemRefusal> CheckItemOnItem(ItemOnItemForm& form);

// The question OK asks before writing over an event file that cannot be read: it names the file
// and what was wrong, says that every setting of the event is lost, and that a copy is kept.
QString ReplaceDamagedEventQuestion(const QString& path, const QString& failure);

// The file OK writes: the two items' event file for a new event, else the edited file.
QString EventFileFor(const ItemOnItemForm& form, const QString& areasPath, const QString& editedFile);

} // namespace frame_operations
