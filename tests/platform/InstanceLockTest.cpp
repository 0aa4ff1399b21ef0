// The lock one running program holds: refused to a second holder, free again when the holder
// lets go or its program is killed, and failing with the file's name where it cannot be taken.
#include "platform/InstanceLock.h"

#include "TempFolder.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using platform::InstanceLock;

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("editor.lock"));
    InstanceLock first(path);
    ASSERT_EQ(first.tryLock(), InstanceLock::Result::Locked);
    EXPECT_EQ(first.tryLock(), InstanceLock::Result::Locked);

    auto second = std::make_unique<InstanceLock>(path);
    EXPECT_EQ(second->tryLock(), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second->isLocked());
    first.unlock();
    EXPECT_EQ(second->tryLock(), InstanceLock::Result::Locked);

    // Destroying the holder lets go too.
    EXPECT_EQ(first.tryLock(), InstanceLock::Result::HeldElsewhere);
    second.reset();
    EXPECT_EQ(first.tryLock(), InstanceLock::Result::Locked);
}

TEST(InstanceLock, AKilledProgramLeavesTheLockFree)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("editor.lock"));
    // Another program takes the lock on the same file and waits.
    QProcess holder;
    holder.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("exec 9>>\"$0\"; flock --exclusive 9; echo held; exec sleep 30"), path});
    ASSERT_TRUE(holder.waitForReadyRead(5000)) << "flock (util-linux) did not start";

    InstanceLock lock(path);
    EXPECT_EQ(lock.tryLock(), InstanceLock::Result::HeldElsewhere);
    holder.kill();
    holder.waitForFinished(5000);
    EXPECT_EQ(lock.tryLock(), InstanceLock::Result::Locked);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST(InstanceLock, FailsNamingTheFileWhereItCannotBeTaken)
{
    TempFolder folder;
    folder.write(QStringLiteral("target"));
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("target")), folder.file(QStringLiteral("link.lock"))));
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"missing folder", folder.file(QStringLiteral("missing/editor.lock"))},
        {"a folder at the name", folder.path()},
        {"a link at the name", folder.file(QStringLiteral("link.lock"))},
    };
    for (const auto& c : cases) {
        InstanceLock lock(c.path);
        EXPECT_EQ(lock.tryLock(), InstanceLock::Result::Failed) << c.name;
        EXPECT_FALSE(lock.isLocked()) << c.name;
        EXPECT_TRUE(lock.error().contains(c.path)) << c.name << ": " << qPrintable(lock.error());
    }
}
