// The query on the installed plugin files, the compiled and encrypted copies, the installer's
// questions about the enabled plugins, and the project's plugin list.
#include "PluginFolderFixture.h"

#include "authoring_tools/PluginCompilation.h"
#include "authoring_tools/PluginProjectList.h"
#include "authoring_tools/PluginPropertyQuery.h"
#include "platform/FileStamp.h"
#include "platform/SequentialFile.h"
#include "scripting/plugins/PluginCipher.h"
#include "scripting/plugins/PluginCompiler.h"
#include "storage/MediaNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

namespace {

using plugin_fixture::PluginContent;

QList<platform::SequentialItem> Items(const QString& path)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    QList<platform::SequentialItem> items;
    while (!reader.atEnd())
        items.append(reader.readItem());
    return items;
}

// The query, the compilation and the list hand their boxes back (problems) for the window to show.
class PluginQueryTest : public ::testing::Test, public PluginFolderFixture {
protected:
    platform::MessageRequests problems;

    QString Get(int searchBy, int property, const QString& value, bool all)
    {
        return authoring::GetPluginProperty(searchBy, property, value, all, problems);
    }
    QStringList problemTitles() const
    {
        QStringList list;
        for (const platform::MessageRequest& box : problems)
            list << box.title;
        return list;
    }
    QString lastProblem() const { return problems.isEmpty() ? QString() : problems.last().text; }

    // Fog (plain, with a configuration utility), Snow (compiled) and Wind (encrypted).
    void installThree()
    {
        PluginContent fog = Plain("Fog", "Fog machine", "fog");
        fog.components = {"x.ocx", "y.ocx"};
        scripting::PluginInfo info = plugin_fixture::PluginOf(fog);
        info.ConfigurationUtility = "FogSetup.exe";
        installBytes("Fog.pl1", scripting::PluginFileBytes(info, QDate(2026, 3, 14)));
        PluginContent snow = Plain("Snow", "Snow", "snow");
        snow.compiled = true;
        snow.components = {};
        snow.version = 4;
        install(snow);
        PluginContent wind = Plain("Wind", "Wind", "wind");
        wind.encrypted = true;
        install(wind);
    }
};

