// The project properties dialog's side of Config/General without a window: the recorded files and
// a file with every value set survive a load and a save byte for byte, every stored value goes
// through the binding list, and truncated, garbled and hostile files load without a crash, name
// the file and lose nothing.
#include "project_settings/ProjectPropertiesBindings.h"
#include "project_settings/ProjectPropertiesFile.h"

#include "ProjectFixture.h"
#include "TempFolder.h"

#include "storage/LoadFailures.h"
#include "storage/ProjectSettingsFile.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace project_settings;

namespace {

// Every stored value away from its empty, 0 or false form.
storage::ProjectSettingsState FullSettings()
{
    storage::ProjectSettingsState s;
    s.ProjectName = "Tower";
    s.SoftwareTitle = "The Tower";
    s.FrameSize = 3;
    s.InitialFrame = "Gate";
    s.SoftwareVersion = "1.2 (caf\u00e9)";
    s.ProjectWidth = 1000;
    s.ProjectHeight = 700;
    s.AuthorName = "Ada";
    s.AuthorEmail = "ada@example.org";
    s.AuthorHomepage = "http://example.org/";
    s.ShowChangeResolutionOption = 1;
    s.SchemeName = "Dusk";
    s.HideLoadButton = s.HideSaveButton = true;
    s.TextsChoice = 2;
    s.InventorySpacingH = 12;
    s.InventorySpacingV = 70000;
    s.UseDropDownInventory = s.InventoryAppearProgressively = s.InventoryDisappearProgressively = true;
    s.InventoryInvisibleWhenEmpty = s.InventoryAutoPopUp = s.InventoryCustomGraphics = true;
    s.InventoryButtonPicture = "bag.bmp";
    s.InventoryBackgroundPicture = "back.jpg";
    s.DisplayResolution = 2;
    s.DefaultCursor = "hand.cur";
    s.RunInWindow = s.BypassInitialScreen = s.HideLogo = s.HideDisableTransitionsOption = true;
    s.HideDisableEffectsOption = s.NeverDisplayMenus = s.ExecuteScriptOnLoad = s.ExecuteScriptOnFrame = true;
    s.ScriptOnLoad = "Score = 0\r\nLives = 3";
    s.ScriptOnFrame = "Action.GoToFrame \"Gate\", 0, 0";
    s.TargetPlatform = 2;
    s.RightClickOpensInventory = s.ExecuteScriptOnMenu = true;
    s.ScriptOnMenu = "Paused = 1\r\n";
    s.MenuIconPicture = "menu.ico";
    s.ShowToggleFullScreenOption = s.HideCursorDuringVideo = s.DontSkipVideosOnClick = true;
    return s;
}

// The dialog's set-up values as its controls hold them before a file is read.
ProjectPropertiesValues SetUpValues()
{
    ProjectPropertiesValues values;
    values.frameSizeIndex = 2;
    values.width = "800";
    values.height = "600";
    values.spacingH = values.spacingV = "10";
    values.settings.ShowChangeResolutionOption = 1;
    values.settings.UseDropDownInventory = values.settings.InventoryAppearProgressively = true;
    values.settings.DefaultCursor = "DEFAULT";
    return values;
}

class ProjectPropertiesFile : public ::testing::Test {
protected:
    void TearDown() override { storage::ResetLoadFailures(); }

    QString write(const QByteArray& bytes) const { return folder.write("Config/General", bytes); }
    QString path() const { return folder.file("Config/General"); }

    TempFolder folder;
};

TEST_F(ProjectPropertiesFile, RecordedFilesSurviveALoadAndASaveByteForByte)
{
    const QDir recorded(QStringLiteral(VH_FIXTURES_DIR "/project_settings/properties"));
    const QStringList cases = recorded.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(cases.size(), 10);
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = FileBytes(recorded.filePath(name + "/General")).replace("%PROJECT%/", folder.path().toLatin1());
        write(bytes);
        ProjectPropertiesValues values = SetUpValues();
        const PropertiesLoad load = LoadProjectProperties(path(), values);
        ASSERT_FALSE(load.failed()) << load.error->what();
        SaveProjectProperties(path(), values);
        EXPECT_EQ(FileBytes(path()).toStdString(), bytes.toStdString());
    }
}

