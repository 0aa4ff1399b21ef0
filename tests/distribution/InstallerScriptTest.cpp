// The installer script against golden files (Windows-1252, CR LF): one fixture project per case,
// the temporary folder's path written as "@ROOT@". VH_UPDATE_GOLDEN=1 rewrites the files.
#include "distribution/InstallerScript.h"

#include "DistributionTestSupport.h"
#include "installer/SetupCompiler.h"
#include "InstallerFixture.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace distribution;
using distribution_test::ReadFile;
using distribution_test::WriteFile;
using distribution_test::CdContents;
using distribution_test::InstallerFixture;

namespace {

// The case name and ".iss" are appended to this path, so it has to end in a slash. VH_FIXTURES_DIR
// must expand to a string literal, since it is joined to the literal beside it.
const QString GoldenFolder = QStringLiteral(VH_FIXTURES_DIR "/installer_scripts/");

// One row of the golden table. The name serves twice, as the trace in a failure report and as the
// base name of the golden file, so renaming a case means renaming its file too.
struct Case {
    const char* name;
    // Changes only what the case is about; the rest of the input keeps the fixture's values.
    std::function<void(InstallerFixture&)> arrange;
    QStringList boxTitles; // the boxes shown, in order
};

// A box does not excuse a case from the other checks: each row, with or without boxes, must still
// yield a script that equals its golden file and compiles.
const Case Cases[] = {
    {"single_file", [](InstallerFixture&) {}, {}},
    {"parts_of_ten_mb", [](InstallerFixture& f) { f.input.options.DistributionMode = 1; f.input.options.SplitSizeMB = 10; }, {}},
    {"floppies_navy", [](InstallerFixture& f) {
         f.input.options.DistributionMode = 2;
         f.input.options.WizardBackColor = "Navy";
     }, {}},
    {"cd_set", [](InstallerFixture& f) {
         f.input.options.DistributionMode = 3;
         // The case after this one selects the same mode without writing this file, and expects
         // two error boxes but still a finished script.
         WriteFile(f.input.project.ConfigPath + "CDContents",
                   CdContents({{"HALL.JPG", 1, 1}, {"Door.wav", 0, 1}, {"Hall.bmp", 1, 1}}));
     }, {}},
    {"cd_set_without_index", [](InstallerFixture& f) { f.input.options.DistributionMode = 3; }, {"Error", "Error"}},
    {"texts_icon_and_language", [](InstallerFixture& f) {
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
    {"default_language_any_case_and_missing_licence", [](InstallerFixture& f) {
         // One box is expected in all, so the language name in this mixed case must not raise a
         // second one beside the box for the licence.
         f.input.options.WizardLanguage = "DEFAULT (english)";
         f.input.options.LicenseFile = "Licence2.txt";
     }, {"File Not Found"}},
    {"readme_in_external_and_missing_plugin", [](InstallerFixture& f) {
         // The setting names Read.txt, while the External folder gets a ReadMe.txt with a text of
         // its own. The golden file pins what the script makes of the two.
         f.input.options.ReadmeFile = "Read.txt";
         WriteFile(f.input.project.ExternalPath + "ReadMe.txt", "own");
         // a.ocx of the first enabled plugin is not installed; b.ocx of the second is.
         f.enablePlugins({{"a.ocx"}, {"b.ocx"}});
     }, {"Plugin File Missing"}},
};

} // namespace

TEST(InstallerScript, GoldenScripts)
{
    // Only the presence of the variable counts: an empty value or 0 rewrites the files as well.
    const bool update = qEnvironmentVariableIsSet("VH_UPDATE_GOLDEN");
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        InstallerFixture fixture;
        c.arrange(fixture);
        platform::MessageRequests problems;
        // A failure here ends the whole test, not just this round, so the cases further down the
        // table are then neither checked nor rewritten.
        ASSERT_TRUE(CreateFiles(fixture.input, problems));
        QStringList titles;
        for (const auto& box : problems)
            titles << box.title;
        // Compares number and order as well as wording; an empty list in the table demands that no
        // box came up.
        EXPECT_EQ(titles, c.boxTitles);
        QByteArray script = ReadFile(InstallerScriptPath(fixture.input));
        // The temporary folder has another name in each run, which would make a fixed golden file
        // useless. The root ends in a slash, and the replacement puts that slash back.
        script.replace(fixture.root.toUtf8(), "@ROOT@/");
        const QString golden = GoldenFolder + c.name + ".iss";
        // Written before the comparison, which then reads back the same bytes and passes whatever
        // they are. After an update only the box titles and the compile step still judge the
        // script, so the changed files need reading.
        if (update)
            WriteFile(golden, script);
        EXPECT_EQ(script, ReadFile(golden));
        // Every golden script compiles.
        installer::SetupCompileOptions options;
        options.installerProgram = fixture.root + "installer";
        // The options name this file as the installer program, so it is created first; its content
        // plays no part in the check, which is only that compiling throws nothing.
        WriteFile(options.installerProgram, "program");
        EXPECT_NO_THROW(installer::CompileSetupScript(InstallerScriptPath(fixture.input), options));
    }
}

TEST(InstallerScript, IsFileTextAndMissingPluginText)
{
    platform::MessageRequests problems;
    EXPECT_FALSE(IsFile("/nowhere/licence.txt", problems));
    // Has to be fatal, because the lines below index the first entry.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "File Not Found");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(problems[0].text,
              "Unable to find '/nowhere/licence.txt'.\r\n\r\nVarnholt will continue creating the installation, but this file "
              "will not be distributed. If it is a system file, try reinstalling Varnholt.");
}