TEST_F(PluginQueryTest, AnEmptyFolderAnswersFalseForTheFlagsAndAnEmptyTextOtherwise)
{
    for (bool all : {false, true}) {
        EXPECT_EQ(Get(4, 5, "fog", all), "False");
        EXPECT_EQ(Get(4, 6, "fog", all), "False");
        EXPECT_EQ(Get(4, 1, "fog", all), "");
        EXPECT_EQ(Get(1, 2, "fog", all), "");
    }
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(PluginQueryTest, SearchFieldsAndPropertiesAnswerForTheFirstMatch)
{
    installThree();
    struct Case { int searchBy; QString value; int property; QString expected; };
    const QList<Case> cases{
        {1, "fog", 2, "Fog machine"},          // the file name without regard to case
        {2, "FOG MACHINE", 4, "fog"},
        {3, "A ~thick~ fog", 1, "Fog"},        // the description as stored
        {4, "SNOW", 1, "Snow"},
        {5, "True", 1, "Snow"},
        {6, "-1", 1, "Wind"},
        {7, "fogsetup.exe", 1, "Fog"},
        {8, "fog", 1, ""},
        {4, "fog", 0, "5"},
        {4, "snow", 0, "4"},
        {4, "fog", 3, "A \"thick\" fog"},
        {4, "wind", 3, "A \"thick\" fog"},     // deciphered from the encrypted form
        {4, "snow", 3, "A \"thick\" fog"},     // and from the compiled one
        {4, "snow", 5, "True"},
        {4, "fog", 5, "False"},
        {4, "wind", 6, "True"},
        {4, "fog", 7, "FogSetup.exe"},
        {4, "fog", 8, ""},
        {4, "fog", 9, ""},
        {4, "fog", 10, "x.ocx}y.ocx}"},
        {4, "snow", 10, ""},
        {4, "fog", 11, "True"},
        {4, "snow", 11, "False"},              // format version 4 has no DirectX item
        {4, "gone", 5, "False"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.searchBy, c.property, c.value, false), c.expected)
            << c.searchBy << " " << c.value.toStdString() << " " << c.property;
    EXPECT_TRUE(problems.isEmpty()) << lastProblem().toStdString();
}

TEST_F(PluginQueryTest, AllMatchesJoinEachValueAfterABraceInListOrder)
{
    install(Plain("Alpha", "Twin", "same"));
    install(Plain("Beta", "Twin", "SAME"));
    install(Plain("Gamma", "Other", "other"));
    EXPECT_EQ(Get(4, 1, "same", false), "Alpha");
    EXPECT_EQ(Get(4, 1, "same", true), "{Alpha{Beta");
    EXPECT_EQ(Get(2, 4, "twin", true), "{same{SAME");
    EXPECT_EQ(Get(6, 5, "False", true), "False{False{False{False");
}

TEST_F(PluginQueryTest, AQueryByFileNameOpensOnlyTheFileItNames)
{
    installBytes("Aaa.pl1", "5\r\n\"cut");
    install(Plain("Fog", "Fog machine", "fog"));
    installBytes("Zzz.pl1", "garbled");
    EXPECT_EQ(Get(1, 4, "fog", false), "fog");
    EXPECT_EQ(Get(1, 10, "FOG", true), "{VarnholtTest.ocx}");
    EXPECT_TRUE(problems.isEmpty()) << lastProblem().toStdString();

    // Any other query reaches the damaged file and answers what it found before it.
    EXPECT_EQ(Get(4, 1, "fog", true), "");
    ASSERT_EQ(problemTitles(), QStringList{"Unable to compile plugins"});
    EXPECT_TRUE(lastProblem().startsWith("Error in GetPluginProperty.\n\nThe problem may be due to a plugin"));
    EXPECT_EQ(problems.last().icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(boxes.shown().isEmpty());   // handed back, not shown
}

TEST_F(PluginQueryTest, FlagSearchesTakeTheErrorPathForAValueThatIsNoTruthValue)
{
    installThree();
    EXPECT_EQ(Get(5, 1, "Yes", false), "");
    EXPECT_EQ(Get(6, 6, "Yes", true), "False");
    EXPECT_EQ(problemTitles(), (QStringList{"Unable to compile plugins", "Unable to compile plugins"}));
}

TEST_F(PluginQueryTest, SearchFieldZeroWarnsOncePerFileAndMatchesNothing)
{
    installThree();
    EXPECT_EQ(Get(0, 5, "x", false), "False");
    ASSERT_EQ(problems.size(), 3);
    for (const platform::MessageRequest& box : problems) {
        EXPECT_EQ(box.text, "GetPluginProperty parameter not supported");
        EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
        EXPECT_TRUE(box.title.isEmpty());
    }
}

TEST_F(PluginQueryTest, EveryCallReadsTheFilesAfresh)
{
    install(Plain("Fog", "Fog machine", "fog"));
    EXPECT_EQ(Get(1, 2, "Fog", false), "Fog machine");
    install(Plain("Fog", "Thick fog", "fog"));
    install(Plain("Early", "Early", "fog"));
    EXPECT_EQ(Get(1, 2, "Fog", false), "Thick fog");
    EXPECT_EQ(Get(4, 1, "fog", false), "Early");
}

// Plugin files are kept parsed between reads; a kept file that changes in any of these ways is
// read again by the query and the project's plugin list.
TEST_F(PluginQueryTest, AnEditedPluginIsSeenFreshOnceItWasKept)
{
    const QString path = install(Plain("Fog", "Fog machine", "fog"));
    // Only a file that settled before it was read is kept: its last change lies well over the
    // reader's settling time (200 ms) back.
    const auto readSettled = [&](const QString& expected) {
        const std::optional<platform::FileStamp> stamp = platform::RegularFileStamp(path);
        ASSERT_TRUE(stamp);
        const qint64 lastChange = std::max(stamp->modifiedNs, stamp->changedNs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return platform::WallClockNs() - lastChange > 400'000'000; }, 30000));
        EXPECT_EQ(Get(1, 2, "Fog", false), expected);
    };
    const auto listedName = [this] {
        authoring::ProjectPluginList list;
        list.ListInstalledPlugins(problems);
        return list.Rows().isEmpty() ? QString() : list.Rows()[0].PluginName;
    };
    // Rewritten in place to the same size, its modification time put back as a copy keeping
    // times would.
    const QDateTime modified(QDate(2026, 1, 2), QTime(3, 4, 5));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    readSettled("Fog machine");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(plugin_fixture::PluginBytes(Plain("Fog", "Fog mist!!!", "fog")));
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(Get(1, 2, "Fog", false), "Fog mist!!!");
    EXPECT_EQ(listedName(), "Fog mist!!!");

    // Saved by the editor's writer.
    readSettled("Fog mist!!!");
    scripting::PluginInfo edited = plugin_fixture::PluginOf(Plain("Fog", "Thin fog", "fog"));
    scripting::WritePluginFile(path, edited, QDate(2026, 5, 1));
    EXPECT_EQ(Get(1, 2, "Fog", false), "Thin fog");
    EXPECT_EQ(listedName(), "Thin fog");

    // Damaged, then deleted.
    readSettled("Thin fog");
    installBytes("Fog.pl1", "5\r\n\"cut");
    EXPECT_EQ(Get(1, 2, "Fog", false), "");
    EXPECT_EQ(problemTitles(), QStringList{"Unable to compile plugins"});
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(Get(1, 2, "Fog", false), "");
    EXPECT_EQ(listedName(), "");
}

