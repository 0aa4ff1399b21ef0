// The marks of project files that failed to load: kept while the file's storage is away, forgotten
// once the file is gone from a folder that is there.
#include "platform/FileError.h"
#include "storage/LoadFailures.h"
#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace storage;

namespace {

class LoadFailuresTest : public ::testing::Test {
protected:
    void TearDown() override { ResetLoadFailures(); }

    // A damaged Config/General of the project "Hall", marked as failed.
    QString markDamagedFile()
    {
        const QString path = folder.write("Hall/Config/General", "damaged\r\n");
        MarkLoadFailed(path, platform::FileError(path, QStringLiteral("Reading item 7"), QStringLiteral("Type mismatch")));
        return path;
    }
    bool move(const QString& from, const QString& to) const { return QDir().rename(folder.file(from), folder.file(to)); }

    TempFolder folder;
};

} // namespace

TEST_F(LoadFailuresTest, AMarkStaysWhileItsFolderIsAwayAndHoldsOnceTheFileIsBack)
{
    // The file's own folder away, or the whole project's (storage unplugged).
    for (const char* away : {"Hall/Config", "Hall"}) {
        SCOPED_TRACE(away);
        const QString path = markDamagedFile();
        ASSERT_TRUE(move(away, "elsewhere"));
        EXPECT_TRUE(HasFailedLoad(path));
        ASSERT_TRUE(move("elsewhere", away));
        EXPECT_TRUE(HasFailedLoad(path));
        EXPECT_THROW(SaveProjectFile(path, "new\r\n"), platform::FileError);
        EXPECT_EQ(FileBytes(path), "damaged\r\n");
        ResetLoadFailures();
    }
}

TEST_F(LoadFailuresTest, AMarkIsForgottenOnceTheFileIsGoneFromItsFolder)
{
    const QString path = markDamagedFile();
    ASSERT_TRUE(move("Hall/Config/General", "General"));
    EXPECT_FALSE(HasFailedLoad(path));
    // The file that comes back later is a new one as far as saving goes.
    ASSERT_TRUE(move("General", "Hall/Config/General"));
    EXPECT_FALSE(HasFailedLoad(path));
    SaveProjectFile(path, "new\r\n");
    EXPECT_EQ(FileBytes(path), "new\r\n");
}
