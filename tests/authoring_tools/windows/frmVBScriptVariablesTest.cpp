/*
 * Tests the window that lists the project's integer and variant variables, adds and removes them,
 * and can copy chosen names to another dialog's lists. Windows load Config/Variables as they are
 * built; edits stay in the tree until ClickOK writes them, and ClickCancel drops them. Tests write
 * the file first, build a window, queue answers for the prompts and boxes it will raise, then
 * compare the file, the lists and the recorded boxes. Lists with errors or repeated names must
 * never be written over the existing file.
 */
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "authoring_tools/windows/frmVBScript.h"

#include "EditorWindowFixture.h"
#include "storage/ProjectVariables.h"
#include "storage/ProjectVariablesFile.h"

#include "kit/cpvButton.h"

#include <QLabel>
#include <QApplication>
#include <QListWidget>
#include <QTreeWidget>
#include <array>

using namespace authoring_tools;

namespace {

// The hotspot dialog's five lists, standing in for the dialog.
class StandInLists : public VariableSmallLists {
public:
    // The index must be from 0 to 4, as std::array's operator[] does not check it. The returned
    // widget still belongs to this object, which must outlive any window that was given it.
    QListWidget* SmallList(int index) override { return &lists[static_cast<std::size_t>(index)]; }
    int SmallListNumber() const override { return number; }
    // Returns the names in row order, so a comparison also checks where a name was added.
    QStringList Names(int index)
    {
        QStringList names;
        for (int i = 0; i < SmallList(index)->count(); ++i)
            names.append(SmallList(index)->item(i)->text());
        return names;
    }
    std::array<QListWidget, 5> lists;
    int number = 0;
};

// The names of one saved list, split by type and kept in file order.
struct ReadBack {
    QStringList integers;
    QStringList variants;
};

class VariablesWindow : public EditorWindowTest {
protected:
    // Through the reader the game uses.
    ReadBack ReadList()
    {
        ReadBack list;
        // The reader reports one name at a time with a flag that is true for variants, and the
        // flag picks the list to append to.
        storage::ReadVariablesList(project.file("Config/Variables"), [&](const QString& name, bool variant) {
            (variant ? list.variants : list.integers).append(name);
        });
        return list;
    }
    void Select(frmVBScriptVariables& window, const QStringList& names)
    {
        // The old selection goes first, so the result is exactly the given names. Matching
        // respects letter case, and a name that is not in the tree is passed over silently.
        window.LView->clearSelection();
        for (int i = 0; i < window.LView->topLevelItemCount(); ++i)
            if (names.contains(window.LView->topLevelItem(i)->text(0)))
                window.LView->topLevelItem(i)->setSelected(true);
    }
};

} // namespace

// The type of a variable is stored only by its side of the "***" line, so sorting the view must
// not mix the two groups on saving.
TEST_F(VariablesWindow, SavesIntegersBeforeTheMarkerWhateverTheSort)
{
    struct Case {
        QStringList integers;
        QStringList variants;
        QList<int> sortClicks;
        QByteArray expected;
    };
    // The first line counts names without the marker: two integers and two variants give 4. With
    // no variants the marker is left out, and with no integers it comes straight after the count.
    // An empty expected value means the exact bytes are not compared.
    const QList<Case> cases = {
        {{"b", "a"}, {"z", "y"}, {0, 0}, "4\r\n\"b\"\r\n\"a\"\r\n\"***\"\r\n\"z\"\r\n\"y\"\r\n"},
        {{"b", "a"}, {"z"}, {1, 1}, ""},
        {{"Score"}, {}, {}, "1\r\n\"Score\"\r\n"},
        {{}, {"Name"}, {}, "1\r\n\"***\"\r\n\"Name\"\r\n"},
    };
    for (const Case& c : cases) {
        project.writeVariables(c.integers, c.variants);
        frmVBScriptVariables window;
        for (int column : c.sortClicks)
            window.SortByColumn(column);
        ASSERT_TRUE(window.ClickOK());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(project.readFile("Config/Variables"), c.expected);
        }
        const ReadBack back = ReadList();
        // Compared as sets, because sorting may change the order within a type but must not move a
        // name to the other type.
        EXPECT_EQ(QSet<QString>(back.integers.begin(), back.integers.end()),
                  QSet<QString>(c.integers.begin(), c.integers.end()));
        EXPECT_EQ(QSet<QString>(back.variants.begin(), back.variants.end()),
                  QSet<QString>(c.variants.begin(), c.variants.end()));
    }
    // The game loads what the window wrote.
    project.writeVariables({}, {});
    frmVBScriptVariables window;
    inputs.answers = {"Score"};
    window.NewVariable("Integer");
    inputs.answers = {"Player Name"};
    window.NewVariable("Variant");
    ASSERT_TRUE(window.ClickOK());
    platform::MessageRequests problems;
    // An empty result means the load met no problem. The counts then show that each name arrived
    // in the store for its own type.
    EXPECT_FALSE(storage::LoadVariables(problems).has_value());
    EXPECT_EQ(storage::ProjectVariables().Variables.Count(), 1);
    EXPECT_EQ(storage::ProjectVariables().VariablesVariant.Count(), 1);
}

