/*
 * Checks the project's variables: the collections that hold them, loading them from
 * Config/Variables together with those of plugins, changing them and listing them. A load fills
 * one collection for integers and one for variants, and the change and query functions then work
 * on these shared collections by name. Problems go into a list that the caller passes in, or into
 * one combined message while a NameReportBatch is open. Tests replace the plugin source through
 * VariableSeams(), so TearDown restores it along with the other shared state.
 */
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/NameReportBatch.h"
#include "storage/InterfaceTexts.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/ProjectVariablesFile.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

// Starts each test with a current project but no variables file; a test writes the list it needs
// and then loads it.
class ProjectVariablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultTexts(true);
        project.makeCurrent();
    }
    void TearDown() override
    {
        ClearProjectSettings();
        ResetProjectVariables();
        VariableSeams() = ProjectVariableSeams();
        ResetInterfaceTexts();
        ResetProjectPaths();
        ResetLoadFailures();
    }
    // Returns the names in collection order and in their stored spelling, so a comparison also
    // shows which of two spellings was kept.
    QStringList integerNames() const
    {
        QStringList names;
        for (const auto& v : ProjectVariables().Variables)
            names << v->Name();
        return names;
    }
    QStringList variantNames() const
    {
        QStringList names;
        for (const auto& v : ProjectVariables().VariablesVariant)
            names << v->Name();
        return names;
    }
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
};

// Starts with a blank because it is joined directly to interface text 31.
const QString LoadErrorTail = QStringLiteral(
    " Unable to load the list of variables. There may be a variable that has un unsupported name, or there may be two "
    "variables that have the same name (check also the global variables that are declared in the enabled plugins).");

} // namespace

// A key is found in any mix of case, and a number addresses an element by its position, counted
// from 1. A refused Add leaves the collection as it was.
TEST(VariableCollections, KeysIgnoreCaseAndAreUnique)
{
    VariablesCollection variables;
    variables.Add("Door", 1, "Door");
    variables.Add("Key", 2, "Key");
    EXPECT_EQ(variables.Item("DOOR").Value(), 1);
    EXPECT_EQ(variables.Item(2).Name(), "Key");
    try {
        variables.Add("door", 5, "door");
        // Reached only if Add did not throw; it records the failure and leaves the test.
        FAIL() << "a key present twice";
    } catch (const vb::VbError& error) {
        EXPECT_EQ(error.number(), KeyAlreadyPresent);
    }
    EXPECT_EQ(variables.Count(), 2);
    variables.Remove("dOoR");
    EXPECT_EQ(variables.Item(1).Name(), "Key"); // the following elements move up
    EXPECT_THROW(variables.Item("Door"), vb::VbError);
    // One element is left after the removal, so position 2 is now past the end; position 0 below
    // is before the start.
    EXPECT_THROW(variables.Item(2), vb::VbError);
    EXPECT_THROW(variables.Remove(0), vb::VbError);
}

// Only elements added with a key have to be unique. Values must fit the range -32768 to 32767, and
// one outside it raises an overflow error instead of wrapping round to the other end.
TEST(VariableCollections, ElementsWithoutKeysRepeatAndSixteenBitValuesNeverWrap)
{
    VariablesCollection removed;
    removed.Add("Hall", 3);
    removed.Add("Hall", 3);
    EXPECT_EQ(removed.Count(), 2);

    VariablesCollection variables;
    // The first two values lie just outside the range at either end; the third is far beyond it.
    for (qint32 value : {32768, -32769, 100000}) {
        try {
            variables.Add("Big", value, "Big");
            FAIL() << value;
        } catch (const vb::VbError& error) {
            EXPECT_EQ(error.number(), vb::Overflow);
        }
    }
    EXPECT_EQ(variables.Count(), 0);
    ClassVariable& edge = variables.Add("Edge", -32768, "Edge");
    EXPECT_EQ(edge.Value(), -32768);
    edge.setValueFromNumber(2.5); // halves to even
    EXPECT_EQ(edge.Value(), 2);
    // Rounds to the even neighbour 32768, which is one too many. The failed call must leave the
    // earlier 2 in place.
    EXPECT_THROW(edge.setValueFromNumber(32767.5), vb::VbError);
    EXPECT_EQ(edge.Value(), 2);

    VariantCollection variants;
    variants.Add("Mood", QVariant(QStringLiteral("happy")), "Mood");
    EXPECT_EQ(variants.Item("MOOD").Value().toString(), "happy");
    VariablesStrCollection folders;
    folders.Add("Hall", "Ground floor", "Hall");
    EXPECT_EQ(folders.Item("hall").Value(), "Ground floor");
}