// Compiled and encrypted copies.

struct CopyCase {
    bool compiled, encrypted;   // the source's form
    bool compile;               // the copy asked for
    int storedLevel;            // the level at which the copy's code is stored
};

TEST_F(PluginQueryTest, CopiesSetTheFlagsAndEncipherTheCodeByTheirTreatment)
{
    const QList<CopyCase> cases{
        {false, false, true, 2},    // plain to compiled
        {false, true, true, 2},     // encrypted to compiled
        {true, false, true, 2},     // compiled stays as it is
        {false, false, false, 1},   // plain to encrypted
        {false, true, false, 1},    // encrypted stays as it is
    };
    for (const CopyCase& c : cases) {
        PluginContent content = Plain("Fog", "Fog machine", "fog");
        content.compiled = c.compiled;
        content.encrypted = c.encrypted;
        const QString source = install(content);
        const QString copy = temp.file("copy.pl1");
        ASSERT_TRUE(scripting::CompilePlugin(source, copy, c.compile));
        int version = 0;
        const scripting::PluginInfo read = scripting::ReadPluginFile(copy, &version);
        EXPECT_EQ(version, 5);
        EXPECT_EQ(read.Compiled, c.compile);
        EXPECT_EQ(read.Encrypted, !c.compile);
        EXPECT_EQ(scripting::DecryptPluginText(read.StoredDescription, c.storedLevel), "A ~thick~ fog");
        for (const auto& [got, expected] : {std::pair{read.Description, QString("A \"thick\" fog")},
                                            std::pair{read.OnLoadCode, content.onLoad},
                                            std::pair{read.OnFrameBeforeCode, content.frameBefore},
                                            std::pair{read.GlobalProcedures, content.globals},
                                            std::pair{read.OnFrameAfterCode, content.frameAfter}})
            EXPECT_EQ(got, expected) << c.compiled << c.encrypted << c.compile;
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << lastText().toStdString();
}

TEST_F(PluginQueryTest, ACopyKeepsEveryItemButTheFlagsAndTheCodeByteForByte)
{
    PluginContent content = Plain("Fog", "Fog machine", "fog");
    content.parameters.append({"File", 2, "", "5"});
    const QString source = install(content);
    const QString copy = temp.file("Fog.cp");
    ASSERT_TRUE(scripting::CompilePlugin(source, copy, true));
    const auto before = Items(source);
    const auto after = Items(copy);
    ASSERT_EQ(before.size(), after.size());
    QList<int> differing;
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].kind, after[i].kind) << i + 1;
        if (before[i].text != after[i].text || before[i].boolean != after[i].boolean)
            differing.append(i + 1);
    }
    // The compile flag 9 (the encrypted flag stays False), description 13, code 15 to 17 and the
    // frame code after, next to last.
    EXPECT_EQ(differing, (QList<int>{9, 13, 15, 16, 17, int(before.size()) - 1}));

    // A version-1 file stays a version-1 file: two items a parameter, no later items.
    content.version = 1;
    const QString old = install(content, "Old.pl1");
    ASSERT_TRUE(scripting::CompilePlugin(old, temp.file("Old.cp"), true));
    EXPECT_EQ(Items(temp.file("Old.cp")).size(), Items(old).size());
    int version = 0;
    const scripting::PluginInfo read = scripting::ReadPluginFile(temp.file("Old.cp"), &version);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(read.ParameterCaptions.size(), 4);
    EXPECT_EQ(read.OnLoadCode, content.onLoad);
}

TEST_F(PluginQueryTest, ADamagedSourceIsReportedAndNothingIsWritten)
{
    const QByteArray whole = plugin_fixture::PluginBytes(Plain("Fog", "Fog machine", "fog"));
    for (const QByteArray& bytes : {whole.left(whole.size() / 2), QByteArray("x\r\n"), QByteArray()}) {
        boxes.clear();
        const QString source = installBytes("Cut.pl1", bytes);
        EXPECT_FALSE(scripting::CompilePlugin(source, temp.file("Cut.cp"), true));
        EXPECT_EQ(titles(), QStringList{"Unable to compile plugins"});
        EXPECT_TRUE(lastText().startsWith("Error while compiling the enabled plugins.\n\n"));
        EXPECT_FALSE(QFile::exists(temp.file("Cut.cp")));
    }
}

