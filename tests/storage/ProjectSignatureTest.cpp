/*
 * Checks the signature that ties a project's name to its Project.dat and to the Link value in
 * Config/More. A project is created or altered on disk, then opened by setting the paths, loading
 * the settings and calling CheckProjectSignature, in that order. Altering one of the three parts
 * must make the check fail, while older projects without a Link are judged by the checksum of
 * their name alone. Settings, paths, failed loads and the installed creation steps are shared
 * state that TearDown puts back.
 */
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectProcedures.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSignature.h"
#include "storage/TextCipher.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace storage;

namespace {

class ProjectSignatureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClearProjectSettings();
        ResetProjectPaths();
        ResetLoadFailures();
        // One test installs steps here; left in place, they would also run in later tests that
        // create folders.
        CreationSteps() = ProjectCreationSteps();
    }
    // Opens the project as the editor does before it checks the signature.
    bool opens()
    {
        SetProjectPaths(project.path());
        platform::MessageRequests problems;
        // Has to run before the check, which relies on the project name and the signature
        // requirement that this load puts into the shared settings.
        LoadProjectInformation(problems);
        return CheckProjectSignature();
    }
    void removeLink()
    {
        // Starting from no content instead of the existing file means that save() replaces
        // Config/More with one that has no Link.
        platform::IniFile more = platform::IniFile::FromBytes(project.file("Config/More"), {});
        more.save();
    }
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
};

} // namespace

TEST_F(ProjectSignatureTest, ANewProjectIsSignedAndOpens)
{
    project.createAsEditor();
    const QStringList lines = QString::fromLatin1(project.readFile("Project.dat")).split("\r\n");
    // Two lines, each with a line end, give three parts; the last one is empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral(" %1").arg(GetTextChecksum("Hall")));
    const QString link = ReadMoreValue("Link");
    EXPECT_GE(link.toInt(), 1);
    EXPECT_LE(link.toInt(), 32767);
    // The second line holds the prefix, the name and the Link joined together. With a Link of 123,
    // the part behind the prefix reads Hall123.
    EXPECT_EQ(DecryptText94(lines[1], 0), SignaturePrefix + "Hall" + link);
    EXPECT_EQ(project.readFile("Config/Version"), QByteArray("\"Version 4.7.1\"\r\n"));
    EXPECT_EQ(project.readFile("Config/Variables"), QByteArray("0\r\n"));
    EXPECT_TRUE(opens());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ProjectSignatureTest, ProjectCreationSignsThroughTheInstalledStep)
{
    project.makeCurrent();
    InstallProjectFileSteps();
    platform::MessageRequests problems;
    CreateNewProjectFolders(problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_FALSE(project.readFile("Project.dat").isEmpty());
    EXPECT_FALSE(ReadMoreValue("Link").isEmpty());
}

// Signing must reuse the existing Link; a new one would change both files.
TEST_F(ProjectSignatureTest, SigningAgainChangesNothing)
{
    project.createAsEditor();
    const QByteArray signature = project.readFile("Project.dat");
    const QByteArray more = project.readFile("Config/More");
    platform::MessageRequests problems;
    SaveProjectSignature(problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(project.readFile("Project.dat"), signature);
    EXPECT_EQ(project.readFile("Config/More"), more);
}

// Each change is tried against an otherwise valid project, so the signature and the general
// settings are written back after their steps. The Link is altered last because it is not
// restored.
TEST_F(ProjectSignatureTest, TamperedProjectsAreRefused)
{
    project.createAsEditor();
    const QByteArray signature = project.readFile("Project.dat");
    const QByteArray general = project.readFile("Config/General");

    QFile::remove(project.file("Project.dat"));
    EXPECT_FALSE(opens()) << "no Project.dat";
    project.writeFile("Project.dat", signature);

    project.settings().ProjectName = "Renamed";
    project.writeGeneral();
    EXPECT_FALSE(opens()) << "name changed by hand";
    project.writeFile("Config/General", general);

    // The result always differs from the old Link and stays within 1 to 32000: 500 becomes 501,
    // 32000 becomes 1 and 32767 becomes 768.
    project.writeMoreValue("Link", QString::number(ReadMoreValue("Link").toInt() % 32000 + 1));
    EXPECT_FALSE(opens()) << "Link differs from the signature";

    removeLink();
    EXPECT_FALSE(opens()) << "Link removed while the settings require a signature";

    project.writeFile("Project.dat", "garbage\r\n");
    EXPECT_FALSE(opens());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ProjectSignatureTest, OlderProjectsWithoutALinkAreCheckedByTheirChecksum)
{
    project.settings().SignatureRequired = false;
    QStringList lines = GeneralFileLines(project.settings(), project.file("Config/General"));
    lines[22] = "\"\""; // an older editor wrote no apostrophe
    project.writeLines("Config/General", lines);
    project.writeFile("Project.dat", QString(" %1\r\n").arg(GetTextChecksum("Hall")).toLatin1());
    EXPECT_TRUE(opens());
    project.writeFile("Project.dat", QString(" %1\r\n").arg(GetTextChecksum("Hall") + 1).toLatin1());
    EXPECT_FALSE(opens());
}

TEST_F(ProjectSignatureTest, AFailedSaveIsReported)
{
    project.makeCurrent();
    QFile::remove(project.file("Config/More"));
    // With the Config folder gone there is no place to store the Link, so saving has to fail.
    QDir(project.file("Config")).removeRecursively();
    platform::MessageRequests problems;
    SaveProjectSignature(problems);
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error Saving Project Information");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(problems[0].text.startsWith("Unable to save important project information."));
}