// The plugin query's box, met where the script looks up the control files, joins the script's.
TEST(InstallerScript, ThePluginQuerysBoxJoinsTheScripts)
{
    InstallerFixture fixture;
    fixture.enablePlugins({{"b.ocx"}});
    // The broken plugin file sits beside a plugin that is enabled properly. The query then fails
    // as a whole: b.ocx is missing from the script too, although CreateFiles still returns true.
    WriteFile(fixture.input.application.PluginsPath + "Aaa.pl1", "garbled");
    platform::MessageRequests problems;
    ASSERT_TRUE(CreateFiles(fixture.input, problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Unable to compile plugins");
    EXPECT_TRUE(problems[0].text.startsWith("Error in GetPluginProperty.\n\n")) << problems[0].text.toStdString();
    EXPECT_FALSE(ReadFile(InstallerScriptPath(fixture.input)).contains("b.ocx"));
}

TEST(InstallerScript, RebuildReplacesTheWholeScript)
{
    InstallerFixture fixture;
    platform::MessageRequests problems;
    fixture.input.options.DistributionMode = 1;
    ASSERT_TRUE(CreateFiles(fixture.input, problems));
    fixture.input.options.DistributionMode = 0;
    // With the folder gone, a second script that still lists Hall.jpg could only have kept it from
    // the first run.
    QDir(fixture.input.project.FramesPath).removeRecursively();
    ASSERT_TRUE(CreateFiles(fixture.input, problems));
    const QByteArray script = ReadFile(InstallerScriptPath(fixture.input));
    EXPECT_FALSE(script.contains("DiskSpanning"));
    EXPECT_FALSE(script.contains("Frames\\Hall.jpg"));
    // Checking the very end catches a file that was overwritten but not shortened, where the tail
    // of the longer first script would follow this line.
    EXPECT_TRUE(script.endsWith("Type: dirifempty; Name: \"{app}\"\r\n"));
}

// A name with a double quote, a backslash or a line break would change the line it stands in:
// the writing stops, naming the file, and no script is left. Line breaks in [Setup] values
// become blanks.
TEST(InstallerScript, NamesTheScriptCannotHoldStopTheWriting)
{
    for (const QString& bad : {QStringLiteral("Say \"hi\".jpg"), QStringLiteral("back\\slash.jpg"), QStringLiteral("line\nbreak.jpg")}) {
        InstallerFixture fixture;
        // The names are legal on a Linux file system, so the file can really be created and the
        // refusal comes from the script writer.
        WriteFile(fixture.input.project.FramesPath + bad, "x");
        platform::MessageRequests problems;
        EXPECT_FALSE(CreateFiles(fixture.input, problems));
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].text.contains(bad)) << problems[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(InstallerScriptPath(fixture.input)));
    }
    InstallerFixture fixture;
    // Carriage return and line feed each turn into one blank, which is why two blanks stand before
    // DiskSpanning in the expected line. Kept as they are, they would start a new line and so a
    // setting of its own.
    fixture.input.SoftwareVersion = "1.0\r\nDiskSpanning=1";
    platform::MessageRequests problems;
    const QString text = InstallerScriptText(fixture.input, problems);
    EXPECT_TRUE(text.contains("AppCopyright=1.0  DiskSpanning=1\r\n"));
    EXPECT_FALSE(text.contains("\r\nDiskSpanning=1"));
}

TEST(InstallerScript, FailedWriteIsReportedAndStopsTheBuild)
{
    InstallerFixture fixture;
    // The folder is deliberately not created, so the script file cannot be opened for writing
    // there.
    fixture.input.application.UserDataPath = fixture.root + "missing/";
    platform::MessageRequests problems;
    EXPECT_FALSE(CreateFiles(fixture.input, problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].text, "An error has occurred while creating the file '" + fixture.root + "missing/Hall.iss'.");
}