TEST_F(PluginQueryTest, CompilePluginsWritesOneCopyPerEnabledInstalledPlugin)
{
    PluginContent x = Plain("Xp", "X", "xp");
    x.components = {"x.ocx"};
    x.directX7 = false;
    PluginContent yz = Plain("Yz", "YZ", "yz");
    yz.components = {"y.ocx", "z.ocx"};
    yz.directX7 = false;
    install(x);
    install(yz);
    const QString compiled = storage::ProjectPaths().CompiledPluginsPath;
    temp.write("Project/TempCompiledPlugins/stale.cp", "old");

    // No list: nothing to compile.
    EXPECT_TRUE(authoring::CompilePlugins(problems));
    EXPECT_TRUE(QDir(compiled).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(authoring::GetISSTextForPluginsComponents(problems), "");
    EXPECT_FALSE(authoring::IsThereAtLeastOnePluginThatRequiresDirectX7(problems));

    enable({"xp", "gone", "YZ"});
    EXPECT_TRUE(authoring::CompilePlugins(problems));
    QStringList copies = QDir(compiled).entryList(QDir::Files);
    copies.sort(Qt::CaseInsensitive);
    EXPECT_EQ(copies, (QStringList{"xp.cp", "YZ.cp"}));
    EXPECT_TRUE(scripting::ReadPluginFile(compiled + "xp.cp").Compiled);
    EXPECT_EQ(authoring::GetISSTextForPluginsComponents(problems), "x.ocx}y.ocx}z.ocx}");
    EXPECT_FALSE(authoring::IsThereAtLeastOnePluginThatRequiresDirectX7(problems));
    EXPECT_TRUE(problems.isEmpty()) << lastProblem().toStdString();

    // A plugin that is not installed needs nothing; one after it still counts.
    PluginContent dx = Plain("Dx", "DX", "dx");
    install(dx);
    enable({"gone", "dx"});
    EXPECT_TRUE(authoring::IsThereAtLeastOnePluginThatRequiresDirectX7(problems));
}

TEST_F(PluginQueryTest, CompilePluginsAnswersFalseWhenAPluginFailsOrNoProjectIsOpen)
{
    install(Plain("Fog", "Fog machine", "fog"));
    PluginContent evil = Plain("Evil", "Evil", "../evil");
    install(evil);
    // Found by its name, but cut short after it.
    const QByteArray half = plugin_fixture::PluginBytes(Plain("Half", "Half", "half"));
    installBytes("Half.pl1", half.left(half.size() * 2 / 3));
    installBytes("Zzz.pl1", "garbled");
    // The boxes come in the order the list meets them: the name that can't name a file, the
    // query that reaches the garbled file looking for "gone", the copy that fails.
    enable({"../evil", "fog", "gone", "half"});
    EXPECT_FALSE(authoring::CompilePlugins(problems));
    ASSERT_EQ(problems.size(), 3) << lastProblem().toStdString();
    EXPECT_EQ(problemTitles(), QStringList(3, "Unable to compile plugins"));
    EXPECT_TRUE(problems[0].text.startsWith("Error while compiling the enabled plugins.\n\n"));
    EXPECT_TRUE(problems[0].text.endsWith("The internal name \"../evil\" cannot name a file."));
    EXPECT_TRUE(problems[1].text.startsWith("Error in GetPluginProperty.\n\n"));
    EXPECT_TRUE(problems[2].text.startsWith("Error while compiling the enabled plugins.\n\n"));
    EXPECT_FALSE(problems[2].text.endsWith("cannot name a file."));
    for (const platform::MessageRequest& box : problems)
        EXPECT_EQ(box.icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(boxes.shown().isEmpty());   // handed back, not shown
    EXPECT_TRUE(QFile::exists(storage::ProjectPaths().CompiledPluginsPath + "fog.cp"));
    EXPECT_FALSE(QFile::exists(storage::ProjectPaths().CompiledPluginsPath + "half.cp"));
    EXPECT_FALSE(QFile::exists(temp.path() + "Project/evil.cp"));

    problems.clear();
    storage::ResetProjectPaths();
    storage::ProjectPaths().CompiledPluginsPath = temp.path() + "Shared/TempCompiledPlugins/";
    EXPECT_FALSE(authoring::CompilePlugins(problems));
    EXPECT_EQ(problemTitles(), QStringList{"Error"});
    EXPECT_EQ(lastProblem(), "Varnholt was unable to compile the plugins. No project is open.");
    EXPECT_EQ(problems.last().icon, platform::MessageIcon::Warning);
}

// The project's plugin list.

TEST_F(PluginQueryTest, ListRowsShowEachPluginsDetails)
{
    installThree();
    PluginContent bare = Plain("Bare", "Bare", "bare");
    bare.components = {};
    scripting::PluginInfo info = plugin_fixture::PluginOf(bare);
    info.Description = " ";
    installBytes("Bare.pl1", scripting::PluginFileBytes(info, QDate(2026, 1, 2)));
    authoring::ProjectPluginList list;
    list.ListInstalledPlugins(problems);
    ASSERT_EQ(list.Rows().size(), 4);
    EXPECT_EQ(list.Rows()[0].Columns(), (QStringList{"Bare", "Bare.pl1", "bare", "No", "No", "No", "01/02/2026",
                                                     "Version 4.7.1", "[none]"}));
    EXPECT_EQ(list.Rows()[1].Columns(), (QStringList{"Fog machine", "Fog.pl1", "fog", "Yes: FogSetup.exe", "No", "Yes",
                                                     "03/14/2026", "Version 4.7.1", "x.ocx, y.ocx"}));
    EXPECT_EQ(list.Rows()[3].Encrypted, "Yes");
    EXPECT_EQ(authoring::ProjectPluginList::ColumnHeaders().size(), 9);
}

TEST_F(PluginQueryTest, OnePluginNameMakesOneRowThatStandsForEveryFileOfIt)
{
    install(Plain("Alpha", "Twin", "first"));
    install(Plain("Beta", "twin", "second"));
    authoring::ProjectPluginList list;
    list.ListInstalledPlugins(problems);
    ASSERT_EQ(list.Rows().size(), 1);
    EXPECT_EQ(list.Rows()[0].FileName, "Alpha.pl1");
    list.Rows()[0].Enabled = true;
    list.SaveEnabledPluginsList(problems);
    EXPECT_EQ(enabled(), (QStringList{"first", "second"}));

    enable({"second"});
    list.LoadEnabledPluginsList(problems);
    EXPECT_TRUE(list.Rows()[0].Enabled);
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(PluginQueryTest, OneInternalNameInTwoFilesIsWarnedAboutAndTicksTheFirst)
{
    install(Plain("Alpha", "A", "same"));
    install(Plain("Beta", "B", "SAME"));
    authoring::ProjectPluginList list;
    list.ListInstalledPlugins(problems);
    ASSERT_EQ(problemTitles(), QStringList{"WARNING!"});
    EXPECT_TRUE(lastProblem().startsWith("WARNING! The two following plugins have the same \"Internal Name\":\n\n"
                                         "    Beta.pl1\n    Alpha.pl1\n\nIn order to prevent"));
    ASSERT_EQ(list.Rows().size(), 2);
    enable({"same"});
    list.LoadEnabledPluginsList(problems);
    EXPECT_TRUE(list.Rows()[0].Enabled);
    EXPECT_FALSE(list.Rows()[1].Enabled);
}

TEST_F(PluginQueryTest, APluginThatIsNotInstalledIsWarnedAboutAndDroppedByTheNextSave)
{
    install(Plain("Fog", "Fog machine", "fog"));
    authoring::ProjectPluginList list;
    list.ListInstalledPlugins(problems);
    list.LoadEnabledPluginsList(problems);   // no list: nothing ticked, no message
    EXPECT_FALSE(list.Rows()[0].Enabled);
    EXPECT_TRUE(problems.isEmpty());

    enable({"gone", "fog", "fog"});
    list.LoadEnabledPluginsList(problems);
    EXPECT_EQ(problemTitles(), QStringList{"Plugin Not Installed"});
    EXPECT_TRUE(lastProblem().startsWith("WARNING! The plugin which internal name is \"gone\" is required by the project"));
    EXPECT_TRUE(list.Rows()[0].Enabled);
    list.SaveEnabledPluginsList(problems);
    EXPECT_EQ(enabled(), QStringList{"fog"});

    // The list's header: ten items before the names.
    const auto items = Items(temp.path() + "Project/Config/Plugins");
    ASSERT_EQ(items.size(), 11);
    QStringList header;
    for (int i = 0; i < 10; ++i)
        header << items[i].toText();
    EXPECT_EQ(header, (QStringList{"LIST OF ENABLED PLUGINS", "-----------------------", "Version 4.7.1", "5", "0", "0",
                                   "", "", "False", "False"}));
    EXPECT_EQ(items[8].kind, platform::SequentialItem::Kind::Boolean);
    EXPECT_EQ(items[3].kind, platform::SequentialItem::Kind::Number);
}

} // namespace
