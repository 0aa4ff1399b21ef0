// A file added to the project's root or Components folder: copied byte for byte over a file of
// that name, left alone when chosen from the folder itself, and every failure answered with the
// file concerned while the folder stays as it was.
#include "distribution/FolderFileCopy.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(FolderFileCopy, CopiesOverTheFileOfThatNameOrAnswersWhyNot)
{
    QTemporaryDir dir;
    const QString root = dir.path() + '/';
    const QString folder = root + "Castle/Components/";
    const QByteArray bytes("MZ\0\x01player\r\n", 12);
    Write(root + "elsewhere/player.ocx", bytes);
    Write(folder + "player.ocx", "old");

    EXPECT_FALSE(distribution::CopyFileIntoFolder(root + "elsewhere/player.ocx", folder).has_value());
    EXPECT_EQ(Read(folder + "player.ocx"), bytes);

    // Chosen from the folder itself: there already, left as it is.
    EXPECT_FALSE(distribution::CopyFileIntoFolder(folder + "player.ocx", folder).has_value());
    EXPECT_EQ(Read(folder + "player.ocx"), bytes);

    struct Case {
        const char* what;
        QString source;
        QString named; // the file the error names
        bool faulty;
    };
    QDir().mkpath(folder + "grid.ocx/inside");
    Write(root + "elsewhere/grid.ocx", "grid");
    Write(root + "elsewhere/notes.txt", "notes");
    Write(folder + "notes.txt", "old notes");
    const Case cases[] = {
        {"a folder of that name", root + "elsewhere/grid.ocx", folder + "grid.ocx", false},
        {"a missing source", root + "elsewhere/gone.ocx", root + "elsewhere/gone.ocx", false},
        {"a full disk", root + "elsewhere/notes.txt", folder + "notes.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        std::optional<platform::FileError> error;
        {
            platform::ScopedAtomicWriteFault fault([&](platform::AtomicWriteStep step, const QString&) {
                return c.faulty && step == platform::AtomicWriteStep::Write ? QStringLiteral("No space left on device") : QString();
            });
            error = distribution::CopyFileIntoFolder(c.source, folder);
        }
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->file(), c.named);
        EXPECT_FALSE(error->message().isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
    EXPECT_TRUE(QFileInfo(folder + "grid.ocx").isDir());
    EXPECT_EQ(Read(folder + "notes.txt"), "old notes");
}
