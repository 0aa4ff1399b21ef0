// The installer script against golden files (Windows-1252, CR LF): one fixture project per case,
// the temporary folder's path written as "@ROOT@". VH_UPDATE_GOLDEN=1 rewrites the files.
#include "distribution/InstallerScript.h"

#include "DistributionTestSupport.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace distribution;
using distribution_test::ReadFile;
using distribution_test::WriteFile;

namespace {

const QString GoldenFolder = QStringLiteral(VH_FIXTURES_DIR "/installer_scripts/");

QByteArray CdContents(const QList<std::tuple<QString, int, int>>& entries)
{
    QString text = QStringLiteral("\"CONTENTS OF EACH CD\"\r\n\"-------------------\"\r\n\"Version 4.7.1\"\r\n1\r\n\"\"\r\n\"\"\r\n");
    for (const auto& [name, cd, kind] : entries)
        text += QStringLiteral("\"%1\"\r\n%2\r\n%3\r\n").arg(name).arg(cd).arg(kind);
    return text.toLatin1();
}

// A project with every kind of file the script names, the shared editor folders and a build folder.
struct Fixture {
    QTemporaryDir dir;
    QString root = dir.path() + '/';
    InstallerScriptInput input;

    Fixture()
    {
        const QString p = root + "Hall Game/";
        for (const char* file : {"Config/general", "Config/Distribution", "Frames/Hall.jpg", "Frames/Door.wav", "Frames/notes.txt", "Frames/Caf\u00e9.txt",
                                 "Areas/Hall.bmp", "Icons/Key.ico", "FramesData/Hall.fm0", "FramesData/Hall.fm1",
                                 "FramesData/Hall.fm2", "FramesData/Hall.mr2", "FramesData/Hall.fm4", "FramesData/Talk.dlg",
                                 "Root/manual.pdf", "Root/setup.exe", "Components/grid.ocx", "TempCompiledPlugins/a.cp",
                                 "Frames/.hidden.jpg"})
            WriteFile(p + file, "x");
        QDir().mkpath(p + "External");
        WriteFile(root + "Data/Schemes/Classic/title.bmp", "x");
        WriteFile(root + "Data/Messages/Read.txt", "readme");
        WriteFile(root + "Data/Messages/Licence.txt", "licence");
        WriteFile(root + "Data/Messages/French.isl", "[Messages]");
        WriteFile(root + "Data/Icons/game.ico", "icon");
        WriteFile(root + "Data/Plugins/b.ocx", "b");
        WriteFile(root + "Data/Inventory/button.bmp", "b");
        WriteFile(root + "Build/Hall Game", "runtime");
        WriteFile(root + "Build/Temp.dat", "");
        storage::SetProjectPaths(p);
        input.project = storage::ProjectPaths();
        storage::ResetProjectPaths();
        input.application.AppPath = root + "App/";
        input.application.UserDataPath = root + "User/";
        input.application.SchemesPath = root + "Data/Schemes/";
        input.application.MessagesPath = root + "Data/Messages/";
        input.application.SoftwareIconsPath = root + "Data/Icons/";
        input.application.PluginsPath = root + "Data/Plugins/";
        input.application.InventoryGraphicsPath = root + "Data/Inventory/";
        QDir().mkpath(input.application.UserDataPath);
        input.ProjectName = "Hall";
        input.SoftwareTitle = "Hall Game";
        input.SoftwareVersion = "Version 1.0";
        input.SchemeName = "Classic";
        input.BuildFolder = root + "Build/";
        input.PluginsText = "b.ocx}";
        input.options.WizardBackColor = "Blue";
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> arrange;
    QStringList boxTitles; // the boxes shown, in order
};

const Case Cases[] = {
    {"single_file", [](Fixture&) {}, {}},
    {"parts_of_ten_mb", [](Fixture& f) { f.input.options.DistributionMode = 1; f.input.options.SplitSizeMB = 10; }, {}},
    {"floppies_navy", [](Fixture& f) {
         f.input.options.DistributionMode = 2;
         f.input.options.WizardBackColor = "Navy";
     }, {}},
    {"cd_set", [](Fixture& f) {
         f.input.options.DistributionMode = 3;
         WriteFile(f.input.project.ConfigPath + "CDContents",
                   CdContents({{"HALL.JPG", 1, 1}, {"Door.wav", 0, 1}, {"Hall.bmp", 1, 1}}));
     }, {}},
    {"cd_set_without_index", [](Fixture& f) { f.input.options.DistributionMode = 3; }, {"Error", "Error"}},
    {"texts_icon_and_language", [](Fixture& f) {
         auto& o = f.input.options;
         o.WizardBackColor.clear();
         o.LicenseFile = "None";
         o.InfoBeforeFile = "Licence.txt";
         o.InfoAfterFile = "Missing.txt";
         o.WizardLanguage = "French.isl";
         o.ReadmeFile = "Read.txt";
         o.ProgramIcon = "game.ico";
         o.FilesToRun = {"setup.exe", "gone.exe"};
         o.ChangeAudioVideoExtensions = true;
         f.input.InventoryCustomGraphics = true;
         f.input.InventoryButtonPicture = "button.bmp";
         f.input.InventoryBackgroundPicture = "DEFAULT";
     }, {"File Not Found", "File Not Found"}},
    {"default_language_any_case_and_missing_licence", [](Fixture& f) {
         f.input.options.WizardLanguage = "DEFAULT (english)";
         f.input.options.LicenseFile = "Licence2.txt";
     }, {"File Not Found"}},
    {"readme_in_external_and_missing_plugin", [](Fixture& f) {
         f.input.options.ReadmeFile = "Read.txt";
         WriteFile(f.input.project.ExternalPath + "ReadMe.txt", "own");
         f.input.PluginsText = QStringLiteral("a.ocx}b.ocx") + QChar(165);
     }, {"Plugin File Missing"}},
};

} // namespace

TEST(InstallerScript, GoldenScripts)
{
    const bool update = qEnvironmentVariableIsSet("VH_UPDATE_GOLDEN");
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        c.arrange(fixture);
        platform::ScopedRecordingMessageBox boxes;
        ASSERT_TRUE(CreateFiles(fixture.input));
        QStringList titles;
        for (const auto& box : boxes.shown())
            titles << box.title;
        EXPECT_EQ(titles, c.boxTitles);
        QByteArray script = ReadFile(InstallerScriptPath(fixture.input));
        script.replace(fixture.root.toUtf8(), "@ROOT@/");
        const QString golden = GoldenFolder + c.name + ".iss";
        if (update)
            WriteFile(golden, script);
        EXPECT_EQ(script, ReadFile(golden));
    }
}

