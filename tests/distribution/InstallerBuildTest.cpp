// From the options to the installed game folder: the script that CreateFiles writes compiles, and
// a silent install of the result gives the installed layout (compiled names, merged packs in
// place of frame packs, the plugin folder, the multi-disc marker in CD mode).
#include "../fixtures_support/MetafileFixtures.h"
#include "InstallerFixture.h"

#include "installer/SetupCompiler.h"
#include "installer/SetupInstaller.h"
#include "platform/MessageBox.h"
#include "storage/MediaNames.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace distribution;
using distribution_test::CdContents;
using distribution_test::InstallerFixture;
using distribution_test::WriteFile;

namespace {

// Takes a project from its options to an installed folder within the test process and compares the
// result as a sorted list of relative paths. InstalledLayout does the work: CreateFiles writes the
// script, the compiler turns it into a setup, and the setup is opened and installed into the
// fixture's temporary folder. A test therefore has to change the project files and options before
// it calls InstalledLayout. Folders are listed as well as files, so empty ones count in the
// comparisons.
QStringList Tree(const QString& folder)
{
    QStringList entries;
    // The Hidden flag makes files with a leading dot show up, so one that was installed by mistake
    // would be noticed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The folder is given without a closing slash, and the extra 1 cuts off the slash between:
    // "installed/Areas" becomes "Areas".
    while (it.hasNext())
        entries << it.next().mid(folder.size() + 1);
    entries.sort();
    return entries;
}

QStringList InstalledLayout(InstallerFixture& fixture)
{
    platform::MessageRequests problems;
    // A check that doesn't stop the function, because Google Test's ASSERT macros can't be used in
    // a function that returns a value.
    EXPECT_TRUE(CreateFiles(fixture.input, problems));
    installer::SetupCompileOptions options;
    options.installerProgram = fixture.root + "installer";
    // Plain text will do for the program at the head of the setup, since it is never started:
    // InstallSetup does the installing in this process.
    WriteFile(options.installerProgram, "installer program");
    const QStringList written = installer::CompileSetupScript(InstallerScriptPath(fixture.input), options);
    const QString output = fixture.input.application.UserDataPath + "Output/";
    // The first file written is the one to open. The callback turns the name of a further part
    // into its path in the output folder, which is how a split setup is read.
    const installer::OpenedSetup setup = installer::OpenSetup(written.first(), [&](const QString& name) { return output + name; });
    // The variable holds for the whole process, so it is set only around the install. It keeps
    // per-user data inside the temporary folder, and later tests don't inherit it.
    qputenv("XDG_DATA_HOME", (fixture.root + "xdg").toUtf8());
    installer::InstallSetup(setup, fixture.root + "installed");
    qunsetenv("XDG_DATA_HOME");
    return Tree(fixture.root + "installed");
}

// The folders that a plain install creates, including some without files in this fixture, such as
// External and Inventory.
const QStringList Folders = {"Areas", "CPData", "Config", "External", "Frames", "FramesData", "Icons", "Inventory", "Schemes",
                             "Schemes/Classic"};

} // namespace

TEST(InstallerBuild, SingleFileInstallsTheGameFolder)
{
    InstallerFixture fixture;
    QStringList expected = Folders;
    // Media get compiled names, so Frames/Hall.jpg arrives as Hall.436, Areas/Hall.bmp as Hall.223
    // and Icons/Key.ico as Key.343. Files from the project's Root and Components folders land
    // directly in the game folder.
    expected << "Areas/Hall.223" << "CPData/a.cp" << "CPData/cp000000.ocx" << "Config/Distribution" << "Config/general"
             << "Frames/Caf\u00e9.txt" << "Frames/Door.wav" << "Frames/Hall.436" << "Frames/notes.txt" << "FramesData/Hall.fm0"
             << "FramesData/Hall.fm1" << "FramesData/Hall.fm4" << "FramesData/Hall.mr2" << "FramesData/Talk.dlg" << "Hall Game"
             << "Icons/Key.343" << "Schemes/Classic/title.bmp" << "grid.ocx" << "manual.pdf" << "setup.exe" << "unins000"
             << "unins000.dat";
    expected.sort();
    // Equality also proves what stays out: the fixture's Hall.fm2 and .hidden.jpg are absent from
    // the expected list.
    EXPECT_EQ(InstalledLayout(fixture), expected);
    EXPECT_EQ(distribution_test::ReadFile(fixture.root + "installed/Hall Game"), "runtime");
}

TEST(InstallerBuild, WmfAndEmfBackgroundsInstallUnchanged)
{
    InstallerFixture fixture;
    for (const char* name : {"scene.wmf", "scene.emf"})
        ASSERT_TRUE(metafile_fixtures::CopyTo(QLatin1String(name), fixture.root + "Hall Game/Frames/" + QLatin1String(name)));
    const QStringList installed = InstalledLayout(fixture);
    for (const char* name : {"scene.wmf", "scene.emf"}) {
        const QString compiled = "Frames/" + storage::GetCompiledFileName(QLatin1String(name), false, false);
        // Stops the test if the name is missing; otherwise two failed reads could compare equal.
        ASSERT_TRUE(installed.contains(compiled)) << compiled.toStdString();
        EXPECT_EQ(distribution_test::ReadFile(fixture.root + "installed/" + compiled),
                  distribution_test::ReadFile(metafile_fixtures::Path(QLatin1String(name))))
            << name;
    }
}

