/*
 * Follows the event of using one item on another from the form's checks to the file and back.
 * CheckItemOnItem returns the first refusal with its tab, text and title, and shows no box itself.
 * An accepted form's event is written to the path EventFileFor builds, and the storage readers
 * find it again by item pair or by path. Short and damaged files and the list of inventory items
 * are covered as well.
 */
#include "frame_operations/ItemOnItemForm.h"
#include "platform/FileError.h"
#include "tests/frame_operations/OperationsFixture.h"

using namespace frame_operations;

class ItemOnItemFormTest : public OperationsTest {};

TEST_F(ItemOnItemFormTest, ChecksRefuseInOrderAndNameTheirTab)
{
    struct Case {
        const char* name;
        ItemOnItemForm form;
        bool refused;
        int tab;
        QString text;
        QString title;
    };
    // With shown false the form edits an existing event: the two names stay empty, and the checks
    // on them must not apply.
    const auto form = [](bool shown, const QString& first, const QString& second, bool add, const QString& item,
                         bool run, const QString& script) {
        ItemOnItemForm f;
        f.pickersShown = shown;
        f.first = first;
        f.second = second;
        f.event.addItem = add;
        f.event.itemToAdd = item;
        f.event.runScript = run;
        f.event.script = script;
        return f;
    };
    // Some rows carry two faults to pin the order. Key on Key without a new item reports the new
    // item, and Key on KEY with a bar in the script reports the equal items. A bar is refused even
    // when the script is unticked.
    const std::vector<Case> cases = {
        {"one item", form(true, "Key", "", false, "", false, ""), true, 0, "You must select two items.", ""},
        {"new item missing", form(true, "Key", "Key", true, "", false, ""), true, 0, "You must select the new item.", ""},
        {"edited, new item missing", form(false, "", "", true, "", false, ""), true, 0, "You must select the new item.", ""},
        {"same item in any case", form(true, "Key", "KEY", false, "", true, "|"), true, 0,
         "The first item must be different from the second item. Users cannot use an item on itself.", ""},
        {"bar, ticked", form(true, "Key", "Door", false, "", true, "a|b"), true, 1,
         "VBScript code must not contain the following character: |", "Invalid Character"},
        {"bar, unticked", form(true, "Key", "Door", false, "", false, "a|b"), true, 1,
         "VBScript code must not contain the following character: |", "Invalid Character"},
        {"edited pair", form(false, "", "", true, "Gem", false, ""), false, 0, "", ""},
    };
    for (Case c : cases) {
        const std::optional<ItemOnItemRefusal> refusal = CheckItemOnItem(c.form);
        ASSERT_EQ(refusal.has_value(), c.refused) << c.name;
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->tab, c.tab) << c.name;
        EXPECT_EQ(refusal->text, c.text) << c.name;
        EXPECT_EQ(refusal->title, c.title) << c.name;
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ItemOnItemFormTest, ATickedEmptyScriptIsStoredUnticked)
{
    ItemOnItemForm form;
    form.first = "Key";
    form.second = "Door";
    form.event.runScript = true;
    // An empty optional means accepted, so a ticked script without text is no fault. The tick is
    // dropped instead, and the file below holds no #TRUE#.
    ASSERT_FALSE(CheckItemOnItem(form));
    const QString path = EventFileFor(form, storage::ProjectPaths().AreasPath, QString());
    storage::WriteItemOnItem(path, form.event);
    EXPECT_EQ(read("Areas/Key_on_Door.drg"), "0\r\n0\r\n0\r\n\"\"\r\n#FALSE#\r\n0\r\n\"\"\r\n#FALSE#\r\n\"\"\r\n");
}

TEST_F(ItemOnItemFormTest, TheGamesReaderTakesBackWhatIsWritten)
{
    storage::ItemOnItem event;
    event.removeFirst = true;
    event.addItem = true;
    event.itemToAdd = "Gem";
    event.runScript = true;
    event.script = "MsgBox \"Done\"";
    storage::WriteItemOnItem(project.file("Areas/Key_on_old_on_Door.drg"), event);
    // Quotation marks in a script are stored as bars and turned back when read. A bar typed by the
    // author would come back as a quotation mark, which is why the check refuses it.
    EXPECT_TRUE(read("Areas/Key_on_old_on_Door.drg").contains("\"MsgBox |Done|\""));
    // The first item's name itself contains _on_, so the file name alone does not tell where it
    // ends. Here the reader gets the two names separately.
    const auto byItems = storage::ReadItemOnItem(storage::ProjectPaths().AreasPath, "Key_on_old", "Door");
    ASSERT_TRUE(byItems.has_value());
    EXPECT_EQ(byItems->script, event.script);
    const storage::ItemOnItem byPath = storage::ReadItemOnItemFile(project.file("Areas/Key_on_old_on_Door.drg"));
    EXPECT_TRUE(byPath.removeFirst && !byPath.removeSecond && byPath.addItem && byPath.runScript);
    EXPECT_EQ(byPath.itemToAdd, "Gem");
}

TEST_F(ItemOnItemFormTest, FourItemFilesLoadWithoutAScriptAndDamagedFilesNameThemselves)
{
    // Four values are a whole file without the script part, so the script fields take their
    // defaults.
    project.writeLines("Areas/A_on_B.drg", {"1", "0", "1", "\"C\""});
    const storage::ItemOnItem event = storage::ReadItemOnItemFile(project.file("Areas/A_on_B.drg"));
    EXPECT_TRUE(event.removeFirst && event.addItem);
    EXPECT_FALSE(event.runScript);
    EXPECT_TRUE(event.script.isEmpty());
    // Three kinds of damage: fewer than four values, words where numbers belong, and the long form
    // cut after eight of its nine lines.
    for (const QStringList& lines : {QStringList{"1", "0"}, QStringList{"x", "y", "z", "w"},
                                     QStringList{"1", "0", "1", "\"C\"", "#FALSE#", "0", "\"\"", "#TRUE#"}}) {
        project.writeLines("Areas/A_on_B.drg", lines);
        try {
            storage::ReadItemOnItemFile(project.file("Areas/A_on_B.drg"));
            ADD_FAILURE() << lines.join(',').toStdString();
        } catch (const platform::FileError& error) {
            EXPECT_TRUE(error.words().contains("A_on_B.drg"));
        }
    }
}

TEST_F(ItemOnItemFormTest, InventoryItemsAreTheItemFilesWithoutExtension)
{
    file("Areas/Key.obj", "\"key.gif\"\r\n");
    file("Areas/door.OBJ", "\"door.gif\"\r\n");
    file("Areas/key.gif");
    // The extension matches in any case and the gif stays out. The order ignores case too: by
    // character code Key would come before door.
    EXPECT_EQ(InventoryItems(storage::ProjectPaths().AreasPath), QStringList({"door", "Key"}));
}
