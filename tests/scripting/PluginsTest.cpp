// Loading the enabled plugins of a game (compiled copies) and of a test run (definition files),
// damaged plugin files, the cipher levels of plugin code, and the plugin calls built from
// parameter data, run on the real VBScript engine.
#include "vbscript/Conversions.h"

#include "ComponentTestSupport.h"
#include "PluginFileFixture.h"
#include "GameBoxesShown.h"
#include "TempFolder.h"

#include "platform/MessageBox.h"
#include "platform/ScriptControl.h"
#include "platform/SequentialFile.h"
#include "scripting/plugins/PluginCipher.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginParameterTypes.h"
#include "scripting/plugins/PluginsModule.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectVariables.h"
#include "storage/RunningMode.h"

#include <gtest/gtest.h>

namespace {

using scripting::LoadedPlugins;
using scripting::PluginInfo;
using plugin_fixture::PluginBytes;
using plugin_fixture::PluginContent;

// The plugin loader works on program-wide state: the paths, the running mode, the table of loaded
// plugins and the seams. SetUp points all of it at a new temporary folder in the state of a
// running game, and TearDown resets it so that later tests in the same process inherit nothing.
class PluginsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMessageBoxService(&messages);
        storage::ResetRunningMode();
        storage::ProjectPaths() = {};
        storage::ProjectPaths().ConfigPath = folder.mkdir("Config");
        storage::ApplicationPaths().PluginsPath = folder.mkdir("CPData");
        // A compiled game reads the ".cp" copies. Tests of a test run switch this flag off, after
        // which the loader looks for ".pl1" definition files.
        storage::RunningMode().RunningCompiledGame = true;
        // This flag decides how problems are reported. With it off, a missing plugin in a test run
        // is passed over and a damaged file gives a plain warning.
        storage::RunningMode().GameSessionActive = true;
        scripting::ResetLoadedPlugins();
    }
    void TearDown() override
    {
        platform::SetMessageBoxService(nullptr);
        storage::ResetRunningMode();
        storage::ProjectPaths() = {};
        storage::ApplicationPaths() = {};
        scripting::ResetLoadedPlugins();
        // The seams hold functions, some of them set by single tests, so they are emptied along
        // with the rest.
        scripting::PluginSeams() = {};
        storage::VariableSeams() = {};
    }

    // Writes the whole list anew, so each call replaces the names enabled before. Nothing is
    // loaded until the test calls LoadPlugins.
    void enable(const QStringList& names)
    {
        folder.write("Config/Plugins", scripting::EnabledPluginListBytes(names));
    }
    // The file goes into the folder that SetUp made the plugins path. The caller gives the
    // extension, and with it chooses between a compiled copy and a definition file.
    QString install(const QString& fileName, const QByteArray& bytes) { return folder.write("CPData/" + fileName, bytes); }
    // Gives the internal names as they stand inside the plugin files, in table order, which can
    // differ in case from the names in the enabled list.
    QStringList loadedNames() const
    {
        QStringList names;
        for (const PluginInfo& plugin : LoadedPlugins().Plugins)
            names.append(plugin.InternalName);
        return names;
    }
    QString lastMessage() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().text; }

    TempFolder folder;
    platform::RecordingMessageBox messages;
    // The game's error boxes handed over are shown as the game shows them.
    ScopedGameBoxesShown gameBoxes;
};

