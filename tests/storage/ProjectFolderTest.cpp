/*
 * Exercises how the storage library derives a project's folder paths from one root and how it
 * fills a new project folder on disk. The fixture builds two temporary folders, one standing for
 * the application's own folder and one in which the projects are made. A test first sets the
 * shared path state through one of the Set...Paths calls and then checks that state, or runs a
 * creation or save step that reads it. Failures are gathered in a list of message requests handed
 * to the call. The path, application and creation-step states are global, so they are put back
 * after each test.
 */
#include "platform/MessageBox.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace storage;

namespace {

class ProjectFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three icons cover the three outcomes of the copy into a project: arrow.cur also
        // exists in the project and is overwritten, hand.ico is new there, and the dot file must
        // not be copied.
        application.write("Icons/arrow.cur", "new arrow");
        application.write("Icons/hand.ico", "hand");
        application.write("Icons/.hidden", "hidden");
        ApplicationPaths().AppPath = application.path();
    }
    void TearDown() override
    {
        // These states outlive the fixture, while the temporary folders they point into do not.
        // Without the reset a later test would start with paths to deleted folders, or with a step
        // that captured a dead local variable.
        ResetProjectPaths();
        ApplicationPaths() = ApplicationPathState();
        CreationSteps() = ProjectCreationSteps();
    }

    TempFolder application;
    TempFolder parent;
    platform::ScopedRecordingMessageBox boxes;
};

} // namespace

TEST_F(ProjectFolderTest, TrailingSeparatorDoesNotChangeThePaths)
{
    SetProjectPaths(parent.path() + "Hall");
    const QString withoutSeparator = ProjectPaths().ProjectPath;
    SetProjectPaths(parent.path() + "Hall/");
    EXPECT_EQ(ProjectPaths().ProjectPath, withoutSeparator);
    // A trailing backslash counts as a separator too, and is stored as a forward slash.
    SetProjectPaths(parent.path() + "Hall\\");
    EXPECT_EQ(ProjectPaths().ProjectPath, withoutSeparator);
    EXPECT_EQ(ProjectPaths().ProjectPath, parent.path() + "Hall/");
    EXPECT_EQ(ProjectPaths().FramesPath, parent.path() + "Hall/Frames/");
    EXPECT_EQ(ProjectPaths().CompiledPluginsPath, parent.path() + "Hall/TempCompiledPlugins/");
}

TEST_F(ProjectFolderTest, GameLayoutKeepsRootAndComponentsInTheGameFolder)
{
    SetGamePaths(parent.path() + "Game", application.path());
    const ProjectPathState& paths = ProjectPaths();
    EXPECT_EQ(paths.RootPath, paths.ProjectPath);
    EXPECT_EQ(paths.ComponentsPath, paths.ProjectPath);
    EXPECT_EQ(paths.CompiledPluginsPath, paths.ProjectPath + "CPData/");
    EXPECT_EQ(paths.ThumbnailsPath, application.path());
}

TEST_F(ProjectFolderTest, AnUnpackedGameHasAGamesFoldersAndKeepsTheEditorsOwn)
{
    // The editor's folders before it plays a package.
    ProjectPaths().CompiledPluginsPath = application.path() + "TempCompiledPlugins/";
    // Set by hand because SetUnpackedGamePaths is expected to leave these two alone, unlike
    // SetGamePaths, which moves the compiled plugins under the game's CPData.
    ProjectPaths().ThumbnailsPath = application.path();
    parent.mkdir("12345/External");
    SetUnpackedGamePaths(parent.path() + "12345/");
    const ProjectPathState& paths = ProjectPaths();
    EXPECT_EQ(paths.ProjectPath, parent.path() + "12345/");
    EXPECT_EQ(paths.ExternalPath, paths.ProjectPath + "External/");
    EXPECT_EQ(paths.RootPath, paths.ProjectPath);
    EXPECT_EQ(paths.ComponentsPath, paths.ProjectPath);
    EXPECT_EQ(paths.ConfigPath, paths.ProjectPath + "Config/");
    EXPECT_EQ(paths.CompiledPluginsPath, application.path() + "TempCompiledPlugins/");
    EXPECT_EQ(paths.ThumbnailsPath, application.path());
}

TEST_F(ProjectFolderTest, SubfoldersOnDiskAreFoundInAnyCase)
{
    // The folder exists before the paths are set, so the spelling found on disk, CONFIG, wins over
    // the usual Config.
    parent.mkdir("Old/CONFIG");
    SetProjectPaths(parent.path() + "Old");
    EXPECT_EQ(ProjectPaths().ConfigPath, parent.path() + "Old/CONFIG/");
}

TEST_F(ProjectFolderTest, CreatesTheSkeletonOfANewProject)
{
    int signatures = 0;
    CreationSteps().saveProjectSignature = [&](platform::MessageRequests&) { ++signatures; };
    // Writing these files first means that Hall and its Icons folder already exist when the
    // skeleton is made, so creation has to cope with a folder that is partly filled.
    parent.write("Hall/Icons/arrow.cur", "old arrow");
    parent.write("Hall/Icons/mine.ico", "author's own");
    SetProjectPaths(parent.path() + "Hall");

    platform::MessageRequests problems;
    CreateNewProjectFolders(problems);

    QStringList folders = QDir(parent.file("Hall")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The whole sorted list is compared, so an extra folder fails the test as well as a missing
    // one.
    EXPECT_EQ(folders, (QStringList{"Areas", "Components", "Config", "External", "Frames", "FramesData", "Icons",
                                    "Root", "Thumbnails"}));
    EXPECT_EQ(parent.read("Hall/Icons/arrow.cur"), QByteArray("new arrow"));
    EXPECT_EQ(parent.read("Hall/Icons/hand.ico"), QByteArray("hand"));
    EXPECT_EQ(parent.read("Hall/Icons/mine.ico"), QByteArray("author's own"));
    EXPECT_FALSE(QFile::exists(parent.file("Hall/Icons/.hidden")));
    // On disk the version is a quoted item ended by CR LF; ReadProjectVersion, checked below,
    // gives it back without either.
    EXPECT_EQ(parent.read("Hall/Config/Version"), QByteArray("\"Version 4.7.1\"\r\n"));
    EXPECT_EQ(parent.read("Hall/Config/Variables"), QByteArray("0\r\n"));
    EXPECT_EQ(signatures, 1);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(ReadProjectVersion(ProjectPaths().ProjectPath), "Version 4.7.1");
}

TEST_F(ProjectFolderTest, VersionFileFailuresFollowTheirRules)
{
    // Reading a folder without the file, or with an empty one, is silent and empty.
    EXPECT_EQ(ReadProjectVersion(parent.path()), QString());
    parent.write("Empty/Config/Version", "");
    EXPECT_EQ(ReadProjectVersion(parent.path() + "Empty/"), QString());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A Config "folder" that is a file cannot take the version file: one box, and the caller goes on.
    parent.write("Locked/Config", "not a folder");
    SetProjectPaths(parent.path() + "Locked");
    platform::MessageRequests problems;
    SaveProjectVersion(problems);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // An assertion rather than an expectation, since the lines below index the first entry.
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(problems[0].text, "Unable to modify the project files.\n\nPlease make sure that the project folder "
                                "and files are not marked as \"Read-Only\".");
}
