#include "frame_operations/ItemOnItemForm.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"

namespace frame_operations {
namespace {

int Refuse(int* tab, int page, const QString& text, const QString& title = QString())
{
    if (tab)
        *tab = page;
    platform::ShowMessage(text, platform::MessageIcon::Information, title);
    return 2;
}

} // namespace

QStringList InventoryItems(const QString& areasPath)
{
    QStringList items;
    for (const QString& file : platform::VisibleFiles(areasPath, QStringLiteral("*.obj")))
        items.append(file.left(file.size() - 4));
    return items;
}

int CheckValidity(ItemOnItemForm& form, int* tab)
{
    if (form.pickersShown && (form.first.isEmpty() || form.second.isEmpty()))
        return Refuse(tab, 0, QStringLiteral("You must select two items."));
    if (form.event.addItem && form.event.itemToAdd.isEmpty())
        return Refuse(tab, 0, QStringLiteral("You must select the new item."));
    if (form.pickersShown && form.first.compare(form.second, Qt::CaseInsensitive) == 0)
        return Refuse(tab, 0,
                      QStringLiteral("The first item must be different from the second item. Users cannot use an "
                                     "item on itself."));
    // A '|' cannot be stored (it stands for a double quote), ticked or not: refusing keeps the
    // author's script rather than emptying it.
    if (form.event.script.contains(u'|'))
        return Refuse(tab, 1, QStringLiteral("VBScript code must not contain the following character: |"),
                      QStringLiteral("Invalid Character"));
    if (form.event.script.isEmpty())
        form.event.runScript = false;
    return 1;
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
    if (editedFile.isEmpty() || form.pickersShown)
        return storage::ItemOnItemPath(areasPath, form.first, form.second);
    return editedFile;
}

} // namespace frame_operations