TEST(InstallerBuild, CdSetLeavesDiscFilesOutAndMarksTheFolder)
{
    InstallerFixture fixture;
    fixture.input.options.DistributionMode = 3;
    // "HALL.JPG" stands for Frames/Hall.jpg, so entries have to match without regard to case. Kind
    // 2 points the second entry at Areas/Hall.bmp. Door.wav is not listed and therefore still has
    // to be installed.
    WriteFile(fixture.input.project.ConfigPath + "CDContents", CdContents({{"HALL.JPG", 1, 1}, {"Hall.bmp", 2, 2}}));
    const QStringList layout = InstalledLayout(fixture);
    EXPECT_TRUE(layout.contains("RunFromCD.dat"));
    EXPECT_TRUE(layout.contains("Config/CDContents"));
    EXPECT_FALSE(layout.contains("Frames/Hall.436"));
    EXPECT_FALSE(layout.contains("Areas/Hall.223"));
    EXPECT_TRUE(layout.contains("Frames/Door.wav"));
}

TEST(InstallerBuild, CopiesKeptOfDamagedFilesStayOutOfTheInstallerAndInTheProject)
{
    InstallerFixture fixture;
    // The rule under test: a name ending in ".damaged", with or without a number, is a kept copy
    // only if the original lies beside it. Merge.damaged2 is one because of Merge; Old.damaged2 is
    // not, as there is no Old; Merge.damaged.txt has the wrong ending.
    const storage::ProjectPathState& project = fixture.input.project;
    // The editor keeps a copy beside the file it copies (Hall.fm0 and Hall.fm1 are the fixture's).
    const QList<std::pair<QString, QByteArray>> kept{
        {project.ConfigPath + "Merge.damaged", "a damaged merge list"},
        {project.ConfigPath + "Merge.damaged2", "an older damaged merge list"},
        {project.FramesDataPath + "Hall.fm0.damaged", "a damaged frame pack"},
        {project.FramesDataPath + "Hall.fm1.damaged", "a damaged frame pack"},
        {project.AreasPath + "Key_on_Door.drg.damaged", "a damaged item event"},
    };
    for (const auto& [path, bytes] : kept)
        WriteFile(path, bytes);
    WriteFile(project.ConfigPath + "Merge", "the merge list");
    WriteFile(project.AreasPath + "Key_on_Door.drg", "the item event");
    // The author's own files of such names, by a wildcard line (Config) and by name (Areas).
    WriteFile(project.ConfigPath + "Merge.damaged.txt", "the author's own notes");
    WriteFile(project.ConfigPath + "car.damaged", "the author's wrecked car");
    WriteFile(project.AreasPath + "car.damaged", "the author's wrecked car");
    WriteFile(project.AreasPath + "Old.damaged2", "the author's second wreck");

    platform::MessageRequests problems;
    QStringList leftOut;
    // Called here for the list of files left out, which InstalledLayout doesn't ask for.
    // InstalledLayout writes the script again later.
    ASSERT_TRUE(CreateFiles(fixture.input, problems, &leftOut));
    // A file may be reported more than once and in no promised order, so the list is reduced and
    // sorted before the comparison.
    leftOut.removeDuplicates();
    leftOut.sort();
    // Named are the copies that a line of the script would carry but for the rule; the frame packs'
    // copies are of no kind that the installer carries from FramesData.
    EXPECT_EQ(leftOut, (QStringList{QDir::cleanPath(project.AreasPath + "Key_on_Door.drg.damaged"),
                                    QDir::cleanPath(project.ConfigPath + "Merge.damaged"),
                                    QDir::cleanPath(project.ConfigPath + "Merge.damaged2")}));

    const QStringList layout = InstalledLayout(fixture);
    EXPECT_EQ(distribution_test::ReadFile(fixture.root + "installed/Config/Merge"), "the merge list");
    // The filter picks out each path that contains "damaged", so a kept copy that slipped through
    // would appear here. Capitals sort before small letters, which puts Old before car.
    EXPECT_EQ(layout.filter("damaged"), (QStringList{"Areas/Old.damaged2", "Areas/car.damaged", "Config/Merge.damaged.txt", "Config/car.damaged"}));
    EXPECT_EQ(distribution_test::ReadFile(fixture.root + "installed/Config/car.damaged"), "the author's wrecked car");
    for (const auto& [path, bytes] : kept)
        EXPECT_EQ(distribution_test::ReadFile(path), bytes) << path.toStdString();
}

TEST(InstallerBuild, PartsOfOneMegabyteInstallToo)
{
    InstallerFixture fixture;
    fixture.input.options.DistributionMode = 1;
    fixture.input.options.SplitSizeMB = 1;
    WriteFile(fixture.input.project.FramesPath + "Big.wav", QByteArray(3'000'000, 'x') + QByteArray::number(qHash(fixture.root)));
    const QStringList layout = InstalledLayout(fixture);
    EXPECT_TRUE(layout.contains("Frames/Big.wav"));
    // The part beside the first file shows that the setup really was split, so the layout above
    // came through the part callback.
    EXPECT_TRUE(QFileInfo::exists(fixture.input.application.UserDataPath + "Output/SETUP.1"));
}