TEST_F(PluginsTest, APluginFromTheWriterWithEveryParameterTypeLoadsInAGame)
{
    PluginContent content;
    content.parameters = {{"Thick", scripting::ParameterCheckBox, "True", ""},
                          {"Colour", scripting::ParameterTextBox, "grey", ""},
                          {"Note", scripting::ParameterLabel, "", ""},
                          {"Sound", scripting::ParameterFileBox, "fog.wav", "Sounds"}};
    PluginInfo written = plugin_fixture::PluginOf(content);
    // Set on the PluginInfo itself because PluginContent has no field for it.
    written.ConfigurationUtility = "FogSetup.exe";
    scripting::WritePluginFile(folder.file("CPData/fog.cp"), written, QDate(2026, 12, 14));
    folder.write("Config/Plugins", scripting::EnabledPluginListBytes({"fog"}));

    scripting::LoadPlugins();
    EXPECT_TRUE(messages.shown().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(loadedNames(), QStringList{"fog"});
    const PluginInfo& fog = LoadedPlugins().Plugins[0];
    // The numbers follow the order in which the parameters were given above, with the label (3)
    // before the file box (2).
    EXPECT_EQ(fog.ParameterTypes, (QList<int>{0, 1, 3, 2}));
    EXPECT_EQ(fog.ParameterDefaults, (QStringList{"True", "grey", "", "fog.wav"}));
    // The other three parameters get an empty entry, so an index still means the same parameter in
    // every list.
    EXPECT_EQ(fog.ParameterFolders, (QStringList{"", "", "", "Sounds"}));
    EXPECT_EQ(fog.Description, "A \"thick\" fog");
    EXPECT_EQ(fog.ConfigurationUtility, "FogSetup.exe");
    EXPECT_EQ(fog.OnLoadCode, content.onLoad);
    EXPECT_EQ(fog.OnFrameAfterCode, content.frameAfter);
    // What was read writes back to the same plugin (the cipher's output differs from one writing to the next).
    platform::SequentialReader again(scripting::PluginFileBytes(fog, QDate(2026, 12, 14)), "fog.cp");
    PluginInfo reread;
    // The head has to be read first: it returns the format version, which the body needs to know
    // which items to expect, and it leaves the reader where the body begins.
    EXPECT_EQ(scripting::ReadPluginFileHead(again, reread), scripting::SupportedPluginVersion);
    scripting::ReadPluginFileBody(again, scripting::SupportedPluginVersion, reread);
    // Any item left over would mean that the reader and the writer disagree about the layout.
    EXPECT_TRUE(again.atEnd());
    for (const auto& [left, right] : {std::pair{fog.Description, reread.Description}, std::pair{fog.OnLoadCode, reread.OnLoadCode},
                                      std::pair{fog.GlobalProcedures, reread.GlobalProcedures},
                                      std::pair{fog.OnFrameAfterCode, reread.OnFrameAfterCode},
                                      std::pair{fog.ConfigurationUtility, reread.ConfigurationUtility}})
        EXPECT_EQ(left, right);
    EXPECT_EQ(reread.ParameterFolders, fog.ParameterFolders);
    EXPECT_EQ(reread.ParameterDefaults, fog.ParameterDefaults);
}

TEST_F(PluginsTest, AGameLoadsTheCompiledCopiesOfTheEnabledPluginsInListOrder)
{
    PluginContent rain;
    rain.internalName = "Rain";
    rain.fileName = "Rain";
    install("fog.cp", PluginBytes(PluginContent()));
    install("Rain.cp", PluginBytes(rain));
    // Only the first two names yield a plugin. "FOG" repeats "fog" in another case, "missing" has
    // no file and the last name is empty; all three are dropped without a message.
    enable({"fog", "Rain", "FOG", "missing", ""});

    scripting::LoadPlugins();
    EXPECT_TRUE(messages.shown().isEmpty()) << lastMessage().toStdString();
    ASSERT_EQ(loadedNames(), (QStringList{"fog", "Rain"}));
    const PluginInfo& fog = LoadedPlugins().Plugins[0];
    const PluginContent plugin;
    EXPECT_TRUE(fog.Compiled);
    EXPECT_EQ(fog.FileName, "Fog");
    EXPECT_EQ(fog.OnLoadCode, plugin.onLoad);
    EXPECT_EQ(fog.OnFrameBeforeCode, plugin.frameBefore);
    EXPECT_EQ(fog.GlobalProcedures, plugin.globals);
    EXPECT_EQ(fog.OnFrameAfterCode, plugin.frameAfter);
    EXPECT_EQ(fog.IntegerVariables, plugin.integers);
    EXPECT_EQ(fog.VariantVariables, plugin.variants);
    // The quotes inside the caption come back as they were, although the file itself uses double
    // quotes to mark its strings.
    EXPECT_EQ(fog.ParameterCaptions, (QStringList{"Thick \"very\"", "Colour", "Note"}));
    EXPECT_EQ(fog.ParameterTypes, (QList<int>{0, 1, 3}));
    EXPECT_EQ(fog.ParameterDefaults, (QStringList{"True", "grey", ""}));
    EXPECT_EQ(fog.ParameterFolders, (QStringList{"", "", ""}));
    EXPECT_EQ(fog.Components, plugin.components);
    EXPECT_EQ(fog.HotspotProcedure, "SetFog");
    EXPECT_TRUE(fog.UsesDirectX7);
    // The code is joined in load order with a line break after every plugin, the last included.
    // False asks for the code that runs before the frame's own and true for the code after it.
    EXPECT_EQ(scripting::PluginsOnFrameCode(false), plugin.frameBefore + "\r\n" + rain.frameBefore + "\r\n");
    EXPECT_EQ(scripting::PluginsOnFrameCode(true), plugin.frameAfter + "\r\n" + rain.frameAfter + "\r\n");

    // The variables loader takes the plugins' variables from the table.
    ASSERT_TRUE(bool(storage::VariableSeams().enabledPluginVariables));
    const QList<storage::PluginVariableNames> variables = storage::VariableSeams().enabledPluginVariables();
    ASSERT_EQ(variables.size(), 2);
    EXPECT_EQ(variables[0].variantNames, plugin.variants);

    // A second load starts from scratch: a list without plugins empties the table.
    folder.write("Config/Plugins", QByteArray());
    // With the list file gone, the load counts as one with no plugins enabled, not as an error.
    QFile::remove(folder.file("Config/Plugins"));
    scripting::LoadPlugins();
    EXPECT_TRUE(LoadedPlugins().Plugins.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(PluginsTest, CodeIsReadAtTheLevelThatTheFlagsGive)
{
    struct Case { bool compiled; bool encrypted; };
    // All four combinations of the two flags are tried. The level used for writing and the one
    // used for reading both follow from the flags, so the code must come back unchanged each time.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        PluginContent plugin;
        plugin.compiled = c.compiled;
        plugin.encrypted = c.encrypted;
        install("fog.cp", PluginBytes(plugin));
        enable({"fog"});
        scripting::LoadPlugins();
        // Stops the test here if nothing was loaded, since the next lines index the first entry.
        ASSERT_EQ(LoadedPlugins().PluginsCount(), 1);
        EXPECT_EQ(LoadedPlugins().Plugins[0].OnLoadCode, plugin.onLoad) << c.compiled << c.encrypted;
        EXPECT_EQ(LoadedPlugins().Plugins[0].Encrypted, c.encrypted);
    }
    // Both flags set: the code fields are taken as they stand, even when they look enciphered.
    PluginContent both;
    // With both flags set the writer stores the code as plain text with its quotes encoded, which
    // is why that text can be found in the bytes below.
    both.compiled = both.encrypted = true;
    QByteArray bytes = PluginBytes(both);
    const QByteArray stored = storage::EncodeQuotes(both.onLoad).toLatin1();
    const QByteArray enciphered = scripting::EncryptPluginText(storage::EncodeQuotes(both.onLoad), 2).toLatin1();
    // Swaps the plain code for text enciphered at level 2. If the search found nothing, the
    // original code would load and the last check would fail, so a missed replacement cannot go
    // unnoticed.
    bytes.replace(stored, enciphered);
    install("fog.cp", bytes);
    scripting::LoadPlugins();
    // Only the encoded quotes are turned back; the enciphered text is not deciphered.
    EXPECT_EQ(LoadedPlugins().Plugins[0].OnLoadCode, storage::DecodeQuotes(QString::fromLatin1(enciphered)));
}

TEST_F(PluginsTest, ATestRunFindsDefinitionFilesByInternalNameAndRefusesCompiledOrNewerOnes)
{
    storage::RunningMode().RunningCompiledGame = false;
    PluginContent plain;
    plain.compiled = false;
    PluginContent compiled;
    compiled.internalName = "snow";
    compiled.fileName = "Snow";
    compiled.name = "Snow maker";
    // Copied from the plain definition, so the version is what makes this file unacceptable and
    // not the compiled flag.
    PluginContent newer = plain;
    newer.internalName = "wind";
    newer.fileName = "Wind";
    newer.name = "Wind";
    // One above the newest version that a test run accepts. A compiled game is more lenient:
    // another test loads version 9 there.
    newer.version = 6;
    install("Fog Machine.pl1", PluginBytes(plain));
    install("Snow.pl1", PluginBytes(compiled));
    install("Wind.pl1", PluginBytes(newer));
    install("fog.cp", PluginBytes(PluginContent()));
    // Stands in for the lookup of installed plugins. It takes an internal name and gives the file
    // name without its extension, or an empty string for a plugin that is not installed.
    scripting::PluginSeams().installedPluginFileName = [](const QString& internalName) -> QString {
        const QString name = internalName.toLower();
        return name == "fog" ? "Fog Machine" : name == "snow" ? "Snow" : name == "wind" ? "Wind" : QString();
    };
    // "FOG" is found because the lookup ignores case, and the name loaded is the "fog" from inside
    // the file.
    enable({"FOG", "snow", "wind", "gone"});

    scripting::LoadPlugins();
    EXPECT_EQ(loadedNames(), QStringList{"fog"});
    // One box for each refused plugin, in list order: "snow" is compiled, "wind" is too new and
    // "gone" is not installed. None of them stops the loading of the others.
    ASSERT_EQ(messages.shown().size(), 3);
    EXPECT_EQ(messages.shown()[0].title, "Compiled Plugin Detected");
    EXPECT_TRUE(messages.shown()[0].text.startsWith(
        "WARNING! The plugin named \"Snow maker\" (which corresponds to the file: \"Snow.pl1\") is in its compiled form"));
    EXPECT_EQ(messages.shown()[1].title, "Unsupported Plugin Detected");
    EXPECT_EQ(messages.shown()[2].title, "Plugin Not Installed");
    EXPECT_TRUE(messages.shown()[2].text.startsWith("WARNING! The plugin which internal name is \"gone\" is required"));

    // Outside a running game a plugin that is not installed is passed over silently.
    messages.clear();
    storage::RunningMode().GameSessionActive = false;
    // The missing plugin now comes first, which shows that passing over it does not end the
    // loading before "fog".
    enable({"gone", "fog"});
    scripting::LoadPlugins();
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(loadedNames(), QStringList{"fog"});
}

TEST_F(PluginsTest, OlderFormatsLoadWithTheDefaultsOfTheMissingItems)
{
    PluginContent first;
    // Version 1 has no parameter defaults or folders, no code for after the frame and no DirectX 7
    // flag, so the loader has to supply all of these.
    first.version = 1;
    install("fog.cp", PluginBytes(first));
    PluginContent third;
    // Version 3 already holds the code for after the frame but not yet the DirectX 7 flag.
    third.version = 3;
    third.internalName = "rain";
    install("rain.cp", PluginBytes(third));
    PluginContent future;
    future.version = 9;   // a game reads a newer copy without asking
    future.internalName = "wind";
    install("wind.cp", PluginBytes(future));
    enable({"fog", "rain", "wind"});

    scripting::LoadPlugins();
    ASSERT_EQ(loadedNames(), (QStringList{"fog", "rain", "wind"}));
    const PluginInfo& fog = LoadedPlugins().Plugins[0];
    // Three empty strings and not an empty list: the plugin has three parameters, and the lists
    // must stay as long as the captions for indexing by parameter to work.
    EXPECT_EQ(fog.ParameterDefaults, (QStringList{"", "", ""}));
    EXPECT_EQ(fog.ParameterFolders, (QStringList{"", "", ""}));
    EXPECT_TRUE(fog.OnFrameAfterCode.isEmpty());
    EXPECT_FALSE(fog.UsesDirectX7);
    EXPECT_EQ(LoadedPlugins().Plugins[1].OnFrameAfterCode, third.frameAfter);
    EXPECT_FALSE(LoadedPlugins().Plugins[1].UsesDirectX7);
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(PluginsTest, DamagedFilesStopTheLoadingWithAMessageNamingTheFileAndKeepWhatWasLoaded)
{
    const QByteArray good = PluginBytes(PluginContent());
    PluginContent huge;
    QByteArray hugeCount = PluginBytes(huge);
    // Raises the count of integer variables from 1 to 32767, so the file promises far more names
    // than it holds and the reader runs into other items or the end.
    hugeCount.replace("\r\n1\r\n\"FogOn\"", "\r\n32767\r\n\"FogOn\"");
    QByteArray notANumber = good;
    // Overwrites the first byte, so the file no longer begins with a number.
    notANumber.replace(0, 1, "x");
    struct Case { const char* what; QByteArray bytes; };
    // The binary case states its length of 9 because its first byte is a null, where a plain C
    // string would already end.
    QList<Case> cases{{"empty", QByteArray()}, {"not a number", notANumber}, {"huge count", hugeCount},
                      {"binary", QByteArray("\x00\xff\"\x01,,\r\n\"", 9)}};
    // Cuts the good file after 1, 14, 27 bytes and so on, which lands inside many different items
    // without trying every length. Length 0 is left to the "empty" case.
    for (int cut = 1; cut < good.size(); cut += 13)
        cases.append({"truncated", good.left(cut)});

    PluginContent rain;
    rain.internalName = "rain";
    install("rain.cp", PluginBytes(rain));
    // The damaged file is the middle one, so the test sees both what was loaded before the failure
    // and whether anything comes after it.
    enable({"rain", "fog", "snow"});
    install("snow.cp", PluginBytes(PluginContent()));
    for (const Case& c : cases) {
        install("fog.cp", c.bytes);
        messages.clear();
        scripting::LoadPlugins();
        // A file cut right after a complete version-5 plugin's last item loads whole.
        if (messages.shown().isEmpty()) {
            // No message is acceptable only if all three plugins were loaded.
            EXPECT_EQ(LoadedPlugins().PluginsCount(), 3) << c.what;
            continue;
        }
        // Exactly one box: the failure ends the loading, so the plugins after it cannot add
        // messages of their own.
        ASSERT_EQ(messages.shown().size(), 1) << c.what;
        EXPECT_TRUE(lastMessage().contains(" Error loading plugins. ")) << c.what;
        EXPECT_TRUE(lastMessage().contains("fog.cp")) << c.what << ": " << lastMessage().toStdString();
        EXPECT_EQ(messages.shown().last().icon, platform::MessageIcon::Critical);
        ASSERT_GE(LoadedPlugins().PluginsCount(), 1) << c.what;
        // "rain" must be there, so there is at least one entry. A second is allowed, but three
        // would mean that loading had gone on as if the file were whole.
        EXPECT_LE(LoadedPlugins().PluginsCount(), 2) << c.what;
        EXPECT_EQ(LoadedPlugins().Plugins[0].InternalName, "rain");
        EXPECT_EQ(LoadedPlugins().Plugins[0].GlobalProcedures, rain.globals);
    }

    // Outside a game the same failure is a warning titled "Error".
    storage::RunningMode().GameSessionActive = false;
    install("fog.cp", good.left(40));
    messages.clear();
    scripting::LoadPlugins();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Error");
    // Here the phrase opens the text and an empty line follows it, unlike in the game's box, where
    // the message goes on in the same line.
    EXPECT_TRUE(lastMessage().startsWith("Error loading plugins.\n\n"));
}

TEST_F(PluginsTest, AListCutBeforeItsNamesIsReportedWithItsFileAndLoadsNothing)
{
    install("fog.cp", PluginBytes(PluginContent()));
    // The heading is complete, but the next line opens a string that never closes, so the file
    // ends before any plugin name.
    folder.write("Config/Plugins", "\"LIST OF ENABLED PLUGINS\"\r\n\"---");
    scripting::LoadPlugins();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(lastMessage().contains(" Error loading plugins. "));
    // The box has to name the list and not a plugin file; "fog.cp" is whole, but its name is never
    // reached.
    EXPECT_TRUE(lastMessage().contains("Config/Plugins")) << lastMessage().toStdString();
    EXPECT_TRUE(LoadedPlugins().Plugins.isEmpty());
}

TEST_F(PluginsTest, NamesThatLeaveThePluginsFolderAreNotRead)
{
    // Real plugin files are placed where the first two names would lead from the plugins folder.
    // Without them the table would stay empty simply because nothing was there to read.
    folder.write("Config/evil.cp", PluginBytes(PluginContent()));
    folder.write("evil.cp", PluginBytes(PluginContent()));
    // The names try a parent folder with either kind of slash, an absolute path and a drive
    // letter.
    enable({"../Config/evil", "..\\evil", "/etc/passwd", "C:evil"});
    scripting::LoadPlugins();
    EXPECT_TRUE(LoadedPlugins().Plugins.isEmpty());
    // Such names are passed over like a plugin without a file, with no box.
    EXPECT_TRUE(messages.shown().isEmpty());

    // A test run's lookup answers are held to the same rule.
    storage::RunningMode().RunningCompiledGame = false;
    // The name in the list is harmless this time; it is the lookup's answer that points out of the
    // folder.
    scripting::PluginSeams().installedPluginFileName = [](const QString&) { return QString("../Config/evil"); };
    folder.write("Config/evil.pl1", PluginBytes(PluginContent()));
    enable({"fog"});
    scripting::LoadPlugins();
    EXPECT_TRUE(LoadedPlugins().Plugins.isEmpty());
}

TEST_F(PluginsTest, ParameterDataBecomesOneCallALineForLoadedPlugins)
{
    PluginContent none;
    none.internalName = "Bare";
    // Without parameters a call is only the procedure name and the space after it, as the "{Bare"
    // case expects.
    none.parameters.clear();
    none.hotspotProcedure = "BareCall";
    install("fog.cp", PluginBytes(PluginContent()));
    install("Bare.cp", PluginBytes(none));
    enable({"fog", "Bare"});
    scripting::LoadPlugins();
    ASSERT_EQ(LoadedPlugins().PluginsCount(), 2);

    // The hotspot flag chooses the procedure: true uses the plugin's hotspot procedure, here
    // SetFog, and false its frame procedure, SetFrameFog.
    struct Case { QString data; bool hotspot; QString expected; };
    // Character 165 separates values just as "}" does, and character 164 opens a call just as "{"
    // does.
    const QString yen = QString(QChar(165));
    // "{" opens a call, the text up to the next "}" is the plugin's internal name, and further "}"
    // separate the values. So "{fog}a}b{fog}c}d" gives two lines, SetFog with "a" and "b", then
    // with "c" and "d". Text before the first "{" is dropped. An unknown name adds no call, but
    // the line break after an earlier call remains.
    const Case cases[] = {
        {"", true, ""},
        {"{unknown}x", true, ""},
        {"{FOG}x", true, ""},   // internal names compare with case
        {"ignored{fog}True}dense", true, "SetFog \"True\",\"dense\""},
        {"{fog}True}dense", false, "SetFrameFog \"True\",\"dense\""},
        {"{fog}a}b{fog}c}d", true, "SetFog \"a\",\"b\"\r\nSetFog \"c\",\"d\""},
        {QString(QChar(164)) + "fog" + yen + "a" + yen + "b", true, "SetFog \"a\",\"b\""},
        {"{Bare", true, "BareCall "},
        {"{fog}a}b{unknown}", true, "SetFog \"a\",\"b\"\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scripting::GetPluginsVBScriptCode(c.data, c.hotspot), c.expected) << c.data.toStdString();
}

TEST_F(PluginsTest, PluginCallsAndGlobalProceduresRunOnTheEngineWithTheirParameters)
{
    install("fog.cp", PluginBytes(PluginContent()));
    enable({"fog"});
    scripting::LoadPlugins();
    // The caller restores the stored quotes and doubles them before building the calls.
    QString data = storage::DecodeQuotes("{fog}True}de~nse");
    // The values are put between quotes as they are, so a quote inside one must be doubled first.
    // The value de"nse goes into the script as "de""nse", which VBScript reads as de"nse again.
    data.replace("\"", "\"\"");
    const QString calls = scripting::GetPluginsVBScriptCode(data, true);

    platform::ScriptControl control;
    control.SetLanguage("VBScript");
    // The calls need a procedure to run in, so they become the body of Main, with the plugin's own
    // procedures beside it. Result is declared at script level so that SetFog can set it and
    // Answer can read it afterwards.
    control.AddCode("Dim Result\r\nSub Main\r\n" + calls + "\r\nEnd Sub\r\n" + LoadedPlugins().Plugins[0].GlobalProcedures
                    + "\r\nFunction Answer()\r\nAnswer = Result\r\nEnd Function\r\n");
    control.Run("Main");
    // Main has to run first, since SetFog fills Result there by joining its two arguments with a
    // slash.
    EXPECT_EQ(QString::fromStdU16String(vb::ToString(control.Run("Answer"))), "True/de\"nse");
}

TEST(PluginCipher, LevelsDecipherWhatTheyEncipher)
{
    // Plugin files keep double quotes as "~" before the code is enciphered.
    const QString code = storage::EncodeQuotes(
        QString::fromLatin1("If a = \"x\" Then\r\n\tMsgBox \"caf\xe9\" & Chr(34)\r\nEnd If"));
    // The code contains line breaks, a tab and an accented letter, so the round trip covers more
    // than plain ASCII.
    for (int level : {0, 1, 2}) {
        const QString stored = scripting::EncryptPluginText(code, level);
        // Plugin files put strings between double quotes, so a quote in the enciphered text would
        // end the string too early.
        EXPECT_FALSE(level != 0 && stored.contains('"')) << level;
        EXPECT_EQ(scripting::DecryptPluginText(stored, level), code) << level;
    }
    EXPECT_NE(scripting::EncryptPluginText("abc", 1), "abc");
    // A level that the function does not know gives an empty string, not the text unchanged. Level
    // 3 exists for enciphering only, so deciphering refuses it, while enciphering first refuses 4.
    EXPECT_EQ(scripting::DecryptPluginText("abc", 3), "");
    EXPECT_EQ(scripting::DecryptPluginText("abc", -1), "");
    EXPECT_EQ(scripting::EncryptPluginText("abc", 4), "");
    // Level 3 turns an encrypted copy's text into a compiled copy's.
    const QString encryptedCopy = scripting::EncryptPluginText(code, 1);
    // The text enciphered at level 1 goes through level 3 and is then deciphered at level 2,
    // giving the first code back. The conversion needs no plain text in between.
    EXPECT_EQ(scripting::DecryptPluginText(scripting::EncryptPluginText(encryptedCopy, 3), 2), code);
}

TEST(PluginParameterTypes, NamesAndNumbersAnswerEachOther)
{
    // Covers all four parameter types, so a name changed on one side only would be noticed.
    for (int type = 0; type <= 3; ++type)
        EXPECT_EQ(scripting::GetParameterTypeNumber(scripting::GetParameterTypeName(type)), type);
    EXPECT_EQ(scripting::GetParameterTypeName(2), "FileBox (string)");
    EXPECT_EQ(scripting::GetParameterTypeNumber("LABEL"), 3);
    // An unknown name falls back to 0, the check box, so a result of 0 does not prove that the
    // name was known. Case is ignored, as "LABEL" shows.
    EXPECT_EQ(scripting::GetParameterTypeNumber("Slider"), 0);
    // Numbers outside 0 to 3, on either side, give an empty name.
    EXPECT_EQ(scripting::GetParameterTypeName(5), "");
    EXPECT_EQ(scripting::GetParameterTypeName(-1), "");
}

} // namespace