// One call keeps asking until a name passes, so five refused answers give five boxes and the sixth
// is added.
TEST_F(VariablesWindow, NewVariableAsksUntilANameIsAccepted)
{
    project.writeVariables({}, {"score"});
    frmVBScriptVariables window;
    // "Score" is refused because of the variant "score", so names are compared without regard to
    // case and across both types. "***" would be read as the marker. "hotspots" passes, as only
    // the whole word "Hotspot" is reserved.
    inputs.answers = {"Hotspot", "9lives", "Score", "a\"b", "***", "hotspots"};
    window.NewVariable("Integer");
    ASSERT_EQ(window.LView->topLevelItemCount(), 2);
    // The new row comes after "score" although it sorts before it, so names are added at the end.
    EXPECT_EQ(window.LView->topLevelItem(1)->text(0), "hotspots");
    EXPECT_EQ(window.LView->topLevelItem(1)->text(1), "Integer");
    EXPECT_TRUE(window.LView->topLevelItem(1)->isSelected());
    QStringList messages;
    for (const platform::MessageRequest& box : boxes.shown())
        messages.append(box.text);
    EXPECT_EQ(messages, (QStringList{"The name you have entered is reserved. Please enter another name.",
                                     "The name of the variable must not begin with a number.",
                                     "A variable with the name you specified already exists. Specify a different name.",
                                     "You cannot use quotation marks: \"", "Invalid name."}));
    // Each question proposes the last answer.
    EXPECT_EQ(inputs.asked[1], "Enter new variable name:|NEW VARIABLE|Hotspot");

    // Cancel adds nothing.
    window.NewVariable("Variant");
    EXPECT_EQ(window.LView->topLevelItemCount(), 2);
}

// Adds one name and removes another before cancelling, so both kinds of edit are shown to stay out
// of the file.
TEST_F(VariablesWindow, CancelLeavesTheFileAsItWas)
{
    project.writeVariables({"a"}, {"v"});
    const QByteArray before = project.readFile("Config/Variables");
    frmVBScriptVariables window;
    inputs.answers = {"fresh"};
    window.NewVariable("Integer");
    Select(window, {"a"});
    window.RemoveSelected();
    window.ClickCancel();
    EXPECT_EQ(project.readFile("Config/Variables"), before);
}