TEST_F(ProjectPropertiesFile, EveryStoredValueGoesThroughTheBindingList)
{
    // Values shown by each control and read back from it into empty settings write the same file:
    // a stored value that the list left out would come back empty.
    const storage::ProjectSettingsState full = FullSettings();
    write(storage::ProjectSettingsFileBytes(full, path()));
    ProjectPropertiesValues loaded = SetUpValues();
    ASSERT_FALSE(LoadProjectProperties(path(), loaded).failed());
    ProjectPropertiesValues shown;
    platform::MessageRequests problems;
    for (const ControlBinding& binding : ProjectPropertiesBindings()) {
        SCOPED_TRACE(binding.control.toStdString());
        EXPECT_TRUE(binding.value && binding.take);
        if (binding.shown() && binding.readBack())
            binding.take(shown, binding.value(loaded, problems), problems);
    }
    EXPECT_TRUE(problems.isEmpty());
    shown.settings.ProjectName = full.ProjectName; // shown, never read back: the caller keeps it
    SaveProjectProperties(path(), shown);
    EXPECT_EQ(FileBytes(path()), storage::ProjectSettingsFileBytes(full, path()));

    // The built-in picture shows as the empty name, the empty cursor as DEFAULT; a handheld target
    // chooses its option, and a target the dialog doesn't know chooses Windows and hands back the
    // box reporting it.
    ProjectPropertiesValues defaults;
    defaults.settings.InventoryButtonPicture = "dEfAuLt";
    defaults.settings.TargetPlatform = 3;
    ProjectPropertiesValues unknownTarget;
    unknownTarget.settings.TargetPlatform = 7;
    for (const ControlBinding& binding : ProjectPropertiesBindings()) {
        if (binding.control == "ARInventorySelect1") {
            EXPECT_EQ(binding.value(defaults, problems).toString(), "");
        } else if (binding.control == "lblMousePointer") {
            EXPECT_EQ(binding.value(defaults, problems).toString(), "DEFAULT");
        } else if (binding.control == "optTargetPlatform") {
            EXPECT_EQ(binding.value(defaults, problems).toInt(), 3);
            EXPECT_TRUE(problems.isEmpty());
            EXPECT_EQ(binding.value(unknownTarget, problems).toInt(), 0);
            ASSERT_EQ(problems.size(), 1);
            EXPECT_EQ(problems[0].text, "Error in TargetPlatformToOptionButtonNumber(). Please report this bug to the authors.");
        }
    }
}

TEST_F(ProjectPropertiesFile, SavingTakesTheFrameSizeAndTheTypedNumbers)
{
    struct Case {
        int index;
        QString width, height, spacing;
        int savedSize, savedWidth, savedHeight;
        bool saves;
    };
    folder.mkdir("Config");
    const Case cases[] = {
        {3, "1000.5", "700.5", "12", 3, 1000, 700, true}, // half to even
        {3, "640px", "480", "0", 3, 640, 480, true},
        {5, "1", "2", "10", 5, 1024, 768, true},
        {-1, "1", "2", "10", 2, 640, 480, true}, // nothing chosen: 640 x 480
        {3, "99999", "600", "10", 0, 0, 0, false}, // overflows a 16-bit number
        {3, "800", "600", "ten", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width.toStdString());
        ProjectPropertiesValues values;
        values.frameSizeIndex = c.index;
        values.width = c.width;
        values.height = c.height;
        values.spacingH = values.spacingV = c.spacing;
        ApplyListedFrameSize(values);
        if (!c.saves) {
            try {
                SaveProjectProperties(path(), values);
                ADD_FAILURE() << "saved";
            } catch (const platform::FileError& error) {
                EXPECT_EQ(error.file(), path());
                EXPECT_EQ(error.step(), "Saving");
            }
            EXPECT_FALSE(QFile::exists(path()));
            continue;
        }
        const storage::ProjectSettingsState saved = SaveProjectProperties(path(), values);
        EXPECT_EQ(saved.FrameSize, c.savedSize);
        EXPECT_EQ(saved.ProjectWidth, c.savedWidth);
        EXPECT_EQ(saved.ProjectHeight, c.savedHeight);
        EXPECT_EQ(saved.SettingsFilePath, path());
        QFile::remove(path());
    }
}

