// Whole-file writes inside a confined folder never go through a link that leads outside it.
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FolderConfinement.h"

#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class ConfinedWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        outside.write("decoy", "decoy bytes");
        project = inside.mkdir("Project");
        QDir().mkpath(project + "Temp");
        ASSERT_TRUE(QFile::link(QDir::cleanPath(outside.path()), project + "Linked"));
        platform::ConfineWritesTo(project);
    }
    void TearDown() override { platform::ConfineWritesTo(QString()); }

    TempFolder inside;
    TempFolder outside;
    QString project;
};

} // namespace

TEST_F(ConfinedWrites, ATargetBehindALinkLeadingOutsideIsRefusedAndNothingOutsideChanges)
{
    EXPECT_THROW(platform::WriteFileAtomically(project + "Linked/decoy", "overwritten"), platform::FileError);
    EXPECT_THROW(platform::WriteNewFileAtomically(project + "Linked/new", "new"), platform::FileError);
    EXPECT_THROW(platform::WriteNewFileUnsynced(project + "Linked/new", "new"), platform::FileError);
    {
        platform::StagedFiles staged;
        EXPECT_THROW(staged.stage(project + "Linked/new", "new"), platform::FileError);
        EXPECT_THROW(staged.stageRemoval(project + "Linked/decoy"), platform::FileError);
    }
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"decoy"}));
    EXPECT_EQ(outside.read("decoy"), "decoy bytes");

    // Inside the project, and anywhere outside the confined folder, writes go on as before.
    EXPECT_NO_THROW(platform::WriteFileAtomically(project + "Temp/1a.dat", "a"));
    EXPECT_NO_THROW(platform::WriteFileAtomically(outside.file("own"), "own"));
    platform::ConfineWritesTo(QString());
    EXPECT_NO_THROW(platform::WriteFileAtomically(project + "Linked/free", "free"));
}

TEST_F(ConfinedWrites, OnlyTheFolderHoldingTheEntryIsFollowed)
{
    // A link in a file's place is replaced, never written through; a folder named with its '/'
    // is the place whose files are meant.
    ASSERT_TRUE(QFile::link(outside.file("decoy"), project + "Temp/link.dat"));
    EXPECT_FALSE(platform::LeadsOutsideFolder(project + "Temp/link.dat", project));
    EXPECT_FALSE(platform::LeadsOutsideFolder(project + "Linked", project));
    EXPECT_TRUE(platform::LeadsOutsideFolder(project + "Linked/", project));
    EXPECT_TRUE(platform::LeadsOutsideFolder(project + "Linked/a/b", project));
    EXPECT_FALSE(platform::LeadsOutsideFolder(outside.file("decoy"), project));
    EXPECT_FALSE(platform::LeadsOutsideFolder(project + "Temp/x", QString()));
    platform::WriteFileAtomically(project + "Temp/link.dat", "replaced");
    EXPECT_EQ(outside.read("decoy"), "decoy bytes");
}