TEST_F(VariablesWindow, SelectionModeFillsTheChosenList)
{
    project.writeVariables({"a", "b", "c"}, {"v"});
    StandInLists lists;
    // List 2 is the target. What the other lists already hold decides which of the selected names
    // may go there.
    lists.number = 2;
    lists.SmallList(2)->addItem("A"); // already there in another case: passed over
    lists.SmallList(4)->addItem("b");
    lists.SmallList(0)->addItem("c"); // list 0 doesn't bar list 2

    frmVBScriptVariables window;
    window.EnableVariablesSelection(&lists);
    EXPECT_TRUE(window.fmeVariablesSelection->isVisibleTo(&window));
    // Only a variant is selected, and the target takes integers, so OK is refused and the window
    // can be used again.
    Select(window, {"v"});
    EXPECT_FALSE(window.ClickOK());
    EXPECT_EQ(boxes.shown().last().text, "You must select an integer variable.");
    EXPECT_EQ(boxes.shown().last().title, "No Integer Variable Selected");

    Select(window, {"a", "b", "c", "v"});
    // The answer is queued before ClickOK because the question is asked and answered inside that
    // call.
    boxes.queueAnswer(platform::AnswerYes);
    EXPECT_TRUE(window.ClickOK());
    EXPECT_EQ(boxes.shown().last().text,
              "The variable called 'b' is already on another list. To add it to the selected list, you must first "
              "remove it from the other list.\n\nDo you want to proceed with the remaining selected variables?");
    // Of the four names, "a" is already there as "A", "b" is held by list 4 and "v" is a variant,
    // so only "c" is added. It becomes the current row, 1.
    EXPECT_EQ(lists.Names(2), (QStringList{"A", "c"}));
    EXPECT_EQ(lists.SmallList(2)->currentRow(), 1);
}

// No drops the whole selection, so "b" is not added either, though nothing barred it. The
// variables themselves are still saved, including "fresh", and the window closes.
TEST_F(VariablesWindow, NoToTheQuestionSavesAndClosesWithoutTheRest)
{
    project.writeVariables({"a", "b"}, {});
    StandInLists lists;
    lists.number = 0;
    lists.SmallList(1)->addItem("a");
    frmVBScriptVariables window;
    window.EnableVariablesSelection(&lists);
    inputs.answers = {"fresh"};
    window.NewVariable("Integer");
    Select(window, {"a", "b"});
    boxes.queueAnswer(platform::AnswerNo);
    window.show();
    EXPECT_TRUE(window.ClickOK());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(lists.Names(0).isEmpty());
    EXPECT_EQ(ReadList().integers, (QStringList{"a", "b", "fresh"}));
}

TEST_F(VariablesWindow, HandheldProjectCannotGetVariants)
{
    project.writeVariables({}, {"v"});
    // Set before the window is built, as the button and the note are checked straight after
    // construction.
    storage::ProjectSettings().TargetPlatform = 1;
    frmVBScriptVariables window;
    EXPECT_FALSE(window.cpvNewVariantVariable->isEnabled());
    EXPECT_FALSE(window.lblVariablesNote2->isVisibleTo(&window));
    // A variant already in the file is still listed and can be removed; only making new ones is
    // barred.
    EXPECT_EQ(window.LView->topLevelItemCount(), 1);
    Select(window, {"v"});
    window.RemoveSelected();
    EXPECT_EQ(window.LView->topLevelItemCount(), 0);

    storage::ProjectSettings().TargetPlatform = 0;
    frmVBScriptVariables windows;
    EXPECT_TRUE(windows.cpvNewVariantVariable->isEnabled());
    EXPECT_TRUE(windows.lblVariablesNote2->isVisibleTo(&windows));
}

// A failed load leaves a window that still accepts new names, but OK must refuse to save.
// Otherwise the unread file would be replaced by a list holding only "fresh".
TEST_F(VariablesWindow, DamagedListIsReportedAndNeverWrittenOver)
{
    const QList<QByteArray> damaged = {
        QByteArray(),                      // not even the count
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        storage::ResetLoadFailures();
        // Emptied so that the first box recorded is the one this window raises while loading.
        boxes.clear();
        project.writeFile("Config/Variables", bytes);
        frmVBScriptVariables window;
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown()[0].title, "Error Loading Variables");
        EXPECT_TRUE(boxes.shown()[0].text.startsWith("Error while loading project variables.\n\n"));
        inputs.answers = {"fresh"};
        window.NewVariable("Integer");
        window.show();
        EXPECT_FALSE(window.ClickOK());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(boxes.shown().last().title, "Error Saving Variables");
        EXPECT_TRUE(boxes.shown().last().text.startsWith("Unable to save variables."));
        EXPECT_EQ(project.readFile("Config/Variables"), bytes);
    }

    // A folder in the file's place is reported and stays a folder.
    QFile::remove(project.file("Config/Variables"));
    // mkpath cannot make a folder where a file of that name stands, so the file has been removed
    // first.
    QDir().mkpath(project.file("Config/Variables"));
    boxes.clear();
    frmVBScriptVariables window;
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_EQ(boxes.shown()[0].title, "Error Loading Variables");
    EXPECT_FALSE(window.ClickOK());
    EXPECT_TRUE(QFileInfo(project.file("Config/Variables")).isDir());
}

