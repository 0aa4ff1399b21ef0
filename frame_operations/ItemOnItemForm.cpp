/*
 * Holds the decisions behind an editor for using one inventory item on another. InventoryItems
 * feeds the two pickers, CheckItemOnItem passes or refuses what was entered, and EventFileFor then
 * gives the path to write. Nothing here opens a window or writes a file: refusals and questions go
 * back to the caller as text.
 */
#include "frame_operations/ItemOnItemForm.h"

#include "platform/FileLookup.h"

namespace frame_operations {

QStringList InventoryItems(const QString& areasPath)
{
    QStringList items;
    // The pattern leaves only names ending in ".obj", so cutting four characters turns "key.obj"
    // into "key".
    for (const QString& file : platform::VisibleFiles(areasPath, QStringLiteral("*.obj")))
        items.append(file.left(file.size() - 4));
    return items;
}

std::optional<ItemOnItemRefusal> CheckItemOnItem(ItemOnItemForm& form)
{
    // An edited event shows no pickers and keeps its items, so the two checks on the picked items
    // are skipped for it.
    if (form.pickersShown && (form.first.isEmpty() || form.second.isEmpty()))
        return ItemOnItemRefusal{QStringLiteral("You must select two items."), QString(), 0};
    if (form.event.addItem && form.event.itemToAdd.isEmpty())
        return ItemOnItemRefusal{QStringLiteral("You must select the new item."), QString(), 0};
    // Names differing only in case, such as "Key" and "key", count as the same item.
    if (form.pickersShown && form.first.compare(form.second, Qt::CaseInsensitive) == 0)
        return ItemOnItemRefusal{QStringLiteral("The first item must be different from the second item. Users "
                                                "cannot use an item on itself."),
                                 QString(), 0};
    // A '|' cannot be stored (it stands for a double quote), ticked or not: refusing keeps the
    // author's script rather than emptying it.
    if (form.event.script.contains(u'|'))
        return ItemOnItemRefusal{QStringLiteral("VBScript code must not contain the following character: |"),
                                 QStringLiteral("Invalid Character"), 1};
    if (form.event.script.isEmpty())
        form.event.runScript = false;
    return std::nullopt;
}

QString ReplaceDamagedEventQuestion(const QString& path, const QString& failure)
{
    return QStringLiteral("The event for these two items could not be read (") + path
           + (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure)
           + QStringLiteral("). If you go on, it will be replaced by what the window shows now.\n\n"
                            "These settings will be lost: the items to remove, the new item and the script.\n\n"
                            "A copy of the file as it is now is kept beside it, ending with \".damaged\".\n\n"
                            "Do you want to continue?");
}

QString EventFileFor(const ItemOnItemForm& form, const QString& areasPath, const QString& editedFile)
{
    // Shown pickers win over a given path, because the chosen pair names the file.
    if (editedFile.isEmpty() || form.pickersShown)
        return storage::ItemOnItemPath(areasPath, form.first, form.second);
    return editedFile;
}

} // namespace frame_operations