TEST_F(ProjectVariablesTest, LoadsIntegerAndVariantVariablesAtZeroWhateverTheCount)
{
    // The list holds two integer names, the separator and one variant name. The leading 3 matches
    // neither the names per kind nor the four lines, and loading still takes them all.
    project.writeLines("Config/Variables", {"3", "\"Door\"", "\"Key\"", "\"***\"", "\"Mood\""});
    EXPECT_FALSE(LoadVariables(problems).has_value());
    EXPECT_EQ(integerNames(), (QStringList{"Door", "Key"}));
    EXPECT_EQ(variantNames(), (QStringList{"Mood"}));
    EXPECT_EQ(ProjectVariables().Variables.Item("door").Value(), 0);
    EXPECT_EQ(ProjectVariables().VariablesVariant.Item("Mood").Value().toInt(), 0);
    EXPECT_TRUE(problems.isEmpty());

    // Loading again replaces the collections; otherwise the names from the first load would
    // remain.
    project.writeVariables({});
    LoadVariables(problems);
    EXPECT_EQ(ProjectVariables().Variables.Count(), 0);
    EXPECT_EQ(ProjectVariables().VariablesVariant.Count(), 0);
}

// Each plugin gives a list of integer names and a list of variant names. A name is skipped if its
// own kind already has it in any case, so the project's door blocks the integer Door but not the
// variant Door, and the first plugin's Torch blocks the second's torch.
TEST_F(ProjectVariablesTest, PluginVariablesJoinUnlessTheProjectDeclaresThem)
{
    project.writeVariables({"door"}, {"Mood"});
    VariableSeams().enabledPluginVariables = [] {
        return QList<PluginVariableNames>{{{"Door", "Torch"}, {"Door"}}, {{"torch"}, {"mood", "Weather"}}};
    };
    LoadVariables(problems);
    EXPECT_EQ(integerNames(), (QStringList{"door", "Torch"}));
    EXPECT_EQ(variantNames(), (QStringList{"Mood", "Door", "Weather"}));
}

// Names that differ only in case count as the same. Loading stops there: the names before it stay,
// Key is not read and the plugins are not asked.
TEST_F(ProjectVariablesTest, ANameTwiceStopsLoadingWithTheMessageAndNoPluginVariables)
{
    project.writeLines("Config/Variables", {"3", "\"Door\"", "\"DOOR\"", "\"Key\""});
    const QByteArray before = project.readFile("Config/Variables");
    bool pluginsAsked = false;
    VariableSeams().enabledPluginVariables = [&] {
        pluginsAsked = true;
        return QList<PluginVariableNames>{{{"Torch"}, {}}};
    };
    const auto error = LoadVariables(problems);
    ASSERT_TRUE(error.has_value());
    // The count is item 1 and Door is item 2, so the repeated name is item 3.
    EXPECT_EQ(error->step(), "Reading item 3");
    EXPECT_EQ(integerNames(), (QStringList{"Door"}));
    EXPECT_FALSE(pluginsAsked);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, InterfaceText(29));
    EXPECT_EQ(problems[0].text, InterfaceText(30) + "\n\n" + InterfaceText(31) + LoadErrorTail);
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    // The failed load blocks writing to this list, so the names that were not read are not lost.
    EXPECT_THROW(project.writeVariables({"Door", "Key"}), platform::FileError);
    EXPECT_EQ(project.readFile("Config/Variables"), before);
}

TEST_F(ProjectVariablesTest, MissingOrGarbledListsAreReported)
{
    EXPECT_TRUE(LoadVariables(problems).has_value()); // no list at all
    EXPECT_EQ(problems.size(), 1);
    const QList<QByteArray> garbled = {QByteArray(), QByteArray("\"unclosed"), QByteArray("1\r\n\"A\",#NULL#\r\n"),
                                       QByteArray(5000, '\0')};
    for (const QByteArray& bytes : garbled) {
        // Forgets the failure of the previous round, so that each input is judged by itself.
        ResetLoadFailures();
        project.writeFile("Config/Variables", bytes);
        problems.clear();
        LoadVariables(problems);
        // Either outcome is accepted, a load or a single message; what must not happen is an
        // escaping exception or a pile of messages.
        EXPECT_LE(problems.size(), 1);
    }
}