// "Door" and "DOOR" count as the same name. Both rows are shown so that one can be removed, and
// saving is refused until then.
TEST_F(VariablesWindow, NamesTwiceInTheFileAreShownButNotWrittenBack)
{
    project.writeLines("Config/Variables", {"2", "\"Door\"", "\"DOOR\""});
    const QByteArray before = project.readFile("Config/Variables");
    frmVBScriptVariables window;
    EXPECT_EQ(window.LView->topLevelItemCount(), 2);
    window.show();
    EXPECT_FALSE(window.ClickOK());
    EXPECT_EQ(boxes.shown().last().title, "Error Saving Variables");
    EXPECT_EQ(project.readFile("Config/Variables"), before);
    // Select respects letter case, so this picks only the second row and leaves "Door" to be
    // saved.
    Select(window, {"DOOR"});
    window.RemoveSelected();
    EXPECT_TRUE(window.ClickOK());
    EXPECT_EQ(ReadList().integers, QStringList{"Door"});
}

TEST_F(VariablesWindow, NotesAndButtonsAreNeverCut)
{
    project.writeVariables({"a"}, {"v"});
    StandInLists lists;
    // The second round adds the selection panel, which needs room of its own.
    for (bool selecting : {false, true}) {
        frmVBScriptVariables window;
        if (selecting)
            window.EnableVariablesSelection(&lists);
        window.resize(window.width(), 100); // lower than the panels need
        window.show();
        QApplication::processEvents();
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisible() || !label->wordWrap())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            // heightForWidth gives the height the wrapped text needs at the label's present width;
            // anything less would cut off its last lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            // Labels may sit inside panels, so their position is translated to window coordinates
            // before it is compared with the window's height.
            const QRect onWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
            EXPECT_LE(onWindow.bottom(), window.height() - 28);
        }
        const QRect lastButton(window.cpvRemoveSelected->mapTo(&window, QPoint(0, 0)), window.cpvRemoveSelected->size());
        EXPECT_LE(lastButton.bottom(), window.height() - 28);
    }
}

// Loading and saving must be exact inverses for files in the editor's own format. The closing line
// break of the procedures, the order of the names and the unrelated ScriptTimeOut value all have
// to come through unchanged.
TEST_F(VariablesWindow, OkWithoutAChangeKeepsEveryProjectFileByteForByte)
{
    // Files as the editor writes them; the script editor opens and closes the procedures as well.
    project.writeVariables({"Score", "Door Open"}, {"PlayerName"});
    project.writeProcedures("Sub Greet()\r\n  Action.Message \"Hello\"\r\nEnd Sub\r\n");
    project.writeMoreValue("ScriptTimeOut", "5");
    // Config/More is compared too, because saving procedures also sets ProcEncr.
    const QStringList files = {"Config/Variables", "Config/Procedures", "Config/More"};
    QList<QByteArray> before;
    for (const QString& file : files)
        before.append(project.readFile(file));

    frmVBScriptVariables variables;
    ASSERT_TRUE(variables.ClickOK());
    authoring_tools::frmVBScript procedures;
    procedures.SetType(0, nullptr, false, "", "", false, "", false);
    ASSERT_TRUE(procedures.ClickOK());

    // Compared as hex, so a failure shows differences in line breaks and unreadable bytes.
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(project.readFile(files[i]).toHex().toStdString(), before[i].toHex().toStdString()) << files[i].toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty());
}
