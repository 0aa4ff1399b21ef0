// The start-up sweep of unpack folders: only five-digit folders (and their lock files) that no
// running editor claims are removed; what a claim holds and every other name stay.
#include "distribution/LeftOverUnpackFolders.h"
#include "platform/FolderOwnership.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LeftOverUnpackFolders, RemovesOnlyUnclaimedUnpackFolders)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir shared(temp.path());
    for (const char* folder : {"00001/Config", "00002/Config", "12345x", "Keep"})
        ASSERT_TRUE(shared.mkpath(folder));
    QFile(shared.filePath("00007.lock")).open(QIODevice::WriteOnly); // a lock left without its folder
    QFile(shared.filePath("00001.lock")).open(QIODevice::WriteOnly); // a lock nobody holds
    const QString outside = temp.path() + "-outside";
    ASSERT_TRUE(QDir().mkpath(outside + "/kept"));
    ASSERT_TRUE(QFile::link(outside, shared.filePath("00003"))); // a link is removed, never followed
    ASSERT_TRUE(platform::ClaimFolder(shared.filePath("00002")));

    QStringList removed = distribution::RemoveLeftOverUnpackFolders(temp.path() + "/");
    removed.sort();
    EXPECT_EQ(removed, QStringList({shared.filePath("00001"), shared.filePath("00003")}));
    QStringList left = shared.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    EXPECT_EQ(left, QStringList({"00002", "00002.lock", "12345x", "Keep"}));
    EXPECT_TRUE(QDir(outside + "/kept").exists());

    platform::ReleaseFolder(shared.filePath("00002"));
    distribution::RemoveLeftOverUnpackFolders(temp.path());
    left = shared.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    EXPECT_EQ(left, QStringList({"12345x", "Keep"}));
    QDir(outside).removeRecursively();
}