TEST_F(ProjectPropertiesFile, TruncatedGarbledAndHostileFilesLoadWithoutLosingAnything)
{
    const QStringList full = GeneralFileLines(FullSettings(), path());
    struct Case {
        const char* what;
        QByteArray bytes;
        bool fails;
        bool keptDamaged;
        bool resaves = true; // once set aside; the writer refuses a text read with a double quote
    };
    const QByteArray lines = (full.join("\r\n") + "\r\n").toLatin1();
    QStringList garbled = full;
    garbled[24] = "\"wide\""; // a text where the horizontal spacing stands
    QStringList overflow = full;
    overflow[6] = "99999999999";
    const Case cases[] = {
        {"empty", "", true, false},
        {"ends after item 11", (full.mid(0, 11).join("\r\n") + "\r\n").toLatin1(), true, false},
        {"ends at a guard", (full.mid(0, 12).join("\r\n") + "\r\n").toLatin1(), false, false},
        {"cut inside a text", lines.left(lines.indexOf("Gate") + 2), true, false},
        {"a text for a number", (garbled.join("\r\n") + "\r\n").toLatin1(), true, true},
        {"a number too large", (overflow.join("\r\n") + "\r\n").toLatin1(), true, true},
        {"binary", QByteArray("\x00\xff\x01\"\x7f\r\n\x00", 8).repeated(500), true, true, false},
        {"one endless line", QByteArray(1 << 20, 'x'), true, false},
        {"an endless open text", "\"" + QByteArray(1 << 20, 'x'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storage::ResetLoadFailures();
        QFile::remove(path() + ".damaged");
        write(c.bytes);
        ProjectPropertiesValues values = SetUpValues();
        const PropertiesLoad load = LoadProjectProperties(path(), values);
        EXPECT_EQ(load.failed(), c.fails);
        EXPECT_EQ(load.keptDamaged, c.keptDamaged);
        if (load.failed()) {
            EXPECT_EQ(load.error->file(), path());
            EXPECT_TRUE(load.error->words().contains(path())) << load.error->words().toStdString();
        }
        // Values the file lacks keep their set-up values.
        if (c.bytes.isEmpty()) {
            EXPECT_EQ(values.width, "800");
            EXPECT_EQ(values.frameSizeIndex, 2);
            EXPECT_TRUE(values.settings.InventoryAppearProgressively);
        }
        // A damaged file is never replaced unseen: saving refuses until it is set aside, and the
        // copy beside it holds every byte.
        const QStringList damaged = DamagedProjectFiles(folder.path() + "Config/");
        EXPECT_EQ(damaged, c.keptDamaged ? QStringList{path()} : QStringList{});
        if (!c.keptDamaged)
            continue;
        EXPECT_THROW(SaveProjectProperties(path(), values), platform::FileError);
        EXPECT_EQ(FileBytes(path()), c.bytes);
        EXPECT_TRUE(ReplaceDamagedFilesQuestion(damaged).contains(path()));
        SetAsideDamagedFiles(damaged);
        EXPECT_EQ(FileBytes(path() + ".damaged"), c.bytes);
        if (c.resaves)
            EXPECT_NO_THROW(SaveProjectProperties(path(), values));
        else
            EXPECT_THROW(SaveProjectProperties(path(), values), platform::FileError);
    }

    // A missing file fails, naming it, and is not marked.
    ProjectPropertiesValues values = SetUpValues();
    const PropertiesLoad missing = LoadProjectProperties(folder.file("Config/Gone"), values);
    ASSERT_TRUE(missing.failed());
    EXPECT_EQ(missing.error->file(), folder.file("Config/Gone"));
    EXPECT_FALSE(missing.keptDamaged);
}

TEST_F(ProjectPropertiesFile, TheSettingsInMemoryTakeTheTypedNumbersThatConvert)
{
    storage::ProjectSettingsState loaded;
    loaded.ProjectName = "Tower";
    loaded.FrameSize = 9; // kept even outside the list
    ProjectPropertiesValues shown;
    shown.settings.ProjectWidth = 5;
    shown.settings.InventorySpacingV = 7;
    shown.width = "481";
    shown.height = "272.5";
    shown.spacingH = "3";
    shown.spacingV = "x";
    EXPECT_FALSE(KeepShownInMemory(path(), shown, loaded));
    EXPECT_EQ(shown.settings.ProjectName, "Tower");
    EXPECT_EQ(shown.settings.FrameSize, 9);
    EXPECT_EQ(shown.settings.SettingsFilePath, path());
    EXPECT_EQ(shown.settings.ProjectWidth, 481);
    EXPECT_EQ(shown.settings.ProjectHeight, 272);
    EXPECT_EQ(shown.settings.InventorySpacingH, 3);
    EXPECT_EQ(shown.settings.InventorySpacingV, 7) << "a text that does not convert keeps the field";
    shown.spacingV = "8";
    EXPECT_TRUE(KeepShownInMemory(path(), shown, loaded));
}

} // namespace