TEST(InstallerScript, IsFileTextAndMissingPluginText)
{
    platform::ScopedRecordingMessageBox boxes;
    EXPECT_FALSE(IsFile("/nowhere/licence.txt"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "File Not Found");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].text,
              "Unable to find '/nowhere/licence.txt'.\r\n\r\nVarnholt will continue creating the installation, but this file "
              "will not be distributed. If it is a system file, try reinstalling Varnholt.");
}

TEST(InstallerScript, RebuildReplacesTheWholeScript)
{
    Fixture fixture;
    platform::ScopedRecordingMessageBox boxes;
    fixture.input.options.DistributionMode = 1;
    ASSERT_TRUE(CreateFiles(fixture.input));
    fixture.input.options.DistributionMode = 0;
    QDir(fixture.input.project.FramesPath).removeRecursively();
    ASSERT_TRUE(CreateFiles(fixture.input));
    const QByteArray script = ReadFile(InstallerScriptPath(fixture.input));
    EXPECT_FALSE(script.contains("DiskSpanning"));
    EXPECT_FALSE(script.contains("Frames\\Hall.jpg"));
    EXPECT_TRUE(script.endsWith("Type: dirifempty; Name: \"{app}\"\r\n"));
}

// A name with a double quote, a backslash or a line break would change the line it stands in:
// the writing stops, naming the file, and no script is left. Line breaks in [Setup] values
// become blanks.
TEST(InstallerScript, NamesTheScriptCannotHoldStopTheWriting)
{
    for (const QString& bad : {QStringLiteral("Say \"hi\".jpg"), QStringLiteral("back\\slash.jpg"), QStringLiteral("line\nbreak.jpg")}) {
        Fixture fixture;
        WriteFile(fixture.input.project.FramesPath + bad, "x");
        platform::ScopedRecordingMessageBox boxes;
        EXPECT_FALSE(CreateFiles(fixture.input));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.contains(bad)) << boxes.shown()[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(InstallerScriptPath(fixture.input)));
    }
    Fixture fixture;
    fixture.input.SoftwareVersion = "1.0\r\nDiskSpanning=1";
    platform::ScopedRecordingMessageBox boxes;
    const QString text = InstallerScriptText(fixture.input);
    EXPECT_TRUE(text.contains("AppCopyright=1.0  DiskSpanning=1\r\n"));
    EXPECT_FALSE(text.contains("\r\nDiskSpanning=1"));
}

TEST(InstallerScript, FailedWriteIsReportedAndStopsTheBuild)
{
    Fixture fixture;
    fixture.input.application.UserDataPath = fixture.root + "missing/";
    platform::ScopedRecordingMessageBox boxes;
    EXPECT_FALSE(CreateFiles(fixture.input));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "An error has occurred while creating the file '" + fixture.root + "missing/Hall.iss'.");
}