// With the third argument false, -1 means invert, done as an exclusive or with 1: 0 becomes 1 and
// 5 becomes 4. With true, -1 is stored as an ordinary value. Changing ignores the case of the
// name, whereas GetVariableValue needs the exact spelling and returns -32000 for a name it does
// not find.
TEST_F(ProjectVariablesTest, ChangingInvertsExclusiveOrOneAndNamesIgnoreCase)
{
    project.writeVariables({"Door"}, {"Mood"});
    LoadVariables(problems);
    ChangeVariableValue("door", -1, false, problems);
    EXPECT_EQ(GetVariableValue("Door"), 1);
    ChangeVariableValue("DOOR", 5, false, problems);
    ChangeVariableValue("Door", -1, false, problems);
    EXPECT_EQ(GetVariableValue("Door"), 4);
    ChangeVariableValue("Door", -1, true, problems);
    EXPECT_EQ(GetVariableValue("Door"), -1);
    EXPECT_EQ(GetVariableValue("door"), -32000); // exact names only here
    ChangeVariableVariantValue("MOOD", QVariant("calm"), problems);
    EXPECT_EQ(ProjectVariables().VariablesVariant.Item("Mood").Value().toString(), "calm");
    EXPECT_TRUE(DoesIntergerVariableExist("DOOR"));
    EXPECT_FALSE(DoesVariantVariableExist("Door"));
    EXPECT_TRUE(problems.isEmpty());

    ChangeVariableValue("Window", 1, false, problems);
    ChangeVariableVariantValue("Weather", QVariant(3), problems);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].title, InterfaceText(29));
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(problems[0].text, InterfaceText(30) + "\n\n" + InterfaceText(31) +
                                    " Unable to change the value of the following variable: 'Window'. The "
                                    "variable may have been removed during the project creation.");

    // Inside a batch one box names every missing variable, added to the batch's list when it ends.
    problems.clear();
    platform::MessageRequests batchProblems;
    {
        // While this object lives, missing names are gathered in it and the list passed to the
        // calls stays empty. Its destructor adds the combined message, so the block has to end
        // before batchProblems is checked.
        platform::NameReportBatch batch(batchProblems);
        ChangeVariableValue("Window", 1, false, problems);
        ChangeVariableVariantValue("Weather", QVariant(3), problems);
        EXPECT_TRUE(batchProblems.isEmpty());
    }
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_EQ(batchProblems.size(), 1);
    EXPECT_EQ(batchProblems[0].text, InterfaceText(30) + "\n\n" + InterfaceText(31) +
                                         " Unable to change the value of the following variables: 'Window' and "
                                         "'Weather'. The variables may have been removed during the project creation.");
    EXPECT_TRUE(boxes.shown().isEmpty()); // nothing here shows a box itself
}

// The listing has 8 lines besides the variables. With 20 and 5 variables that makes 33 lines: 25
// in the first box and 8 in the second, which a leading blank line raises to 9. With 10 and 8 it
// makes 26, so the second box has 1 + 1 lines.
TEST_F(ProjectVariablesTest, StatusListingIsCutIntoBoxesOfTwentyFiveLines)
{
    struct Case {
        int integers;
        int variants;
        QList<int> boxLines; // lines per box, the leading blank line of later boxes counted
    };
    for (const Case& c : {Case{20, 5, {25, 9}}, Case{10, 8, {25, 2}}, Case{1, 1, {10}}}) {
        QStringList integers, variants;
        for (int i = 0; i < c.integers; ++i)
            integers << QStringLiteral("I%1").arg(i);
        for (int i = 0; i < c.variants; ++i)
            variants << QStringLiteral("V%1").arg(i);
        project.writeVariables(integers, variants);
        LoadVariables(problems);
        EXPECT_EQ(VariablesStatusLines().size(), c.integers + c.variants + 8);
        // Hides the fixture member of the same name; these are the boxes returned as data, not
        // boxes that were shown.
        const platform::MessageRequests boxes = VariablesStatusBoxes();
        ASSERT_EQ(boxes.size(), c.boxLines.size());
        for (qsizetype b = 0; b < boxes.size(); ++b) {
            EXPECT_EQ(boxes[b].title, "Variables Status");
            EXPECT_EQ(boxes[b].icon, platform::MessageIcon::Information);
            EXPECT_EQ(boxes[b].buttons, platform::MessageButtons::Ok);
            QString text = boxes[b].text;
            EXPECT_TRUE(text.endsWith('\n'));
            // Each line ends with a line feed, and the last box has one more after its final line.
            EXPECT_EQ(text.count('\n'), c.boxLines[b] + (b == boxes.size() - 1 ? 1 : 0));
            if (b > 0) {
                EXPECT_TRUE(text.startsWith(QString(52, ' ') + '\n'));
            }
        }
    }
    // The variables of the last case, one of each kind, are still loaded here.
    EXPECT_EQ(VariablesStatusLines()[5], "I0 = 0");
    EXPECT_EQ(VariablesStatusLines()[3],
              "-------------------------- INTEGER VARIABLES: --------------------------             ");
    EXPECT_TRUE(problems.isEmpty());
}
